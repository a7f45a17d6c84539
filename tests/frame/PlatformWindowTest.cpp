// The platform's window layer on the headless backend: message order, procedures and
// subclassing, destruction, placement, and the input-script parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"

namespace {

using PlatformWindowTest = FrameTest;
// A message number posted only by these tests, so its place in the queue can be checked.
constexpr uint32_t kTestMessage = 0x0400;

// Filled by both window procedures and cleared by each test before it counts.
std::vector<uint32_t> g_seen;
plat::LResult Recording(plat::Window* w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  g_seen.push_back(m);
  return plat::DefWindowProc(w, m, wp, lp);
}
plat::WindowProc g_previous = nullptr;
plat::LResult Hook(plat::Window* w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  // Hook's entries are marked with 0x10000 so they can be told apart from Recording's, then the
  // message goes on to the procedure it replaced.
  g_seen.push_back(0x10000 | m);
  return plat::CallWindowProc(g_previous, w, m, wp, lp);
}

plat::Window* MakeWindow() {
  // Unregistering first lets each test register the class again within the same process.
  plat::UnregisterWindowClass("test");
  plat::WindowClass c;
  c.name = "test";
  c.proc = Recording;
  EXPECT_TRUE(plat::RegisterWindowClass(c));
  // Registering the same name a second time fails.
  EXPECT_FALSE(plat::RegisterWindowClass(c));
  // With a 19-pixel caption and a 3-pixel frame, 206 x 125 outside leaves a 200 x 100 client: 206
  // - 6 and 125 - 19 - 6.
  return plat::CreateWindow("test", "t", plat::WS_POPUP | plat::WS_CAPTION, 10, 20, 206, 125);
}

TEST_F(PlatformWindowTest, QueueOrderPaintAndQuit) {
  g_seen.clear();
  plat::Window* w = MakeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g_seen, (std::vector<uint32_t>{plat::WM_CREATE}));
  EXPECT_EQ(plat::GetClientRect(w).Width(), 200);
  EXPECT_EQ(plat::GetClientRect(w).Height(), 100);
  plat::ShowWindow(w, plat::SW_SHOW);  // WM_SIZE and WM_ACTIVATE at once, a paint pending
  plat::PostMessage(w, kTestMessage, 1, 2);
  plat::PostQuitMessage(7);
  plat::PostMessage(w, kTestMessage, 3, 4);
  std::vector<uint32_t> order;
  plat::Message m;
  // Stops after four messages, so the WM_CLOSE that comes later is taken separately below.
  for (int i = 0; i < 4 && plat::PeekMessage(m); ++i) order.push_back(m.message);
  // Posted messages and the quit come in order; the paint waits until nothing else does.
  EXPECT_EQ(order,
            (std::vector<uint32_t>{kTestMessage, plat::WM_QUIT, kTestMessage, plat::WM_PAINT}));
  // Taking the paint validated the window; then the empty script has ended: it closes the window.
  ASSERT_TRUE(plat::PeekMessage(m));
  EXPECT_EQ(m.message, plat::WM_CLOSE);
  // Invalidating the window makes a paint pending again.
  plat::InvalidateWindow(w, false);
  ASSERT_TRUE(plat::PeekMessage(m));
  EXPECT_EQ(m.message, plat::WM_PAINT);
}

TEST_F(PlatformWindowTest, SubclassingAndDestruction) {
  g_seen.clear();
  plat::Window* w = MakeWindow();
  // SetWindowProc returns the procedure it replaced, which the hook then calls.
  g_previous = plat::SetWindowProc(w, Hook);
  EXPECT_EQ(g_previous, &Recording);
  plat::PostMessage(w, plat::WM_CLOSE, 0, 0);
  plat::Message m;
  g_seen.clear();
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  // The hook sees each message first; the default close destroys the window.
  EXPECT_EQ(g_seen, (std::vector<uint32_t>{0x10000 | plat::WM_CLOSE, plat::WM_CLOSE,
                                           0x10000 | plat::WM_DESTROY, plat::WM_DESTROY,
                                           0x10000 | plat::WM_NCDESTROY, plat::WM_NCDESTROY}));
  // After destruction the window is refused everywhere: posting fails, sending returns 0 and no
  // procedure can be set.
  EXPECT_FALSE(plat::IsWindow(w));
  EXPECT_FALSE(plat::PostMessage(w, plat::WM_CLOSE, 0, 0));
  EXPECT_EQ(plat::SendMessage(w, plat::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(plat::SetWindowProc(w, Hook), nullptr);
}

TEST_F(PlatformWindowTest, PlacementSurvivesAStyleChange) {
  plat::Window* w = MakeWindow();
  // An outer 406 x 325 window holds a 400 x 300 client.
  plat::MoveWindow(w, 100, 50, 406, 325);
  plat::WindowPlacement saved;
  ASSERT_TRUE(plat::GetWindowPlacement(w, saved));
  // Style 0 with the whole screen matches what a full-screen switch does.
  plat::SetWindowStyle(w, 0);
  plat::MoveWindow(w, 0, 0, 1024, 768);
  EXPECT_EQ(plat::GetClientRect(w).Width(), 1024);
  plat::SetWindowStyle(w, plat::WS_POPUP | plat::WS_CAPTION);
  // The style is restored before the placement, so the saved rectangle gets its caption and frame
  // back.
  ASSERT_TRUE(plat::SetWindowPlacement(w, saved));
  const plat::Rect r = plat::GetWindowRect(w);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(plat::GetClientRect(w).Width(), 400);
  EXPECT_EQ(plat::GetClientRect(w).Height(), 300);
}

TEST_F(PlatformWindowTest, ScriptErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"press F11", "line 1: unknown command \"press\""},
      {"# c\n\nkey NoSuchKey", "line 3: unknown key name"},
      {"wait -5", "line 1: wait needs milliseconds"},
      {"wait 5x", "line 1: wait needs milliseconds"},
      {"click left 5", "line 1: click takes [left|right|middle] [X Y]"},
      {"move 1", "line 1: move needs X Y"},
      {"mousedown up", "line 1: needs left, right or middle"},
      {"focus maybe", "line 1: focus on|off"},
      {"capture", "line 1: capture needs one file name"},
      {"type", "line 1: type needs text"},
      {"pad", "line 1: pad add, remove, button, down, up or axis"},
      {"pad button z", "line 1: unknown pad button"},
      {"pad axis leftz 5", "line 1: unknown pad axis"},
      {"pad axis leftx 32768", "line 1: pad axis value must be -32768 to 32767"},
      {"pad add 16", "line 1: pad number must be 0 to 15"},
      {"pad down",
       "line 1: pad add|remove [N], pad button|down|up NAME [N] or pad axis NAME "
       "VALUE [N]"},
  };
  for (const auto& [script, message] : cases) {
    std::string error;
    EXPECT_FALSE(plat::LoadInputScript(script, &error)) << script;
    EXPECT_EQ(error, message) << script;
  }
  std::string error;
  // A script using every command passes, with CRLF endings and leading spaces before a comment
  // allowed; pad numbers go up to 15 and axis values down to -32768.
  EXPECT_TRUE(plat::LoadInputScript(
      "  # all commands\r\nwait 0\nhold 10\nkey esc\ndown shift\nup Shift\ntype Hi!\n"
      "move 3 4\nclick\nclick right 5 6\nmousedown middle\nmouseup middle\nwheel -2\n"
      "focus off\nfocus on\nclose\ncapture x.png\npad add\npad add 15\npad button A\n"
      "pad down dpleft 15\npad up dpleft 15\npad axis lefttrigger -32768\npad remove 15\n",
      &error))
      << error;
  // A file that cannot be read fails to load.
  EXPECT_FALSE(plat::LoadInputScriptFile("/nonexistent/script.txt", &error));
}

TEST_F(PlatformWindowTest, CaptureCommandCallsTheHandler) {
  std::vector<std::string> files;
  plat::SetCaptureHandler([&](const std::string& file) {
    files.push_back(file);
    return true;
  });
  TestFrame frame;
  RunWith(frame, "wait 10\ncapture one.png\nwait 10\ncapture two.png");
  // The handler is cleared so no later test calls this lambda after its captured vector is gone.
  plat::SetCaptureHandler(nullptr);
  EXPECT_EQ(files, (std::vector<std::string>{"one.png", "two.png"}));
}

// The icon is kept with the window (the SDL backend hands it to SDL, the headless one only keeps
// it); sizes outside 1..1024 and short pixel buffers are refused and keep the icon set before.
TEST_F(PlatformWindowTest, WindowIconIsKeptAsGivenAndBadOnesAreRefused) {
  plat::Window* w = MakeWindow();
  // A 2 x 3 RGBA icon needs 2 * 3 * 4 = 24 bytes.
  std::vector<uint8_t> rgba(2 * 3 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7);
  ASSERT_TRUE(plat::SetWindowIcon(w, 2, 3, rgba));
  const struct {
    int width, height;
    size_t bytes;
  } refused[] = {{0, 3, 24}, {2, 0, 24}, {1025, 1, 1025 * 4}, {2, 3, 23}, {-1, -1, 4}};
  for (const auto& r : refused) {
    EXPECT_FALSE(plat::SetWindowIcon(w, r.width, r.height, std::vector<uint8_t>(r.bytes, 1)))
        << r.width;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::GetWindowIcon(w, width, height, kept));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 3);
  // The refused calls left the first icon unchanged.
  EXPECT_EQ(kept, rgba);
  plat::DestroyWindow(w);
  // Once the window is destroyed, setting an icon fails.
  EXPECT_FALSE(plat::SetWindowIcon(w, 2, 3, rgba));
}

}  // namespace
