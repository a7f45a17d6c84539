// The settings of game/app/GameSettings.h: defaults, loading and applying.
#include "game/app/GameSettings.h"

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
constexpr int kDefaultVolume = 100;
constexpr int kDefaultLook = 1;

}  // namespace

void GameSettings::Load(const std::string& path) {
  if (!ReadVariableStoreFile(path) || !variables_.Load(path.c_str())) SetDefaults();
  Apply();
}

void GameSettings::SetDefaults() {
  for (int i = 0; i < kControlCount; ++i) variables_.SetInt(kControls[i].variable, kDefaultKeys[i]);
  variables_.SetInt(kVolume, kDefaultVolume);
  variables_.SetInt(kLook, kDefaultLook);
}

void GameSettings::Apply() {
  BindControls();
  ApplyVolume();
  ApplyLook();
}

void GameSettings::BindControls() {
  for (const Control& control : kControls) input_.Unbind(control.binding);
  input_.Unbind("ok");
  for (int i = 0; i < kControlCount; ++i) {
    const int key = ControlKey(i);
    if (key == 0) continue;
    input_.Bind(kControls[i].binding, key, QELInput::kBindDown);
    if (i == kAction) input_.Bind("ok", key, QELInput::kBindPressed);
  }
}

void GameSettings::ApplyVolume() { sound_.SetVolume(Volume()); }

void GameSettings::ApplyLook() { state_.look = Look(); }

int GameSettings::ControlKey(int index) const {
  return variables_.GetInt(kControls[index].variable);
}

void GameSettings::SetControlKey(int index, int code) {
  variables_.SetInt(kControls[index].variable, code);
  BindControls();
}

int GameSettings::Volume() const { return variables_.GetInt(kVolume); }

void GameSettings::SetVolume(int volume) {
  variables_.SetInt(kVolume, volume);
  ApplyVolume();
}

int GameSettings::Look() const { return variables_.GetInt(kLook); }

void GameSettings::SetLook(int look) {
  variables_.SetInt(kLook, look);
  ApplyLook();
}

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
