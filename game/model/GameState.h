// GameState: the one game state beside the frame. Owns the current LevelData, the board picture,
// the flood mask and the water front; draws cells and water into the picture, runs the flood and
// its dry fill, decides the level, and answers the player's movement and wall-building questions.
// Relies on LevelData, the flood core (FloodMask, WaterFront, WaterVisibility), CQELImage and
// CContextDescriptor for drawing, and the variable store for the score (kScore, which it names)
// and the fill limit. The round of play and the frame's sound table are reached through the two
// small interfaces below.
#pragma once

#include <cstdint>
#include <memory>

#include "game/flood/FloodMask.h"
#include "game/model/LevelData.h"
#include "game/flood/WaterFront.h"
#include "game/flood/WaterVisibility.h"

class CQELImage;
class VariableStore;

// What the flood and the level start need from the round of play; PlayRound implements it.
class PlayLink {
 public:
  virtual ~PlayLink() = default;
  // A level starts: dry total 0, caught off, wall armed on, animation frame 0, smiley off.
  virtual void ResetForLevel() = 0;
  virtual int PlayerX() const = 0;
  virtual int PlayerY() const = 0;
  virtual void SetPlayerPosition(int x, int y) = 0;
  virtual uint32_t DryTotal() const = 0;
  virtual void AddDryTotal(uint32_t pixels) = 0;
  // The level is won.
  virtual void SetFinished() = 0;
  // The attempt is lost: one life less.
  virtual void LoseLife() = 0;
};

// The frame's table of named sounds ("Water", "Bonus", "Clock").
class SoundLink {
 public:
  virtual ~SoundLink() = default;
  virtual void LoopSound(const char* name) = 0;
  virtual void StopSound(const char* name) = 0;
};

// The pictures the board is drawn from; owned by the frame, all optional (missing ones draw
// nothing). Water, bonus and background are addressed by screen position.
struct BoardImages {
  CQELImage* water = nullptr;
  CQELImage* bonus = nullptr;
  CQELImage* maskTiles = nullptr;  // 128 x 32: eight 16-pixel tiles, non-zero = water visible
  CQELImage* wallTiles = nullptr;  // same layout, black is transparent
  CQELImage* background = nullptr;
  CQELImage* faucet = nullptr;
};

class GameState final : public WaterVisibilitySource {
 public:
  enum class FloodKind { Fast, Reference };
  enum WaterPhase { Idle = 0, Flowing = 1, DryFill = 2, Sweep = 3 };

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kClockPause = 5000;
  // The counter the dry pixels score into, a point per 20.
  static constexpr char kScore[] = "Score";

  // The game's one state, built on first use.
  static GameState& Instance();

  explicit GameState(FloodKind kind = FloodKind::Fast);
  ~GameState() override;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // Fields, in the order the rules speak of them.
  int32_t look = 1;  // 1 enhanced, 0 classic
  int32_t waterPhase = Idle;
  uint16_t wallColour = 0;  // pixel value of classic wall lines
  int32_t waterAlpha = 16;  // weight (of 32) of water over the picture
  int32_t clockTime = 0;    // milliseconds left of a clock pause
  bool started = false;
  bool frozen = false;
  bool clockActive = false;
  bool hasTrees = false;

  // Wiring; each may be null. The objects must outlive their use here.
  void SetPlay(PlayLink* play) { play_ = play; }
  PlayLink* Play() const { return play_; }
  void SetSounds(SoundLink* sounds) { sounds_ = sounds; }
  // Loops or stops a named sound of the sound table; nothing without one.
  void LoopSound(const char* name);
  void StopSound(const char* name);
  void SetVariables(VariableStore* variables);
  VariableStore* Variables() const { return variables_; }
  // Takes the pictures to draw from; the mask tiles are read here and at every level start.
  void SetImages(const BoardImages& images);
  // The display's depth for the board picture (15 or 16); takes effect at the next level start.
  void SetPictureDepth(int depth) { pictureDepth_ = depth; }

  LevelData& Level() { return level_; }
  const LevelData& Level() const { return level_; }
  // The board picture, null before the first level start and after FreeSurfaces.
  CQELImage* BoardPicture() { return picture_.get(); }
  // The flood mask, null like the picture.
  const FloodMask* Mask() const { return mask_.get(); }
  // The mask pixel at (x, y); 0 off the board or without a mask.
  bool MaskAt(int x, int y) const { return mask_ != nullptr && mask_->Get(x, y); }

  // Rebuilds the surfaces, resets the state and draws the level now in Level(). Never fails.
  void StartLevel();
  // Frees the picture and the mask and empties the front (the play screen is left).
  void FreeSurfaces();
  // Draws cell (c, r) into the picture and its wall lines into the mask; ignored off the board.
  void RedrawCell(int c, int r);
  // Redraws faucet and water over a screen rectangle; does nothing without surfaces.
  void RedrawWater(int x, int y, int w, int h);
  // Whether the mask tiles show water at (x, y).
  bool IsWaterVisible(int x, int y) const override;
  const WaterVisibilityMap& VisibleMap() const override { return visibleMap_; }

  // Inserts a point into the water front (held once).
  void AddFrontPoint(int x, int y) { front_->Add(x, y); }
  bool FrontEmpty() const { return front_->Empty(); }
  void ClearFront() { front_->Clear(); }
  // Starts the water: phase 1, "Water" looped, a front point at the centre of every faucet.
  void StartWater();
  // Advances the flood by up to n steps; nothing while frozen or with an empty front.
  void FloodStep(int n);

  // Whether a 32 x 32 box at (x, y) may be occupied; collects clocks in the cells it covers.
  bool RectFree(int x, int y);
  // Whether the player at (x, y) may move by (dx, dy), one of the four 4-pixel steps.
  bool CanMove(int x, int y, int dx, int dy);
  // Builds the wall `side` (a Wall* bit) at the cell edge near (x, y), with its partner in the
  // neighbour, and redraws the cells around it. Nothing, and false, when the wall is already
  // there.
  bool BuildWall(int x, int y, uint32_t side);

 private:
  void ReadMaskTiles();
  void DrawFaucet(int c, int r);
  void DrawWallTiles(int c, int r);
  void DrawTile(int x, int y, int tileX, int tileY);
  void DrawWallLines(int c, int r);
  bool FindDryRegion();
  void Decide(uint32_t dryThisCall);

  LevelData level_;
  std::unique_ptr<WaterFront> front_;
  std::unique_ptr<CQELImage> picture_;
  std::unique_ptr<FloodMask> mask_;
  MaskTileBits tileBits_{};
  uint64_t tileGeneration_ = 0;  // changes whenever tileBits_ is read anew
  WaterVisibilityMap visibleMap_;
  BoardImages images_{};
  PlayLink* play_ = nullptr;
  SoundLink* sounds_ = nullptr;
  VariableStore* variables_ = nullptr;
  int pictureDepth_ = 16;
};
