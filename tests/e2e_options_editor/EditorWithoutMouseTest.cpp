// The level editor played with the keyboard alone and again with a pad alone: the cell cursor,
// walls, contents, undo, save, test play and revert through the editor's keys and pad inputs, its
// help page, the tool panel kept clear of the cursor (and where the player left it, the next
// visit too), and test play refused on a level without a start. Both devices must reach the same
// pictures and leave the same level file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "game/app/GameSettings.h"
#include "game/model/LevelData.h"
#include "tests/e2e_options_editor/GameCopy.h"

namespace {

// The editor's inputs of one device, as input script lines.
struct Device {
  const char* name;
  const char* start;  // what plugs the device in, or nothing
  const char* left;
  const char* right;
  const char* up;
  const char* down;
  const char* press;  // a question's focused answer, a title button
  const char* wallRight;
  const char* tree;    // on an empty cell
  const char* clock;   // on a cell with a tree
  const char* empty;   // on a cell with a start
  const char* start_;  // on an empty cell
  const char* undo;
  const char* save;
  const char* testPlay;
  const char* endTestPlay;
  const char* revert;
  const char* help;
  const char* panel;
  const char* back;
};

const Device kKeyboard{"keyboard",
                       "",
                       "key Left\n",
                       "key Right\n",
                       "key Up\n",
                       "key Down\n",
                       "key Return\n",
                       "down LeftShift\nkey Right\nup LeftShift\n",
                       "key T\n",
                       "key C\n",
                       "key Delete\n",
                       "key S\n",
                       "down LeftControl\nkey Z\nup LeftControl\n",
                       "key F2\n",
                       "key F5\n",
                       "key Escape\n",
                       "key R\n",
                       "key F1\n",
                       "key Tab\n",
                       "key Escape\n"};
// The pad cycles a cell's content with A: empty, start, faucet, tree, clock, empty.
const Device kPad{"pad",
                  "pad add\n",
                  "pad button dpleft\n",
                  "pad button dpright\n",
                  "pad button dpup\n",
                  "pad button dpdown\n",
                  "pad button a\n",
                  "pad axis rightx 32767\nwait 100\npad axis rightx 0\n",
                  "pad button a\nwait 100\npad button a\nwait 100\npad button a\n",
                  "pad button a\n",
                  "pad button a\nwait 100\npad button a\nwait 100\npad button a\nwait 100\n"
                  "pad button a\n",
                  "pad button a\n",
                  "pad button leftshoulder\n",
                  "pad button y\n",
                  "pad button start\n",
                  "pad button start\n",
                  "pad button x\n",
                  "pad button back\n",
                  "pad button leftstick\n",
                  "pad button b\n"};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

// The player's own copy of level 1, which the editor saves (the shipped one is only read).
const char kOwnLevel1[] = "data/level/level1.dat";

class EditorWithoutMouse : public GameCopyTest, public ::testing::WithParamInterface<Device> {
 protected:
  // `line` followed by a rest long enough for the screen to follow, `times` times over.
  static std::string Do(const char* line, int times = 1) {
    std::string out;
    while (times-- > 0) out += std::string(line) + "wait 150\n";
    return out;
  }
  // From the title (the focus on Play) to the editor.
  std::string OpenEditor() const {
    const Device& d = GetParam();
    return std::string(d.start) + "wait 300\n" + Do(d.right) + Do(d.press) + "wait 200\n";
  }
  // The top left corner of a cell on the screen.
  static int X(int column) { return 32 * column; }
  static int Y(int row) { return 32 * row; }
};

// Level 1 edited: the cursor moved from the top left corner to (3, 4), the wall on its right
// built, a tree put there, then a clock over it and the clock undone; saved, test played (the
// tree on the board, the cursor back where it was afterwards) and reverted to the shipped level
// through its question. The file holds exactly the wall and the tree until the revert removes
// it.
TEST_P(EditorWithoutMouse, CursorWallTreeUndoSaveTestPlayRevert) {
  const Device& d = GetParam();
  const std::string script = OpenEditor() + "capture @/editor-keys-entered.png\n" + Do(d.right, 4) +
                             Do(d.left) + Do(d.down, 5) + Do(d.up) + "capture @/moved.png\n" +
                             Do(d.wallRight) + Do(d.tree) + Do(d.clock) + "capture @/clock.png\n" +
                             Do(d.undo) + "capture @/editor-keys-tree.png\n" + Do(d.save) +
                             "wait 3000\ncapture @/saved.png\n" + Do(d.testPlay) +
                             "wait 300\ncapture @/editor-keys-test-play.png\n" + Do(d.endTestPlay) +
                             "wait 200\ncapture @/back.png\n" + Do(d.revert) +
                             "capture @/editor-keys-revert-question.png\n" + Do(d.left) +
                             Do(d.press) + "wait 200\n" + "capture @/reverted.png\n";
  ASSERT_EQ(Run(script), 0) << Output();

  // Seen: the cursor on (0, 0) at first and on (3, 4) after the moves, nothing else changed.
  const plat::RgbFrame entered = ReadCapture(Path("editor-keys-entered.png")),
                       moved = ReadCapture(Path("moved.png"));
  ExpectReference(Path("editor-keys-entered.png"), "editor-keys-entered.png");
  EXPECT_FALSE(SameArea(entered, moved, X(0), Y(0), 32, 8)) << "the cursor stayed at (0, 0)";
  EXPECT_FALSE(SameArea(entered, moved, X(3), Y(4), 32, 32)) << "no cursor on (3, 4)";
  EXPECT_TRUE(SameArea(entered, moved, X(5), Y(5), 200, 200)) << "the moves changed the board";
  // The tree, the clock over it, and the tree again after the undo.
  ExpectReference(Path("editor-keys-tree.png"), "editor-keys-tree.png");
  EXPECT_FALSE(SameArea(ReadCapture(Path("clock.png")), ReadCapture(Path("editor-keys-tree.png")),
                        X(3), Y(3), 32, 64));
  ExpectReference(Path("editor-keys-test-play.png"), "editor-keys-test-play.png");
  // Back from test play: the editor as it was, the cursor still on (3, 4).
  EXPECT_TRUE(
      SameArea(ReadCapture(Path("saved.png")), ReadCapture(Path("back.png")), 0, 60, 640, 420));
  ExpectReference(Path("editor-keys-revert-question.png"), "editor-keys-revert-question.png");
  // Reverted: the shipped level's empty cells where the wall and the tree were.
  const plat::RgbFrame reverted = ReadCapture(Path("reverted.png"));
  EXPECT_TRUE(SameArea(entered, reverted, X(3), Y(3), 32, 32)) << "the tree is still there";
  EXPECT_TRUE(SameArea(entered, reverted, X(4), Y(4), 8, 32)) << "the wall is still there";

  EXPECT_FALSE(std::filesystem::exists(Path(kOwnLevel1))) << "the revert kept the player's copy";
  // What the save wrote, before the revert removed it: run once more up to the save.
  ASSERT_EQ(Run(OpenEditor() + Do(d.right, 3) + Do(d.down, 4) + Do(d.wallRight) + Do(d.tree) +
                Do(d.clock) + Do(d.undo) + Do(d.save)),
            0)
      << Output();
  LevelData shipped, saved;
  ASSERT_TRUE(shipped.Load(Path("level/level1.dat")));
  ASSERT_TRUE(saved.Load(Path(kOwnLevel1)));
  LevelData expected = shipped;
  expected.Set(3, 4, shipped.Get(3, 4) | WallRight | Tree);
  expected.Set(4, 4, shipped.Get(4, 4) | WallLeft);
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r)
      EXPECT_EQ(saved.Get(c, r), expected.Get(c, r)) << "cell " << c << ", " << r;
  }
  EXPECT_EQ(saved.FillLimit(), shipped.FillLimit());
}

// The help page lists the keys (F1 or Back opens and closes it); the tool panel leaves the
// cursor's way when the cursor comes under it, hides and shows with its key, and is where the
// player left it on the next visit. Test play on level 1 with its start emptied says why it
// cannot start and stays in the editor; the save's warning about the missing start goes away once
// a start is put back.
TEST_P(EditorWithoutMouse, HelpPanelAndALevelWithoutAStart) {
  const Device& d = GetParam();
  // Level 1's start is at (13, 7); the panel, in the middle, covers columns 8 to 11.
  const std::string script =
      OpenEditor() + Do(d.help) + "capture @/editor-keys-help.png\n" + Do(d.help) +
      "capture @/help-closed.png\n" + Do(d.down, 7) + Do(d.right, 8) +
      "capture @/editor-keys-panel-away.png\n" + Do(d.panel) + "capture @/panel-hidden.png\n" +
      Do(d.panel) + "capture @/panel-shown.png\n" + Do(d.right, 5) + Do(d.empty) + Do(d.testPlay) +
      "wait 200\ncapture @/editor-keys-no-start.png\n" + Do(d.save) +
      "wait 3000\ncapture @/saved-no-start.png\n" + Do(d.start_) + "capture @/start-put.png\n" +
      Do(d.back) + Do(d.left) + Do(d.press) + "wait 300\n";
  ASSERT_EQ(Run(script), 0) << Output();
  ExpectReference(Path("editor-keys-help.png"), "editor-keys-help.png");
  ExpectReference(Path("editor-keys-panel-away.png"), "editor-keys-panel-away.png");
  const plat::RgbFrame away = ReadCapture(Path("editor-keys-panel-away.png")),
                       hidden = ReadCapture(Path("panel-hidden.png"));
  // Hidden, the right edge (where it went) shows the board; shown again it is back there.
  EXPECT_FALSE(SameArea(away, hidden, 540, 100, 100, 280)) << "the panel did not hide";
  EXPECT_TRUE(SameArea(away, ReadCapture(Path("panel-shown.png")), 0, 0, 640, 480));
  ExpectReference(Path("editor-keys-no-start.png"), "editor-keys-no-start.png");
  // The warning below the level number, still there seconds after the save, gone with the start
  // put back.
  const plat::RgbFrame warned = ReadCapture(Path("saved-no-start.png")),
                       fixed = ReadCapture(Path("start-put.png"));
  EXPECT_FALSE(SameArea(warned, fixed, 40, 30, 400, 18)) << "the warning stayed";
  EXPECT_TRUE(SameArea(ReadCapture(Path("help-closed.png")), fixed, 40, 30, 400, 18));

  // Left with the unsaved start discarded: the file has no start. The panel is kept at the right
  // edge, and shows there on the next visit.
  LevelData saved;
  ASSERT_TRUE(saved.Load(Path(kOwnLevel1)));
  EXPECT_EQ(saved.Get(13, 7) & PlayerStart, 0u);
  const GameSettings::PanelPlace place = [&] {
    VariableStore settings = Settings();
    GameSettings::PanelPlace p;
    p.x = settings.GetInt(GameSettings::kEditorPanelX);
    p.hidden = settings.GetInt(GameSettings::kEditorPanelHidden) != 0;
    return p;
  }();
  EXPECT_EQ(place.x, 640 - 104);
  EXPECT_FALSE(place.hidden);
  ASSERT_EQ(Run(OpenEditor() + "capture @/next-visit.png\n"), 0) << Output();
  EXPECT_TRUE(SameArea(away, ReadCapture(Path("next-visit.png")), 530, 60, 110, 420))
      << "the panel is not where it was left";
}

// In German the help page names the keys as a German keyboard and pad do ("Umschalt+Links",
// "Strg+Z", "Bild runter", "Zurück").
TEST_F(GameCopyTest, TheEditorHelpNamesTheKeysInGerman) {
  SetLocale("de_DE.UTF-8");
  ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\ncapture @/editor.png\n" +
                "key F1\nwait 100\ncapture @/editor-keys-help.png\n"),
            0)
      << Output();
  ExpectReference(Path("editor-keys-help.png"), "de/editor-keys-help.png");
}

// A settings file that puts the tool panel off the screen (edited by hand, or from a larger
// screen): the panel comes back inside it, and is left there.
TEST_F(GameCopyTest, ThePanelComesBackOnTheScreen) {
  ASSERT_EQ(Run("wait 300\n"), 0) << Output();
  VariableStore settings = Settings();
  settings.SetInt(GameSettings::kEditorPanelX, 5000);
  settings.SetInt(GameSettings::kEditorPanelY, -300);
  ASSERT_TRUE(game_.SaveSettings(settings));
  ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\nkey Escape\nwait 300\n"), 0)
      << Output();
  const VariableStore after = Settings();
  EXPECT_EQ(after.GetInt(GameSettings::kEditorPanelX), 640 - 104);
  EXPECT_EQ(after.GetInt(GameSettings::kEditorPanelY), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, EditorWithoutMouse, ::testing::Values(kKeyboard, kPad),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
