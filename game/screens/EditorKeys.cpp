// The editor's key table, its reader (presses and repeats) and the help page's names of its keys.
#include "game/screens/EditorKeys.h"

#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/model/TextTable.h"
#include "platform/dik.h"
#include "platform/input.h"

namespace {

using Command = EditorCommand;
using Modifier = EditorKey::Modifier;

// A row's key of 0 means it has no keyboard key; Read then reads only its pad input, and the help
// page leaves it out of the keys.
constexpr int kNone = 0;
// A row's pad of -1 means it has no pad input; the pad checks skip it, and a help line whose rows
// all have none shows "-".
constexpr int kNoPad = -1;
// Maps a pad button onto QELInput's pad inputs, which number the buttons on from kPadFirstButton.
constexpr int Button(int button) { return QELInput::kPadFirstButton + button; }

// Entries of the text list "EditorKeys".
enum : int {
  kShiftFormat = 3,  // "Shift+%s"
  kControlFormat = 4,
  kHintFormat = 5,  // "Help: %s or %s"
  // The entries from here on are numbered one after another, so this order must match the order of
  // the text list.
  kMoveLine = 8,
  kWallLine,
  kStartLine,
  kFaucetLine,
  kTreeLine,
  kClockLine,
  kEmptyLine,
  kNextContentLine,
  kFillDownLine,
  kFillUpLine,
  kUndoLine,
  kRedoLine,
  kSaveLine,
  kTestPlayLine,
  kRevertLine,
  kNextLevelLine,
  kPreviousLevelLine,
  kPanelLine,
  kHelpLine,
  kBackLine,
};

// F8 and a press on the pad's right stick are kept free for sharing a level.
const std::vector<EditorKey> kTable = {
    {Command::kCursorLeft, plat::DIK_LEFT, Modifier::kNone, QELInput::kPadLeft, true, kMoveLine},
    {Command::kCursorRight, plat::DIK_RIGHT, Modifier::kNone, QELInput::kPadRight, true, kMoveLine},
    {Command::kCursorUp, plat::DIK_UP, Modifier::kNone, QELInput::kPadUp, true, kMoveLine},
    {Command::kCursorDown, plat::DIK_DOWN, Modifier::kNone, QELInput::kPadDown, true, kMoveLine},
    {Command::kWallLeft, plat::DIK_LEFT, Modifier::kShift, QELInput::kPadRightStick, false,
     kWallLine},
    {Command::kWallRight, plat::DIK_RIGHT, Modifier::kShift, QELInput::kPadRightStick + 1, false,
     kWallLine},
    {Command::kWallTop, plat::DIK_UP, Modifier::kShift, QELInput::kPadRightStick + 2, false,
     kWallLine},
    {Command::kWallBottom, plat::DIK_DOWN, Modifier::kShift, QELInput::kPadRightStick + 3, false,
     kWallLine},
    {Command::kPutStart, plat::DIK_S, Modifier::kNone, kNoPad, false, kStartLine},
    {Command::kPutFaucet, plat::DIK_F, Modifier::kNone, kNoPad, false, kFaucetLine},
    {Command::kPutTree, plat::DIK_T, Modifier::kNone, kNoPad, false, kTreeLine},
    {Command::kPutClock, plat::DIK_C, Modifier::kNone, kNoPad, false, kClockLine},
    {Command::kPutEmpty, plat::DIK_DELETE, Modifier::kNone, kNoPad, false, kEmptyLine},
    {Command::kNextContent, plat::DIK_SPACE, Modifier::kNone, Button(plat::kPadA), false,
     kNextContentLine},
    {Command::kFillDown, plat::DIK_NEXT, Modifier::kNone, QELInput::kPadLeftTrigger, true,
     kFillDownLine},
    {Command::kFillUp, plat::DIK_PRIOR, Modifier::kNone, QELInput::kPadRightTrigger, true,
     kFillUpLine},
    {Command::kUndo, plat::DIK_Z, Modifier::kControl, Button(plat::kPadLeftShoulder), true,
     kUndoLine},
    {Command::kRedo, plat::DIK_Y, Modifier::kControl, Button(plat::kPadRightShoulder), true,
     kRedoLine},
    {Command::kSave, plat::DIK_F2, Modifier::kNone, Button(plat::kPadY), false, kSaveLine},
    {Command::kTestPlay, plat::DIK_F5, Modifier::kNone, Button(plat::kPadStart), false,
     kTestPlayLine},
    {Command::kRevert, plat::DIK_R, Modifier::kNone, Button(plat::kPadX), false, kRevertLine},
    {Command::kNextLevel, plat::DIK_ADD, Modifier::kNone, kNoPad, false, kNextLevelLine},
    {Command::kPreviousLevel, plat::DIK_SUBTRACT, Modifier::kNone, kNoPad, false,
     kPreviousLevelLine},
    {Command::kTogglePanel, plat::DIK_TAB, Modifier::kNone, Button(plat::kPadLeftStick), false,
     kPanelLine},
    {Command::kToggleHelp, plat::DIK_F1, Modifier::kNone, Button(plat::kPadBack), false, kHelpLine},
    {Command::kBack, plat::DIK_ESCAPE, Modifier::kNone, Button(plat::kPadB), false, kBackLine},
};

// Ctrl wins when Ctrl and Shift are both held; Ctrl+Shift+Left then matches no row, since Left has
// rows only for no modifier and for Shift.
Modifier HeldModifier(QELInput& input) {
  if (input.IsDown(plat::DIK_LCONTROL) || input.IsDown(plat::DIK_RCONTROL))
    return Modifier::kControl;
  if (input.IsDown(plat::DIK_LSHIFT) || input.IsDown(plat::DIK_RSHIFT)) return Modifier::kShift;
  return Modifier::kNone;
}

// Newly pressed on any pad; every pad is asked, so that none keeps an old press armed.
bool PadPressed(QELInput& input, int pad) {
  // The call comes before `|| pressed` so that it is never skipped: each pad's press is read and
  // used up in this tick, even after an earlier pad already answered true.
  bool pressed = false;
  for (int slot = 0; slot < plat::kMaxJoysticks; ++slot)
    pressed = input.WasPressed(QELInput::PadCode(slot, pad)) || pressed;
  return pressed;
}

// Unlike PadPressed, this can stop at the first pad holding the input, because IsDown does not use
// up a press.
bool PadDown(const QELInput& input, int pad) {
  for (int slot = 0; slot < plat::kMaxJoysticks; ++slot)
    if (input.IsDown(QELInput::PadCode(slot, pad))) return true;
  return false;
}

// `keys` as pressed with the modifier: "Shift+Left", "Strg+Z".
std::string WithModifier(GameFrame& frame, Modifier modifier, const std::string& keys) {
  // Without a modifier the names are left as they are, with no format around them.
  if (modifier == Modifier::kNone) return keys;
  const int format = modifier == Modifier::kShift ? kShiftFormat : kControlFormat;
  return TextTable::FillIn(frame.Text("EditorKeys", format), {keys});
}

// The names of a line's rows joined with "/", their common first words said once ("Right Stick
// Left/Right/Up/Down").
std::string Joined(const std::vector<std::string>& names) {
  // An empty list gives "-", which the help page shows for a line without keys or pad inputs.
  if (names.empty()) return "-";
  size_t common = 0;
  if (names.size() > 1) {
    const std::string& first = names.front();
    // Tries each word boundary of the first name and keeps the longest run of whole words that all
    // names share. For example, "Right Stick Left" and "Right Stick Right" share the 12 characters
    // "Right Stick ", which gives "Right Stick Left/Right".
    for (size_t at = first.find(' '); at != std::string::npos; at = first.find(' ', at + 1)) {
      bool shared = true;
      for (const std::string& name : names)
        shared = shared && name.compare(0, at + 1, first, 0, at + 1) == 0;
      if (!shared) break;
      common = at + 1;
    }
  }
  std::string out = names.front();
  // Only the first name keeps the shared words; with a single name, common stays 0 and nothing is
  // joined.
  for (size_t i = 1; i < names.size(); ++i) out += "/" + names[i].substr(common);
  return out;
}

}  // namespace

const std::vector<EditorKey>& EditorKeyTable() { return kTable; }

std::vector<EditorCommand> EditorKeyReader::Read(QELInput& input) {
  std::vector<EditorCommand> commands;
  const Modifier held = HeldModifier(input);
  // Rows past kMaxRows are never read, because heldTicks_ keeps one count per row.
  for (size_t i = 0; i < kTable.size() && i < kMaxRows; ++i) {
    const EditorKey& row = kTable[i];
    // The key counts only when exactly its modifier is held, so Shift+Left toggles a wall but does
    // not also move the cursor.
    const bool keyed = row.key != kNone && row.modifier == held;
    bool pressed = keyed && input.WasPressed(row.key);
    // Pad inputs take no modifier.
    if (row.pad != kNoPad) pressed = PadPressed(input, row.pad) || pressed;
    const bool down =
        (keyed && input.IsDown(row.key)) || (row.pad != kNoPad && PadDown(input, row.pad));
    // Counts the ticks since the row's press. With a delay of 10 and a spacing of 3, a held
    // repeating row fires on the press and again when the count reaches 10, 13, 16 and so on.
    int& ticks = heldTicks_[i];
    if (pressed) {
      ticks = 1;
      commands.push_back(row.command);
    } else if (down && ticks > 0) {
      ++ticks;
      if (row.repeats && ticks >= kRepeatDelayTicks &&
          (ticks - kRepeatDelayTicks) % kRepeatEveryTicks == 0)
        commands.push_back(row.command);
    } else {
      ticks = 0;
    }
  }
  return commands;
}

std::vector<EditorHelpLine> EditorHelpLines(GameFrame& frame) {
  std::vector<EditorHelpLine> lines;
  // Consecutive rows that share a help entry form one line, so rows of one line must stay next to
  // each other in the table.
  for (size_t i = 0; i < kTable.size();) {
    const int line = kTable[i].helpLine;
    std::vector<std::string> keys, pads;
    // The line's keys take the modifier of its first row.
    Modifier modifier = kTable[i].modifier;
    for (; i < kTable.size() && kTable[i].helpLine == line; ++i) {
      if (kTable[i].key != kNone) keys.push_back(frame.Input().KeyName(kTable[i].key));
      if (kTable[i].pad != kNoPad) pads.push_back(frame.PadInputName(kTable[i].pad));
    }
    // A line without keys gets a bare "-", without the modifier's format around it.
    lines.push_back({frame.Text("EditorKeys", line),
                     keys.empty() ? Joined(keys) : WithModifier(frame, modifier, Joined(keys)),
                     Joined(pads)});
  }
  return lines;
}

std::string EditorHelpHint(GameFrame& frame) {
  // Uses the first row with kToggleHelp; without such a row the hint is empty.
  for (const EditorKey& row : kTable) {
    if (row.command != EditorCommand::kToggleHelp) continue;
    return TextTable::FillIn(frame.Text("EditorKeys", kHintFormat),
                             {WithModifier(frame, row.modifier, frame.Input().KeyName(row.key)),
                              frame.PadInputName(row.pad)});
  }
  return "";
}
