// GuiAssets: the default pictures and font that new controls take (button faces, scroll-bar
// arrows and track pieces, the main font). The owner of the images (the game frame) registers
// them once after loading; controls created before that, or in tests, get none and draw nothing
// for them. The images stay owned by whoever registered them.
#pragma once

class CQELFont;
class CQELImage;

struct GuiImageSet {
  CQELImage* normal = nullptr;
  CQELImage* hover = nullptr;
  CQELImage* down = nullptr;
};

struct GuiAssets {
  GuiImageSet button;      // images\button-empty.igf, -h, -d
  GuiImageSet arrowLeft;   // images\button-left.igf, -h, -d
  GuiImageSet arrowRight;  // images\button-right.igf, -h, -d
  GuiImageSet arrowUp;     // images\slider-button-up.igf, -uph, -upd
  GuiImageSet arrowDown;   // images\slider-button-down.igf, -downh, -downd
  // Track pieces: normal = top, hover = middle, down = bottom.
  GuiImageSet track;         // images\slider-top.igf, -middle, -bottom
  GuiImageSet trackDragged;  // images\slider-htop.igf, -hmiddle, -hbottom
  CQELFont* font = nullptr;  // images\font2.fnh
};

// Registers the defaults for controls created from now on. Cannot fail.
void SetGuiAssets(const GuiAssets& assets);
// The registered defaults (all null until SetGuiAssets).
const GuiAssets& GetGuiAssets();
