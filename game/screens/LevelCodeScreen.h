// LevelCodeScreen: where a game starts. A code box (four characters, upper case) holding the code
// of the highest level reached, selected so that typing replaces it; OK or Enter starts a game at
// the level of the typed code, back returns to the title. The codes are the text list "Codes":
// entry n is the code of level n. Relies on GameFrame (stack, factories, texts, variables).
#pragma once
#include <string>

#include "game/screens/Screen.h"

class EditField;
class StringList;

class LevelCodeScreen : public Screen {
 public:
  static constexpr int kMaxCodeLength = 4;

  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void OnEvent(const WidgetMessage& notification) override;

  // The level whose code (entries 0 to 99 of `codes`) equals `text` exactly, case and length
  // included; the first such entry wins. 1 when none does.
  static int LookUp(const StringList& codes, const std::string& text);
  // The same over the game's list "Codes".
  int LookUp(const std::string& text) const;

 private:
  void StartGame();

  const StringList* codes_ = nullptr;
  EditField* codeBox_ = nullptr;
};
