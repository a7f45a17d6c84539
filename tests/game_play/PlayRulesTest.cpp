// The play screen's tick on small fixture levels: walking and building, difficulty, winning and
// the next level, lost attempts and game over, the name entry, the opening, trees, clocks, the
// pause over play and the pause on a lost focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/frame/VariableStore.h"
#include "engine/gui/EditField.h"
#include "game/model/ScoreTable.h"
#include "game/model/TextTable.h"
#include "platform/messages.h"
#include "tests/game_play/PlayFixture.h"
#include "engine/frame/QELMasterFrame.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

// A hash of the flood mask, to tell whether the water moved.
uint64_t MaskHash(const GameState& state) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < GameState::kHeight; ++y)
    for (int x = 0; x < GameState::kWidth; ++x)
      h = (h ^ uint64_t(state.MaskAt(x, y) ? x * 7 + y : 0)) * 1099511628211ull;
  return h;
}

const std::initializer_list<Cell> kOpen = {{2, 2, PlayerStart}, {15, 10, Faucet}};
// The faucet walled into the top-left cell: the board is won as soon as the dry fill is done.
const std::initializer_list<Cell> kSealed = {{0, 0, Faucet | WallRight | WallBottom},
                                             {1, 0, WallLeft},
                                             {0, 1, WallTop},
                                             {10, 7, PlayerStart}};
// The player stands right beside the faucet.
const std::initializer_list<Cell> kBeside = {{5, 5, Faucet}, {6, 5, PlayerStart}};
// A clock in the cell right of the player.
const std::initializer_list<Cell> kClock = {
    {2, 2, PlayerStart}, {3, 2, ClockItem}, {15, 10, Faucet}};

}  // namespace

TEST_F(PlayTest, ActionBuildsOneWallPerPressAndTwoDirectionsBuildTwo) {
  WriteLevel(1, kOpen);
  PlayScreen& play = Start(1);
  ASSERT_EQ(play.Round().PlayerX(), 64);
  ASSERT_EQ(play.Round().PlayerY(), 64);
  play.Tick(Keys{.up = true, .action = true});
  EXPECT_EQ(state.Level().Get(2, 2), uint32_t(WallTop));
  EXPECT_EQ(state.Level().Get(2, 1), uint32_t(WallBottom));
  EXPECT_TRUE(state.started);
  // Held on, the keys build nothing more and the player stays.
  for (int i = 0; i < 3; ++i) play.Tick(Keys{.up = true, .action = true});
  EXPECT_EQ(state.Level().Get(2, 2), uint32_t(WallTop));
  EXPECT_EQ(play.Round().PlayerY(), 64);
  play.Tick(Keys{});
  play.Tick(Keys{.down = true, .left = true, .action = true});
  EXPECT_EQ(state.Level().Get(2, 2), uint32_t(WallTop | WallBottom | WallLeft));
  EXPECT_EQ(state.Level().Get(1, 2), uint32_t(WallRight));
  EXPECT_EQ(play.Round().Facing(), 2);
}

TEST_F(PlayTest, DifficultyChoosesTheTickAndACellTakesEightTicks) {
  WriteLevel(1, kOpen);
  const struct { int difficulty, frametime; } cases[] = {{0, 50}, {1, 40}, {2, 30}, {7, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    frame.Settings().SetInt(QELMasterFrame::kFrameTimeSetting, 35);
    frame.Variables().SetInt(GameSettings::kDifficulty, c.difficulty);
    PlayScreen& play = Start(1);
    EXPECT_EQ(frame.Settings().GetInt(QELMasterFrame::kFrameTimeSetting), c.frametime);
    const int x = play.Round().PlayerX();
    for (int i = 0; i < 7; ++i) play.Tick(Keys{.right = true});
    EXPECT_EQ(play.Round().PlayerX(), x + 28);
    play.Tick(Keys{.right = true});
    EXPECT_EQ(play.Round().PlayerX(), x + 32);
    frame.ReplaceScreen(MakeTitleScreen());
    EXPECT_EQ(frame.Settings().GetInt(QELMasterFrame::kFrameTimeSetting), 30);
  }
}

TEST_F(PlayTest, AWonLevelKeepsItsScoreAndOkStartsTheNextLevel) {
  WriteLevel(4, kSealed);
  WriteLevel(5, kOpen);
  PlayScreen& play = Start(4);
  play.Tick(Keys{.right = true});
  TickUntil(
      play, [&] { return play.Round().IsFinished(); }, 5000);
  ASSERT_TRUE(play.Round().IsFinished());
  // Everything but the faucet's cell stayed dry: 299 of 300 cells, less the 64 pixels of the
  // two wall lines drawn in the neighbours of the faucet's cell.
  EXPECT_EQ(play.Round().DryTotal(), 299u * 1024u - 64u);
  // A point per 20 dry pixels, counted per flood step.
  const int score = Var(GameState::kScore);
  EXPECT_LE(score, int(play.Round().DryTotal() / 20));
  EXPECT_GT(score, int(play.Round().DryTotal() / 20) - 100);
  EXPECT_EQ(Var(PlayRound::kLives), 3);
  play.Tick(Keys{.ok = true});
  EXPECT_FALSE(play.Round().IsFinished());
  EXPECT_EQ(Var(GameSettings::kLevel), 5);
  EXPECT_GE(Var(GameSettings::kHighestReachedLevel), 5);
  EXPECT_EQ(play.IntroPhase(), 0);
  EXPECT_EQ(play.Round().DryTotal(), 0u);
  EXPECT_EQ(Var(GameState::kScore), score);
}

TEST_F(PlayTest, FinishingTheLastLevelContinuesWithTheFirst) {
  WriteLevel(99, kOpen);
  WriteLevel(1, kSealed);
  PlayScreen& play = Start(99);
  play.Round().SetFinished();
  play.Tick(Keys{.ok = true});
  EXPECT_EQ(Var(GameSettings::kLevel), 1);
  EXPECT_EQ(play.IntroPhase(), 0);
  EXPECT_EQ(play.Round().PlayerX(), 320);  // the start of level 1
}

TEST_F(PlayTest, WaterOnThePlayerCostsALifeAndTheLastLifeWithoutAPlaceEndsAtTheTitle) {
  WriteLevel(2, kBeside);
  PlayScreen& play = Start(2);
  for (int lives = 2; lives >= 0; --lives) {
    SCOPED_TRACE(lives);
    play.Tick(Keys{.up = true, .action = true});  // a wall, and the water starts
    ASSERT_NE(state.Level().Get(6, 5) & WallTop, 0u);
    TickUntil(
        play, [&] { return play.Round().IsCaught(); }, 200);
    ASSERT_TRUE(play.Round().IsCaught());
    EXPECT_EQ(Var(PlayRound::kLives), lives);
    EXPECT_TRUE(state.frozen);
    const int x = play.Round().PlayerX();
    play.Tick(Keys{.left = true});
    EXPECT_EQ(play.Round().PlayerX(), x);  // caught: no more steps
    if (lives == 0) break;
    EXPECT_TRUE(play.Round().IsTryAgain());
    // "ok" plays the level again from its file: the wall built in the attempt is gone.
    play.Tick(Keys{.ok = true});
    EXPECT_EQ(state.Level().Get(6, 5) & WallTop, 0u);
    EXPECT_FALSE(play.Round().IsCaught());
    EXPECT_FALSE(state.frozen);
    play.Tick(Keys{.ok = true});
    play.Tick(Keys{});
  }
  EXPECT_TRUE(play.Round().IsGameOver());
  EXPECT_FALSE(play.Round().IsTryAgain());
  play.Tick(Keys{.ok = true});
  EXPECT_EQ(frame.ScreenCount(), 1u);
  EXPECT_EQ(dynamic_cast<PlayScreen*>(frame.TopScreen()), nullptr);
}

TEST_F(PlayTest, AGameOverWithAPlaceTakesTheNameIntoTheTable) {
  WriteLevel(2, kBeside);
  PlayScreen& play = Start(2);
  frame.Variables().SetInt(PlayRound::kLives, 1);
  frame.Variables().SetInt(GameState::kScore, 95000);
  play.Tick(Keys{.up = true, .action = true});
  TickUntil(
      play, [&] { return play.Round().IsGameOver(); }, 200);
  ASSERT_TRUE(play.Round().IsGameOver());
  play.Tick(Keys{.ok = true});
  ASSERT_TRUE(play.IsNameEntry());
  auto* box = dynamic_cast<EditField*>(frame.Gui().FindById(PlayScreen::kNameBoxId));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(frame.Gui().GetFocus(), box);
  const int32_t place = int32_t(frame.Highscores().Place(95000));
  ASSERT_GT(place, 0);
  box->SetText("Ada Lovelace");
  // Enter in the box reaches the play screen through the frame's notification sink.
  box->NotifyAll(EN_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(frame.Highscores().ScoreAt(uint32_t(place)), 95000);
  EXPECT_EQ(frame.Highscores().NameAt(uint32_t(place)), "Ada Lovelace");
  EXPECT_EQ(dynamic_cast<PlayScreen*>(frame.TopScreen()), nullptr);
}

// Escape in the name box finishes the entry (the pause's quit would drop the score): with the name
// typed so far, or the default name when none was; the table is on disk at once.
TEST_F(PlayTest, EscapeInTheNameBoxEntersTheNameTypedOrTheDefaultAndSavesAtOnce) {
  WriteLevel(2, kBeside);
  for (const char* typed : {"Grace", ""}) {
    SCOPED_TRACE(typed);
    std::filesystem::remove(frame.HighscorePath());
    PlayScreen& play = Start(2);
    frame.Variables().SetInt(PlayRound::kLives, 1);
    frame.Variables().SetInt(GameState::kScore, 96000);
    play.Tick(Keys{.up = true, .action = true});
    TickUntil(
        play, [&] { return play.Round().IsGameOver(); }, 200);
    play.Tick(Keys{.ok = true});
    ASSERT_TRUE(play.IsNameEntry());
    auto* box = dynamic_cast<EditField*>(frame.Gui().FindById(PlayScreen::kNameBoxId));
    ASSERT_NE(box, nullptr);
    box->SetText(typed);
    const uint32_t place = frame.Highscores().Place(96000);
    play.Tick(Keys{.escape = true});
    EXPECT_EQ(frame.ScreenCount(), 1u) << "the pause screen opened";
    EXPECT_EQ(dynamic_cast<PlayScreen*>(frame.TopScreen()), nullptr);
    const std::string name = *typed ? typed : "Player";
    EXPECT_EQ(frame.Highscores().NameAt(place), name);
    ScoreTable saved(10, 30, 0, 0);
    ASSERT_TRUE(saved.Load(frame.HighscorePath()));
    EXPECT_EQ(saved.NameAt(place), name);
    EXPECT_EQ(saved.ScoreAt(place), 96000);
  }
}

// A won level makes the next one reached, on disk at once; an option is on disk when the options
// screen is left.
TEST_F(PlayTest, AWonLevelAndALeftOptionsScreenAreSavedAtOnce) {
  WriteLevel(6, kSealed);
  frame.Prefs().SetHighestReachedLevel(3);
  std::filesystem::remove(frame.SettingsPath());
  PlayScreen& play = Start(6);
  play.Tick(Keys{.right = true});
  TickUntil(
      play, [&] { return play.Round().IsFinished(); }, 5000);
  ASSERT_TRUE(play.Round().IsFinished());
  VariableStore saved;
  ASSERT_TRUE(saved.Load(frame.SettingsPath().c_str()));
  EXPECT_EQ(saved.GetInt(GameSettings::kHighestReachedLevel), 7);

  frame.ReplaceScreen(MakeOptionsScreen());
  frame.Prefs().SetVolume(30);
  frame.ReplaceScreen(MakeTitleScreen());
  ASSERT_TRUE(saved.Load(frame.SettingsPath().c_str()));
  EXPECT_EQ(saved.GetInt("Volume"), 30);
  frame.Prefs().SetVolume(100);
}

// An unknown code, and the code of level 0, start nothing and are answered on the screen.
TEST_F(PlayTest, TheLevelCodeScreenRefusesACodeOfNoLevel) {
  const StringList& codes = frame.Texts().Section("Codes");
  for (const std::string& code : {std::string("QQQQ"), codes.Get(0)}) {
    SCOPED_TRACE(code);
    frame.ReplaceScreen(MakeLevelCodeScreen());
    Screen* screen = frame.TopScreen();
    auto* box = dynamic_cast<EditField*>(frame.Gui().FindById(1));
    ASSERT_NE(box, nullptr);
    box->SetText(code);
    box->NotifyAll(EN_ENTER, 0, 0, 0, 0);
    EXPECT_EQ(frame.TopScreen(), screen);
    ASSERT_NE(frame.Gui().FindById(5), nullptr);
    EXPECT_EQ(frame.Gui().FindById(5)->GetText(), "No level has this code");
  }
  auto* box = dynamic_cast<EditField*>(frame.Gui().FindById(1));
  box->SetText(codes.Get(1));
  box->NotifyAll(EN_ENTER, 0, 0, 0, 0);
  EXPECT_NE(dynamic_cast<PlayScreen*>(frame.TopScreen()), nullptr);
}

// The opening banner of every level (its code's text, with and without trees) never lays a text
// over a picture, at any position of its way across the screen.
TEST_F(PlayTest, NoBannerTextOverlapsABannerPicture) {
  const StringList& codes = frame.Texts().Section("Codes");
  for (int level = 1; level <= LevelData::kLastLevel; ++level) {
    const std::string text = "Level Code: " + codes.Get(level);
    for (bool trees : {false, true}) {
      for (int banner : {0, 231, 400}) {
        const auto boxes = PlayScreen::BannerLayout(trees, text, banner);
        ASSERT_EQ(boxes.size(), trees ? 3u : 2u);
        for (size_t i = 0; i < boxes.size(); ++i) {
          EXPECT_GT(boxes[i].w, 0);
          EXPECT_GT(boxes[i].h, 0);
          for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "level " << level << (trees ? " with trees" : "") << ": boxes "
                               << i << " and " << j;
          }
        }
      }
    }
  }
}

TEST_F(PlayTest, OpeningBannerStopsAt231For50TicksThenLeavesTheScreen) {
  WriteLevel(1, kOpen);
  PlayScreen& play = Begin(1);
  for (int i = 0; i < 21; ++i) play.Tick(Keys{});
  EXPECT_EQ(play.BannerPosition(), 231);
  EXPECT_EQ(play.IntroPhase(), 1);
  for (int i = 0; i < 49; ++i) play.Tick(Keys{});
  EXPECT_EQ(play.IntroPhase(), 1);
  play.Tick(Keys{});
  EXPECT_EQ(play.IntroPhase(), 2);
  EXPECT_EQ(play.BannerPosition(), 231);
  int last = 0;
  TickUntil(
      play,
      [&] {
        last = play.BannerPosition();
        return play.IntroPhase() == 3;
      },
      100);
  EXPECT_EQ(play.IntroPhase(), 3);
  EXPECT_GE(play.BannerPosition(), 640);
  EXPECT_LT(last, 640 + 40);
  // No move while the banner ran.
  EXPECT_FALSE(state.started);
}

TEST_F(PlayTest, AKeyThatSkipsTheOpeningDoesNotBuildUntilActionIsReleased) {
  WriteLevel(1, kOpen);
  PlayScreen& play = Begin(1);
  play.Tick(Keys{.action = true, .ok = true});
  EXPECT_EQ(play.IntroPhase(), 3);
  EXPECT_TRUE(play.Round().IsSkipping());
  play.Tick(Keys{.up = true, .action = true});
  EXPECT_EQ(state.Level().Get(2, 2), 0u);
  EXPECT_EQ(play.Round().PlayerY(), 60);  // it walked instead
  play.Tick(Keys{});
  play.Tick(Keys{.up = true, .action = true});
  EXPECT_EQ(state.Level().Get(2, 1), uint32_t(WallTop));
}

TEST_F(PlayTest, TheFirstDrownedTreeCostsALifeAndASecondInTheSameTickNone) {
  WriteLevel(3, {{10, 7, Faucet}, {8, 7, Tree}, {12, 7, Tree}, {2, 12, PlayerStart}});
  PlayScreen& play = Start(3);
  play.Tick(Keys{.up = true});
  TickUntil(
      play, [&] { return play.Round().IsCaught(); }, 500);
  ASSERT_TRUE(play.Round().IsCaught());
  EXPECT_EQ(Var(PlayRound::kLives), 2);
  EXPECT_EQ(state.Level().Get(8, 7), uint32_t(DeadTree));
  EXPECT_EQ(state.Level().Get(12, 7), uint32_t(DeadTree));
}

TEST_F(PlayTest, AClockHoldsTheWaterForFiveSecondsOfDrawnTime) {
  WriteLevel(5, kClock);
  PlayScreen& play = Start(5);
  play.Tick(Keys{.left = true});  // the water starts
  for (int i = 0; i < 5; ++i) play.Tick(Keys{});
  TickUntil(
      play, [&] { return state.clockActive; }, 20, Keys{.right = true});
  ASSERT_TRUE(state.clockActive);
  EXPECT_EQ(state.Level().Get(3, 2) & ClockItem, 0u);
  EXPECT_EQ(state.clockTime, 5000);
  const uint64_t held = MaskHash(state);
  for (int i = 0; i < 10; ++i) play.Tick(Keys{});
  EXPECT_EQ(MaskHash(state), held);
  frame.Render(frame.GetPage(), 4000);
  EXPECT_TRUE(state.clockActive);
  EXPECT_EQ(state.clockTime, 1000);
  frame.Render(frame.GetPage(), 1000);
  EXPECT_FALSE(state.clockActive);
  play.Tick(Keys{});
  EXPECT_NE(MaskHash(state), held);
}

TEST_F(PlayTest, UnderThePauseScreenPlayIsDrawnWithoutTimeAndGetsNoTicks) {
  WriteLevel(5, kClock);
  PlayScreen& play = Start(5);
  play.Tick(Keys{.left = true});
  TickUntil(
      play, [&] { return state.clockActive; }, 20, Keys{.right = true});
  ASSERT_TRUE(state.clockActive);
  frame.Render(frame.GetPage(), 1000);
  ASSERT_EQ(state.clockTime, 4000);
  play.Tick(Keys{.escape = true});
  ASSERT_EQ(frame.ScreenCount(), 2u);
  EXPECT_EQ(frame.ScreenAt(0), &play);
  const uint64_t mask = MaskHash(state);
  const int x = play.Round().PlayerX();
  frame.Input().SetKey(frame.Variables().GetInt("ControlRight"), true);
  for (int i = 0; i < 5; ++i) {
    frame.Render(frame.GetPage(), 1000);
    frame.Update();
  }
  frame.Input().SetKey(frame.Variables().GetInt("ControlRight"), false);
  EXPECT_EQ(state.clockTime, 4000);
  EXPECT_EQ(play.Round().PlayerX(), x);
  EXPECT_EQ(MaskHash(state), mask);
  frame.PopScreen();
  frame.Render(frame.GetPage(), 1000);
  EXPECT_EQ(state.clockTime, 3000);
}

// "Look" values other than 0 and 1 (a hand-edited file) are the tiled look everywhere.
TEST_F(PlayTest, ALookOtherThanZeroOrOneIsTheTiledLook) {
  for (int stored : {2, -1, 7}) {
    frame.Variables().SetInt(GameSettings::kLook, stored);
    frame.Prefs().ApplyLook();
    EXPECT_EQ(frame.Prefs().Look(), 1) << stored;
    EXPECT_EQ(state.look, 1) << stored;
  }
  frame.Variables().SetInt(GameSettings::kLook, 0);
  frame.Prefs().ApplyLook();
  EXPECT_EQ(state.look, 0);
  frame.Variables().SetInt(GameSettings::kLook, 1);
  frame.Prefs().ApplyLook();
}

TEST_F(PlayTest, LosingTheFocusDuringPlayPushesThePause) {
  WriteLevel(1, kOpen);
  PlayScreen& play = Start(1);
  frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 1, 0);
  play.Update();
  ASSERT_EQ(frame.TopScreen(), &play);
  frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 0, 0);
  play.Update();
  EXPECT_EQ(frame.ScreenCount(), 2u);
  EXPECT_EQ(frame.ScreenAt(0), &play);
  frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 1, 0);
}

TEST_F(PlayTest, QuittingFromThePauseSkipsTheHighscoreCheck) {
  WriteLevel(1, kOpen);
  PlayScreen& play = Start(1);
  frame.Variables().SetInt(GameState::kScore, 95000);
  const std::string before = frame.Highscores().Encode();
  play.Tick(Keys{.escape = true});
  ASSERT_EQ(frame.ScreenCount(), 2u);
  // The pause screen's quit button (id 3), as its click arrives.
  WidgetMessage quit;
  quit.code = 0x3000;
  quit.senderId = 3;
  quit.sender = frame.Gui().FindById(3);
  frame.TopScreen()->OnEvent(quit);
  EXPECT_EQ(frame.ScreenCount(), 1u);
  EXPECT_EQ(dynamic_cast<PlayScreen*>(frame.TopScreen()), nullptr);
  EXPECT_EQ(dynamic_cast<EditField*>(frame.Gui().FindById(PlayScreen::kNameBoxId)), nullptr);
  EXPECT_EQ(frame.Highscores().Encode(), before);
}
