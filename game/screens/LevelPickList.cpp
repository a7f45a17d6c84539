// LevelPickList: the rows of the levels reached and the choice of one.
#include "game/screens/LevelPickList.h"

#include <string>

#include "engine/files/StringList.h"
#include "engine/gui/ListView.h"
#include "game/app/GameFrame.h"
#include "game/model/LevelData.h"
#include "game/model/LevelRecords.h"
#include "game/model/TextTable.h"

namespace {

// Entries of the text list "LevelList": the column headings.
enum : int { kLevelColumn = 0, kNameColumn = 1, kScoreColumn = 2, kWallsColumn = 3 };
// Widths of the number, score and walls columns; the name column is added with -1 instead.
enum : int { kLevelWidth = 60, kScoreWidth = 110, kWallsWidth = 118 };

}  // namespace

ListView* MakeLevelPickList(int id) {
  GameFrame& f = GameFrame::Get();
  const StringList& texts = f.Texts().Section("LevelList");
  auto* list = new ListView(60, 24, 520, 164, LF_CLICK_SELECTS | LF_HEADER, id);
  list->SetFont(f.MainFont());
  list->AddColumn(texts.Get(kLevelColumn), kLevelWidth, 0);
  list->AddColumn(texts.Get(kNameColumn), -1, 0);
  list->AddColumn(texts.Get(kScoreColumn), kScoreWidth, 0);
  list->AddColumn(texts.Get(kWallsColumn), kWallsWidth, 0);
  const int highest = f.Prefs().HighestReachedLevel();
  const int last = highest >= 1 && highest <= LevelData::kLastLevel ? highest : 1;
  // Rows are added in level order to an empty list, so the row of level n is n - 1; with highest 7
  // there are seven rows and SelectRow(6) picks level 7's.
  for (int level = 1; level <= last; ++level) {
    LevelData data;
    // A level file that fails to load still gets a row, with an empty name.
    const std::string name = data.Load(f.LevelPath(level)) ? data.Description() : std::string();
    // The row's value is the level number, which ChosenLevel reads back.
    const int row = list->AddRow(std::to_string(level), level);
    list->SetCellText(row, 1, name);
    // A level with no record keeps its score and walls cells empty.
    if (const LevelRecord* r = f.Records().Find(level)) {
      list->SetCellText(row, 2, std::to_string(r->bestScore));
      list->SetCellText(row, 3, std::to_string(r->fewestWalls));
    }
  }
  f.Gui().AddChild(list);
  list->SelectRow(last - 1);
  return list;
}

int ChosenLevel(const WidgetMessage& message, int id) {
  if (message.code != LN_DOUBLE_CLICK || message.senderId != id) return 0;
  auto* list = dynamic_cast<ListView*>(message.sender);
  // p1 is the chosen row; column 0's value is the level given to AddRow, and a sender that is not
  // a ListView gives 0.
  return list ? list->GetCellValue(message.p1, 0) : 0;
}
