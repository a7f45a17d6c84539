// The game frame: settings and highscores from missing, partial and damaged files, the screen
// stack's order of calls, and pictures converted so that no colour key reaches the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "engine/gui/Widget.h"
#include "tests/game_play/GameHarness.h"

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
  void TearDown() override {
    std::remove(Native(frame.SettingsPath()).c_str());
    std::remove(Native(frame.HighscorePath()).c_str());
    frame.Variables().Clear();
    frame.LoadSettings();
    frame.LoadHighscores();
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
  EXPECT_EQ(Var("GameMode"), 1);
  EXPECT_EQ(state.look, 1);
  EXPECT_FALSE(frame.Variables().Has("Difficulty"));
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
  EXPECT_EQ(Var("GameMode"), 0);
  for (int code : {203, 205, 200, 208, 57, 0}) {
    frame.Input().SetKey(code, true);
    for (const char* name : {"left", "right", "up", "down", "action", "ok"})
      EXPECT_FALSE(frame.Input().IsAction(name)) << name << " " << code;
    frame.Input().SetKey(code, false);
  }
}

TEST_F(GameFrameTest, DamagedSettingsAndHighscoresGiveTheDefaults) {
  VariableStore good;
  good.SetInt("Volume", 40);
  good.SetInt("ControlLeft", 30);
  ASSERT_TRUE(good.Save(frame.SettingsPath().c_str()));
  std::string bytes;
  {
    std::ifstream in(Native(frame.SettingsPath()), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 8u);
  const std::string damaged[] = {
      bytes.substr(0, bytes.size() - 1),                     // cut short
      bytes + "x",                                           // trailing bytes
      std::string("\xff\xff\xff\x7f", 4) + bytes.substr(4),  // a count beyond the file
      "",
  };
  for (const std::string& file : damaged) {
    WriteFile(frame.SettingsPath(), file);
    frame.Variables().Clear();
    frame.LoadSettings();
    EXPECT_EQ(Var("Volume"), 100) << file.size();
    EXPECT_EQ(Var("ControlLeft"), 203) << file.size();
  }
  WriteFile(frame.SettingsPath(), bytes);
  frame.LoadSettings();
  EXPECT_EQ(Var("ControlLeft"), 30);

  WriteFile(frame.HighscorePath(), std::string(100, '\x55'));  // shorter than the table
  frame.Highscores().Set(1, 7, "someone");
  frame.LoadHighscores();
  EXPECT_EQ(frame.Highscores().ScoreAt(1), 100000);
  EXPECT_EQ(frame.Highscores().NameAt(10), "Create more levels!");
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
      frame.Variables().SetInt("GameMode", look);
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
