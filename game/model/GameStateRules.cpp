// GameState: the player's movement tests and wall building. Relies on LevelData and the board
// picture's cell redraws.
#include <algorithm>

#include "game/model/GameState.h"

namespace {

constexpr bool OnBoard(int c, int r) {
  return c >= 0 && c < LevelData::kColumns && r >= 0 && r < LevelData::kRows;
}

}  // namespace

// The box covers one or two cells per axis: x = 40 gives columns 1 and 2. Cells off the board are
// skipped, so the board's edge is not enforced here.
bool GameState::RectFree(int x, int y) {
  const int c0 = x / 32, c1 = (x + 31) / 32;
  const int r0 = y / 32, r1 = (y + 31) / 32;
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) {
      if (!OnBoard(c, r)) continue;
      uint32_t cell = level_.Get(c, r);
      // A clock is taken from each covered cell visited before any refusal, even when the box is
      // then refused.
      if (cell & ClockItem) {
        cell &= ~uint32_t(ClockItem);
        level_.Set(c, r, cell);
        clockActive = true;
        clockTime = kClockPause;
        StopSound("Water");
        StopSound("Bonus");
        LoopSound("Clock");
      }
      if (cell & (Tree | DeadTree)) return false;
      // A wall blocks only when it lies between two covered cells, such as the right wall of a
      // cell left of c1.
      if ((c < c1 && (cell & WallRight)) || (c > c0 && (cell & WallLeft)) ||
          (r < r1 && (cell & WallBottom)) || (r > r0 && (cell & WallTop)))
        return false;
    }
  }
  return true;
}

// After RectFree, an edge wall matters only when the box sits on the cell grid along the moving
// axis. A box that straddles cells already had its inner walls tested. The wall and its partner in
// the neighbour are both checked over every covered row or column. The limits 18, 1, 13 and 1 keep
// the box on the board, so x = 608 moving right gives false.
bool GameState::CanMove(int x, int y, int dx, int dy) {
  if (!RectFree(x + dx, y + dy)) return false;
  auto anyRow = [&](int c, uint32_t bit, int nc, uint32_t nbit) {
    for (int r = y / 32; r <= (y + 31) / 32; ++r)
      if ((level_.Get(c, r) & bit) || (level_.Get(nc, r) & nbit)) return true;
    return false;
  };
  auto anyColumn = [&](int r, uint32_t bit, int nr, uint32_t nbit) {
    for (int c = x / 32; c <= (x + 31) / 32; ++c)
      if ((level_.Get(c, r) & bit) || (level_.Get(c, nr) & nbit)) return true;
    return false;
  };
  if (dx > 0) {
    if (x % 32 != 0) return true;
    const int c = x / 32;
    return c <= 18 && !anyRow(c, WallRight, c + 1, WallLeft);
  }
  if (dx < 0) {
    if (x % 32 != 0) return true;
    const int c = x / 32;
    return c >= 1 && !anyRow(c, WallLeft, c - 1, WallRight);
  }
  if (dy > 0) {
    if (y % 32 != 0) return true;
    const int r = y / 32;
    return r <= 13 && !anyColumn(r, WallBottom, r + 1, WallTop);
  }
  if (dy < 0) {
    if (y % 32 != 0) return true;
    const int r = y / 32;
    return r >= 1 && !anyColumn(r, WallTop, r - 1, WallBottom);
  }
  return true;
}

// The point moves 16 pixels along the wall's length before the cell is chosen. For example, (50,
// 70) with WallTop becomes x = 66, which gives cell (2, 2).
bool GameState::BuildWall(int x, int y, uint32_t side) {
  if (side == WallTop || side == WallBottom) x += 16;
  else y += 16;
  const int c = std::clamp(x / 32, 0, LevelData::kColumns - 1);
  const int r = std::clamp(y / 32, 0, LevelData::kRows - 1);
  // An existing wall returns false before anything changes.
  if (level_.Get(c, r) & side) return false;
  level_.Set(c, r, level_.Get(c, r) | side);
  RedrawCell(c, r);
  auto partner = [&](int nc, int nr, uint32_t bit) {
    level_.Set(nc, nr, level_.Get(nc, nr) | bit);
    RedrawCell(nc, nr);
  };
  switch (side) {
    case WallLeft:
      if (c > 0) {
        partner(c - 1, r, WallRight);
        // Both cells beside the new wall are redrawn in the rows above and below, because
        // DrawWallTiles draws outer corners from diagonal neighbours. Cells off the board are
        // ignored by RedrawCell.
        RedrawCell(c - 1, r - 1), RedrawCell(c - 1, r + 1), RedrawCell(c, r - 1),
            RedrawCell(c, r + 1);
      }
      break;
    case WallRight:
      if (c < 19) {
        partner(c + 1, r, WallLeft);
        RedrawCell(c + 1, r - 1), RedrawCell(c + 1, r + 1), RedrawCell(c, r - 1),
            RedrawCell(c, r + 1);
      }
      break;
    case WallTop:
      if (r > 0) {
        partner(c, r - 1, WallBottom);
        RedrawCell(c - 1, r - 1), RedrawCell(c + 1, r - 1), RedrawCell(c - 1, r),
            RedrawCell(c + 1, r);
      }
      break;
    case WallBottom:
      if (r < 14) {
        partner(c, r + 1, WallTop);
        RedrawCell(c - 1, r + 1), RedrawCell(c + 1, r + 1), RedrawCell(c - 1, r),
            RedrawCell(c + 1, r);
      }
      break;
    default: break;
  }
  return true;
}
