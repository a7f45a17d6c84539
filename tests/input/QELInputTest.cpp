// QELInput in both modes on the headless backend: press reporting, code ranges, joystick dead
// zone and hot-plug, the gamepad layout, key capture, mouse thresholds and wheel notches,
// bindings, message-mode translation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/QELInput.h"
#include "platform/platform.h"

namespace {

struct Call {
  int kind, a, b;
};
std::vector<Call> g_calls;
void Record(int kind, int a, int b) { g_calls.push_back({kind, a, b}); }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    plat::ResetInputState();
    plat::SetMouseButtonsSwapped(false);
    plat::ReadMouse();
    g_calls.clear();
  }
  void TearDown() override {
    for (int j = 0; j < plat::kMaxJoysticks; ++j) plat::NoteJoystickPresent(j, false);
    plat::SetMouseButtonsSwapped(false);
    plat::ResetInputState();
  }
  void Key(const char* name, bool down) { plat::NoteKey(*plat::FindKey(name), down); }
  // Sends a key message as Windows would to the input's window procedure.
  void Message(QELInput& input, const char* name, bool down) {
    plat::InputMessage m = plat::NoteKey(*plat::FindKey(name), down);
    input.HandleMessage(m.message, m.wParam, m.lParam);
  }
};

TEST_F(InputTest, HeldKeyIsReportedOncePerPress) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  Key("F11", true);
  for (int i = 0; i < 3; ++i) {
    input.Poll();
    EXPECT_TRUE(input.IsDown(87));
    EXPECT_EQ(input.WasPressed(87), i == 0) << "poll " << i;
  }
  Key("F11", false);
  input.Poll();
  EXPECT_FALSE(input.IsDown(87));
  Key("F11", true);
  input.Poll();
  EXPECT_TRUE(input.WasPressed(87));

  // Pressed and released between two queries: up when asked, not reported.
  Key("A", true);
  input.Poll();
  Key("A", false);
  input.Poll();
  EXPECT_FALSE(input.WasPressed(30));
}

TEST_F(InputTest, CodesOutsideTheSpaceAndBeforeInitAreNeverDown) {
  QELInput input;
  Key("Escape", true);
  input.Poll();
  EXPECT_FALSE(input.IsDown(1));
  EXPECT_FALSE(input.WasPressed(1));
  EXPECT_EQ(input.FirstKeyDown(), 0);
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  EXPECT_TRUE(input.Init(nullptr, nullptr, false, false));  // already: no effect
  EXPECT_TRUE(input.UsesDirectInput());
  input.SetKey(794, true);
  input.SetKey(795, true);
  input.SetKey(-1, true);
  EXPECT_TRUE(input.IsDown(794));
  EXPECT_FALSE(input.IsDown(795));
  EXPECT_FALSE(input.WasPressed(-1));
  input.Poll();
  EXPECT_EQ(input.FirstKeyDown(), 1);
  EXPECT_TRUE(input.Release());
  EXPECT_FALSE(input.IsDown(1));
}

TEST_F(InputTest, JoystickDeadZoneButtonsAndUnplug) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  plat::NoteJoystickPresent(2, true);  // plugged in while running
  const int base = 219 + 36 * 2;
  struct Case {
    int x, y;
    bool left, right, up, down;
  } cases[] = {
      {0x8000 - 16000, 0x8000 + 16000, false, false, false, false},
      {0x8000 - 16001, 0x8000 + 16001, true, false, false, true},
      {0x8000 + 16001, 0x8000 - 16001, false, true, true, false},
      {0, 65535, true, false, false, true},
  };
  for (const Case& c : cases) {
    plat::NoteJoystickAxis(2, 0, c.x);
    plat::NoteJoystickAxis(2, 1, c.y);
    input.Poll();
    EXPECT_EQ(input.IsDown(base + 0), c.left) << c.x;
    EXPECT_EQ(input.IsDown(base + 1), c.right) << c.x;
    EXPECT_EQ(input.IsDown(base + 2), c.up) << c.y;
    EXPECT_EQ(input.IsDown(base + 3), c.down) << c.y;
  }
  plat::NoteJoystickButton(2, 0, true);
  plat::NoteJoystickButton(2, 31, true);
  input.Poll();
  EXPECT_TRUE(input.IsDown(base + 4));
  EXPECT_TRUE(input.IsDown(base + 35));
  EXPECT_STREQ(input.KeyName(base + 35), "Joystick 2 Button 32");

  plat::NoteJoystickPresent(2, false);  // pulled out while held
  input.Poll();
  EXPECT_FALSE(input.IsDown(base + 0));
  EXPECT_FALSE(input.IsDown(base + 3));
  EXPECT_FALSE(input.IsDown(base + 4));
  EXPECT_FALSE(input.IsDown(base + 35));
}

// A gamepad fills its joystick's 36 codes with the standard layout: the directions from the left
// stick or the D-pad, the buttons from code 4 on in SDL's order, the right stick and the triggers
// after them; pulling it out releases everything and tells the callback.
TEST_F(InputTest, GamepadLayoutAnyPadBindingsAndUnplug) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  input.SetCallback(Record);
  plat::NoteJoystickPresent(0, true);  // a plain joystick keeps slot 0
  const int pad = plat::AttachVirtualPad();
  ASSERT_EQ(pad, 1);
  const auto code = [&](int k) { return QELInput::PadCode(pad, k); };
  struct Case {
    const char* what;
    int button, axis, value;  // button -1: move the axis; axis -1: press the button
    int k;                    // the code that goes down
  } cases[] = {
      {"stick left", -1, plat::kPadLeftX, -16001, QELInput::kPadLeft},
      {"stick down", -1, plat::kPadLeftY, 32767, QELInput::kPadDown},
      {"D-pad left", plat::kPadDpadLeft, -1, 0, QELInput::kPadLeft},
      {"D-pad up", plat::kPadDpadUp, -1, 0, QELInput::kPadUp},
      {"A", plat::kPadA, -1, 0, 4},
      {"Start", plat::kPadStart, -1, 0, 10},
      {"right shoulder", plat::kPadRightShoulder, -1, 0, 14},
      {"D-pad right", plat::kPadDpadRight, -1, 0, QELInput::kPadRight},
      {"right stick up", -1, plat::kPadRightY, -20000, QELInput::kPadRightStick + 2},
      {"left trigger", -1, plat::kPadLeftTrigger, 32767, QELInput::kPadLeftTrigger},
      {"right trigger", -1, plat::kPadRightTrigger, 16001, QELInput::kPadRightTrigger},
  };
  for (const Case& c : cases) {
    if (c.button >= 0) {
      ASSERT_TRUE(plat::SetVirtualPadButton(pad, c.button, true)) << c.what;
    } else {
      ASSERT_TRUE(plat::SetVirtualPadAxis(pad, c.axis, c.value)) << c.what;
    }
    input.Poll();
    EXPECT_TRUE(input.IsDown(code(c.k))) << c.what;
    EXPECT_EQ(input.FirstPadInputDown(), c.k) << c.what;
    EXPECT_EQ(QELInput::PadInputOf(input.FirstKeyDown()), c.k) << c.what;
    if (c.button >= 0) plat::SetVirtualPadButton(pad, c.button, false);
    if (c.axis >= 0) plat::SetVirtualPadAxis(pad, c.axis, 0);
    input.Poll();
    EXPECT_EQ(input.FirstPadInputDown(), -1) << c.what << ": stays down after release";
  }
  // Inside the dead zone, and a trigger at rest or below it, nothing is down.
  plat::SetVirtualPadAxis(pad, plat::kPadLeftX, -16000);
  plat::SetVirtualPadAxis(pad, plat::kPadLeftTrigger, 16000);
  plat::SetVirtualPadAxis(pad, plat::kPadRightTrigger, -32768);
  input.Poll();
  EXPECT_EQ(input.FirstPadInputDown(), -1);
  EXPECT_STREQ(QELInput::PadInputName(4), "A");
  EXPECT_STREQ(QELInput::PadInputName(QELInput::kPadFirstButton + plat::kPadDpadLeft),
               "D-pad Left");
  EXPECT_STREQ(QELInput::PadInputName(36), "");

  // A binding to an input of any pad: the pad in slot 1 plays; each press is reported once.
  input.BindAnyPad("ok", QELInput::kPadFirstButton + plat::kPadA, QELInput::kBindPressed);
  plat::SetVirtualPadButton(pad, plat::kPadA, true);
  input.Poll();
  EXPECT_TRUE(input.IsAction("ok"));
  EXPECT_FALSE(input.IsAction("ok"));

  // Pulled out with A held: released, and the callback hears which slot went.
  ASSERT_TRUE(plat::DetachVirtualPad(pad));
  EXPECT_FALSE(plat::DetachVirtualPad(pad));
  input.Poll();
  EXPECT_FALSE(input.IsDown(code(4)));
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].kind, QELInput::kCallbackPadRemoved);
  EXPECT_EQ(g_calls[0].a, pad);
  input.Poll();
  EXPECT_EQ(g_calls.size(), 1u) << "an unplugged pad is reported once";
}

// Capturing a key takes keys and mouse buttons, never mouse motion or joysticks.
TEST_F(InputTest, CaptureKeyIgnoresMouseMotionAndPads) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  plat::NoteJoystickPresent(0, true, true);
  plat::NoteJoystickButton(0, plat::kPadB, true);
  plat::NoteMouseMove(200, 0, 200, 0);
  input.Poll();
  EXPECT_EQ(input.FirstKeyDown(), QELInput::kMouseMoveRight);
  EXPECT_EQ(input.FirstCaptureKey(), 0);
  plat::NoteMouseButton(plat::kMouseRight, true);
  Key("Z", true);
  plat::NoteMouseMove(0, 0, -200, 0);
  input.Poll();
  EXPECT_EQ(input.FirstCaptureKey(), plat::DIK_Z);
  Key("Z", false);
  input.Poll();
  EXPECT_EQ(input.FirstCaptureKey(), QELInput::kMouseRightButton);
}

TEST_F(InputTest, MouseThresholdsButtonsAndWheelNotches) {
  QELInput input;
  input.SetCallback(Record);
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  struct Case {
    int dx, dy;
    bool left, right, up, down;
  } cases[] = {
      {5, -5, false, false, false, false},
      {6, -6, false, true, true, false},
      {-6, 6, true, false, false, true},
  };
  for (const Case& c : cases) {
    plat::NoteMouseMove(320 + c.dx, 240 + c.dy, c.dx, c.dy);
    input.Poll();
    EXPECT_EQ(input.IsDown(212), c.left) << c.dx;
    EXPECT_EQ(input.IsDown(213), c.right) << c.dx;
    EXPECT_EQ(input.IsDown(214), c.up) << c.dy;
    EXPECT_EQ(input.IsDown(215), c.down) << c.dy;
  }
  input.Poll();  // no motion since the last poll
  EXPECT_FALSE(input.IsDown(212));
  EXPECT_FALSE(input.IsDown(215));
  EXPECT_EQ(input.MouseX(), 314);
  EXPECT_EQ(input.MouseY(), 246);

  plat::NoteMouseWheel(-240);
  input.Poll();
  plat::NoteMouseWheel(100);
  input.Poll();
  plat::NoteMouseWheel(120);
  input.Poll();
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].kind, 3);
  EXPECT_EQ(g_calls[1].kind, 3);
  EXPECT_EQ(g_calls[2].kind, 2);

  plat::NoteMouseButton(plat::kMouseMiddle, true);
  plat::NoteMouseButton(plat::kMouseRight, true);
  input.Poll();
  EXPECT_EQ(input.MouseButtons(), 6u);
}

TEST_F(InputTest, SwappedButtonsSetTheLogicalCodeInBothModes) {
  plat::SetMouseButtonsSwapped(true);
  for (bool directInput : {false, true}) {
    QELInput input;
    ASSERT_TRUE(input.Init(nullptr, nullptr, directInput, false));
    EXPECT_TRUE(input.ButtonsSwapped());
    plat::NoteMouseButton(plat::kMouseLeft, true);
    input.Poll();
    EXPECT_TRUE(input.IsDown(217)) << directInput;
    EXPECT_FALSE(input.IsDown(216)) << directInput;
    plat::NoteMouseButton(plat::kMouseLeft, false);
    input.Poll();
    EXPECT_FALSE(input.IsDown(217)) << directInput;
  }
}

TEST_F(InputTest, BindingsInInsertionOrderWithTheirModes) {
  QELInput input;
  EXPECT_FALSE(input.IsAction("left"));  // before Init
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  input.Bind("left", 203, QELInput::kBindDown);
  input.Bind("left", 30, QELInput::kBindDown);
  input.Bind("idle", 57, QELInput::kBindUp);
  input.Bind("ok", 28, QELInput::kBindPressed);
  input.Poll();
  EXPECT_FALSE(input.IsAction("left"));
  EXPECT_TRUE(input.IsAction("idle"));   // mode 1: true while the key is up
  EXPECT_FALSE(input.IsAction("Left"));  // names are case-sensitive

  Key("A", true);
  Key("Space", true);
  Key("Return", true);
  input.Poll();
  EXPECT_TRUE(input.IsAction("left"));
  EXPECT_FALSE(input.IsAction("idle"));
  EXPECT_TRUE(input.IsAction("ok"));
  EXPECT_FALSE(input.IsAction("ok"));  // the press was consumed
  input.Unbind("left");
  EXPECT_FALSE(input.IsAction("left"));
  input.Release();
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  input.Poll();
  EXPECT_FALSE(input.IsAction("idle"));  // bindings survive Release and Init
}

// A key message names its key once: by the scan code and extended flag of its key data, the key
// of the platform's key table whose DirectInput number is the input code. So right Shift, the
// keypad's Enter and the right Control key are told from their twins, the keypad's navigation
// keys (Num Lock off: no extended flag) from the arrow block, and the virtual-key code, which
// follows the keyboard layout, does not move a key to another key's code.
TEST_F(InputTest, MessageModeTakesEachKeyFromItsKeyData) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, false, false));
  struct Case {
    const char* key;
    int code;
  } cases[] = {
      {"RightShift", 54},
      {"LeftShift", 42},
      {"KeypadEnter", 156},
      {"Return", 28},
      {"Up", 200},
      {"Left", 203},
      {"Right", 205},
      {"Down", 208},
      {"Keypad8", 72},
      {"Keypad4", 75},
      {"Keypad6", 77},
      {"Keypad2", 80},
      {"RightControl", 157},
      {"Y", 21},
      {"Z", 44},
      {"Semicolon", 39},
      {"KeypadPeriod", 83},
      {"F11", 87},
      {"Escape", 1},
      {"Pause", 197},
      {"NumLock", 69},
  };
  for (const Case& c : cases) {
    Message(input, c.key, true);
    EXPECT_TRUE(input.IsDown(c.code)) << c.key;
    EXPECT_EQ(input.FirstKeyDown(), c.code) << c.key;
    Message(input, c.key, false);
    EXPECT_FALSE(input.IsDown(c.code)) << c.key;
  }
  // Every key of the table comes back as its own number; the Windows keys, numbered beyond the
  // keyboard's codes, change nothing.
  for (const plat::KeyInfo& key : plat::KeyTable()) {
    Message(input, key.name, true);
    EXPECT_EQ(input.FirstKeyDown(), key.dik <= 211 ? key.dik : 0) << key.name;
    Message(input, key.name, false);
    EXPECT_EQ(input.FirstKeyDown(), 0) << key.name;
  }
  // Keypad 8 with Num Lock off sends the Up arrow's virtual key without the extended flag.
  const plat::KeyInfo& keypad8 = *plat::FindKey("Keypad8");
  input.HandleMessage(plat::WM_KEYDOWN, plat::VK_UP, plat::KeyData(keypad8, true, false, false));
  EXPECT_TRUE(input.IsDown(72));
  EXPECT_FALSE(input.IsDown(200));
  input.HandleMessage(plat::WM_KEYUP, plat::VK_UP, plat::KeyData(keypad8, false, true, false));
  EXPECT_FALSE(input.IsDown(72));
  // A German layout's "Ö" key sends VK_OEM_3 with the scan code of the US semicolon: code 39.
  const plat::KeyInfo& semicolon = *plat::FindKey("Semicolon");
  input.HandleMessage(plat::WM_KEYDOWN, plat::VK_OEM_3,
                      plat::KeyData(semicolon, true, false, false));
  EXPECT_EQ(input.FirstKeyDown(), 39);
  input.HandleMessage(plat::WM_KEYUP, plat::VK_OEM_3, plat::KeyData(semicolon, false, true, false));
  // Key data of no key, and virtual keys beyond 239, change nothing.
  input.HandleMessage(plat::WM_KEYDOWN, 0xFF,
                      plat::KeyData(*plat::FindKey("A"), true, false, false));
  input.HandleMessage(plat::WM_KEYDOWN, plat::VK_LWIN, 0);
  input.HandleMessage(plat::WM_KEYDOWN, 'A', 0x00540001);  // scan 0x54: no key of the table
  EXPECT_EQ(input.FirstKeyDown(), 0);
}

TEST_F(InputTest, AltGrLeavesLeftControlUpUnlessItWasHeld) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, false, false));
  // AltGr: the system sends left Control, then right Alt.
  Message(input, "LeftControl", true);
  Message(input, "RightAlt", true);
  EXPECT_FALSE(input.IsDown(29));
  EXPECT_TRUE(input.IsDown(184));
  Message(input, "LeftControl", false);
  Message(input, "RightAlt", false);
  EXPECT_FALSE(input.IsDown(184));

  Message(input, "LeftControl", true);  // the player holds left Control
  input.HandleMessage(plat::WM_KEYDOWN, plat::VK_CONTROL,
                      plat::KeyData(*plat::FindKey("LeftControl"), true, true, false));
  Message(input, "RightAlt", true);
  EXPECT_TRUE(input.IsDown(29));
  EXPECT_TRUE(input.IsDown(184));
}

TEST_F(InputTest, DirectInputModeIgnoresKeyMessages) {
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, true, false));
  input.HandleMessage(plat::WM_KEYDOWN, plat::VK_F11, 0x00570001);
  EXPECT_FALSE(input.IsDown(87));
  // Deactivation unacquires the devices until the window is active again.
  input.HandleMessage(plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
  Key("F11", true);
  input.Poll();
  EXPECT_FALSE(input.IsDown(87));
  input.HandleMessage(plat::WM_ACTIVATE, plat::WA_ACTIVE, 0);
  input.Poll();
  EXPECT_TRUE(input.IsDown(87));
}

TEST_F(InputTest, CharactersAndMouseFlagsFromMessages) {
  QELInput input;
  input.SetCallback(Record);
  ASSERT_TRUE(input.Init(nullptr, nullptr, false, false));
  input.HandleMessage(plat::WM_CHAR, 'A', 0);
  input.HandleMessage(plat::WM_CHAR, 0xF0, 0);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].kind, 1);
  EXPECT_EQ(g_calls[0].a, 30);  // the key whose virtual-key code is 0x41
  EXPECT_EQ(g_calls[0].b, 'A');
  EXPECT_EQ(g_calls[1].a, 0);
  EXPECT_EQ(g_calls[1].b, 0xF0);

  input.HandleMessage(plat::WM_MOUSEMOVE, plat::MK_LBUTTON | plat::MK_MBUTTON, 0);
  EXPECT_EQ(input.MouseButtons(), 5u);
  input.HandleMessage(plat::WM_RBUTTONDBLCLK, plat::MK_RBUTTON, 0);
  EXPECT_EQ(input.MouseButtons(), 2u);
  input.HandleMessage(plat::WM_MOUSEWHEEL, plat::MK_LBUTTON, 0);  // outside the mouse range
  EXPECT_EQ(input.MouseButtons(), 2u);
}

TEST_F(InputTest, MessageModeMouseMotionAndJoystick) {
  plat::NoteJoystickPresent(1, true);
  plat::NoteMouseMove(100, 100, 0, 0);
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, false, false));
  EXPECT_EQ(input.JoystickId(), 1);
  plat::NoteMouseMove(110, 97, 10, -3);
  plat::NoteJoystickAxis(1, 0, 0);
  plat::NoteJoystickButton(1, 1, true);
  plat::NoteJoystickButton(1, 2, true);  // message mode reads two buttons
  input.Poll();
  EXPECT_TRUE(input.IsDown(213));
  EXPECT_FALSE(input.IsDown(214));
  EXPECT_TRUE(input.IsDown(219));  // the joystick in use counts as joystick 0
  EXPECT_TRUE(input.IsDown(224));
  EXPECT_FALSE(input.IsDown(225));
  input.Poll();
  EXPECT_FALSE(input.IsDown(213));
}

}  // namespace

namespace {

std::vector<uint32_t> g_frameMessages;
plat::LResult FrameProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                        plat::LParam lParam) {
  g_frameMessages.push_back(message);
  return plat::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(InputTest, InitHooksTheWindowProcedureAndReleasePutsItBack) {
  plat::WindowClass windowClass;
  windowClass.name = "InputTestClass";
  windowClass.proc = FrameProc;
  ASSERT_TRUE(plat::RegisterWindowClass(windowClass));
  plat::Window* window = plat::CreateWindow("InputTestClass", "input", 0, 0, 0, 640, 480);
  ASSERT_NE(window, nullptr);
  {
    QELInput input;
    ASSERT_TRUE(input.Init(nullptr, window, false, false));
    EXPECT_NE(plat::GetWindowProc(window), FrameProc);
    g_frameMessages.clear();
    plat::InputMessage m = plat::NoteKey(*plat::FindKey("RightShift"), true);
    plat::SendMessage(window, m.message, m.wParam, m.lParam);
    EXPECT_TRUE(input.IsDown(54));
    ASSERT_EQ(g_frameMessages.size(), 1u);  // passed on to the frame's procedure
    EXPECT_EQ(g_frameMessages[0], plat::WM_KEYDOWN);
    input.Release();
    EXPECT_EQ(plat::GetWindowProc(window), FrameProc);
  }
  plat::DestroyWindow(window);
  plat::UnregisterWindowClass("InputTestClass");
}

}  // namespace
