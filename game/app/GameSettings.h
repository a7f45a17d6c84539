// GameSettings: the one owner of the game's settings. It names the variables the game keeps in
// the frame's variable store (saved as "data\config.dat"), writes their defaults, loads the file
// (the defaults when it is missing or not whole), and applies them: the sound volume, GameState's
// look and the key bindings of the five controls. Everything else reads and writes the settings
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
  static constexpr char kVolume[] = "Volume";                // 0 .. 100 in steps of 10
  static constexpr char kLook[] = "GameMode";                // 0 plain, 1 tiled walls and walking
  static constexpr char kShowIndicator[] = "ShowIndicator";  // 0 or 1
  static constexpr char kDifficulty[] = "Difficulty";        // 0 .. 2
  static constexpr char kLevel[] = "Level";                  // the level being played or edited
  static constexpr char kHighestReachedLevel[] = "HighestReachedLevel";

  // The five controls in the order of the options screen's key list: the input binding (held)
  // and the variable with its key code. The action key also binds "ok" (newly pressed).
  struct Control {
    const char* binding;
    const char* variable;
  };
  static constexpr int kControlCount = 5;
  static constexpr int kAction = 4;
  static constexpr Control kControls[kControlCount] = {
      {"left", kControlLeft}, {"right", kControlRight},   {"up", kControlUp},
      {"down", kControlDown}, {"action", kControlAction},
  };

  GameSettings(VariableStore& variables, QELInput& input, CQELSound& sound, GameState& state)
      : variables_(variables), input_(input), sound_(sound), state_(state) {}

  // Loads the settings file at `path` into the variables; a file that cannot be read or is not
  // whole (cut short, or counts that run past its end) gives the defaults instead. Then applies
  // everything.
  void Load(const std::string& path);
  // The defaults: cursor keys and space, volume 100, the tiled look. Difficulty and the wall
  // indicator stay unset (they read 0).
  void SetDefaults();
  // Binds the controls, then applies volume and look.
  void Apply();
  // Binds "left", "right", "up", "down", "action" (held) and "ok" (newly pressed) to the keys of
  // their variables; a key code of 0 binds nothing.
  void BindControls();
  // Sets the sound volume from the volume variable.
  void ApplyVolume();
  // Sets GameState's look from the look variable.
  void ApplyLook();

  // The key code of control `index` (0 .. kControlCount - 1).
  int ControlKey(int index) const;
  // Gives control `index` the key `code` and binds the controls anew.
  void SetControlKey(int index, int code);

  int Volume() const;
  // Sets and applies the volume.
  void SetVolume(int volume);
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

 private:
  VariableStore& variables_;
  QELInput& input_;
  CQELSound& sound_;
  GameState& state_;
};
