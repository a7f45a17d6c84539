// PlayScreen: the screen on which a game is played: the opening banner, the board with trees,
// clocks, faucets and the player, the status line and lives, the end pictures and the name entry;
// runs the rules every tick. Relies on GameFrame (assets, fonts, sounds, stack), GameState.
#pragma once
#include <cstdint>
#include <vector>

#include "game/GameState.h"
#include "game/Screen.h"

class PlayScreen : public Screen, public PlayLink {
 public:
  explicit PlayScreen(int startLevel);
  ~PlayScreen() override;

  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void Update() override;
  void OnEvent(const WidgetMessage& notification) override;

  // (Re)starts the current level.
  void BeginLevel();

  // PlayLink
  void ResetForLevel() override;
  int PlayerX() const override { return x_; }
  int PlayerY() const override { return y_; }
  void SetPlayerPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  uint32_t DryTotal() const override { return dryTotal_; }
  void AddDryTotal(uint32_t pixels) override { dryTotal_ += pixels; }
  void SetFinished() override { finished_ = true; }
  void LoseLife() override;

 private:
  int direction_ = 0;
  int x_ = 0, y_ = 0;
  int frame_ = 0;
  int startLevel_ = 1;
  bool finished_ = false;
  bool tryAgain_ = false;
  bool gameOver_ = false;
  uint32_t dryTotal_ = 0;
};
