// GameFrame's language: the texts of the chosen language, choosing it (with the key names and
// the banners with words that come with it), and the names shown for highscores, keys and pad
// inputs.
#include <string>
#include <utility>
#include <vector>

#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/model/Language.h"
#include "game/model/TextTable.h"
#include "platform/locale.h"

std::string GameFrame::Text(const std::string& section, int index) {
  const StringList& list = Texts().Section(section);
  if (index < 0 || uint64_t(index) >= list.Count()) return "";
  return list.Get(index);
}

void GameFrame::ApplyLanguage() {
  std::vector<std::string> codes;
  for (const auto& [code, name] : Texts().Languages()) codes.push_back(code);
  std::vector<std::string> desktop;
  for (const std::string& locale : plat::PreferredLocales())
    desktop.push_back(plat::LanguageOfLocale(locale));
  const std::string code = ChooseLanguage(settings_.Language(), desktop, codes);
  Texts().SetLanguage(code);
  // The keys as the language names them; a key it leaves unnamed keeps the engine's built-in name.
  Input().UseBuiltInNames();
  const StringList& keys = Texts().Section("Keys");
  for (int key = 0; key < int(keys.Count()) && key < keytables::kNameRows; ++key) {
    if (!keys.Get(key).empty()) Input().SetKeyName(key, keys.Get(key).c_str());
  }
  Commands().SetHelpLanguage(code);
  // The banners with words: images\NAME.CODE.igf of a translation, the English picture when
  // the archive has none.
  const bool english = !codes.empty() && code == codes.front();
  const struct {
    CQELImage*& slot;
    const char* stem;
  } banners[] = {{assets_.getReady, "getready"},
                 {assets_.saveTrees, "savetrees"},
                 {assets_.finished, "finished"},
                 {assets_.tryAgain, "tryagain"},
                 {assets_.gameOver, "gameover"}};
  for (const auto& banner : banners) {
    const std::string stem = std::string("images\\") + banner.stem;
    CQELImage* image = english ? nullptr : LoadImage(stem + "." + code + ".igf");
    if (!image) image = LoadImage(stem + ".igf");
    if (image) banner.slot = image;
  }
}

std::string GameFrame::ShownScoreName(const std::string& name) {
  const StringList& shown = Texts().Section("Scores");
  for (const auto& [code, own] : Texts().Languages()) {
    const StringList& defaults = Texts().SectionIn(code, "Scores");
    for (uint64_t i = 0; i < defaults.Count() && i < shown.Count(); ++i)
      if (defaults.Get(i) == name) return shown.Get(i);
  }
  return name;
}

std::string GameFrame::WithKeyNames(std::string text) {
  const std::pair<const char*, int> places[] = {{"{left}", 0},
                                                {"{right}", 1},
                                                {"{up}", 2},
                                                {"{down}", 3},
                                                {"{action}", GameSettings::kAction}};
  for (const auto& [place, control] : places) {
    const std::string name = Input().KeyName(settings_.ControlKey(control));
    for (size_t at; (at = text.find(place)) != std::string::npos;)
      text.replace(at, std::string(place).size(), name);
  }
  return text;
}

std::string GameFrame::PadInputName(int input) {
  const StringList& pads = Texts().Section("Pads");
  if (input < 0 || uint64_t(input) >= pads.Count() || pads.Get(input).empty())
    return QELInput::PadInputName(input);
  return pads.Get(input);
}
