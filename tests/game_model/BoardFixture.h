// A board to run GameState on without the frame: patterned 16- or 15-bit images standing in for
// the game's pictures, a recording play screen and sound table, and level builders. Used by the
// game model tests and the flood benchmark. Relies on GameState, CQELImage and VariableStore.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "engine/graphics/Image.h"
#include "game/model/GameState.h"
#include "game/model/LevelData.h"

// The play screen's side of GameState, recorded.
struct FakePlay : PlayLink {
  void ResetForLevel() override { dryTotal = 0, resets++; }
  int PlayerX() const override { return x; }
  int PlayerY() const override { return y; }
  void SetPlayerPosition(int px, int py) override { x = px, y = py; }
  uint32_t DryTotal() const override { return dryTotal; }
  void AddDryTotal(uint32_t pixels) override { dryTotal += pixels; }
  void SetFinished() override { finished = true; }
  void LoseLife() override { livesLost++; }
  int x = 0, y = 0, resets = 0, livesLost = 0;
  uint32_t dryTotal = 0;
  bool finished = false;
};

struct FakeSounds : SoundLink {
  void LoopSound(const char* name) override { log += std::string("+") + name; }
  void StopSound(const char* name) override { log += std::string("-") + name; }
  std::string log;
};

// Patterned pictures: every pixel differs from its neighbours so that any misplaced copy shows.
struct BoardPictures {
  explicit BoardPictures(int depth) : depth(depth) {
    Fill(water, 640, 480, 0x1234, 7);
    Fill(bonus, 640, 480, 0x4321, 13);
    Fill(background, 640, 480, 0x0F0F, 3);
    Fill(wallTiles, 128, 32, 0x5A5A, 5);
    Fill(faucet, 32, 32, 0x3C3C, 11);
    // Mask tiles: a diagonal pattern of visible and hidden pixels per tile.
    maskTiles.Create(128, 32, 8, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 128; ++x) maskTiles.GetData()[y * 128 + x] = ((x + 2 * y) % 5) != 0;
    // Some black (transparent) wall-tile pixels and magenta (keyed) faucet pixels.
    const uint16_t magenta = depth == 15 ? 0x7C1F : 0xF81F;
    for (int i = 0; i < 128 * 32; i += 3) Pixels(wallTiles)[i] = 0;
    for (int i = 0; i < 32 * 32; i += 4) Pixels(faucet)[i] = magenta;
    faucet.SetColourKey(magenta);
  }
  void Fill(CQELImage& image, int w, int h, uint16_t seed, int step) {
    image.Create(w, h, depth, 0);
    uint16_t* p = Pixels(image);
    const uint16_t mask = depth == 15 ? 0x7FFF : 0xFFFF;
    for (int i = 0; i < w * h; ++i) p[i] = uint16_t((seed + i * step + (i / w) * 977) & mask);
  }
  static uint16_t* Pixels(CQELImage& image) { return reinterpret_cast<uint16_t*>(image.GetData()); }
  BoardImages Images() { return {&water, &bonus, &maskTiles, &wallTiles, &background, &faucet}; }

  int depth;
  CQELImage water, bonus, maskTiles, wallTiles, background, faucet;
};

// A GameState wired to fakes.
struct Board {
  explicit Board(GameState::FloodKind kind = GameState::FloodKind::Fast, int depth = 16,
                 int look = 1)
      : state(kind), pictures(depth) {
    state.SetPlay(&play);
    state.SetSounds(&sounds);
    state.SetVariables(&vars);
    state.SetImages(pictures.Images());
    state.SetPictureDepth(depth);
    state.look = look;
    vars.SetInt(LevelData::kFillLimit, 50);
  }
  LevelData& Level() { return state.Level(); }
  // An empty level: no walls, no start, no faucet.
  void ClearLevel() {
    for (int c = 0; c < 20; ++c)
      for (int r = 0; r < 15; ++r) Level().Set(c, r, 0);
  }
  // Walls along the cell edges of the rectangle of cells c0..c1 x r0..r1, paired as the game pairs
  // them.
  void WallBox(int c0, int r0, int c1, int r1) {
    for (int c = c0; c <= c1; ++c) AddWall(c, r0, WallTop), AddWall(c, r1, WallBottom);
    for (int r = r0; r <= r1; ++r) AddWall(c0, r, WallLeft), AddWall(c1, r, WallRight);
  }
  void AddWall(int c, int r, uint32_t side) {
    Level().Set(c, r, Level().Get(c, r) | side);
    if (side == WallTop && r > 0) Level().Set(c, r - 1, Level().Get(c, r - 1) | WallBottom);
    if (side == WallBottom && r < 14) Level().Set(c, r + 1, Level().Get(c, r + 1) | WallTop);
    if (side == WallLeft && c > 0) Level().Set(c - 1, r, Level().Get(c - 1, r) | WallRight);
    if (side == WallRight && c < 19) Level().Set(c + 1, r, Level().Get(c + 1, r) | WallLeft);
  }
  void Add(int c, int r, uint32_t bits) { Level().Set(c, r, Level().Get(c, r) | bits); }
  // One FloodStep as the play screen calls it: 1 step while the water flows, 3 in the dry fill.
  void Tick() { state.FloodStep(state.waterPhase >= GameState::DryFill ? 3 : 1); }
  // Runs the flood from the start of the water until the front is empty.
  void RunFlood() {
    state.StartWater();
    while (!state.FrontEmpty()) Tick();
  }
  const uint8_t* PictureBytes() { return state.BoardPicture()->GetData(); }
  size_t PictureSize() { return state.BoardPicture()->GetDataSize(); }

  FakePlay play;
  FakeSounds sounds;
  VariableStore vars;
  GameState state;
  BoardPictures pictures;
};
