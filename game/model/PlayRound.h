// PlayRound: one round of play, the rules of an attempt at a level. Owns the player's position
// and facing, the building of walls, the lives, the dry total, and the end of the attempt (won,
// try again, game over); its Tick runs one step of the rules on GameState from the actions held
// in that tick: moving and building, the water touching the player, the trees, the start of the
// water and the flood. The clock pause is counted down from outside (the play screen by drawn
// time, the level tools by ticks). The play screen, the editor's test play and the level tools
// all play through it. Relies on GameState (movement tests, walls, the flood), which reaches the
// round as its PlayLink, and the variable store attached to GameState for the lives (kLives).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "game/model/GameState.h"

class PlayRound final : public PlayLink {
 public:
  // The counter of lives in the variable store, and the lives a game starts with.
  static constexpr char kLives[] = "Lives";
  static constexpr int kStartLives = 3;
  static constexpr int kStep = 4;  // pixels per tick and direction

  // The actions held in one tick, as bits: the four directions and building.
  enum Action : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kBuild = 16 };

  // A direction as a tick reads it: its action, its step, the wall it builds at the point
  // (wallDx, wallDy) from the player's corner, and the facing it gives (0 down, 1 up, 2 left,
  // 3 right).
  struct Way {
    uint8_t action;
    int dx, dy;
    uint32_t wall;
    int wallDx, wallDy;
    int facing;
  };
  // The directions in the order a tick reads them.
  static constexpr std::array<Way, 4> kWays = {{
      {kUp, 0, -kStep, WallTop, 0, 0, 1},
      {kDown, 0, kStep, WallBottom, 0, 31, 0},
      {kLeft, -kStep, 0, WallLeft, 0, 0, 2},
      {kRight, kStep, 0, WallRight, 31, 0, 3},
  }};

  // The length of a tick in milliseconds for a difficulty (0 .. 2); 0 for any other value, which
  // leaves the tick as it is.
  static int TickMilliseconds(int difficulty);

  // Moves a player at (x, y) by the held directions as a tick does when it builds nothing: each
  // direction in the tick's order, one step when GameState::CanMove allows it.
  static void Walk(GameState& state, int& x, int& y, uint8_t actions);

  // A round on `state`. One that spends no lives (the editor's test play) ends every lost
  // attempt with "try again".
  explicit PlayRound(GameState& state, bool spendsLives = true);
  ~PlayRound() override;
  PlayRound(const PlayRound&) = delete;
  PlayRound& operator=(const PlayRound&) = delete;

  // A new game: this round becomes GameState's play link, the score 0 and kLives kStartLives,
  // the player at (0, 0) facing down, nothing ended. The level is started by StartAttempt.
  void StartGame();
  // (Re)starts the level now in GameState's LevelData: no end state, no skip, and GameState's
  // StartLevel (which puts the player on the level's start and resets the attempt).
  void StartAttempt();
  // GameState's play link becomes none (when it is this round).
  void Detach();

  // One tick of the rules after the opening with `actions` held: moving or building (unless
  // caught or lost, and only before the dry fill), the water touching the player, the trees, the
  // start of the water and one flood step (three in the dry fill) unless a clock holds it.
  void Tick(uint8_t actions);
  // Counts a running clock pause down by `milliseconds`; at its end the pause is over.
  void RunClockPause(int milliseconds);
  // Ends a clock pause now: "Clock" stops, and unless the attempt is lost the water's sound (or
  // the dry fill's) loops again.
  void EndClockPause();

  // The opening was skipped by a key that may still be held: the build action moves instead of
  // building until it is let go.
  void SetSkipping() { skip_ = true; }
  // The picture that ended the attempt was answered: won, try again and game over are cleared.
  void ClearEnd() { finished_ = tryAgain_ = gameOver_ = false; }
  // The water gets this many flood steps at once when it starts (the level tools measure with it
  // how late the walls may come). 0 in the game.
  void SetHeadStart(int steps) { headStart_ = steps; }
  // Called when the level is won (the game saves the next level as reached).
  std::function<void()> onWon;

  // PlayLink
  void ResetForLevel() override;
  int PlayerX() const override { return x_; }
  int PlayerY() const override { return y_; }
  void SetPlayerPosition(int x, int y) override;
  uint32_t DryTotal() const override { return dryTotal_; }
  void AddDryTotal(uint32_t pixels) override { dryTotal_ += pixels; }
  // The level is won.
  void SetFinished() override;
  // The attempt is lost: sounds of water and clock stop, the water freezes, the player faces
  // down, and a life is spent (game over after the last; try again in a round that spends none).
  void LoseLife() override;

  int Facing() const { return facing_; }
  // Steps walked in this attempt (the walking animation's frame counts them).
  int StepsWalked() const { return steps_; }
  bool IsCaught() const { return caught_; }
  bool IsFinished() const { return finished_; }
  bool IsTryAgain() const { return tryAgain_; }
  bool IsGameOver() const { return gameOver_; }
  bool IsLost() const { return tryAgain_ || gameOver_; }
  bool IsDecided() const { return finished_ || IsLost(); }
  bool IsWallArmed() const { return wallArmed_; }
  bool IsSkipping() const { return skip_; }
  // The lives left (kLives); kStartLives without a variable store.
  int Lives() const;
  // Ticks run in this attempt.
  int Ticks() const { return ticks_; }
  // Walls built in this attempt (a side that stood already counts not).
  int WallsBuilt() const { return walls_; }
  // Flood steps the flowing water took in the ticks of this attempt (head start not counted).
  int FlowSteps() const { return flowSteps_; }

 private:
  void Move(uint8_t actions);
  void TestWaterTouch();
  void TestTrees();

  GameState& state_;
  bool spendsLives_ = true;
  int facing_ = 0;
  int x_ = 0, y_ = 0;
  int steps_ = 0;
  bool caught_ = false;
  bool wallArmed_ = true;
  bool skip_ = false;
  bool tryAgain_ = false;
  bool finished_ = false;
  bool gameOver_ = false;
  uint32_t dryTotal_ = 0;
  int ticks_ = 0;
  int walls_ = 0;
  int flowSteps_ = 0;
  int headStart_ = 0;
};
