// The game frame: settings, highscores and records per level from missing, partial, damaged and
// unreadable files
// (a damaged one is kept aside without replacing one kept before, an unreadable one never saved
// over), written only when they changed, a failed save shown once, the screen stack's order of
// calls, and pictures converted so that no colour key reaches the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "engine/frame/VariableStore.h"
#include "engine/gui/Widget.h"
#include "engine/input/QELInput.h"
#include "platform/input.h"
#include "tests/game_play/PlayFixture.h"
#include "game/app/GameSettings.h"
#include "game/model/LevelRecords.h"

namespace {

class GameFrameTest : public PlayTest {
 protected:
  // The frame's paths use backslashes, as the game's file names do; the platform turns them.
  static std::string Native(std::string path) {
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(Native(path), std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(Native(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override {
    for (const std::string& path :
         {frame.SettingsPath(), frame.HighscorePath(), frame.Files().RecordsPath()}) {
      std::error_code ec;
      std::filesystem::remove_all(Native(path), ec);
      std::filesystem::remove(Native(path) + ".damaged", ec);
      for (int n = 2; n <= 5; ++n)
        std::filesystem::remove(Native(path) + ".damaged-" + std::to_string(n), ec);
    }
    frame.Variables().Clear();
    frame.LoadSettings();
    frame.LoadHighscores();
    frame.Files().LoadRecords();
    PlayTest::TearDown();
  }
};

// Records what the stack does to it.
struct Recorder : Screen {
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  ~Recorder() override { log.push_back(name + " deleted"); }
  void Enter() override { log.push_back(name + " enter"); }
  void Leave() override { log.push_back(name + " leave"); }
  void Draw(CQELGfxPage*, float seconds) override {
    log.push_back(name + " draw " + std::to_string(int(seconds * 1000)));
  }
  void Update() override {
    log.push_back(name + " update");
    if (onUpdate) onUpdate();
    // Still here after replacing itself: the frame keeps it until the step is over.
    log.push_back(name + " after update");
  }
  void OnEvent(const WidgetMessage& m) override {
    log.push_back(name + " event " + std::to_string(m.code));
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onUpdate;
};

}  // namespace

TEST_F(GameFrameTest, MissingSettingsGiveTheDefaultControlsVolumeAndLook) {
  std::remove(Native(frame.SettingsPath()).c_str());
  frame.Variables().Clear();
  frame.LoadSettings();
  EXPECT_EQ(Var("ControlLeft"), 203);
  EXPECT_EQ(Var("ControlRight"), 205);
  EXPECT_EQ(Var("ControlUp"), 200);
  EXPECT_EQ(Var("ControlDown"), 208);
  EXPECT_EQ(Var("ControlAction"), 57);
  EXPECT_EQ(Var("Volume"), 100);
  EXPECT_EQ(Var(GameSettings::kLook), 1);
  EXPECT_EQ(state.look, 1);
  EXPECT_FALSE(frame.Variables().Has(GameSettings::kDifficulty));
  EXPECT_FALSE(frame.Variables().Has("ShowIndicator"));
  frame.Input().SetKey(205, true);
  EXPECT_TRUE(frame.Input().IsAction("right"));
  frame.Input().SetKey(205, false);
}

TEST_F(GameFrameTest, ASettingsFileWithOnlyVolumeBindsNoKey) {
  VariableStore only;
  only.SetInt("Volume", 40);
  ASSERT_TRUE(only.Save(frame.SettingsPath().c_str()));
  frame.Variables().Clear();
  frame.LoadSettings();
  EXPECT_EQ(Var("Volume"), 40);
  EXPECT_EQ(frame.Sound().MasterVolume(), 40);
  EXPECT_EQ(Var("ControlLeft"), 0);
  EXPECT_EQ(Var(GameSettings::kLook), 0);
  for (int code : {203, 205, 200, 208, 57, 0}) {
    frame.Input().SetKey(code, true);
    for (const char* name : {"left", "right", "up", "down", "action", "ok"})
      EXPECT_FALSE(frame.Input().IsAction(name)) << name << " " << code;
    frame.Input().SetKey(code, false);
  }
}

// A settings file from before the pad bindings: its keys stay, the pads get the default layout,
// and a pad in any slot plays beside the keyboard.
TEST_F(GameFrameTest, AnOldSettingsFileKeepsItsKeysAndGetsTheDefaultPadLayout) {
  VariableStore old;
  for (const auto& [name, code] : {std::pair<const char*, int>{"ControlLeft", 30},
                                   {"ControlRight", 32},
                                   {"ControlUp", 17},
                                   {"ControlDown", 31},
                                   {"ControlAction", 28}})
    old.SetInt(name, code);
  old.SetInt("Volume", 60);
  ASSERT_TRUE(old.Save(frame.SettingsPath().c_str()));
  frame.Variables().Clear();
  frame.LoadSettings();
  EXPECT_EQ(Var("ControlLeft"), 30);
  EXPECT_EQ(Var("ControlAction"), 28);
  EXPECT_EQ(Var("Volume"), 60);
  EXPECT_EQ(Var("PadLeft"), 219);
  EXPECT_EQ(Var("PadRight"), 220);
  EXPECT_EQ(Var("PadUp"), 221);
  EXPECT_EQ(Var("PadDown"), 222);
  EXPECT_EQ(Var("PadAction"), 223);

  QELInput& input = frame.Input();
  const int pad = QELInput::PadCode(5, 0);
  struct Case {
    int code;
    const char* action;
  } cases[] = {{30, "left"},
               {pad + QELInput::kPadLeft, "left"},
               {28, "action"},
               {pad + QELInput::kPadFirstButton + plat::kPadA, "action"},
               {pad + QELInput::kPadFirstButton + plat::kPadA, "ok"},
               {pad + QELInput::kPadFirstButton + plat::kPadB, "back"},
               {1, "back"},
               {pad + QELInput::kPadFirstButton + plat::kPadStart, "pause"}};
  for (const Case& c : cases) {
    input.SetKey(c.code, true);
    EXPECT_TRUE(input.IsAction(c.action)) << c.code << " " << c.action;
    input.SetKey(c.code, false);
  }
  input.SetKey(203, true);  // the default key of left is not bound any more
  EXPECT_FALSE(input.IsAction("left"));
  input.SetKey(203, false);

  // Saved and read again after one pad button is rebound: every key is still there.
  frame.Prefs().SetControlPad(GameSettings::kAction, pad + QELInput::kPadFirstButton + plat::kPadX);
  ASSERT_TRUE(frame.Variables().Save(frame.SettingsPath().c_str()));
  frame.Variables().Clear();
  frame.LoadSettings();
  EXPECT_EQ(Var("PadAction"), QELInput::PadCode(5, QELInput::kPadFirstButton + plat::kPadX));
  EXPECT_EQ(Var("ControlLeft"), 30);
  EXPECT_EQ(Var("ControlRight"), 32);
  EXPECT_EQ(Var("ControlUp"), 17);
  EXPECT_EQ(Var("ControlDown"), 31);
  EXPECT_EQ(Var("ControlAction"), 28);
}

TEST_F(GameFrameTest, DamagedSettingsHighscoresAndRecordsAreKeptAsideAndTheDefaultsUsed) {
  VariableStore good;
  good.SetInt("Volume", 40);
  good.SetInt("ControlLeft", 30);
  ASSERT_TRUE(good.Save(frame.SettingsPath().c_str()));
  const std::string bytes = ReadFile(frame.SettingsPath());
  ASSERT_GT(bytes.size(), 8u);
  const std::string damaged[] = {
      bytes.substr(0, bytes.size() - 1),                     // cut short
      bytes + "x",                                           // trailing bytes
      std::string("\xff\xff\xff\x7f", 4) + bytes.substr(4),  // a count beyond the file
      "",
  };
  frame.TakeFileNotes();
  // Each damaged file is kept under a name of its own: none replaces one kept before.
  const std::string aside[] = {".damaged", ".damaged-2", ".damaged-3", ".damaged-4"};
  for (size_t i = 0; i < std::size(damaged); ++i) {
    const std::string& file = damaged[i];
    SCOPED_TRACE(file.size());
    WriteFile(frame.SettingsPath(), file);
    frame.Variables().Clear();
    frame.LoadSettings();
    EXPECT_EQ(Var("Volume"), 100);
    EXPECT_EQ(Var("ControlLeft"), 203);
    EXPECT_FALSE(std::filesystem::exists(Native(frame.SettingsPath())));
    for (size_t kept = 0; kept <= i; ++kept)
      EXPECT_EQ(ReadFile(frame.SettingsPath() + aside[kept]), damaged[kept]);
    const std::vector<std::string> notes = frame.TakeFileNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "config.dat was damaged: kept as config.dat" + aside[i] + ", the defaults are used");
    EXPECT_TRUE(frame.TakeFileNotes().empty()) << "a note is given once";
    // The defaults may then be saved: the player's bytes are safe beside them.
    EXPECT_TRUE(frame.SaveSettings());
  }
  WriteFile(frame.SettingsPath(), bytes);
  frame.LoadSettings();
  EXPECT_EQ(Var("ControlLeft"), 30);
  EXPECT_TRUE(frame.TakeFileNotes().empty());

  for (size_t size : {size_t(100), size_t(341)}) {  // shorter and longer than the table
    const std::string table(size, '\x55');
    WriteFile(frame.HighscorePath(), table);
    frame.Highscores().Set(1, 7, "someone");
    frame.LoadHighscores();
    EXPECT_EQ(frame.Highscores().ScoreAt(1), 100000);
    EXPECT_EQ(frame.Highscores().NameAt(10), "Create more levels!");
    EXPECT_EQ(ReadFile(frame.HighscorePath() + (size == 100 ? ".damaged" : ".damaged-2")), table);
    EXPECT_EQ(frame.TakeFileNotes().size(), 1u);
  }

  // The records: one bad line damages the whole file, which is kept aside; none are known, and
  // the next new record is saved beside the kept file.
  const std::string records = frame.Files().RecordsPath();
  const std::string badRecords = "rivulon records 1\n1 500 3\n2 700 x\n";
  WriteFile(records, badRecords);
  frame.Records().NoteWin(9, 10, 2);
  frame.Files().LoadRecords();
  EXPECT_TRUE(frame.Records().All().empty());
  EXPECT_FALSE(std::filesystem::exists(Native(records)));
  EXPECT_EQ(ReadFile(records + ".damaged"), badRecords);
  EXPECT_EQ(frame.TakeFileNotes().size(), 1u);
  ASSERT_TRUE(frame.Records().NoteWin(4, 1200, 5));
  EXPECT_TRUE(frame.SaveRecords());
  LevelRecords saved;
  ASSERT_TRUE(saved.Decode(ReadFile(records)));
  ASSERT_EQ(saved.All().size(), 1u);
  ASSERT_NE(saved.Find(4), nullptr);
  EXPECT_EQ(saved.Find(4)->bestScore, 1200);
  EXPECT_EQ(ReadFile(records + ".damaged"), badRecords);
}

// A file that exists but cannot be read (here a folder in its place, which no user may read as a
// file, root included) gives the defaults and is never saved over, at exit or after a change.
TEST_F(GameFrameTest, UnreadableSettingsHighscoresAndRecordsAreLeftAlone) {
  frame.TakeFileNotes();
  const std::string paths[] = {frame.SettingsPath(), frame.HighscorePath(),
                               frame.Files().RecordsPath()};
  for (const std::string& path : paths) {
    std::filesystem::remove(Native(path));
    std::filesystem::create_directory(Native(path));
    std::ofstream(Native(path) + "/inside") << "kept";
  }
  frame.Variables().Clear();
  frame.LoadSettings();
  frame.LoadHighscores();
  frame.Records().NoteWin(9, 10, 2);
  frame.Files().LoadRecords();
  EXPECT_EQ(Var("Volume"), 100);
  EXPECT_EQ(frame.Highscores().ScoreAt(1), 100000);
  EXPECT_TRUE(frame.Records().All().empty());
  const std::vector<std::string> notes = frame.TakeFileNotes();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[1], "high.hsc cannot be read: it is left as it is and not saved over");
  EXPECT_EQ(notes[2], "records.txt cannot be read: it is left as it is and not saved over");
  EXPECT_FALSE(frame.SaveSettings());
  EXPECT_FALSE(frame.SaveHighscores());
  // A new record after the load: there is something to save, and still nothing is written.
  ASSERT_TRUE(frame.Records().NoteWin(1, 500, 1));
  EXPECT_FALSE(frame.SaveRecords());
  for (const std::string& path : paths) {
    EXPECT_EQ(ReadFile(path + "/inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(Native(path) + ".damaged"));
  }
}

// The files are written only when what they hold changed: saving unchanged settings or highscores
// leaves the very file (the same inode) in place, a change writes a new one.
TEST_F(GameFrameTest, SettingsAndHighscoresAreWrittenOnlyWhenTheyChanged) {
  ASSERT_TRUE(frame.SaveSettings());
  ASSERT_TRUE(frame.SaveHighscores());
  auto inode = [](const std::string& path) {
    struct stat st {};
    return ::stat(Native(path).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "after loading" : "after saving");
    if (reload) {
      frame.Variables().Clear();
      frame.LoadSettings();
      frame.LoadHighscores();
    }
    const ino_t settings = inode(frame.SettingsPath()), scores = inode(frame.HighscorePath());
    ASSERT_NE(settings, ino_t(0));
    EXPECT_TRUE(frame.SaveSettings());
    EXPECT_TRUE(frame.SaveHighscores());
    EXPECT_EQ(inode(frame.SettingsPath()), settings) << "unchanged settings were written";
    EXPECT_EQ(inode(frame.HighscorePath()), scores) << "unchanged highscores were written";
  }
  frame.Prefs().SetHighestReachedLevel(Var(GameSettings::kHighestReachedLevel) + 1);
  frame.Highscores().Insert(frame.Highscores().ScoreAt(1) + 1, "new");
  const ino_t settings = inode(frame.SettingsPath()), scores = inode(frame.HighscorePath());
  EXPECT_TRUE(frame.SaveSettings());
  EXPECT_TRUE(frame.SaveHighscores());
  EXPECT_NE(inode(frame.SettingsPath()), settings);
  EXPECT_NE(inode(frame.HighscorePath()), scores);
  VariableStore saved;
  ASSERT_TRUE(saved.Load(frame.SettingsPath().c_str()));
  EXPECT_EQ(saved.GetInt(GameSettings::kHighestReachedLevel),
            Var(GameSettings::kHighestReachedLevel));
}

// A save that fails (a file in the place of the data folder, which stops root too) is given to
// the player once, in the chosen language, over the screen it failed on; the game goes on, and a
// later save tries again.
TEST_F(GameFrameTest, AFailedSaveIsShownOnceOverItsScreen) {
  const std::string folder =
      Native(frame.SettingsPath()).substr(0, Native(frame.SettingsPath()).find_last_of('/'));
  auto block = [&](bool blocked) {
    if (blocked) {
      std::filesystem::rename(folder, folder + ".away");
      WriteFile(folder, "in the way");
    } else {
      std::filesystem::remove(folder);
      std::filesystem::rename(folder + ".away", folder);
    }
  };
  std::vector<std::string> log;
  frame.PushScreen(std::make_unique<Recorder>("options", log));
  frame.Prefs().SetHighestReachedLevel(Var(GameSettings::kHighestReachedLevel) + 1);
  block(true);
  EXPECT_FALSE(frame.SaveSettings());
  EXPECT_EQ(frame.SaveNotice(),
            "config.dat could not be saved: the change is kept only until "
            "the game ends");
  frame.Render(frame.GetPage(), 30);
  EXPECT_FALSE(frame.SaveNotice().empty()) << "gone before it was seen";
  frame.Prefs().SetHighestReachedLevel(Var(GameSettings::kHighestReachedLevel) + 1);
  frame.Render(frame.GetPage(), 8000);
  EXPECT_TRUE(frame.SaveNotice().empty()) << "shown for good";
  EXPECT_FALSE(frame.SaveSettings());
  EXPECT_TRUE(frame.SaveNotice().empty()) << "the same failure was shown again";
  block(false);
  EXPECT_TRUE(frame.SaveSettings()) << "the next save did not try again";
  // The recorder writes to `log`: let it go while it lives.
  frame.PopScreen();
  frame.Render(frame.GetPage(), 0);
}

// A second game on the same folder finds it held by the first (this frame): it says so and saves
// nothing, so the first game's settings, highscores and levels stay as the first saved them.
TEST_F(GameFrameTest, ASecondGameOnTheSameFolderSavesNothing) {
  ASSERT_TRUE(frame.SaveSettings());
  ASSERT_TRUE(frame.SaveHighscores());
  const std::string settings = ReadFile(frame.SettingsPath()),
                    scores = ReadFile(frame.HighscorePath());
  PlayerFiles second(frame.Variables(), frame.Prefs(), frame.Highscores(), frame.Texts());
  second.SetPaths(frame.Paths());
  EXPECT_FALSE(second.TakeFolderLock());
  EXPECT_EQ(second.TakeFileNotes(),
            std::vector<std::string>{
                "Rivulon is already running with these saved files: this game saves nothing"});
  frame.Prefs().SetHighestReachedLevel(Var(GameSettings::kHighestReachedLevel) + 1);
  frame.Highscores().Insert(frame.Highscores().ScoreAt(1) + 1, "second");
  EXPECT_FALSE(second.SaveSettings());
  EXPECT_FALSE(second.SaveHighscores());
  EXPECT_FALSE(second.SaveLevel(42, frame.State().Level()));
  EXPECT_EQ(ReadFile(frame.SettingsPath()), settings);
  EXPECT_EQ(ReadFile(frame.HighscorePath()), scores);
  EXPECT_FALSE(std::filesystem::exists(Native(frame.LevelSavePath(42))));
  // The first game goes on saving.
  EXPECT_TRUE(frame.SaveSettings());
  EXPECT_NE(ReadFile(frame.SettingsPath()), settings);
}

// With two screens both are drawn without elapsed time; alone, a screen gets the time.
TEST_F(GameFrameTest, TheStackEntersLeavesDrawsAndTicksInOrder) {
  std::vector<std::string> log;
  frame.ReplaceScreen(std::make_unique<Recorder>("a", log));
  frame.PushScreen(std::make_unique<Recorder>("b", log));
  frame.Render(frame.GetPage(), 500);
  frame.Update();
  frame.Gui().Notify(nullptr, 9, 0x3000, 0, 0, 0, 0);
  frame.PopScreen();
  frame.Render(frame.GetPage(), 500);
  auto* a = static_cast<Recorder*>(frame.TopScreen());
  a->onUpdate = [&] { frame.ReplaceScreen(std::make_unique<Recorder>("c", log)); };
  frame.Update();
  const std::vector<std::string> expected = {
      "a enter",        "b enter",       "a draw 0", "b draw 0",       "b update",
      "b after update", "b event 12288", "b leave",  "a draw 500",     "b deleted",
      "a update",       "a leave",       "c enter",  "a after update", "a deleted"};
  EXPECT_EQ(log, expected);
  // The recorders write to `log`: let the last one go while it lives.
  frame.ReplaceScreen(MakeTitleScreen());
  frame.Render(frame.GetPage(), 0);
  EXPECT_EQ(log.back(), "c deleted");
}

// Every pixel of the page at `depth` 15 or 16 that holds that depth's magenta, and every pixel
// that holds the classic board's white.
struct PageCount {
  int keyed = 0, blank = 0, drawn = 0;
};
PageCount CountPage(CQELGfxPage* page) {
  const bool is15 = page->GetDepth() == 15;
  const uint16_t key = is15 ? 0x7C1F : 0xF81F, white = is15 ? 0x7FFF : 0xFFFF;
  PageCount n;
  for (int y = 0; y < page->GetHeight(); ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(page->GetBuffer() + y * page->GetPitch());
    for (int x = 0; x < page->GetWidth(); ++x) {
      n.keyed += row[x] == key;
      n.blank += row[x] == white;
      n.drawn += row[x] != 0;
    }
  }
  return n;
}

// In the window (a 15-bit page) and in full screen (a 16-bit page), in both looks, with a game
// started before the switch: the board, its faucet, water, trees and clocks show no colour key.
TEST_F(GameFrameTest, NoColourKeyReachesThePageInEitherLookOrDepth) {
  WriteLevel(7, {{3, 3, PlayerStart},
                 {5, 5, Faucet},
                 {8, 4, Tree},
                 {9, 9, ClockItem},
                 {4, 3, WallTop | WallLeft}});
  for (bool fullscreen : {false, true}) {
    // The first game of each depth sees the switch in its middle; the later ones start after it.
    for (int look : {1, 0, 1}) {
      SCOPED_TRACE(std::string(fullscreen ? "full screen" : "window") +
                   (look ? ", enhanced" : ", classic"));
      frame.Variables().SetInt(GameSettings::kLook, look);
      frame.Prefs().ApplyLook();
      PlayScreen& play = Start(7);
      play.Tick(PlayKeys{.right = true});
      for (int i = 0; i < 40; ++i) play.Tick(PlayKeys{});
      if (fullscreen && !frame.IsFullscreen()) {
        ASSERT_NE(frame.ToggleFullscreen(), 0);
        ASSERT_EQ(frame.GetPage()->GetDepth(), 16);
        for (int i = 0; i < 10; ++i) play.Tick(PlayKeys{});
      }
      CQELGfxPage* page = frame.GetPage();
      ASSERT_TRUE(page->GetDepth() == 15 || page->GetDepth() == 16);
      frame.Render(page, 30);
      const PageCount n = CountPage(page);
      EXPECT_EQ(n.keyed, 0);
      EXPECT_GT(n.drawn, 600 * 400);  // the board was drawn at all
      // The enhanced board shows its background everywhere (the classic one is white).
      if (look == 1) {
        EXPECT_LT(n.blank, 640 * 480 / 100);
      }
    }
  }
  if (frame.IsFullscreen()) frame.ToggleFullscreen();
}
