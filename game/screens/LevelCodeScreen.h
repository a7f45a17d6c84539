// LevelCodeScreen: where a game starts. A code box (a level's four characters or a share code)
// holding the code of the highest level reached, selected so that typing replaces it; OK or Enter
// starts a game at the level of the typed code, back returns to the title. A code of no level
// (level 0's among them: no level 0 ships) starts nothing and is answered under the box. The codes
// are the text list "Codes": entry n is the code of level n. Relies on GameFrame (stack, factories,
// texts, variables).
#pragma once
#include <string>

#include "game/screens/Screen.h"
#include "game/screens/SharedCodeEntry.h"

class EditField;
class Label;
class StringList;

class LevelCodeScreen : public Screen {
 public:
  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void OnEvent(const WidgetMessage& notification) override;
  // Escape or a pad's B: back to the title, as the back button.
  void Update() override;

  // The level whose code (entries 1 to 99 of `codes`) equals `text` exactly, case and length
  // included; the first such entry wins. 0 (no level) when none does.
  static int LookUp(const StringList& codes, const std::string& text);
  // The same over the game's list "Codes".
  int LookUp(const std::string& text) const;

 private:
  void StartGame();

  const StringList* codes_ = nullptr;
  EditField* codeBox_ = nullptr;
  Label* answer_ = nullptr;  // says when a code belongs to no level
  SharedCodeEntry shared_;   // a share code in the box plays its level
};
