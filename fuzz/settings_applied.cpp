// Fuzz target: a settings file as the game applies it, not only as it parses: any bytes loaded by
// GameSettings (the defaults when they are not a whole file), the controls bound on the keyboard
// and every pad, volume and look applied, and every value read the way the screens read it (key
// and pad names, the look, the language chosen). Whole files load, others give the defaults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/frame/VariableStore.h"
#include "engine/frame/VariableStoreFile.h"
#include "engine/input/QELInput.h"
#include "engine/sound/CQELSound.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/Language.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Game {
    VariableStore variables;
    QELInput input;
    CQELSound sound;
    GameState state;
  };
  static Game* game = [] {
    plat::SetBackend(plat::Backend::Headless);
    auto* g = new Game;
    if (!g->input.Init(nullptr, nullptr, false, false) || !g->sound.Init(nullptr)) std::abort();
    return g;
  }();
  game->variables = VariableStore();
  GameSettings settings(game->variables, game->input, game->sound, game->state);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (settings.LoadFileBytes(bytes) != VariableStoreFileIsWhole(bytes)) std::abort();

  for (int i = 0; i < GameSettings::kControlCount; ++i) {
    if (game->input.KeyName(settings.ControlKey(i)) == nullptr) std::abort();
    if (QELInput::PadInputName(QELInput::PadInputOf(settings.ControlPad(i))) == nullptr)
      std::abort();
  }
  game->input.Poll();
  for (const GameSettings::Control& control : GameSettings::kControls)
    game->input.IsAction(control.binding);
  game->input.IsAction(GameSettings::kBack);
  if (settings.Look() != 0 && settings.Look() != 1) std::abort();
  const std::string language = ChooseLanguage(settings.Language(), {"de"}, {"en", "de"});
  if (language != "en" && language != "de") std::abort();
  settings.Volume();
  settings.Difficulty();
  settings.ShowIndicator();
  settings.Level();
  settings.HighestReachedLevel();
  return 0;
}
