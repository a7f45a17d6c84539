// Label (a text aligned in its rectangle) and Panel (a group that draws nothing of its own).
// Relies on Component.
#pragma once
#include "engine/gui/Component.h"

class Label : public Component {
 public:
  Label(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
        uint32_t alignment, int32_t id);
  // The text in the client rectangle with the label's alignment; nothing without a font.
  void PaintContent(CQELGfxPage* page) override;
  uint32_t GetAlignment() const { return alignment_; }
  void SetAlignment(uint32_t alignment) { alignment_ = alignment; }

 private:
  uint32_t alignment_ = 0;
};

class Panel : public Component {
 public:
  Panel(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text, int32_t id);
  // Draws nothing: a panel only holds its children.
  void PaintContent(CQELGfxPage* page) override;
};
