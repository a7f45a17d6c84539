// Pictures and fonts for the widget sample, drawn by code so that the sample needs no game data
// and its frames are the same on every run: button faces, scroll-bar arrows and track pieces,
// a 5 x 7 bitmap font for captions (shown at twice its size) and one for tooltips.
// Relies on CQELImage, CQELFont and GuiAssets.
#pragma once
#include <memory>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/gui/GuiAssets.h"

class SampleAssets {
 public:
  // Draws every picture and glyph (16-bit pixels). Cannot fail short of memory.
  void Build();
  // The defaults for new controls: these pictures and the caption font.
  GuiAssets Defaults() const;
  CQELFont* CaptionFont() const { return caption_.get(); }
  CQELFont* TipFont() const { return tip_.get(); }

 private:
  CQELImage* Keep(CQELImage* image);
  GuiImageSet Button(int w, int h);
  GuiImageSet Arrow(int direction);
  GuiImageSet Track(bool dragged);

  std::vector<std::unique_ptr<CQELImage>> images_;
  std::unique_ptr<CQELFont> caption_;
  std::unique_ptr<CQELFont> tip_;
  GuiAssets defaults_;
};
