// What the options screen changes takes effect at once: the volume reaches the mixed sound, and a
// new action key drives both "action" and "ok". The game frame runs inside the test (headless,
// scripted, on the virtual clock) so that the audio capture and the bindings can be looked at;
// its files live in the test's own folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/QELInput.h"
#include "engine/sound/CQELSound.h"
#include "game/app/GameFrame.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/inputscript.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "tests/e2e_options_editor/GameCopy.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr int kKeyQ = 16;
constexpr int kKeySpace = 57;

// The game with its files in the test's folder, recording the controls after every tick.
class ProbedGame : public GameFrame {
 public:
  struct Tick {
    bool q, space, ok, action;
  };
  explicit ProbedGame(const std::string& dir) { testsupport::PrepareGame(*this, dir); }
  void Update() override {
    GameFrame::Update();
    QELInput& in = Input();
    ticks.push_back(
        {in.IsDown(kKeyQ), in.IsDown(kKeySpace), in.IsAction("ok"), in.IsAction("action")});
  }
  std::vector<Tick> ticks;
};

class OptionsEffectTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    plat::SetVirtualClock(true, 500000);
    plat::UnregisterWindowClass(QELMasterFrame::kWindowClassName);
    plat::ResetInputState();
    plat::headless::ClearCapturedAudio();
  }
  void LoadScript(const std::string& script) {
    std::string error;
    ASSERT_TRUE(plat::LoadInputScript("wait 300\n" + script + "wait 100\n", &error)) << error;
  }
};

const std::string kOpenOptions = ClickAt(kTitleOptions) + "wait 300\n";
const std::string kBackToTitle = "click 560 445\nwait 300\n";

std::string Console(const std::string& command) {
  return "key F11\ntype " + command + "\nkey Return\nkey F11\n";
}

// Root mean square of `frames` stereo frames from `start`.
double Rms(const std::vector<int16_t>& samples, size_t start, size_t frames) {
  double sum = 0;
  for (size_t i = 2 * start; i < 2 * (start + frames); ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(2 * frames));
}

size_t FirstSound(const std::vector<int16_t>& samples, size_t from) {
  for (size_t f = from; 2 * f + 1 < samples.size(); ++f) {
    if (samples[2 * f] != 0 || samples[2 * f + 1] != 0) return f;
  }
  return samples.size() / 2;
}

size_t FirstSilence(const std::vector<int16_t>& samples, size_t from, size_t run) {
  size_t quiet = 0;
  for (size_t f = from; 2 * f + 1 < samples.size(); ++f) {
    quiet = samples[2 * f] == 0 && samples[2 * f + 1] == 0 ? quiet + 1 : 0;
    if (quiet == run) return f + 1 - run;
  }
  return samples.size() / 2;
}

// The water loop played from its start for a second at volume 100, then (after volume down
// twice on the options screen) again: the second is quieter by the volume table's entry for 80.
TEST_F(OptionsEffectTest, VolumeDownMakesTheWaterLoopQuieterByTheTable) {
  LoadScript(Console("loop 1") + "wait 1000\n" + Console("stop 1") + "wait 200\n" + kOpenOptions +
             "click 350 100\nwait 100\nclick 350 100\nwait 100\n" + Console("loop 1") +
             "wait 1000\n" + Console("stop 1"));
  ProbedGame game(dir_);
  ASSERT_EQ(game.Run(), 0);
  ASSERT_EQ(game.SoundId("Water"), 1u) << "the script loops sound 1";
  EXPECT_EQ(game.Variables().GetInt("Volume"), 80);

  const std::vector<int16_t> samples = plat::headless::CapturedAudio();
  const size_t frames = plat::kMixRate / 2;  // half a second from the start of each play
  const size_t first = FirstSound(samples, 0);
  const size_t gap = FirstSilence(samples, first, plat::kMixRate / 10);
  const size_t second = FirstSound(samples, gap);
  ASSERT_LE(2 * (second + frames), samples.size()) << "the second play was not captured";
  ASSERT_GE(second, first + frames);

  const double loud = Rms(samples, first, frames), quiet = Rms(samples, second, frames);
  ASSERT_GT(loud, 100.0) << "the water loop is nearly silent";
  const double expected = std::pow(10.0, CQELSound::VolumeTableEntry(80) / 2000.0);
  EXPECT_NEAR(quiet / loud / expected, 1.0, 0.01)
      << "measured " << quiet / loud << ", table " << expected;
}

// Space drives "action" and "ok" at first; after the action control is captured as Q, Q drives
// both (ok once per press) and Space neither. (Space is pressed on the options screen, where it
// presses the focused volume arrow: on the title it would press Play.)
TEST_F(OptionsEffectTest, CapturedActionKeyDrivesBothOkAndAction) {
  LoadScript(kOpenOptions + "key Space\nwait 100\n" +
             "click 200 365\nwait 100\nclick 200 365\nwait 100\n" + "key Q\nwait 100\n" +
             kBackToTitle + "hold 200\nkey Space\nwait 100\nkey Q\nwait 100\n");
  ProbedGame game(dir_);
  ASSERT_EQ(game.Run(), 0);
  EXPECT_EQ(game.Variables().GetInt("ControlAction"), kKeyQ);

  // Split at the capture: the first tick Q is held.
  size_t rebound = 0;
  while (rebound < game.ticks.size() && !game.ticks[rebound].q) ++rebound;
  ASSERT_LT(rebound, game.ticks.size());
  int spaceAction = 0, spaceOk = 0;
  for (size_t i = 0; i < rebound; ++i) {
    spaceAction += game.ticks[i].space && game.ticks[i].action;
    spaceOk += game.ticks[i].ok;
  }
  EXPECT_GT(spaceAction, 0) << "Space drove action before";
  EXPECT_EQ(spaceOk, 1) << "Space gave ok once before";

  // After the capture's own press: the Space press and the second Q press.
  size_t secondQ = rebound;
  while (secondQ < game.ticks.size() && game.ticks[secondQ].q) ++secondQ;
  int qAction = 0, qOk = 0, otherAction = 0, otherOk = 0;
  for (size_t i = secondQ; i < game.ticks.size(); ++i) {
    const ProbedGame::Tick& t = game.ticks[i];
    (t.q ? qAction : otherAction) += t.action;
    (t.q ? qOk : otherOk) += t.ok;
  }
  EXPECT_GT(qAction, 5) << "Q held 200 ms drives action throughout";
  EXPECT_EQ(qOk, 1) << "ok comes once per press of Q";
  EXPECT_EQ(otherAction, 0) << "Space no longer drives action";
  EXPECT_EQ(otherOk, 0) << "Space no longer gives ok";
}

}  // namespace
