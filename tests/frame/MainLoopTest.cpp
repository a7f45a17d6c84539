// The main loop on the virtual clock: fixed steps and their limits, drawing only when active,
// the quit sequence, pausing, the frame keys and the frame-event queue.
#include <algorithm>
#include <map>

#include "FrameFixture.h"
#include "platform/headless/HeadlessServices.h"

namespace {

using MainLoopTest = FrameTest;

// Counts how many update steps ran at each clock tick.
std::map<uint32_t, int> PerTick(const std::vector<uint32_t>& ticks) {
  std::map<uint32_t, int> n;
  for (uint32_t t : ticks) ++n[t];
  return n;
}

TEST_F(MainLoopTest, FirstPassRunsMaxUpdatesThenDropsTheBacklog) {
  TestFrame frame;
  EXPECT_EQ(RunWith(frame, "wait 200"), 0);
  // The first pass runs 20 steps all at the start tick and drops the rest of the backlog; after
  // that the steps are 50 ticks apart, at +51, +101 and +151 within the 200 ms.
  std::vector<uint32_t> expected(20, kStart);
  for (uint32_t t : {51u, 101u, 151u}) expected.push_back(kStart + t);
  EXPECT_EQ(frame.updates, expected);
}

TEST_F(MainLoopTest, FrametimeZeroRunsMaxUpdatesEveryPassThatMovedOn) {
  TestFrame frame;
  // With frametime 0 every pass whose clock moved runs maxupdates steps: 3 at each of the 6 ticks
  // from kStart to kStart + 5.
  frame.frametime = 0;
  frame.maxupdates = 3;
  RunWith(frame, "wait 5");
  const auto perTick = PerTick(frame.updates);
  ASSERT_EQ(perTick.size(), 6u);  // kStart .. kStart + 5
  for (const auto& [tick, n] : perTick) EXPECT_EQ(n, 3) << "tick " << tick;
}

TEST_F(MainLoopTest, MaxupdatesZeroRunsNoStepButStillDraws) {
  TestFrame frame;
  // With maxupdates 0 no step runs, but drawing is independent of stepping.
  frame.maxupdates = 0;
  RunWith(frame, "wait 300");
  EXPECT_TRUE(frame.updates.empty());
  EXPECT_FALSE(frame.renders.empty());
}

TEST_F(MainLoopTest, InactiveWindowIsNotDrawnButKeepsUpdating) {
  TestFrame frame;
  RunWith(frame, "wait 100\nfocus off\nwait 200\nfocus on\nwait 10");
  const uint32_t off = kStart + 100, on = kStart + 300;
  for (uint32_t t : frame.renders)
    EXPECT_TRUE(t <= off || t >= on) << "drawn while inactive at " << t - kStart;
  EXPECT_EQ(std::count_if(frame.updates.begin(), frame.updates.end(),
                          [&](uint32_t t) { return t > off && t < on; }),
            4);
  EXPECT_GE(frame.renders.back(), on);
}

TEST_F(MainLoopTest, FrameCapLimitsDrawing) {
  TestFrame frame;
  // 100 frames per second means each drawn frame is at least 10 ticks after the one before, so
  // about 9 or more fit in 100 ms.
  frame.lockedFps = 100;  // at most one frame per 10 ms
  RunWith(frame, "wait 100");
  ASSERT_GE(frame.renders.size(), 2u);
  for (size_t i = 1; i < frame.renders.size(); ++i)
    EXPECT_GE(frame.renders[i] - frame.renders[i - 1], 10u);
  EXPECT_GE(frame.renders.size(), 9u);
}

TEST_F(MainLoopTest, AfterQuitNoRenderAndAtMostOneUpdatePerPass) {
  TestFrame frame;
  frame.frametime = 0;
  // The first pass runs 20 steps, so update index 25 falls in the second pass.
  frame.quitAtUpdate = 25;   // in the second pass
  frame.swallowCloses = 30;  // the window stays for 30 more passes
  EXPECT_EQ(RunWith(frame, "wait 1000"), 0);
  const uint32_t quitTick = frame.updates[25];
  // Once Quit is requested nothing more is drawn, and each later pass runs exactly one step until
  // the window really closes.
  for (uint32_t t : frame.renders) EXPECT_LT(t, quitTick);
  int passesAfterQuit = 0;
  for (const auto& [tick, n] : PerTick(frame.updates)) {
    if (tick <= quitTick) continue;
    EXPECT_EQ(n, 1) << "tick " << tick - kStart;
    ++passesAfterQuit;
  }
  EXPECT_EQ(passesAfterQuit, 30);
  EXPECT_EQ(frame.calls.back(), "OnExit");
  // The loop ends with OnExit, while the script still has wait time left.
  EXPECT_FALSE(plat::InputScriptFinished());  // the loop ended long before the script would have
}

TEST_F(MainLoopTest, PausedFrameDrawsButRunsNoStepAndKeepsEvents) {
  TestFrame frame;
  frame.pausedAtStart = true;
  frame.PostEvent("test", 7, 1, 2, 3, 4);
  RunWith(frame, "wait 200");
  EXPECT_TRUE(frame.updates.empty());
  EXPECT_FALSE(frame.renders.empty());
  // While paused, posted events are neither dispatched nor dropped; they stay queued.
  EXPECT_TRUE(frame.events.empty());
  EXPECT_GT(frame.PendingEvents(), 0u);
}

// Nothing can run while paused with a quit requested (the quit sequence follows an update step):
// every pass must wait, not spin.
TEST_F(MainLoopTest, PausedWithQuitRequestedWaitsInsteadOfSpinning) {
  TestFrame frame;
  frame.pausedAtStart = true;
  frame.Quit();
  const uint64_t before = plat::headless::IdleWaitCount();
  RunWith(frame, "wait 200");
  EXPECT_TRUE(frame.updates.empty());
  // Each of the 200 ms must have been spent in an idle wait, so the count grows by at least 200.
  EXPECT_GE(plat::headless::IdleWaitCount() - before, 200u);
}

// In message mode a key held as the window loses the focus must come up in QELInput: the key-up
// messages are delivered before the deactivation.
TEST_F(MainLoopTest, FocusLossReleasesHeldKeysWithTheirMessages) {
  struct KeyFrame : TestFrame {
    std::vector<bool> leftDown;
    // Records after each step whether Left is down in the frame's input state.
    void LoopUpdate() override {
      TestFrame::LoopUpdate();
      leftDown.push_back(Input().IsDown(plat::DIK_LEFT));
    }
  } frame;
  // FRAME_NO_DIRECTINPUT makes the keyboard come in through window messages.
  frame.createFlags = FRAME_CAPTION | FRAME_NO_DIRECTINPUT;
  RunWith(frame, "wait 100\ndown Left\nwait 100\nfocus off\nwait 200");
  ASSERT_GE(frame.leftDown.size(), 6u);
  EXPECT_TRUE(std::count(frame.leftDown.begin(), frame.leftDown.end(), true) >= 1);
  EXPECT_FALSE(frame.leftDown.back());
  const std::vector<uint32_t>& m = frame.messages;
  const auto up = std::find(m.begin(), m.end(), plat::WM_KEYUP);
  const auto deactivate =
      std::find(m.rbegin(), m.rend(), plat::WM_ACTIVATE).base() - 1;  // the focus loss
  ASSERT_NE(up, m.end());
  // The key-up must be queued before the deactivation, so the key is already up when the focus
  // goes.
  EXPECT_LT(up, deactivate);
}

TEST_F(MainLoopTest, WithoutFixedStepOneUpdatePerPass) {
  TestFrame frame;
  // Without the fixed step every pass runs exactly one step, so 20 ms gives at least 20.
  frame.SetFixedStep(false);
  RunWith(frame, "wait 20");
  for (const auto& [tick, n] : PerTick(frame.updates)) EXPECT_EQ(n, 1) << "tick " << tick - kStart;
  EXPECT_GE(frame.updates.size(), 20u);
}

TEST_F(MainLoopTest, F11ShowsAndHidesTheConsole) {
  struct ConsoleFrame : TestFrame {
    std::vector<bool> shown;
    // Overrides LoopUpdate without calling the base, so only the console flag is recorded for each
    // step.
    void LoopUpdate() override { shown.push_back(Flags() & FRAME_CONSOLE); }
  } frame;
  RunWith(frame, "wait 100\nkey F11\nwait 200\nkey F11\nwait 200");
  const auto firstOn = std::find(frame.shown.begin(), frame.shown.end(), true);
  ASSERT_NE(firstOn, frame.shown.end());
  // F11 turns the console on and the next F11 turns it off again.
  EXPECT_NE(std::find(firstOn, frame.shown.end(), false), frame.shown.end());
  EXPECT_FALSE(frame.Flags() & FRAME_CONSOLE);
}

TEST_F(MainLoopTest, AltEnterTogglesOncePerPressWithEitherKey) {
  struct Case {
    const char* script;
    int toggles;
  };
  const Case cases[] = {
      {"down LeftAlt\nkey Return\nup LeftAlt\nwait 100", 1},
      {"down RightAlt\nkey KeypadEnter\nup RightAlt\nwait 100", 1},
      {"down LeftAlt\nhold 500\nkey KeypadEnter\nup LeftAlt\nwait 100", 1},
      {"down RightAlt\nkey Return\nwait 100\nkey Return\nup RightAlt\nwait 100", 2},
      {"key Return\nwait 100", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    TestFrame frame;
    RunWith(frame, c.script);
    EXPECT_EQ(frame.toggles, c.toggles) << c.script;
    TearDown();
  }
}

TEST_F(MainLoopTest, DispatchRunsEventsPostedMeanwhileInTheSamePass) {
  struct ChainFrame : TestFrame {
    void OnEvent(const FrameEvent& e) override {
      events.push_back(e);
      // Each event posts a follow-up until p1 reaches 3, so the one posted event leads to p1 0, 1,
      // 2 and 3.
      if (e.p1 < 3) PostEvent(e.name, e.type, e.p1 + 1, 0, 0, 0);
    }
  } frame;
  frame.PostEvent("chain", 1, 0, 0, 0, 0);
  frame.DispatchEvents();
  // DispatchEvents also runs events posted while it runs, so all four are handled in one call and
  // nothing stays pending.
  ASSERT_EQ(frame.events.size(), 4u);
  EXPECT_EQ(frame.events.back().p1, 3);
  EXPECT_EQ(frame.PendingEvents(), 0u);
}

TEST_F(MainLoopTest, QuitWithoutAWindowStillEndsTheLoop) {
  struct WindowlessFrame : TestFrame {
    // OnInit succeeds without calling the base, so no window is created.
    int OnInit() override { return 1; }
  } frame;
  frame.quitAtUpdate = 0;
  EXPECT_EQ(RunWith(frame, "wait 100000"), 0);
  // The quit at the first step ends the loop at once although no window exists to close, leaving
  // one step from a 100 s script.
  EXPECT_EQ(frame.updates.size(), 1u);
}

TEST_F(MainLoopTest, ScriptTypesUtf8TextAsLatin1) {
  TestFrame frame;
  // F11 opens the console and Return runs the typed line; the type command turns each two-byte
  // UTF-8 sequence into a single Latin-1 byte.
  RunWith(frame,
          "key F11\nwait 100\ntype set w Gr\xC3\xB6\xC3\x9F"
          "e\nkey Return");
  EXPECT_EQ(frame.Variables().GetValue("w"),
            "Gr\xF6\xDF"
            "e");
}

TEST_F(MainLoopTest, FailedOnInitReturnsZeroWithDevicesReleased) {
  struct FailingFrame : TestFrame {
    // The base OnInit runs and sets up the devices, but failure is returned anyway, so the loop
    // must release them and run no step.
    int OnInit() override { return TestFrame::OnInit() ? 0 : 0; }
  } frame;
  EXPECT_EQ(RunWith(frame, "wait 10"), 0);
  EXPECT_FALSE(frame.IsInputReady());
  EXPECT_FALSE(frame.IsSoundReady());
  EXPECT_TRUE(frame.updates.empty());
}

}  // namespace
