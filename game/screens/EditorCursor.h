// EditorCursor: the editor's cell cursor, which the arrow keys and a pad's D-pad or left stick move
// over the board, and the edits of one cell it makes (a wall on one side, the cell's content).
// Also where the editor's tool panel goes so that it never covers the cursor.
// Relies on LevelData's cell bits, the page's drawing and the GUI's rectangles.
#pragma once
#include <cstdint>

#include "engine/gui/Widget.h"
#include "game/model/LevelData.h"

class CQELGfxPage;

class EditorCursor {
 public:
  static constexpr int kCell = 32;

  int Column() const { return column_; }
  int Row() const { return row_; }
  // Puts the cursor on the cell, kept on the board.
  void Place(int column, int row);
  void Move(int columns, int rows) { Place(column_ + columns, row_ + rows); }
  // The cursor's cell on the screen.
  GuiRect Cell() const { return {kCell * column_, kCell * row_, kCell, kCell}; }
  // A frame in the colour of the keyboard focus between two black ones inside the cell, seen on
  // water, grass and walls alike.
  void Draw(CQELGfxPage* page) const;

 private:
  int column_ = 0;
  int row_ = 0;
};

// Builds or removes the wall on one side of a cell (`side`: WallLeft, WallRight, WallTop or
// WallBottom), and the same wall seen from the neighbour on that side when there is one.
void ToggleWallSide(LevelData& level, int column, int row, uint32_t side);

// The next content of a cell in the cycle empty, start, faucet, tree, clock, empty, as the right
// mouse button and a pad's A put it; walls stay.
uint32_t NextContent(uint32_t word);
// The cell with `content` (0 for empty, or one of Faucet, PlayerStart, Tree, ClockItem) in place
// of what it held; walls stay.
uint32_t WithContent(uint32_t word, uint32_t content);

// Where a panel goes to leave `cell` free: where it is when it covers no part of the cell, else at
// the same height against the screen's edge away from the cell.
GuiPoint PanelClearOf(const GuiRect& panel, const GuiRect& cell, int screenWidth);
