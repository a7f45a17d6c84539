// LevelPickList: the list of the levels reached on the level-code screen, one row per level from
// 1 to the highest reached: its number, its name (the level's description) and the player's
// records (best score, fewest walls; empty for a level not won yet). Choosing a row (a double
// click, or Enter, Space or a pad's A on the selected row) starts a game there. Relies on
// GameFrame (texts, fonts, GUI, the settings, the records, the level files) and the GUI's
// ListView.
#pragma once

struct WidgetMessage;
class ListView;

// Makes the list with the control id `id` on the GUI (which owns it) and selects the row of the
// highest level reached.
ListView* MakeLevelPickList(int id);
// The level a notification of the list `id` chooses, 0 when it chooses none.
int ChosenLevel(const WidgetMessage& message, int id);
