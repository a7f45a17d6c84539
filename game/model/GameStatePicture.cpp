// GameState: the board picture. Level start, cell redraws with background, wall tiles and wall
// lines, and the water redraw over a rectangle. Relies on CContextDescriptor views over the
// frame's images.
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/Image.h"
#include "game/model/GameState.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;

// A drawing view over an image; empty (drawing nothing) for a missing image.
struct ImageView : CContextDescriptor {
  explicit ImageView(CQELImage* image) {
    if (image != nullptr && image->GetData() != nullptr)
      ViewImage(image->GetData(), image->GetWidth(), image->GetHeight(), image->GetDepth(),
                nullptr);
  }
};

}  // namespace

// The flags and the phase are reset before ResetForLevel. A fresh picture and an empty mask
// replace the old ones, and the tiles are read again so the visibility map rebuilds.
void GameState::StartLevel() {
  front_->Clear();
  started = frozen = clockActive = hasTrees = false;
  clockTime = 0;
  waterPhase = Idle;
  if (play_ != nullptr) play_->ResetForLevel();

  picture_ = std::make_unique<CQELImage>(kWidth, kHeight, pictureDepth_, 0);
  mask_ = std::make_unique<FloodMask>();
  ReadMaskTiles();
  ImageView picture(picture_.get());
  // The 640 x 480 board is exactly 20 x 15 cells, so every pixel is redrawn below. The white fill
  // is what stays where the background image is missing.
  picture.FillRect(0, 0, kWidth, kHeight, kWhite);

  // Each cell is drawn before its PlayerStart bit is cleared. Clearing the bit changes the level's
  // revision. The player is placed at the cell's top-left, so cell (3, 2) gives (96, 64).
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      RedrawCell(c, r);
      uint32_t cell = level_.Get(c, r);
      if (cell & PlayerStart) {
        level_.Set(c, r, cell & ~uint32_t(PlayerStart));
        if (play_ != nullptr) play_->SetPlayerPosition(32 * c, 32 * r);
      }
      if (cell & Tree) hasTrees = true;
      if (cell & Faucet) DrawFaucet(c, r);
    }
  }
}

// PutDirectPixel writes raw pixel values, so a faucet of another depth is skipped. Pixels equal to
// the faucet's colour key are left out.
void GameState::DrawFaucet(int c, int r) {
  CQELImage* faucet = images_.faucet;
  if (faucet == nullptr || faucet->GetData() == nullptr || picture_ == nullptr) return;
  if (faucet->GetDepth() != picture_->GetDepth()) return;
  ImageView picture(picture_.get());
  const uint32_t key = faucet->GetColourKey();
  for (int y = 0; y < faucet->GetHeight(); ++y) {
    for (int x = 0; x < faucet->GetWidth(); ++x) {
      uint32_t pixel = faucet->GetPixel(x, y);
      if (pixel != key) picture.PutDirectPixel(32 * c + x, 32 * r + y, pixel);
    }
  }
}

// The order is: background (enhanced) or white (classic), then water, then wall tiles, then wall
// lines. The wall lines go into the mask, and in the classic look also into the picture.
void GameState::RedrawCell(int c, int r) {
  if (c < 0 || c >= LevelData::kColumns || r < 0 || r >= LevelData::kRows) return;
  if (picture_ == nullptr || mask_ == nullptr) return;
  const int x0 = 32 * c, y0 = 32 * r;
  ImageView picture(picture_.get());
  if (look == 1) ImageView(images_.background).CopyArea(x0, y0, 32, 32, x0, y0, &picture);
  else picture.FillRect(x0, y0, 32, 32, kWhite);
  RedrawWater(x0, y0, 32, 32);
  if (look == 1) DrawWallTiles(c, r);
  DrawWallLines(c, r);
}

// Restores a 16 x 16 quadrant's background and lays the wall tile at (tileX, tileY) over it.
void GameState::DrawTile(int x, int y, int tileX, int tileY) {
  // The wall tile is copied with key 0, so its black pixels leave the background showing.
  ImageView picture(picture_.get());
  ImageView(images_.background).CopyArea(x, y, 16, 16, x, y, &picture);
  ImageView(images_.wallTiles).CopyAreaKeyed(tileX, tileY, 16, 16, x, y, 0, &picture);
}

// Tile x offsets: 0 and 16 for horizontal walls meeting a side wall, 32 and 48 for plain
// horizontal walls, 64 and 80 for side walls only, 96 and 112 for outer corners. tileY is 0 for
// the top half and 16 for the bottom half.
void GameState::DrawWallTiles(int c, int r) {
  const int x0 = 32 * c, y0 = 32 * r;
  const uint32_t w = level_.Get(c, r);
  auto has = [](uint32_t word, uint32_t bits) { return (word & bits) != 0; };
  // DrawTile copies the background over the quadrant and erases its water, so the water is drawn
  // again after the tile.
  auto corner = [&](int x, int y, int tileX, int tileY) {
    DrawTile(x, y, tileX, tileY);
    RedrawWater(x, y, 16, 16);
  };
  // Outer corners: a diagonal neighbour's wall ends at this cell's corner.
  if (!has(w, WallBottom | WallLeft) && c > 0 && r < 14 &&
      has(level_.Get(c - 1, r + 1), WallRight | WallTop))
    corner(x0, y0 + 16, 96, 16);
  if (!has(w, WallBottom | WallRight) && c < 19 && r < 14 &&
      has(level_.Get(c + 1, r + 1), WallLeft | WallTop))
    corner(x0 + 16, y0 + 16, 112, 16);
  if (!has(w, WallTop | WallLeft) && c > 0 && r > 0 &&
      has(level_.Get(c - 1, r - 1), WallRight | WallBottom))
    corner(x0, y0, 96, 0);
  if (!has(w, WallTop | WallRight) && c < 19 && r > 0 &&
      has(level_.Get(c + 1, r - 1), WallLeft | WallBottom))
    corner(x0 + 16, y0, 112, 0);
  // Bottom half, then top half.
  for (int half = 0; half < 2; ++half) {
    const uint32_t horizontal = half == 0 ? WallBottom : WallTop;
    const int y = half == 0 ? y0 + 16 : y0;
    const int tileY = half == 0 ? 16 : 0;
    // Both quadrants of the half are tiled, and the water is redrawn once over the 32 x 16 strip.
    if (has(w, horizontal)) {
      DrawTile(x0, y, has(w, WallLeft) ? 0 : 32, tileY);
      DrawTile(x0 + 16, y, has(w, WallRight) ? 16 : 48, tileY);
      RedrawWater(x0, y, 32, 16);
    } else {
      if (has(w, WallLeft)) corner(x0, y, 64, tileY);
      if (has(w, WallRight)) corner(x0 + 16, y, 80, tileY);
    }
  }
}

// Each line covers 32 pixels: rows y0 and y0+31, columns x0 and x0+31, inclusive.
void GameState::DrawWallLines(int c, int r) {
  const int x0 = 32 * c, y0 = 32 * r;
  const uint32_t w = level_.Get(c, r);
  ImageView picture(picture_.get());
  const bool classic = look != 1;
  auto row = [&](int y) {
    mask_->SetRow(y, x0, x0 + 31);
    if (classic)
      for (int x = x0; x <= x0 + 31; ++x) picture.PutDirectPixel(x, y, wallColour);
  };
  auto column = [&](int x) {
    mask_->SetColumn(x, y0, y0 + 31);
    if (classic)
      for (int y = y0; y <= y0 + 31; ++y) picture.PutDirectPixel(x, y, wallColour);
  };
  if (w & WallBottom) row(y0 + 31);
  if (w & WallTop) row(y0);
  if (w & WallLeft) column(x0);
  if (w & WallRight) column(x0 + 31);
}

// Only the rectangle's top-left pixel decides whether the faucet is drawn. The faucet image is
// read at the same offset inside its cell: rectangle (48, 80) reads the faucet of cell (1, 2) from
// (16, 16). Water is then blended at waterAlpha of 32 where the mask is set and the tiles show
// water.
void GameState::RedrawWater(int x, int y, int w, int h) {
  if (picture_ == nullptr || mask_ == nullptr) return;
  ImageView picture(picture_.get());
  if (level_.Get(x / 32, y / 32) & Faucet)
    ImageView(images_.faucet).CopyAreaKeyed(x % 32, y % 32, w, h, x, y, kMagenta, &picture);
  ImageView water(images_.water);
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      if (mask_->Get(px, py) && IsWaterVisible(px, py))
        water.CopyAreaAlpha(px, py, 1, 1, px, py, waterAlpha, &picture);
    }
  }
}
