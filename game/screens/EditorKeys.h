// EditorKeys: the editor's keys and pad inputs in one table, read once per tick. Each row gives a
// command a keyboard key (with Shift, Ctrl or neither held), a pad input (any plugged-in pad:
// QELInput's inputs 0..35, the left stick or D-pad as 0..3), whether it repeats while held (the
// cursor, the fill limit, undo and redo), and the line of the help page it is shown on (an entry
// of the text list "EditorKeys"). Adding a command is adding a row: the reader and the help page
// follow the table.
// Relies on QELInput and GameFrame's names of keys and pad inputs.
#pragma once
#include <array>
#include <string>
#include <vector>

class GameFrame;
class QELInput;

enum class EditorCommand {
  kCursorLeft,
  kCursorRight,
  kCursorUp,
  kCursorDown,
  kWallLeft,
  kWallRight,
  kWallTop,
  kWallBottom,
  kPutStart,
  kPutFaucet,
  kPutTree,
  kPutClock,
  kPutEmpty,
  kNextContent,
  kFillDown,
  kFillUp,
  kUndo,
  kRedo,
  kSave,
  kTestPlay,
  kRevert,
  kNextLevel,
  kPreviousLevel,
  kTogglePanel,
  kToggleHelp,
  kBack,
};

struct EditorKey {
  enum class Modifier { kNone, kShift, kControl };
  EditorCommand command;
  int key;  // plat::DIK_..., 0 for none
  Modifier modifier;
  int pad;  // a pad input 0..35, -1 for none
  bool repeats;
  int helpLine;  // the entry of "EditorKeys" that describes it; rows sharing one share a line
};

// The table, in the order the help page lists it.
const std::vector<EditorKey>& EditorKeyTable();

// Ticks a held key waits before it repeats, and the ticks between repeats.
constexpr int kRepeatDelayTicks = 10;
constexpr int kRepeatEveryTicks = 3;

class EditorKeyReader {
 public:
  // The commands whose key or pad input was pressed since the last call, or that repeat while
  // held, in the order of the table. Call once per tick.
  std::vector<EditorCommand> Read(QELInput& input);

 private:
  static constexpr size_t kMaxRows = 64;
  std::array<int, kMaxRows> heldTicks_{};
};

// One line of the help page: what the rows of the line do and their keys and pad inputs, named
// in the player's language ("Shift+Left/Right/Up/Down", "Right Stick Left/Right/Up/Down", "-"
// where the line has none).
struct EditorHelpLine {
  std::string what;
  std::string keys;
  std::string pad;
};
std::vector<EditorHelpLine> EditorHelpLines(GameFrame& frame);

// The line that tells where the help is: "Help: F1 or Back", in the player's language.
std::string EditorHelpHint(GameFrame& frame);
