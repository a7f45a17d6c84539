// GameState: construction, the singleton, wiring and the surfaces' lifetime.
#include "game/model/GameState.h"

#include "game/flood/FastFront.h"
#include "game/flood/ReferenceFront.h"

#include "engine/frame/VariableStore.h"
#include "engine/graphics/Image.h"

// The state is a function-local static, built with the default FloodKind::Fast on the first call
// and reused on every later call.
GameState& GameState::Instance() {
  static GameState state;
  return state;
}

// The front's kind is fixed here: Reference gives a ReferenceFront, and any other value gives a
// FastFront.
GameState::GameState(FloodKind kind) {
  if (kind == FloodKind::Reference) front_ = std::make_unique<ReferenceFront>();
  else front_ = std::make_unique<FastFront>();
}

GameState::~GameState() = default;

void GameState::SetVariables(VariableStore* variables) {
  variables_ = variables;
  level_.AttachVariables(variables);
}

void GameState::SetImages(const BoardImages& images) {
  images_ = images;
  ReadMaskTiles();
}

// The bits are cleared and the generation is raised before the early return. A missing tile image
// therefore leaves all-zero tiles and still makes visibleMap_ rebuild at its next Refresh.
void GameState::ReadMaskTiles() {
  tileBits_ = MaskTileBits{};
  ++tileGeneration_;
  const CQELImage* tiles = images_.maskTiles;
  if (tiles == nullptr || tiles->GetData() == nullptr) return;
  for (int t = 0; t < 8; ++t) {
    for (int ty = 0; ty < 32; ++ty) {
      uint16_t bits = 0;
      for (int tx = 0; tx < 16; ++tx) {
        // Tile t covers image columns 16t to 16t+15. For example, pixel (35, 4) sets bit 3 of
        // rows[2][4].
        if (tiles->GetPixel(16 * t + tx, ty) != 0) bits |= uint16_t(1u << tx);
      }
      tileBits_.rows[size_t(t)][size_t(ty)] = bits;
    }
  }
}

// Once the picture and the mask are null, RedrawCell, RedrawWater and FloodStep return early.
void GameState::FreeSurfaces() {
  picture_.reset();
  mask_.reset();
  front_->Clear();
}

void GameState::LoopSound(const char* name) {
  if (sounds_ != nullptr) sounds_->LoopSound(name);
}

void GameState::StopSound(const char* name) {
  if (sounds_ != nullptr) sounds_->StopSound(name);
}

// This is the per-pixel path, which reads cells and tile bits on each call. FloodStep's fast front
// uses visibleMap_ instead.
bool GameState::IsWaterVisible(int x, int y) const {
  return WaterVisibleAt(level_, tileBits_, x, y);
}
