// The console: output ring, typing through WM_CHAR, F3, and the commands of the frame.
#include "FrameFixture.h"
#include "engine/frame/DXMasterFrame.h"
#include "engine/frame/QELMasterFrame.h"

namespace {

using ConsoleTest = FrameTest;

// Lines printed since `from` (console line index before the action).
std::vector<std::string> PrintedSince(const QELMasterFrame& f, int from) {
  std::vector<std::string> lines;
  // Walks the ring from `from` to the current index modulo kHistoryLines; an action that prints
  // kHistoryLines lines brings the index back to `from`, so nothing is returned for it.
  for (int i = from; i != f.ConsoleLineIndex(); i = (i + 1) % QELMasterFrame::kHistoryLines) {
    lines.push_back(f.HistoryLine(i));
  }
  return lines;
}

std::vector<std::string> Exec(TestFrame& f, const char* line) {
  // The index must be taken before the command runs, since printing moves it.
  const int from = f.ConsoleLineIndex();
  f.ExecuteCommand(line);
  return PrintedSince(f, from);
}

void Type(TestFrame& f, const std::string& text) {
  // Going through unsigned char sends bytes 0x80 and above as values 128 to 255, not negative
  // numbers.
  for (unsigned char c : text) f.WindowProc(nullptr, plat::WM_CHAR, c, 0);
}

TEST_F(ConsoleTest, ConstructionRegistersTheWordsAndPrintsTheVersion) {
  TestFrame f;
  const char* words[] = {"set",  "inc",   "dec",  "erase", "toggle", "quit",
                         "help", "sound", "play", "stop",  "loop",   "info"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(f.CommandTokenizer().Words().at(words[i]).type, 28 + i) << words[i];
  EXPECT_EQ(f.HistoryLine(0), "QELMasterFrame V0.99");
  // The version line takes slot 0, so the next print goes to slot 1.
  EXPECT_EQ(f.ConsoleLineIndex(), 1);
  EXPECT_EQ(f.Settings().GetInt(QELMasterFrame::kFrameTimeSetting), 50);
  EXPECT_EQ(f.StepClock(), 0xFFFFFFFFu);
}

TEST_F(ConsoleTest, HistoryIsARingOfFifty) {
  TestFrame f;
  for (int i = 1; i <= 50; ++i) f.Print("line %d", i);
  EXPECT_EQ(f.ConsoleLineIndex(), 1);
  EXPECT_EQ(f.HistoryLine(0), "line 50");  // the 51st line overwrote the version line
  EXPECT_EQ(f.HistoryLine(1), "line 1");
  f.Print("%s", std::string(2000, 'x').c_str());
  // A 2000-character print is cut to 1023, the formatter's limit.
  EXPECT_EQ(f.LastPrinted().size(), 1023u);
}

TEST_F(ConsoleTest, VariableCommands) {
  TestFrame f;
  Exec(f, "set x 5");
  EXPECT_EQ(f.Variables().GetValue("x"), "5");
  // "set" with a name only prints name=value, and an unknown name prints an empty value.
  EXPECT_EQ(Exec(f, "set x"), (std::vector<std::string>{"x=5"}));
  EXPECT_EQ(Exec(f, "set nothing"), (std::vector<std::string>{"nothing="}));
  // The quoted text is one argument; any word after the value is dropped.
  Exec(f, "set name \"two words\" ignored");
  EXPECT_EQ(f.Variables().GetValue("name"), "two words");
  // Without arguments "set" lists every variable as "name = value"; "name" comes first although it
  // was set after "x".
  EXPECT_EQ(Exec(f, "set"), (std::vector<std::string>{"name = two words", "x = 5"}));
  Exec(f, "inc x");
  Exec(f, "inc x");
  Exec(f, "dec fresh");
  EXPECT_EQ(f.Variables().GetInt("x"), 7);
  // "dec" on a missing variable starts from 0, giving -1.
  EXPECT_EQ(f.Variables().GetInt("fresh"), -1);
  EXPECT_EQ(Exec(f, "erase x"), (std::vector<std::string>{"x removed."}));
  EXPECT_FALSE(f.Variables().Has("x"));
  // "erase" reports removal even when the variable did not exist.
  EXPECT_EQ(Exec(f, "erase never"), (std::vector<std::string>{"never removed."}));
}

TEST_F(ConsoleTest, ArgumentsThatDoNotFitDoNothing) {
  TestFrame f;
  f.Variables().SetValue("quit", "kept");
  // A command word, an integer or a quoted string is not accepted as a variable name, and play,
  // loop and stop want a number, so each line here does nothing.
  for (const char* line : {"set quit 1", "set 5 5", "inc 3", "dec \"x\"", "erase", "erase quit",
                           "play", "play x", "loop", "stop x", "", "   "}) {
    const size_t before = f.Variables().Size();
    EXPECT_TRUE(Exec(f, line).empty()) << line;
    EXPECT_EQ(f.Variables().Size(), before) << line;
    // None of these lines becomes a console-line event either.
    EXPECT_EQ(f.PendingEvents(), 0u) << line;
  }
  // A variable stored directly under "quit" can be neither set nor erased from the console.
  EXPECT_EQ(f.Variables().GetValue("quit"), "kept");
}

TEST_F(ConsoleTest, InfoSoundHelpAndUnknownLines) {
  TestFrame f;
  EXPECT_EQ(Exec(f, "info"), (std::vector<std::string>{"Info available on IMAGES, SOUND."}));
  EXPECT_EQ(Exec(f, "sound"), (std::vector<std::string>{"0 sounds loaded"}));
  EXPECT_EQ(Exec(f, "$x"), (std::vector<std::string>{"Syntax error."}));
  Exec(f, "toggle");
  // "toggle" calls ToggleFullscreen, which TestFrame counts.
  EXPECT_EQ(f.toggles, 1);
  const auto help = Exec(f, "help me");
  // The extra word after "help" is ignored; the frame prints 20 help lines.
  ASSERT_EQ(help.size(), 20u);
  EXPECT_EQ(help[5], " -Variable l\xF6schen");
  EXPECT_EQ(help[7],
            " -dumpt alle (\xFC"
            "ber den Frame) geladenen Bilder");
  EXPECT_EQ(help[15], " -spielt Sound Nr. Nummer, ohne Nummer werden alle Sounds gestoppt");
  EXPECT_EQ(help[19], " -beendet das Programm");

  Exec(f, "jump 3 high");
  Exec(f, "Set x 1");
  // Unmatched lines are queued and reach OnEvent only through DispatchEvents.
  f.DispatchEvents();
  ASSERT_EQ(f.events.size(), 2u);
  EXPECT_EQ(f.events[0].type, EVENT_CONSOLE_LINE);
  EXPECT_EQ(f.events[0].name, "jump 3 high");
  EXPECT_EQ(f.events[1].name, "Set x 1");
  // Command words match case-sensitively: "Set x 1" is passed on as a console line and sets
  // nothing.
  EXPECT_FALSE(f.Variables().Has("x"));
}

TEST_F(ConsoleTest, TypingEditsTheInputLineOnlyWhileShown) {
  TestFrame f;
  Type(f, "ignored");
  // Characters are ignored while the console is hidden.
  EXPECT_EQ(f.InputLine(), "");
  f.ToggleConsole();
  Type(f, "\x08");  // backspace on an empty line
  Type(f, "\r");    // Enter on an empty line
  // Enter on an empty line neither runs nor records a command.
  EXPECT_EQ(f.LastCommand(), "");
  Type(f, std::string(205, 'a'));
  // The input line holds at most 200 characters; the last 5 of 205 are dropped.
  EXPECT_EQ(f.InputLine().size(), 200u);
  Type(f, std::string(200, '\x08'));
  // Control bytes 0x01 and 0x1F are dropped, 0xE4 is kept, and the backspace removes the '3'.
  Type(f,
       "set y \xE4\x01\x1F"
       "3\x08"
       "4\r");
  EXPECT_EQ(f.Variables().GetValue("y"),
            "\xE4"
            "4");
  // The executed line is echoed with a '>' prefix.
  EXPECT_EQ(f.LastPrinted(),
            ">set y \xE4"
            "4");
  EXPECT_EQ(f.InputLine(), "");
  EXPECT_EQ(f.LastCommand(),
            "set y \xE4"
            "4");

  // F3 brings the last command back; Enter runs it again.
  f.Variables().Erase("y");
  f.WindowProc(nullptr, plat::WM_KEYDOWN, plat::VK_F3, 0);
  EXPECT_EQ(f.InputLine(),
            "set y \xE4"
            "4");
  Type(f, "\r");
  EXPECT_EQ(f.Variables().GetValue("y"),
            "\xE4"
            "4");
  f.ToggleConsole();
  f.WindowProc(nullptr, plat::WM_KEYDOWN, plat::VK_F3, 0);
  // With the console hidden, F3 does nothing.
  EXPECT_EQ(f.InputLine(), "");
}

// A command added from outside the frame: one call gives it a word, a handler and help lines,
// which "help" lists after the engine's; registering a word again keeps its token type.
TEST_F(ConsoleTest, AModuleRegistersItsOwnCommand) {
  TestFrame f;
  const std::vector<std::string> engineHelp = Exec(f, "help");
  std::vector<std::string> calls;
  // Register returns the token type the tokenizer gives the new word.
  const int type = f.Commands().Register(
      "god",
      [&](const CommandCall& c) {
        // c.text is the whole line, while arg1 and arg2 are the first two arguments; "now" is
        // arg2, and a missing argument is null.
        calls.push_back(std::string(c.text) + "|" + (c.arg1 ? c.arg1->text : "-") + "|" +
                        (c.arg2 ? c.arg2->text : "-"));
        f.Commands().Print("god mode %d",
                           c.arg1 && c.arg1->type == TOKEN_INTEGER ? c.arg1->intValue : -1);
      },
      {"god [Stufe]", " -unverwundbar"});
  EXPECT_EQ(Exec(f, "god 3 now"), (std::vector<std::string>{"god mode 3"}));
  EXPECT_EQ(Exec(f, "god"), (std::vector<std::string>{"god mode -1"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"god 3 now|3|now", "god|-|-"}));
  // Registering "god" again returns the same token type.
  EXPECT_EQ(f.Commands().Register("god", [](const CommandCall&) {}), type);

  std::vector<std::string> help = engineHelp;
  help.insert(help.end(), {"god [Stufe]", " -unverwundbar"});
  EXPECT_EQ(Exec(f, "help"), help);
  f.DispatchEvents();
  EXPECT_TRUE(f.events.empty());  // a registered command is no console-line event
}

// "help" in English: the same 20 lines in the same order, each command's in English (plain ASCII),
// a module's command without English lines keeps its own, and German brings the German ones back.
TEST_F(ConsoleTest, HelpSpeaksTheChosenLanguage) {
  TestFrame f;
  f.Commands().Register("god", [](const CommandCall&) {}, {"god [Stufe]", " -unverwundbar"});
  const std::vector<std::string> german = Exec(f, "help");
  f.Commands().SetHelpLanguage("en");
  const std::vector<std::string> english = Exec(f, "help");
  // 22 lines: the frame's 20 and the module's 2.
  ASSERT_EQ(english.size(), 22u);
  const std::vector<std::string> commands = {
      "set",           "set [variable] [value]", "erase [variable]", "images", "sounds",
      "play [number]", "loop [number]",          "stop [number]",    "toggle", "quit"};
  // Even-numbered lines are the command lines, odd ones their descriptions.
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(english[2 * i], commands[i]);
  for (size_t i = 0; i < 20; ++i) {
    if (i % 2 == 1) {
      // Every description differs between the two languages; command lines may be the same.
      EXPECT_NE(english[i], german[i]) << i;
    }
    for (char c : english[i]) EXPECT_LT(uint8_t(c), 0x80) << english[i];
  }
  EXPECT_EQ(english[5], " -delete a variable");
  // The module gave only German lines, so they are kept in English.
  EXPECT_EQ(english[21], " -unverwundbar");
  f.Commands().SetHelpLanguage("de");
  EXPECT_EQ(Exec(f, "help"), german);
}

// The display frame answers "images" and "info images" through the same table; the help text
// stays the frame's 20 lines, and other "info" lines still reach the frame's own "info".
TEST_F(ConsoleTest, DisplayFrameCommands) {
  // Stubs the hooks the display frame needs so it can be built without rendering anything.
  struct DisplayFrame : CQELDXMasterFrame {
    int OnInit() override { return 1; }
    void OnExit() override {}
    void OnEvent(const FrameEvent&) override {}
    void Render(CQELGfxPage*, uint32_t) override {}
    void Update() override {}
  } f;
  const auto exec = [&f](const char* line) {
    const int from = f.ConsoleLineIndex();
    f.ExecuteCommand(line);
    return PrintedSince(f, from);
  };
  EXPECT_EQ(exec("images"), (std::vector<std::string>{"0 images loaded"}));
  // "info images" is answered by the display frame from the same table.
  EXPECT_EQ(exec("info images"), (std::vector<std::string>{"Page Depth 0"}));
  EXPECT_EQ(exec("info"), (std::vector<std::string>{"Info available on IMAGES, SOUND."}));
  const auto help = exec("help");
  ASSERT_EQ(help.size(), 20u);
  // The display frame keeps the frame's help layout, with "images" and "sounds" at the same
  // positions as in the English list.
  EXPECT_EQ(help[6], "images");
  EXPECT_EQ(help[8], "sounds");
}

TEST_F(ConsoleTest, LockedConsoleDoesNotToggle) {
  struct LockedFrame : TestFrame {
    // The lock is set in the constructor, before ToggleConsole, so FRAME_CONSOLE stays clear.
    LockedFrame() { consoleLocked_ = true; }
  } f;
  f.ToggleConsole();
  EXPECT_FALSE(f.Flags() & FRAME_CONSOLE);
}

}  // namespace
