// The window side of the frame on the headless backend (1024 x 768 screen, caption 19, dialog
// frame 3, sizing frame 4): window size and style from the flags, centring, full-screen start,
// class registration once per process, the command line, the base directory and the cursor.
#include <algorithm>

#include "FrameFixture.h"
#include "platform/system.h"

namespace {

using FrameWindowTest = FrameTest;

TEST_F(FrameWindowTest, WindowSizeAndStyleFollowTheFlags) {
  struct Case {
    uint32_t flags;
    uint32_t style;
    int width, height;
  };
  const Case cases[] = {
      {0, plat::WS_POPUP, 640, 480},
      {FRAME_CAPTION, plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX,
       646, 505},
      {FRAME_RESIZABLE,
       plat::WS_POPUP | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX | plat::WS_MAXIMIZEBOX, 648,
       488},
      {FRAME_CAPTION | FRAME_RESIZABLE, plat::WS_POPUP | plat::WS_OVERLAPPEDWINDOW, 648, 507},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the fixture, since a second frame in one setup fails at class
    // registration; the fixture's own TearDown still runs once after the loop.
    SetUp();
    TestFrame f;
    ASSERT_EQ(f.Create(640, 480, 16, c.flags), 1);
    const plat::Rect r = plat::GetWindowRect(f.GetWindow());
    EXPECT_EQ(plat::GetWindowStyle(f.GetWindow()), c.style) << c.flags;
    EXPECT_EQ(r.Width(), c.width) << c.flags;
    EXPECT_EQ(r.Height(), c.height) << c.flags;
    // WM_CREATE centres the window by its client size.
    EXPECT_EQ(r.left, (1024 - 640) / 2);
    // Centring ignores the frame, so each case lands at 192, 144 whatever its outer size.
    EXPECT_EQ(r.top, (768 - 480) / 2);
    EXPECT_EQ(plat::GetClientRect(f.GetWindow()).Width(), 640);
    EXPECT_FALSE(f.IsFullscreen());
    // A windowed start records the client width 640 here, not the outer width.
    EXPECT_EQ(f.Settings().GetInt("windowed_resx"), 640);
    TearDown();
  }
}

TEST_F(FrameWindowTest, CreateSetsUpDevicesActivationAndEvents) {
  TestFrame f;
  ASSERT_EQ(f.Create(320, 200, 16, FRAME_CAPTION), 1);
  EXPECT_TRUE(f.IsInputReady());
  EXPECT_TRUE(f.IsSoundReady());
  EXPECT_NE(f.Active(), 0);
  EXPECT_TRUE(plat::IsWindowVisible(f.GetWindow()));
  // The last printed line comes from the sound start-up, so sound is set up after anything else
  // that prints.
  EXPECT_EQ(f.LastPrinted(), "Sound initialized.");
  for (const char* name : {"resx", "windowed_resx", "fs_resx"})
    EXPECT_EQ(f.Settings().GetInt(name), 320) << name;
  // Every message reached the frame as an event, WM_CREATE first.
  f.DispatchEvents();
  ASSERT_FALSE(f.messages.empty());
  EXPECT_EQ(f.messages.front(), plat::WM_CREATE);
  EXPECT_NE(std::find(f.messages.begin(), f.messages.end(), plat::WM_ACTIVATE), f.messages.end());
}

TEST_F(FrameWindowTest, FullScreenStartPreparesTheWindowedPlacement) {
  // Full screen comes from either the "-f" switch (argc 2) or the FRAME_FULLSCREEN flag (argc 1,
  // so only the program path is seen).
  const char* args[] = {"/games/rivulon", "-f"};
  for (const auto& [argc, flags] : {std::pair{2, uint32_t(FRAME_CAPTION)},
                                    std::pair{1, uint32_t(FRAME_CAPTION | FRAME_FULLSCREEN)}}) {
    SetUp();
    plat::SetCommandLine(argc, args);
    TestFrame f;
    ASSERT_EQ(f.Create(640, 480, 16, flags), 1);
    EXPECT_TRUE(f.IsFullscreen());
    // A full-screen window has no style bits at all.
    EXPECT_EQ(plat::GetWindowStyle(f.GetWindow()), 0u);
    // The windowed placement is prepared as the outer caption-frame size, 640 + 6 and 480 + 25,
    // not the client size seen in a windowed start.
    EXPECT_EQ(f.Settings().GetInt("windowed_resx"), 646);
    EXPECT_EQ(f.Settings().GetInt("windowed_resy"), 505);
    TearDown();
  }
  // Upper case F is not the switch.
  SetUp();
  const char* upper[] = {"/games/rivulon", "-F"};
  plat::SetCommandLine(2, upper);
  TestFrame f;
  ASSERT_EQ(f.Create(640, 480, 16, FRAME_CAPTION), 1);
  EXPECT_FALSE(f.IsFullscreen());
}

TEST_F(FrameWindowTest, SecondFrameWindowFailsAtClassRegistration) {
  TestFrame first, second;
  EXPECT_EQ(first.Create(640, 480, 16, 0), 1);
  // Class registration happens once per process, so the second Create fails before any window
  // exists and the window count stays at one.
  EXPECT_EQ(second.Create(640, 480, 16, 0), 0);
  EXPECT_EQ(second.GetWindow(), nullptr);
  EXPECT_EQ(plat::WindowCount(), 1);
}

TEST_F(FrameWindowTest, CommandLineWordsAndSwitches) {
  using Words = std::vector<std::string>;
  // Runs of spaces separate words and leading or trailing spaces give nothing.
  EXPECT_EQ(QELMasterFrame::SplitCommandLine("  game.exe   -f /x "),
            (Words{"game.exe", "-f", "/x"}));
  // Quotes group spaces and vanish, even mid-word ("a\"b c\"d" splits into "ab c" and "d"), and an
  // empty pair still yields an empty word.
  EXPECT_EQ(QELMasterFrame::SplitCommandLine("\"C:\\My Games\\r.exe\" \"\" a\"b c\"d"),
            (Words{"C:\\My Games\\r.exe", "", "ab c", "d"}));
  // An unclosed quote runs to the end of the line.
  EXPECT_EQ(QELMasterFrame::SplitCommandLine("x \"open to the end"),
            (Words{"x", "open to the end"}));
  EXPECT_TRUE(QELMasterFrame::SplitCommandLine("").empty());

  // Both "/" and "-" start a switch, and a bare "-" gives a switch with an empty name.
  const char* args[] = {"/games/rivulon", "/f", "-level", "-"};
  plat::SetCommandLine(4, args);
  TestFrame f;
  f.ParseCommandLine();
  EXPECT_TRUE(f.HasSwitch("f"));
  EXPECT_TRUE(f.HasSwitch("level"));
  EXPECT_TRUE(f.HasSwitch(""));
  // Switch names match whole and case-sensitive: neither "F" nor the prefix "lev" is found.
  EXPECT_FALSE(f.HasSwitch("F"));
  EXPECT_FALSE(f.HasSwitch("lev"));
}

TEST_F(FrameWindowTest, BaseDirectoryRules) {
  // The file name is dropped, then a trailing Release or Debug folder in any case; in
  // "debug\\Release" both go, while "debugger" and "prerelease" stay; a relative path with no
  // folder above gives an empty base.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Games\\Rivulon\\Rivulon.exe", "C:\\Games\\Rivulon\\"},
      {"C:\\Games\\Rivulon\\release\\Rivulon.exe", "C:\\Games\\Rivulon\\"},
      {"C:\\Games\\Rivulon\\ReLeAsE\\Rivulon.exe", "C:\\Games\\Rivulon\\"},
      {"C:\\Games\\Rivulon\\Debug\\Rivulon.exe", "C:\\Games\\Rivulon\\"},
      {"C:\\src\\debug\\Release\\x.exe", "C:\\src\\"},
      {"C:\\Games\\debugger\\Rivulon.exe", "C:\\Games\\debugger\\"},
      {"C:\\Games\\prerelease\\Rivulon.exe", "C:\\Games\\prerelease\\"},
      {"release\\x.exe", ""},
      {"Rivulon.exe", ""},
  };
  for (const auto& [exe, dir] : cases) EXPECT_EQ(QELMasterFrame::BaseDirectoryFor(exe), dir) << exe;
  TestFrame f;
  EXPECT_EQ(f.MakePath("data\\config.dat"), f.BaseDirectory() + "data\\config.dat");
  // MakePath simply appends to the base directory, which is why the base must end in a backslash.
  EXPECT_EQ(f.BaseDirectory().back(), '\\');
}

TEST_F(FrameWindowTest, HiddenCursorStaysHiddenOverTheClientWhileActive) {
  TestFrame f;
  ASSERT_EQ(f.Create(640, 480, 16, FRAME_CAPTION), 1);
  plat::Window* w = f.GetWindow();
  // The low word carries the hit-test code and the high word the mouse message.
  const plat::LParam overClient = plat::LParam(plat::MakeLong(plat::HTCLIENT, plat::WM_MOUSEMOVE));
  f.ShowMouseCursor(false);
  EXPECT_TRUE(f.Flags() & FRAME_CURSOR_HIDDEN);
  EXPECT_FALSE(plat::IsCursorVisible());
  // Over the client with the cursor hidden, the frame handles the message (returns 1) and keeps
  // the cursor off.
  EXPECT_EQ(plat::SendMessage(w, plat::WM_SETCURSOR, 0, overClient), 1);
  EXPECT_FALSE(plat::IsCursorVisible());
  plat::SendMessage(w, plat::WM_SETCURSOR, 0, plat::LParam(2));  // over the frame: the arrow
  EXPECT_TRUE(plat::IsCursorVisible());
  // While inactive the frame leaves WM_SETCURSOR to the default (returns 0) and the cursor shows
  // even over the client.
  plat::SendMessage(w, plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
  EXPECT_EQ(plat::SendMessage(w, plat::WM_SETCURSOR, 0, overClient), 0);
  EXPECT_TRUE(plat::IsCursorVisible());
  plat::SendMessage(w, plat::WM_ACTIVATE, plat::WA_ACTIVE, 0);
  plat::SendMessage(w, plat::WM_SETCURSOR, 0, overClient);
  // Showing the cursor clears the flag as well as making it visible.
  f.ShowMouseCursor(true);
  EXPECT_FALSE(f.Flags() & FRAME_CURSOR_HIDDEN);
  EXPECT_TRUE(plat::IsCursorVisible());
}

}  // namespace
