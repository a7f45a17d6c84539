// GameState: the water. Its start at the faucets, the flood steps through the water front, the
// dry fill from the player, the sweep of the remaining dry regions, and the decision of the level
// with the score. Relies on the flood core, the board picture and the variable store.
#include "engine/frame/VariableStore.h"
#include "engine/graphics/Image.h"
#include "game/model/GameState.h"

namespace {

// A flood canvas over a 15/16-bit image, or a canvas without pixels for other images.
void SetFill(FloodCanvas& canvas, CQELImage* image) {
  if (image == nullptr || image->GetData() == nullptr) return;
  if (image->GetDepth() != 15 && image->GetDepth() != 16) return;
  canvas.fill = reinterpret_cast<const uint16_t*>(image->GetData());
  canvas.fillPitch = image->GetWidth();
  canvas.fillWidth = image->GetWidth();
  canvas.fillHeight = image->GetHeight();
  canvas.fillDepth = image->GetDepth();
}

}  // namespace

void GameState::StartWater() {
  waterPhase = Flowing;
  // A clock picked up with the first step holds the water: its sound starts when the pause ends.
  if (!clockActive) LoopSound("Water");
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      if (level_.Get(c, r) & Faucet) AddFrontPoint(32 * c + 16, 32 * r + 16);
    }
  }
}

void GameState::FloodStep(int n) {
  if (front_->Empty() || frozen || mask_ == nullptr) return;
  FloodCanvas canvas;
  canvas.mask = mask_.get();
  canvas.alpha = waterAlpha;
  if (picture_ != nullptr && (picture_->GetDepth() == 15 || picture_->GetDepth() == 16)) {
    canvas.picture = reinterpret_cast<uint16_t*>(picture_->GetData());
    canvas.picturePitch = picture_->GetWidth();
    canvas.pictureDepth = picture_->GetDepth();
  }
  // The fill image is chosen once per call, by the phase the call starts in.
  SetFill(canvas, waterPhase >= DryFill ? images_.bonus : images_.water);
  visibleMap_.Refresh(level_, tileBits_, tileGeneration_);

  uint32_t dry = 0;
  for (int step = 0; step < n; ++step) {
    const uint32_t filled = front_->Step(canvas, *this);
    if (waterPhase >= DryFill) dry += filled;
    if (!front_->Empty()) continue;
    if (waterPhase == Flowing) {
      // The water has stopped: the dry fill starts at the centre of the player's box.
      waterPhase = DryFill;
      if (play_ != nullptr) AddFrontPoint(play_->PlayerX() + 16, play_->PlayerY() + 16);
      StopSound("Water");
      LoopSound("Bonus");
      continue;
    }
    if (waterPhase >= DryFill) {
      if (FindDryRegion()) break;
      StopSound("Bonus");
      Decide(dry);
      break;
    }
  }
  if (variables_ != nullptr && dry >= 20) variables_->AddInt(kScore, int32_t(dry / 20));
  if (play_ != nullptr && dry != 0) play_->AddDryTotal(dry);
}

// Restarts the dry fill in the first cell whose inner corner pixel is still 0.
bool GameState::FindDryRegion() {
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      if (!mask_->Get(32 * c + 1, 32 * r + 1)) {
        AddFrontPoint(32 * c + 1, 32 * r + 1);
        waterPhase = Sweep;
        return true;
      }
    }
  }
  return false;
}

// The board is full. Trees on the board win outright; otherwise the dry pixels, including those
// of the current call, must exceed the fill limit's share of the board.
void GameState::Decide(uint32_t dryThisCall) {
  if (play_ == nullptr) return;
  const int64_t fillLimit =
      variables_ != nullptr ? variables_->GetInt(LevelData::kFillLimit) : level_.FillLimit();
  const int64_t dryTotal = int64_t(play_->DryTotal()) + dryThisCall;
  if (hasTrees || dryTotal > fillLimit * kWidth * kHeight / 100) play_->SetFinished();
  else play_->LoseLife();
}
