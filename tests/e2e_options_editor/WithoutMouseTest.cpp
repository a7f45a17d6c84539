// The menus and their questions played with the keyboard alone and again with a pad alone: the
// same moves of the focus (the arrow keys or the D-pad), presses (Return or A) and cancels
// (Escape or B) must reach the same pictures and leave the same settings file. Where the focus
// stands is checked on the captures: a question takes it on the answer that loses nothing, the
// options screen keeps it on the Language row when the language changes, the title gives it back
// to the button that left it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e_options_editor/GameCopy.h"

namespace {

// The moves and presses of one device, as input script lines (each followed by a rest).
struct Device {
  const char* name;
  const char* start;  // what plugs the device in, or nothing
  const char* left;
  const char* right;
  const char* up;
  const char* down;
  const char* press;
  const char* cancel;
};

const Device kKeyboard{"keyboard", "",           "key Left\n",   "key Right\n",
                       "key Up\n", "key Down\n", "key Return\n", "key Escape\n"};
const Device kPad{"pad",
                  "pad add\n",
                  "pad button dpleft\n",
                  "pad button dpright\n",
                  "pad button dpup\n",
                  "pad button dpdown\n",
                  "pad button a\n",
                  "pad button b\n"};

// Named by its device in the test's messages.
void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

class WithoutMouse : public GameCopyTest, public ::testing::WithParamInterface<Device> {
 protected:
  // `line` followed by a rest long enough for the screen to follow, `times` times over.
  static std::string Do(const char* line, int times = 1) {
    std::string out;
    while (times-- > 0) out += std::string(line) + "wait 150\n";
    return out;
  }
};

// Title -> Options (Return or A), the volume lowered with the focused first arrow, down to
// "Defaults" (four rows of arrows, the key list, whose five rows the same key walks through, then
// out below it), its question answered first with the cancel (nothing changes, the focus is back on
// "Defaults") and then with "Reset" (the volume is at its default again); the language changed
// to German and back with the arrow that keeps the focus (up through the list again to the
// Language row's left arrow); back to the title, where the focus is
// on Options again; Quit. The pictures are the same for both devices.
TEST_P(WithoutMouse, DefaultsQuestionAndLanguageAndBackToTheTitle) {
  const Device& d = GetParam();
  const std::string script =
      std::string(d.start) + "wait 300\n" + Do(d.right, 2) + Do(d.press) +
      "wait 200\ncapture @/keys-options.png\n" + Do(d.press) +  // volume 100 -> 90
      Do(d.down, 10) + "capture @/on-defaults.png\n" + Do(d.press) +
      "capture @/keys-defaults-question.png\n" + Do(d.right) + "capture @/question-kept.png\n" +
      Do(d.cancel) + "capture @/cancelled.png\n" + Do(d.press) + Do(d.left) +
      "capture @/question-reset.png\n" + Do(d.press) + "capture @/reset.png\n" + Do(d.up, 6) +
      Do(d.press) + "wait 200\ncapture @/keys-language.png\n" + Do(d.press) +
      "wait 200\ncapture @/keys-language-back.png\n" + Do(d.cancel) +
      "wait 200\ncapture @/keys-title.png\n" + Do(d.right, 2) + Do(d.press);
  ASSERT_EQ(Run(script), 0) << Output();

  // The screen's first frame already shows the focus on the first arrow.
  ExpectReference(Path("keys-options.png"), "keys-options.png");
  // The question holds the focus on "Cancel", and moves it only between its own answers: the
  // arrow toward the screen behind it stays inside.
  ExpectReference(Path("keys-defaults-question.png"), "keys-defaults-question.png");
  const plat::RgbFrame question = ReadCapture(Path("keys-defaults-question.png"));
  EXPECT_TRUE(SameArea(question, ReadCapture(Path("question-kept.png")), 0, 0, 640, 480))
      << "the focus left the question's last answer";
  EXPECT_FALSE(SameArea(question, ReadCapture(Path("question-reset.png")), 120, 185, 400, 110))
      << "the focus did not move to Reset";
  // Cancelled: the window is gone, the focus back on "Defaults" and nothing reset.
  EXPECT_TRUE(SameArea(ReadCapture(Path("on-defaults.png")), ReadCapture(Path("cancelled.png")), 0,
                       0, 640, 480))
      << "the cancel changed the screen";
  // The language changed with the focus staying on its arrow, and back in English the screen
  // is the one after the reset but for where the focus is.
  ExpectReference(Path("keys-language.png"), "de/keys-language.png");
  ExpectReference(Path("keys-language-back.png"), "keys-language-back.png");
  ExpectReference(Path("keys-title.png"), "keys-title.png");

  const VariableStore settings = Settings();
  EXPECT_EQ(settings.GetValue("Volume"), "100") << "reset to its default, never lowered again";
  EXPECT_EQ(settings.GetValue("Language"), "en");
}

// The editor's question over unsaved changes, opened with the mouse (one right click changed a
// cell, then the tool window's Back), answered without it: the focus is on Cancel; the cancel
// (Escape or B) closes the question and the editor stays as it was; opened again, the focus two
// answers to the left is on Save, whose press saves the level and goes to the title.
TEST_P(WithoutMouse, EditorQuestionAnsweredWithoutTheMouse) {
  const Device& d = GetParam();
  const std::string level = ReadBytes(Path("level/level1.dat"));
  const std::string rest = "move 600 400\nwait 150\n";
  const std::string back = "click 320 309\nwait 300\n" + rest;
  const std::string script =
      std::string(d.start) + "wait 300\n" + ClickAt(kTitleEditor) +
      "wait 300\nclick right 16 16\nwait 100\n" + rest + "capture @/edited.png\n" + back +
      "capture @/keys-editor-question.png\n" + Do(d.cancel) + "capture @/cancelled.png\n" + back +
      Do(d.left, 2) + Do(d.press) + "wait 300\nclick 560 445\nwait 300\n";
  ASSERT_EQ(Run(script), 0) << Output();
  ExpectReference(Path("keys-editor-question.png"), "keys-editor-question.png");
  EXPECT_TRUE(
      SameArea(ReadCapture(Path("edited.png")), ReadCapture(Path("cancelled.png")), 0, 0, 640, 480))
      << "the cancel left the question open or changed the editor";
  // The player's copy of the level (the shipped one stays as built).
  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), level) << "the shipped level was written";
  EXPECT_NE(ReadBytes(Path("data/level/level1.dat")), level)
      << "Save did not save the changed cell";
}

INSTANTIATE_TEST_SUITE_P(Devices, WithoutMouse, ::testing::Values(kKeyboard, kPad),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
