// GameAssets: the pictures of the game, one named field per row of the asset table. The images
// loaded by name belong to the frame's image registry; the player frames, the bonus image and the
// mask tiles belong to the frame itself (see GameFrame). Every field is null until start-up has
// loaded it.
#pragma once
#include <array>

#include "engine/gui/GuiAssets.h"

class CQELImage;

struct GameAssets {
  static constexpr int kWalkFrames = 8;
  static constexpr int kFaces = 8;
  using Strip = std::array<CQELImage*, kWalkFrames>;

  CQELImage* faucet = nullptr;  // classic look
  CQELImage* tree = nullptr;
  CQELImage* treeDead = nullptr;
  CQELImage* treeSaved = nullptr;
  CQELImage* clock = nullptr;
  CQELImage* glowH = nullptr;           // wall indicator, horizontal edge
  CQELImage* glowV = nullptr;           // wall indicator, vertical edge
  Strip down{}, up{}, left{}, right{};  // walking player, 8 frames each
  // Classic faces: 0 normal, 1-4 blink, 5-6 surprised, 7 caught.
  std::array<CQELImage*, kFaces> faces{};
  CQELImage* smallFace = nullptr;  // lives display
  CQELImage* finished = nullptr;
  CQELImage* tryAgain = nullptr;
  CQELImage* gameOver = nullptr;
  CQELImage* getReady = nullptr;
  CQELImage* saveTrees = nullptr;
  CQELImage* title = nullptr;
  CQELImage* titleMask = nullptr;
  GuiImageSet button;       // plain image button
  GuiImageSet buttonLeft;   // left arrow
  GuiImageSet buttonRight;  // right arrow
  GuiImageSet sliderUp;     // scroll-bar arrows
  GuiImageSet sliderDown;
  GuiImageSet track;       // top, middle, bottom
  GuiImageSet trackHover;  // top, middle, bottom while dragged or hovered
  CQELImage* titleWater = nullptr;
  CQELImage* wallTiles = nullptr;
  CQELImage* water = nullptr;           // replaced by the look's water when a game starts
  CQELImage* bonus = nullptr;           // filled when a game starts
  CQELImage* maskTiles = nullptr;       // filled when a game starts
  CQELImage* background = nullptr;      // board background of the enhanced look
  CQELImage* menuBackground = nullptr;  // background of the menu screens
};
