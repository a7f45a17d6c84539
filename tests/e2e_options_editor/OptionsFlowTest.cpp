// The options screen end to end: the real game, headless, driven by input scripts. Settings are
// read back from the "data\config.dat" the run saved at exit; pictures are compared with
// reference captures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options_editor/GameCopy.h"
#include "game/app/GameSettings.h"

namespace {

// Places on the options screen.
const std::string kVolumeDown = "click 350 100\nwait 100\n";
const std::string kVolumeUp = "click 570 100\nwait 100\n";
const std::string kDifficultyDown = "click 350 130\nwait 100\n";
const std::string kDifficultyUp = "click 570 130\nwait 100\n";
const std::string kLookArrow = "click 350 160\nwait 100\n";
const std::string kIndicatorArrow = "click 570 190\nwait 100\n";
const std::string kBack = "click 560 445\nwait 300\n";
const std::string kDefaults = "click 440 445\nwait 100\n";
// The answers of the question the defaults button asks.
const std::string kResetAnswer = "click 265 266\nwait 100\n";
const std::string kCancelAnswer = "click 375 266\nwait 100\n";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// A double click on row `row` of the key list (Left, Right, Up, Down, Action), which starts
// waiting for a key.
std::string ChooseRow(int row) {
  const std::string click = "click 200 " + std::to_string(301 + 16 * row) + "\n";
  return click + "wait 100\n" + click + "wait 50\n";
}

// The same on the row's pad column, which waits for a pad input.
std::string ChoosePadRow(int row) {
  const std::string click = "click 450 " + std::to_string(301 + 16 * row) + "\n";
  return click + "wait 100\n" + click + "wait 50\n";
}

std::string OpenOptions() { return "wait 300\n" + ClickAt(kTitleOptions) + "wait 300\n"; }

using OptionsTest = GameCopyTest;

// Every setting of the screen, a rebinding that play then obeys, and the pictures of the screen
// in both states.
TEST_F(OptionsTest, SettingsAndRebindingAreSavedAndShown) {
  const std::string script =
      OpenOptions() + Repeat(kVolumeDown, 2) + kDifficultyUp + kLookArrow + kIndicatorArrow +
      "move 620 250\nwait 100\ncapture @/options.png\n" + ChooseRow(0) +
      "capture @/choose.png\nkey A\nwait 100\n" + kBack +
      // Level 1 from the level-code screen (empty code); Space skips the
      // opening. Then the cursor key and A, each held 300 ms.
      ClickAt(kTitleStart) + "wait 300\nkey Return\nwait 300\nkey Space\nwait 500\n" +
      "capture @/play0.png\nhold 300\nkey Left\nwait 100\ncapture @/play1.png\n" +
      "key A\nwait 100\ncapture @/play2.png\n";
  ASSERT_EQ(Run(script), 0) << Output();

  // Level 1: the player starts in cell (13, 7), right of the faucet's pen (cells 8..10, 6..8),
  // which is open toward the player. Moving starts the water.
  const plat::RgbFrame before = ReadCapture(Path("play0.png")),
                       cursor = ReadCapture(Path("play1.png")), a = ReadCapture(Path("play2.png"));
  EXPECT_TRUE(SameArea(before, cursor, 256, 192, 96, 96)) << "the cursor key started the water";
  EXPECT_TRUE(SameArea(before, cursor, 384, 224, 32, 32)) << "the cursor key moved the player left";
  EXPECT_FALSE(SameArea(cursor, a, 256, 192, 96, 96)) << "A did not start the water";
  EXPECT_FALSE(SameArea(cursor, a, 384, 224, 32, 32)) << "A did not move the player left";

  const VariableStore settings = Settings();
  EXPECT_EQ(settings.GetValue("ControlLeft"), "30");
  EXPECT_EQ(settings.GetValue("Volume"), "80");
  EXPECT_EQ(settings.GetValue(GameSettings::kDifficulty), "1");
  EXPECT_EQ(settings.GetValue(GameSettings::kLook), "0");
  EXPECT_EQ(settings.GetValue("ShowIndicator"), "1");
  EXPECT_EQ(settings.GetValue("ControlRight"), "205") << "other controls keep their keys";
  ExpectReference(Path("options.png"), "options.png");
  ExpectReference(Path("choose.png"), "options-choose-key.png");
}

struct CaptureCase {
  const char* name;
  std::string steps;  // run on the options screen
  std::vector<std::pair<const char*, const char*>> expected;
};

// How a key or a pad button is captured (mouse, keyboard or pad alone), and the limits of the
// arrows. Each case checks that the other bindings are kept.
TEST_F(OptionsTest, CaptureRulesAndLimits) {
  const std::vector<CaptureCase> cases = {
      // S, A and D held (in that order): A has the lowest code, neither first nor last pressed.
      {"lowest held key",
       "down S\ndown A\ndown D\n" + ChooseRow(1) + "wait 100\nup D\nup A\nup S\n",
       {{"ControlRight", "30"}}},
      {"right mouse button",
       ChooseRow(2) + "mousedown right\nwait 100\nmouseup right\n",
       {{"ControlUp", "217"}}},
      // The left button (also pressed again while waiting) is never taken; Z is.
      {"left mouse button",
       ChooseRow(3) + "wait 100\nmousedown left\nwait 100\nmouseup left\nkey Z\n",
       {{"ControlDown", "44"}}},
      // Escape binds nothing and stays on the screen: the volume arrow is still there.
      {"escape",
       ChooseRow(0) + "key Escape\nwait 300\n" + kVolumeDown,
       {{"ControlLeft", "203"}, {"Volume", "90"}}},
      // Moving the mouse while waiting binds nothing: the key pressed after it is bound.
      {"mouse motion",
       ChooseRow(2) + "move 600 40\nwait 100\nmove 20 400\nwait 100\nkey X\n",
       {{"ControlUp", "45"}}},
      // The pad column takes a pad button and leaves the key; pad B is an ordinary button there.
      {"pad column",
       "pad add 3\n" + ChoosePadRow(1) + "key W\npad button b 3\n",
       {{"PadRight", "224"},
        {"ControlRight", "205"},
        {"ControlLeft", "203"},
        {"ControlUp", "200"},
        {"ControlDown", "208"},
        {"ControlAction", "57"},
        {"PadLeft", "219"}}},
      // The key column ignores pads.
      {"key column",
       "pad add\n" + ChooseRow(4) + "pad button x\nkey Q\n",
       {{"ControlAction", "16"}, {"PadAction", "223"}}},
      // Without a mouse: the focus shows on the first arrow from the start, five D-pad presses
      // go down to the list, A on its first row waits for a pad button (A itself, held until
      // then, is not taken), Y is bound.
      {"pad only",
       "pad add\n" + Repeat("pad button dpdown\nwait 50\n", 5) +
           "pad down a\nwait 100\npad up a\nwait 100\npad button y\n",
       {{"PadLeft", "226"}, {"ControlLeft", "203"}}},
      // The keyboard alike: five Downs reach the list, Down again selects its second row, Return
      // waits for a key (Return itself is not taken).
      {"keys only",
       Repeat("key Down\n", 6) + "key Return\nwait 100\nkey W\n",
       {{"ControlRight", "17"}, {"PadRight", "220"}}},
      // Escape cancels a pad capture and stays on the screen.
      {"escape on the pad column",
       "pad add\n" + ChoosePadRow(0) + "key Escape\nwait 300\n" + kVolumeDown,
       {{"PadLeft", "219"}, {"Volume", "90"}}},
      // A pad alone cancels too: B or Back on the key column, Back on the pad column (reached
      // with the pad only); nothing is bound and the screen stays (the volume arrow answers).
      {"pad B on the key column",
       "pad add\n" + ChooseRow(0) + "pad button b\nwait 300\n" + kVolumeDown,
       {{"ControlLeft", "203"}, {"PadLeft", "219"}, {"Volume", "90"}}},
      {"pad Back on the key column",
       "pad add\n" + ChooseRow(4) + "pad button back\nwait 300\n" + kVolumeDown,
       {{"ControlAction", "57"}, {"PadAction", "223"}, {"Volume", "90"}}},
      {"pad Back on the pad column",
       "pad add\n" + Repeat("pad button dpdown\nwait 50\n", 6) +
           "pad down a\nwait 100\npad up a\nwait 100\npad button back\nwait 300\n" + kVolumeDown,
       {{"PadLeft", "219"}, {"ControlLeft", "203"}, {"Volume", "90"}}},
      {"volume stops at 100", kVolumeUp + kVolumeUp, {{"Volume", "100"}}},
      {"volume stops at 0", Repeat(kVolumeDown, 12), {{"Volume", "0"}}},
      {"difficulty stops at 2", Repeat(kDifficultyUp, 4), {{GameSettings::kDifficulty, "2"}}},
      {"difficulty stops at 0",
       kDifficultyUp + Repeat(kDifficultyDown, 3),
       {{GameSettings::kDifficulty, "0"}}},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path("data/config.dat"));
    ASSERT_EQ(Run(OpenOptions() + c.steps + "wait 100\n"), 0) << Output();
    const VariableStore settings = Settings();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(settings.GetValue(name), value) << name;
  }
}

// Everything changed, then the defaults button: its question cancelled keeps the changes,
// answered puts controls, volume, difficulty, look and indicator back; Escape closes the question
// without leaving the screen.
TEST_F(OptionsTest, DefaultsAreRestoredOnlyAfterTheQuestion) {
  const std::string changes = Repeat(kVolumeDown, 3) + Repeat(kDifficultyUp, 2) + kLookArrow +
                              kIndicatorArrow + ChooseRow(0) + "key A\nwait 100\n" + ChooseRow(4) +
                              "key B\nwait 100\n";
  const std::vector<std::pair<const char*, const char*>> changed = {
      {"ControlLeft", "30"},      {"ControlAction", "48"},
      {"Volume", "70"},           {GameSettings::kDifficulty, "2"},
      {GameSettings::kLook, "0"}, {"ShowIndicator", "1"}};
  const std::vector<std::pair<const char*, const char*>> defaults = {
      {"ControlLeft", "203"},           {"ControlAction", "57"},    {"Volume", "100"},
      {GameSettings::kDifficulty, "0"}, {GameSettings::kLook, "1"}, {"ShowIndicator", "0"}};
  const std::vector<CaptureCase> cases = {
      {"cancelled", changes + kDefaults + kCancelAnswer, changed},
      {"escape closes the question",
       changes + kDefaults + "key Escape\nwait 100\n" + kVolumeUp,
       {{"Volume", "80"}, {GameSettings::kLook, "0"}}},
      {"reset", changes + kDefaults + "capture @/question.png\n" + kResetAnswer, defaults},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path("data/config.dat"));
    ASSERT_EQ(Run(OpenOptions() + c.steps + "wait 100\n"), 0) << Output();
    const VariableStore settings = Settings();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(settings.GetValue(name), value) << name;
  }
  ExpectReference(Path("question.png"), "options-defaults-question.png");
}

// Right given the key of Left: both rows say which other control shares their key; Right given
// its own key back ends the conflict. Row Right stays selected in every capture.
TEST_F(OptionsTest, AKeyTwoControlsShareIsShownAsAConflict) {
  const std::string rest = "wait 100\nmove 620 250\nwait 100\n";
  const std::string script = OpenOptions() + ChooseRow(1) + "key Right\n" + rest +
                             "capture @/plain.png\n" + ChooseRow(1) + "key Left\n" + rest +
                             "capture @/conflict.png\n" + ChooseRow(1) + "key Right\n" + rest +
                             "capture @/resolved.png\n";
  ASSERT_EQ(Run(script), 0) << Output();
  const plat::RgbFrame plain = ReadCapture(Path("plain.png"));
  // The key column of the list (x 170..420); row Left at y 293..309, row Right below it.
  EXPECT_FALSE(SameArea(plain, ReadCapture(Path("conflict.png")), 170, 293, 250, 16))
      << "row Left does not show the conflict";
  EXPECT_TRUE(SameArea(plain, ReadCapture(Path("resolved.png")), 40, 270, 560, 110));
  ExpectReference(Path("conflict.png"), "options-key-conflict.png");
}

}  // namespace
