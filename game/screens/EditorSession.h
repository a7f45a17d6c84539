// EditorSession: the editor's work while the edited level is test-played: the level's number, the
// level as edited (cells, fill limit, description, author), the editor's memory of it (the
// state last saved, undo and redo) and where its cursor stood. The test play holds it and gives
// it back to a new editor.
#pragma once
#include "game/model/LevelData.h"
#include "game/model/LevelEdits.h"

struct EditorSession {
  int number = 1;
  LevelData level;
  int32_t fillLimit = 0;
  LevelEdits edits;
  int cursorColumn = 0;
  int cursorRow = 0;
};
