// The named sounds during play, through the headless mixer: which buffers loop and whether the
// captured mix carries sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "platform/messages.h"
#include "tests/game_play/PlayFixture.h"

namespace {

class PlaySoundTest : public PlayTest {
 protected:
  // The names of the sounds that loop now, in table order.
  std::string Looping() {
    std::string names;
    for (const char* name : {"Water", "Bonus", "Clock"}) {
      uint32_t status = 0;
      const plat::SoundBuffer buffer = frame.Sound().BufferOf(frame.SoundId(name));
      if (plat::GetSoundBufferStatus(buffer, status) && (status & plat::kSoundPlaying) &&
          (status & plat::kSoundLooping)) {
        names += names.empty() ? name : std::string(" ") + name;
      }
    }
    return names;
  }
  // The loudest sample of the next 100 milliseconds of the mix.
  int Loudness() {
    plat::headless::ClearCapturedAudio();
    plat::headless::AdvanceAudio(100);
    int peak = 0;
    for (int16_t s : plat::headless::CapturedAudio()) peak = std::max(peak, std::abs(int(s)));
    return peak;
  }
};

}  // namespace

TEST_F(PlaySoundTest, WaterLoopsWhileItRunsClockDuringAPauseBonusInTheDryFill) {
  ASSERT_NE(frame.SoundId("Water"), 0u);
  WriteLevel(6, {{0, 0, Faucet | WallRight | WallBottom},
                 {1, 0, WallLeft},
                 {0, 1, WallTop},
                 {10, 7, PlayerStart},
                 {11, 7, ClockItem}});
  PlayScreen& play = Start(6);
  EXPECT_EQ(Looping(), "");
  EXPECT_EQ(Loudness(), 0);
  play.Tick(PlayKeys{.left = true});
  EXPECT_EQ(Looping(), "Water");
  EXPECT_GT(Loudness(), 0);
  TickUntil(
      play, [&] { return state.clockActive; }, 20, PlayKeys{.right = true});
  EXPECT_EQ(Looping(), "Clock");
  EXPECT_GT(Loudness(), 0);
  frame.Render(frame.GetPage(), 5000);
  EXPECT_EQ(Looping(), "Water");
  TickUntil(
      play, [&] { return state.waterPhase >= GameState::DryFill; }, 500);
  EXPECT_EQ(Looping(), "Bonus");
  EXPECT_GT(Loudness(), 0);
  TickUntil(
      play, [&] { return play.Round().IsFinished(); }, 5000);
  EXPECT_EQ(Looping(), "");
}

TEST_F(PlaySoundTest, ALostLifeStopsEverySoundAndTheNextFrameStartsNone) {
  WriteLevel(2, {{5, 5, Faucet}, {6, 5, PlayerStart}});
  PlayScreen& play = Start(2);
  play.Tick(PlayKeys{.up = true});
  EXPECT_EQ(Looping(), "Water");
  TickUntil(
      play, [&] { return play.Round().IsCaught(); }, 200);
  ASSERT_TRUE(play.Round().IsCaught());
  EXPECT_EQ(Looping(), "");
  frame.Render(frame.GetPage(), 40);
  frame.Render(frame.GetPage(), 40);
  EXPECT_EQ(Looping(), "");
  EXPECT_EQ(Loudness(), 0);
}

// A clock picked up with the very first step holds the water: only the clock sounds, and the water
// starts when the pause ends.
TEST_F(PlaySoundTest, AClockOnTheFirstStepHoldsTheWaterSoundUntilThePauseEnds) {
  WriteLevel(5, {{2, 2, PlayerStart}, {3, 2, ClockItem}, {15, 10, Faucet}});
  PlayScreen& play = Start(5);
  play.Tick(PlayKeys{.right = true});
  ASSERT_TRUE(state.clockActive);
  EXPECT_EQ(Looping(), "Clock");
  frame.Render(frame.GetPage(), 5000);
  EXPECT_EQ(Looping(), "Water");
}

// The sounds pause with the game (Escape or a lost focus) and go on when it resumes.
TEST_F(PlaySoundTest, ThePauseScreenHoldsTheSoundsAndResumingPlaysThemOn) {
  WriteLevel(1, {{2, 2, PlayerStart}, {15, 10, Faucet}});
  for (bool focus : {false, true}) {
    SCOPED_TRACE(focus ? "lost focus" : "escape");
    PlayScreen& play = Start(1);
    play.Tick(PlayKeys{.left = true});
    ASSERT_EQ(Looping(), "Water");
    if (focus) {
      frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 1, 0);
      play.Update();
      frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 0, 0);
      play.Update();
    } else {
      play.Tick(PlayKeys{.escape = true});
    }
    ASSERT_EQ(frame.ScreenCount(), 2u);
    EXPECT_EQ(Looping(), "");
    EXPECT_EQ(Loudness(), 0);
    frame.PopScreen();
    EXPECT_EQ(Looping(), "Water");
    EXPECT_GT(Loudness(), 0);
    if (focus) frame.WindowProc(frame.GetWindow(), plat::WM_ACTIVATE, 1, 0);
  }
}
