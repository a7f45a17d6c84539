// The editor's cell cursor, the edits of one cell and the tool panel's place beside the cursor.
#include "game/screens/EditorCursor.h"

#include <algorithm>

#include "engine/graphics/GfxPage.h"
#include "engine/gui/Component.h"

namespace {

// The bits WithContent replaces; walls and any other bits of a word are kept.
constexpr uint32_t kContents = Faucet | PlayerStart | Tree | DeadTree | ClockItem;
constexpr uint32_t kBlack = 0x000000;

// Edges that only touch do not count, and a rectangle of zero width or height never overlaps.
bool Overlap(const GuiRect& a, const GuiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void EditorCursor::Place(int column, int row) {
  column_ = std::clamp(column, 0, LevelData::kColumns - 1);
  row_ = std::clamp(row, 0, LevelData::kRows - 1);
}

void EditorCursor::Draw(CQELGfxPage* page) const {
  if (!page) return;
  // The frame is five pixels deep inside the cell: a black edge, three yellow rings, then black
  // again.
  const int x0 = kCell * column_, y0 = kCell * row_, x1 = x0 + kCell - 1, y1 = y0 + kCell - 1;
  const uint32_t black = page->RGBToPixel(kBlack), yellow = page->RGBToPixel(kFocusRing);
  page->Rectangle(x0, y0, x1, y1, black);
  for (int inset = 1; inset <= 3; ++inset)
    page->Rectangle(x0 + inset, y0 + inset, x1 - inset, y1 - inset, yellow);
  page->Rectangle(x0 + 4, y0 + 4, x1 - 4, y1 - 4, black);
}

void ToggleWallSide(LevelData& level, int column, int row, uint32_t side) {
  int c = column, r = row;
  uint32_t facing = 0;
  switch (side) {
    case WallLeft: --c, facing = WallRight; break;
    case WallRight: ++c, facing = WallLeft; break;
    case WallTop: --r, facing = WallBottom; break;
    case WallBottom: ++r, facing = WallTop; break;
    default: return;
  }
  // Both cells are flipped, not set, so a wall recorded on both sides stays on both; on the
  // board's border only this cell changes.
  level.Set(column, row, level.Get(column, row) ^ side);
  if (c >= 0 && c < LevelData::kColumns && r >= 0 && r < LevelData::kRows)
    level.Set(c, r, level.Get(c, r) ^ facing);
}

uint32_t NextContent(uint32_t word) {
  // One bit changes at a time, as the mouse always did: a cell with two contents loses them
  // one by one.
  if (word & Faucet) return (word & ~uint32_t{Faucet}) | Tree;
  if (word & Tree) return (word & ~uint32_t{Tree}) | ClockItem;
  if (word & ClockItem) return word & ~uint32_t{ClockItem};
  if (word & PlayerStart) return (word & ~uint32_t{PlayerStart}) | Faucet;
  // The cycle runs empty, PlayerStart, Faucet, Tree, ClockItem, empty; DeadTree is not in it and
  // stays.
  return word | PlayerStart;
}

uint32_t WithContent(uint32_t word, uint32_t content) {
  return (word & ~kContents) | (content & kContents);
}

GuiPoint PanelClearOf(const GuiRect& panel, const GuiRect& cell, int screenWidth) {
  if (!Overlap(panel, cell)) return {panel.x, panel.y};
  // The panel keeps its row and moves to the side away from the cell: on a 640-pixel screen, a
  // cell centred at x 116 puts it at 640 minus its width.
  const bool cellOnTheLeft = cell.x + cell.width / 2 < screenWidth / 2;
  return {cellOnTheLeft ? screenWidth - panel.width : 0, panel.y};
}
