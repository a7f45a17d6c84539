// The settings of game/app/GameSettings.h: defaults, loading and applying.
#include "game/app/GameSettings.h"

#include <optional>

#include "engine/frame/VariableStore.h"
#include "engine/frame/VariableStoreFile.h"
#include "engine/input/QELInput.h"
#include "engine/sound/CQELSound.h"
#include "game/model/GameState.h"
#include "platform/dik.h"

namespace {

// Key codes of the default controls, in the order of GameSettings::kControls.
constexpr int kDefaultKeys[GameSettings::kControlCount] = {
    plat::DIK_LEFT, plat::DIK_RIGHT, plat::DIK_UP, plat::DIK_DOWN, plat::DIK_SPACE,
};
// The default pad inputs: the D-pad or left stick, and A.
constexpr int kDefaultPad[GameSettings::kControlCount] = {
    QELInput::PadCode(0, QELInput::kPadLeft),
    QELInput::PadCode(0, QELInput::kPadRight),
    QELInput::PadCode(0, QELInput::kPadUp),
    QELInput::PadCode(0, QELInput::kPadDown),
    QELInput::PadCode(0, QELInput::kPadFirstButton + plat::kPadA),
};
// The top of the 0 .. 100 range of the volume variable, so a fresh game plays at full volume.
constexpr int kDefaultVolume = 100;
// 1 is the tiled look; Look() also reads any other nonzero stored value as 1.
constexpr int kDefaultLook = 1;

}  // namespace

// When ParseVariableStoreFile gives nothing (bytes cut short or counts running past the end), the
// defaults are written and applied before false is returned, so the game always leaves with usable
// settings.
bool GameSettings::LoadFileBytes(const std::string& bytes) {
  const std::optional<VariableStore::Map> values = ParseVariableStoreFile(bytes);
  if (!values) {
    UseDefaults();
    return false;
  }
  // The file's values are laid over the store: a name the file lacks keeps whatever the store
  // already held, since nothing is cleared first.
  for (const auto& [name, value] : *values) variables_.SetValue(name, value);
  // A file from before the pad bindings keeps its keys and gets the default pads.
  for (int i = 0; i < kControlCount; ++i) {
    // Only the pad variables are filled in here; a key variable missing from the file stays as the
    // store holds it.
    if (!variables_.Has(kControls[i].padVariable))
      variables_.SetInt(kControls[i].padVariable, kDefaultPad[i]);
  }
  // Applied only after the merge and the pad fill-in, so the bindings, volume and look match the
  // loaded values.
  Apply();
  return true;
}

void GameSettings::UseDefaults() {
  SetDefaults();
  Apply();
}

// Only the controls, volume and look are written; difficulty, indicator, level, language and
// editor panel keep whatever the store holds.
void GameSettings::SetDefaults() {
  for (int i = 0; i < kControlCount; ++i) {
    variables_.SetInt(kControls[i].variable, kDefaultKeys[i]);
    variables_.SetInt(kControls[i].padVariable, kDefaultPad[i]);
  }
  variables_.SetInt(kVolume, kDefaultVolume);
  variables_.SetInt(kLook, kDefaultLook);
}

void GameSettings::Apply() {
  BindControls();
  ApplyVolume();
  ApplyLook();
}

void GameSettings::BindControls() {
  // Everything this method binds is unbound first, so the result depends only on the current
  // variables, whatever was bound before; the fixed bindings are therefore bound anew at the end.
  for (const Control& control : kControls) input_.Unbind(control.binding);
  for (const char* name : {"ok", kBack, kPause, kShowHow}) input_.Unbind(name);
  for (int i = 0; i < kControlCount; ++i) {
    const int key = ControlKey(i);
    // A key code of 0 means the control has no key.
    if (key != 0) {
      input_.Bind(kControls[i].binding, key, QELInput::kBindDown);
      // The action key also drives "ok", but only on a new press, so holding it does not confirm
      // repeatedly.
      if (i == kAction) input_.Bind("ok", key, QELInput::kBindPressed);
    }
    // The stored code is an input of the first pad; PadInputOf turns it into the input that
    // BindAnyPad binds on every pad, and a negative result binds nothing.
    const int pad = QELInput::PadInputOf(ControlPad(i));
    if (pad >= 0) {
      input_.BindAnyPad(kControls[i].binding, pad, QELInput::kBindDown);
      if (i == kAction) input_.BindAnyPad("ok", pad, QELInput::kBindPressed);
    }
  }
  // Escape is bound to both "back" and "pause"; which one acts is left to the screen that reads
  // them.
  input_.Bind(kBack, plat::DIK_ESCAPE, QELInput::kBindPressed);
  input_.BindAnyPad(kBack, QELInput::kPadFirstButton + plat::kPadB, QELInput::kBindPressed);
  input_.Bind(kPause, plat::DIK_ESCAPE, QELInput::kBindPressed);
  input_.BindAnyPad(kPause, QELInput::kPadFirstButton + plat::kPadStart, QELInput::kBindPressed);
  input_.Bind(kShowHow, plat::DIK_H, QELInput::kBindPressed);
  input_.BindAnyPad(kShowHow, QELInput::kPadFirstButton + plat::kPadY, QELInput::kBindPressed);
}

void GameSettings::ApplyVolume() { sound_.SetVolume(Volume()); }

void GameSettings::ApplyLook() { state_.look = Look(); }

// `index` is not checked: it must lie in 0 .. kControlCount - 1.
int GameSettings::ControlKey(int index) const {
  return variables_.GetInt(kControls[index].variable);
}

// All the controls are rebound, not just this one, because changing the action key also moves
// "ok".
void GameSettings::SetControlKey(int index, int code) {
  variables_.SetInt(kControls[index].variable, code);
  BindControls();
}

int GameSettings::ControlPad(int index) const {
  return variables_.GetInt(kControls[index].padVariable);
}

void GameSettings::SetControlPad(int index, int code) {
  variables_.SetInt(kControls[index].padVariable, code);
  BindControls();
}

int GameSettings::Volume() const { return variables_.GetInt(kVolume); }

// The value is stored as given, not clamped, and reaches the sound at once.
void GameSettings::SetVolume(int volume) {
  variables_.SetInt(kVolume, volume);
  ApplyVolume();
}

// A hand-edited file may hold any number: everything but the plain look (0) is the tiled one, the
// same in every place that asks.
int GameSettings::Look() const { return variables_.GetInt(kLook) == 0 ? 0 : 1; }

// The raw value is stored, but ApplyLook passes Look(), so storing 5 keeps 5 in the file while
// GameState's look becomes 1.
void GameSettings::SetLook(int look) {
  variables_.SetInt(kLook, look);
  ApplyLook();
}

// These accessors only store and read; nothing is applied here.
int GameSettings::Difficulty() const { return variables_.GetInt(kDifficulty); }
void GameSettings::SetDifficulty(int difficulty) { variables_.SetInt(kDifficulty, difficulty); }
int GameSettings::ShowIndicator() const { return variables_.GetInt(kShowIndicator); }
void GameSettings::SetShowIndicator(int show) { variables_.SetInt(kShowIndicator, show); }
int GameSettings::Level() const { return variables_.GetInt(kLevel); }
void GameSettings::SetLevel(int level) { variables_.SetInt(kLevel, level); }
int GameSettings::HighestReachedLevel() const { return variables_.GetInt(kHighestReachedLevel); }
void GameSettings::SetHighestReachedLevel(int level) {
  variables_.SetInt(kHighestReachedLevel, level);
}

std::string GameSettings::Language() const { return variables_.GetValue(kLanguage); }

void GameSettings::SetLanguage(const std::string& code) { variables_.SetValue(kLanguage, code); }

// `placed` needs both coordinates stored; x and y are read either way, so callers look at `placed`
// first.
GameSettings::PanelPlace GameSettings::EditorPanel() const {
  PanelPlace place;
  place.placed = variables_.Has(kEditorPanelX) && variables_.Has(kEditorPanelY);
  place.x = variables_.GetInt(kEditorPanelX);
  place.y = variables_.GetInt(kEditorPanelY);
  place.hidden = variables_.GetInt(kEditorPanelHidden) != 0;
  return place;
}

// Both coordinates are always written, so afterwards EditorPanel() reports placed; the argument's
// own `placed` is not stored.
void GameSettings::SetEditorPanel(const PanelPlace& place) {
  variables_.SetInt(kEditorPanelX, place.x);
  variables_.SetInt(kEditorPanelY, place.y);
  variables_.SetInt(kEditorPanelHidden, place.hidden ? 1 : 0);
}
