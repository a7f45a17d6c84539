// "Show me how", the records per level and the level list, in process on the shipped levels: the
// demonstration is offered after losses only, plays the level's plan to a win on the screen and
// gives back lives, score and reached level; Escape and pad B end it; a level the player changed
// has none. A level won by its plan enters its score and walls into the records file, and the
// level-code screen lists them and starts the level chosen there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/ListView.h"
#include "game/model/LevelPlan.h"
#include "game/model/LevelRecords.h"
#include "tests/game_play/PlayFixture.h"
#include "tests/support/Process.h"

namespace {

class ShowMeHow : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The shipped levels, not a fixture another test left as the player's copy.
    for (int level : {1, 2, 5}) std::filesystem::remove(frame.LevelSavePath(level));
  }
  // One tick with its 50 ms of drawn time (the clock pause runs on drawn time).
  void Step(PlayScreen& play, Keys keys = {}) {
    play.Tick(keys);
    frame.Render(frame.GetPage(), 50);
  }
  // Starts the water with a step and waits until the attempt is lost.
  void Lose(PlayScreen& play) {
    Step(play, Keys{.left = true});
    int n = 0;
    while (!play.Round().IsLost() && n++ < 5000) Step(play);
    ASSERT_TRUE(play.Round().IsLost());
  }
  // Answers "try again" and skips the opening.
  void TryAgain(PlayScreen& play) {
    Step(play, Keys{.ok = true});
    Step(play, Keys{.ok = true});
    Step(play);
  }
  static Keys KeysOf(uint8_t actions) {
    return Keys{.up = (actions & PlayRound::kUp) != 0,
                .down = (actions & PlayRound::kDown) != 0,
                .left = (actions & PlayRound::kLeft) != 0,
                .right = (actions & PlayRound::kRight) != 0,
                .action = (actions & PlayRound::kBuild) != 0};
  }
};

}  // namespace

TEST_F(ShowMeHow, OfferedAfterLossesAndPlaysThePlanToAWinThatChangesNothing) {
  PlayScreen& play = Start(5);
  const int reached = frame.Prefs().HighestReachedLevel();
  EXPECT_FALSE(play.CanShowHow()) << "offered before any loss";
  ASSERT_NO_FATAL_FAILURE(Lose(play));
  EXPECT_TRUE(play.CanShowHow()) << "the pause screen offers it after a loss";
  EXPECT_FALSE(play.OffersShowHowBesideTryAgain()) << "beside try again after the first loss";
  Step(play, Keys{.showHow = true});
  EXPECT_FALSE(play.IsDemonstration());
  ASSERT_NO_FATAL_FAILURE(TryAgain(play));
  ASSERT_NO_FATAL_FAILURE(Lose(play));
  ASSERT_TRUE(play.OffersShowHowBesideTryAgain());
  const int lives = Var(PlayRound::kLives), score = Var(GameState::kScore);
  ASSERT_EQ(lives, 1);

  Step(play, Keys{.showHow = true});
  ASSERT_TRUE(play.IsDemonstration());
  EXPECT_FALSE(play.Round().IsDecided()) << "the demonstration starts on the fresh level";
  int n = 0;
  while (!play.Round().IsDecided() && n++ < 5000) Step(play);
  EXPECT_TRUE(play.Round().IsFinished()) << "the plan did not win";
  // The plan's four walls stand on the board.
  EXPECT_TRUE(state.Level().Get(10, 10) & WallTop);
  EXPECT_TRUE(state.Level().Get(13, 7) & WallLeft);
  EXPECT_TRUE(state.Level().Get(10, 4) & WallBottom);
  EXPECT_TRUE(state.Level().Get(7, 7) & WallRight);
  n = 0;
  while (play.IsDemonstration() && n++ < 200) Step(play);
  ASSERT_FALSE(play.IsDemonstration()) << "the demonstration does not end by itself";

  EXPECT_EQ(frame.Prefs().Level(), 5);
  EXPECT_EQ(play.IntroPhase(), 0) << "the level does not start afresh with its opening";
  EXPECT_FALSE(state.Level().Get(10, 10) & WallTop);
  EXPECT_EQ(Var(PlayRound::kLives), lives);
  EXPECT_EQ(Var(GameState::kScore), score);
  EXPECT_EQ(frame.Prefs().HighestReachedLevel(), reached);
  EXPECT_EQ(frame.Records().Find(5), nullptr) << "a demonstration's win is no record";
}

TEST_F(ShowMeHow, EscapeOrPadBEndsItAndAChangedLevelHasNone) {
  for (const Keys end : {Keys{.escape = true}, Keys{.back = true}}) {
    PlayScreen& play = Start(5);
    ASSERT_NO_FATAL_FAILURE(Lose(play));
    ASSERT_NO_FATAL_FAILURE(TryAgain(play));
    ASSERT_NO_FATAL_FAILURE(Lose(play));
    Step(play, Keys{.showHow = true});
    ASSERT_TRUE(play.IsDemonstration());
    for (int i = 0; i < 30; ++i) Step(play);
    Step(play, end);
    EXPECT_FALSE(play.IsDemonstration());
    EXPECT_EQ(play.IntroPhase(), 0);
    EXPECT_EQ(Var(PlayRound::kLives), 1);
    EXPECT_EQ(frame.ScreenCount(), 1u) << "the key that ended it also paused the game";
  }
  // The player's own level 5: the shipped plan does not fit it.
  WriteLevel(5, {{2, 2, PlayerStart}, {15, 10, Faucet}});
  PlayScreen& play = Start(5);
  ASSERT_NO_FATAL_FAILURE(Lose(play));
  ASSERT_NO_FATAL_FAILURE(TryAgain(play));
  ASSERT_NO_FATAL_FAILURE(Lose(play));
  EXPECT_FALSE(play.CanShowHow());
  Step(play, Keys{.showHow = true});
  EXPECT_FALSE(play.IsDemonstration());
  std::filesystem::remove(frame.LevelSavePath(5));
}

TEST_F(ShowMeHow, AWinEntersTheRecordsWhichTheLevelListShowsAndChoosesFrom) {
  std::vector<PlanStep> plan;
  ASSERT_TRUE(frame.DemonstrationPlan(1, plan));
  frame.Prefs().SetHighestReachedLevel(1);
  PlayScreen& play = Start(1);
  PlanPlayer player(plan);
  uint8_t actions = 0;
  while (player.Next(state, play.Round(), actions)) Step(play, KeysOf(actions));
  ASSERT_EQ(player.Failure(), "");
  int n = 0;
  while (!play.Round().IsDecided() && n++ < 5000) Step(play);
  ASSERT_TRUE(play.Round().IsFinished());
  Step(play);
  const int score = Var(GameState::kScore), walls = play.Round().WallsBuilt();
  ASSERT_GT(score, 0);
  ASSERT_NE(frame.Records().Find(1), nullptr);
  EXPECT_EQ(frame.Records().Find(1)->bestScore, score);
  EXPECT_EQ(frame.Records().Find(1)->fewestWalls, walls);
  LevelRecords saved;
  ASSERT_TRUE(saved.Decode(testsupport::ReadText(GameHarness::Dir() + "data/records.txt")));
  EXPECT_EQ(saved.Encode(), frame.Records().Encode());

  Step(play, Keys{.ok = true});  // on to level 2, which is reached now
  frame.ReplaceScreen(MakeLevelCodeScreen());
  auto* list = dynamic_cast<ListView*>(frame.Gui().FindById(6));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 2);
  EXPECT_EQ(list->GetCellText(0, 0), "1");
  EXPECT_EQ(list->GetCellText(0, 2), std::to_string(score));
  EXPECT_EQ(list->GetCellText(0, 3), std::to_string(walls));
  EXPECT_EQ(list->GetCellText(1, 2), "") << "level 2 was never won";
  EXPECT_EQ(list->GetSelectedRow(), 1) << "the highest level reached is not chosen first";
  list->NotifyAll(LN_DOUBLE_CLICK, 1, 0, 0, 0);
  auto* started = dynamic_cast<PlayScreen*>(frame.TopScreen());
  ASSERT_NE(started, nullptr) << "choosing a level started no game";
  EXPECT_EQ(frame.Prefs().Level(), 2);
}
