// GameSettings: the one owner of the game's settings. It names the variables the game keeps in
// the frame's variable store (saved as "data\config.dat"), writes their defaults, loads the file
// (the defaults when it is missing or not whole), and applies them: the sound volume, GameState's
// look and the key bindings of the five controls (the language is applied by the frame, which owns
// the texts). Everything else reads and writes the settings
// through it.
// Relies on VariableStore (and its whole-file reader), QELInput, CQELSound and GameState.
#pragma once
#include <cstdint>
#include <string>

class CQELSound;
class GameState;
class QELInput;
class VariableStore;

class GameSettings {
 public:
  // The variables, by the names the settings file holds.
  static constexpr char kControlLeft[] = "ControlLeft";
  static constexpr char kControlRight[] = "ControlRight";
  static constexpr char kControlUp[] = "ControlUp";
  static constexpr char kControlDown[] = "ControlDown";
  static constexpr char kControlAction[] = "ControlAction";
  // The pad binding of each control: an input code of the first pad (QELInput::PadCode(0, input));
  // the game binds that input on every pad. 0 binds nothing.
  static constexpr char kPadLeft[] = "PadLeft";
  static constexpr char kPadRight[] = "PadRight";
  static constexpr char kPadUp[] = "PadUp";
  static constexpr char kPadDown[] = "PadDown";
  static constexpr char kPadAction[] = "PadAction";
  static constexpr char kVolume[] = "Volume";                // 0 .. 100 in steps of 10
  static constexpr char kLook[] = "GameMode";                // 0 plain, 1 tiled walls and walking
  static constexpr char kShowIndicator[] = "ShowIndicator";  // 0 or 1
  static constexpr char kDifficulty[] = "Difficulty";        // 0 .. 2
  static constexpr char kLevel[] = "Level";                  // the level being played or edited
  static constexpr char kHighestReachedLevel[] = "HighestReachedLevel";
  // The language the player chose on the options screen ("en", "de"); unset until then, and the
  // desktop's language decides (GameFrame::ApplyLanguage). Files written before it existed load
  // as they are.
  static constexpr char kLanguage[] = "Language";
  // Where the player left the editor's tool panel (its top left corner on the screen) and whether
  // it was hidden; unset until the editor is first left, when the panel starts in the middle.
  static constexpr char kEditorPanelX[] = "EditorPanelX";
  static constexpr char kEditorPanelY[] = "EditorPanelY";
  static constexpr char kEditorPanelHidden[] = "EditorPanelHidden";

  // The five controls in the order of the options screen's key list: the input binding (held),
  // the variable with its key code and the one with its pad input. The action key and pad
  // button also bind "ok" (newly pressed).
  struct Control {
    const char* binding;
    const char* variable;
    const char* padVariable;
  };
  static constexpr int kControlCount = 5;
  static constexpr int kAction = 4;
  static constexpr Control kControls[kControlCount] = {
      {"left", kControlLeft, kPadLeft},
      {"right", kControlRight, kPadRight},
      {"up", kControlUp, kPadUp},
      {"down", kControlDown, kPadDown},
      {"action", kControlAction, kPadAction},
  };
  // Fixed bindings beside the controls (newly pressed): "back" (Escape, pad B) leaves a menu,
  // "pause" (Escape, pad Start) pauses and resumes a game, "showhow" (H, pad Y) asks for the
  // demonstration of a level where the play screen offers it.
  static constexpr char kBack[] = "back";
  static constexpr char kPause[] = "pause";
  static constexpr char kShowHow[] = "showhow";

  GameSettings(VariableStore& variables, QELInput& input, CQELSound& sound, GameState& state)
      : variables_(variables), input_(input), sound_(sound), state_(state) {}

  // Takes the settings from the bytes of a settings file and applies everything. Bytes that are
  // not a whole file (cut short, or counts that run past its end) give the defaults instead and
  // false. A file from before the pad bindings keeps its keys and gets the default pads. Reading
  // the file, and what becomes of one that cannot be used, is the frame's.
  bool LoadFileBytes(const std::string& bytes);
  // The defaults, applied (no file, or one that cannot be used).
  void UseDefaults();
  // The defaults: cursor keys and space; the D-pad or left stick and A; volume 100, the tiled
  // look. Difficulty and the wall indicator stay unset (they read 0).
  void SetDefaults();
  // Binds the controls, then applies volume and look.
  void Apply();
  // Binds "left", "right", "up", "down", "action" (held) and "ok" (newly pressed) to the keys of
  // their variables and to their pad inputs on every pad (a code of 0 binds nothing), and the
  // fixed "back", "pause" and "showhow".
  void BindControls();
  // Sets the sound volume from the volume variable.
  void ApplyVolume();
  // Sets GameState's look from the look variable.
  void ApplyLook();

  // The key code of control `index` (0 .. kControlCount - 1).
  int ControlKey(int index) const;
  // Gives control `index` the key `code` and binds the controls anew.
  void SetControlKey(int index, int code);
  // The pad input code of control `index` (an input of the first pad), and setting it.
  int ControlPad(int index) const;
  void SetControlPad(int index, int code);

  int Volume() const;
  // Sets and applies the volume.
  void SetVolume(int volume);
  // 0 plain, 1 tiled; any other stored value reads as 1.
  int Look() const;
  // Sets and applies the look.
  void SetLook(int look);
  int Difficulty() const;
  void SetDifficulty(int difficulty);
  int ShowIndicator() const;
  void SetShowIndicator(int show);
  int Level() const;
  void SetLevel(int level);
  int HighestReachedLevel() const;
  void SetHighestReachedLevel(int level);
  // The chosen language's code, "" when none was chosen.
  std::string Language() const;
  void SetLanguage(const std::string& code);
  // The editor's tool panel as it was left; `placed` is false while it never was.
  struct PanelPlace {
    bool placed = false;
    int x = 0, y = 0;
    bool hidden = false;
  };
  PanelPlace EditorPanel() const;
  void SetEditorPanel(const PanelPlace& place);

 private:
  VariableStore& variables_;
  QELInput& input_;
  CQELSound& sound_;
  GameState& state_;
};
