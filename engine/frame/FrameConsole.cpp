// The console's text side of QELMasterFrame: output into the history ring, typing into the input
// line, and the frame's own commands in the command table (the sound system registers its own).
// Drawing the console belongs to the display frame. Relies on engine/core/Format.h (the wvsprintf
// formatter), ConsoleCommands, VariableStore, engine/sound/SoundCommands.h and platform/window.h.
#include <cstdarg>

#include "engine/core/Format.h"
#include "engine/frame/QELMasterFrame.h"
#include "engine/sound/SoundCommands.h"

namespace {

bool IsIdentifier(const Token* t) { return t && t->type == TOKEN_IDENTIFIER; }

}  // namespace

void QELMasterFrame::Print(const char* format, ...) {
  char text[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(text, sizeof text, format, args);
  va_end(args);
  history_[size_t(consoleLineIndex_)] = text;
  consoleLineIndex_ = (consoleLineIndex_ + 1) % kHistoryLines;
}

int QELMasterFrame::RegisterCommand(const std::string& word) { return tokenizer_.AddKeyword(word); }

void QELMasterFrame::ExecuteCommand(const char* text) {
  if (!text) return;
  const TokenList tokens = tokenizer_.Tokenize(text);
  OnCommand(tokens, text);
}

// Console line editing for one WM_CHAR while the console is shown.
void QELMasterFrame::TypeConsoleChar(uint32_t c) {
  if (c > 31 && c <= 255) {
    if (inputLine_.size() < kMaxInputLine) inputLine_ += char(c);
  } else if (c == 8) {
    if (!inputLine_.empty()) inputLine_.pop_back();
  } else if (c == 13 && !inputLine_.empty()) {
    const std::string line = inputLine_;
    Print(">%s", line.c_str());
    ExecuteCommand(line.c_str());
    lastCommand_ = line;
    inputLine_.clear();
  }
}

void QELMasterFrame::OnCommand(const TokenList& tokens, const char* text) {
  if (tokens.empty() || commands_.Run(tokens, text)) return;
  if (tokens.front().type == TOKEN_CHAR) {
    Print("Syntax error.");
  } else {
    PostEvent(text ? text : "", EVENT_CONSOLE_LINE, 0, 0, 0, 0);
  }
}

// The frame's words, registered in the order that gives them their token types (28 on): set, inc,
// dec, erase, toggle, quit, help, the sound system's sound, play, stop, loop, then info. Help
// texts are in the program's 8-bit character set (0xF6 is ö, 0xFC is ü); "images" is described
// here and answered by the display frame.
void QELMasterFrame::RegisterFrameCommands() {
  commands_.Register(
      "set", [this](const CommandCall& c) { CommandSet(c.arg1, c.arg2); },
      {"set", " -gesetzte Variablen anzeigen", "set [Variable] [Wert]", " -Variable setzen"},
      kHelpSet);
  for (const char* word : {"inc", "dec"}) {
    const int32_t delta = word[0] == 'i' ? 1 : -1;
    commands_.Register(word, [this, delta](const CommandCall& c) {
      if (IsIdentifier(c.arg1)) variables_.AddInt(c.arg1->text, delta);
    });
  }
  commands_.Register(
      "erase",
      [this](const CommandCall& c) {
        if (!IsIdentifier(c.arg1)) return;
        variables_.Erase(c.arg1->text);
        Print("%s removed.", c.arg1->text.c_str());
      },
      {"erase [Variable]", " -Variable l\xF6schen"}, kHelpErase);
  commands_.Register(
      "toggle", [this](const CommandCall&) { ToggleFullscreen(); },
      {"toggle", " -schaltet zwischen Windowed/Fullscreen um"}, kHelpToggle);
  commands_.Register(
      "quit",
      [this](const CommandCall&) {
        plat::PostMessage(window_, plat::WM_CLOSE, plat::kForcedClose, 0);
      },
      {"quit", " -beendet das Programm"}, kHelpQuit);
  commands_.Register("help", [this](const CommandCall&) {
    for (const std::string& line : commands_.HelpLines()) Print("%s", line.c_str());
  });
  RegisterSoundCommands(commands_, sound_);
  commands_.Register("info",
                     [this](const CommandCall&) { Print("Info available on IMAGES, SOUND."); });
  commands_.Describe("images",
                     {"images",
                      " -dumpt alle (\xFC"
                      "ber den Frame) geladenen Bilder"},
                     kHelpImages);
  // The same help in English.
  commands_.Translate(
      "set", "en",
      {"set", " -show the variables that are set", "set [variable] [value]", " -set a variable"});
  commands_.Translate("erase", "en", {"erase [variable]", " -delete a variable"});
  commands_.Translate("toggle", "en", {"toggle", " -switch between windowed and full screen"});
  commands_.Translate("quit", "en", {"quit", " -end the program"});
  commands_.Translate("images", "en", {"images", " -list every image loaded (through the frame)"});
}

// "set": list every variable, show one, or set one to the text of the next token.
void QELMasterFrame::CommandSet(const Token* t2, const Token* t3) {
  if (!t2) {
    for (const auto& [name, value] : variables_) Print("%s = %s", name.c_str(), value.c_str());
  } else if (IsIdentifier(t2) && !t3) {
    Print("%s=%s", t2->text.c_str(), variables_.GetValue(t2->text).c_str());
  } else if (IsIdentifier(t2)) {
    variables_.SetValue(t2->text, t3->text);
  }
}
