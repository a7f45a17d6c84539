// Small helpers for the widget tests: a receiver that records notifications, a control that
// records the events it gets, and drivers that feed the root as the game frame does.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Component.h"
#include "engine/gui/GuiRoot.h"

struct Recorder : MessageReceiver {
  std::vector<WidgetMessage> messages;
  void OnMessage(const WidgetMessage& m) override { messages.push_back(m); }
  // The codes heard from the sender (all senders when null), in order, filtered to `from..to`.
  std::vector<uint32_t> Codes(const Control* sender = nullptr, uint32_t from = 0,
                              uint32_t to = 0xFFFFFFFF) const {
    std::vector<uint32_t> out;
    for (const WidgetMessage& m : messages) {
      if ((!sender || m.sender == sender) && m.code >= from && m.code <= to) out.push_back(m.code);
    }
    return out;
  }
  bool Heard(uint32_t code, const Control* sender = nullptr) const {
    for (const WidgetMessage& m : messages) {
      if (m.code == code && (!sender || m.sender == sender)) return true;
    }
    return false;
  }
  void Clear() { messages.clear(); }
};

// A component that records every event type it receives (before its default handling).
struct Probe : Component {
  std::vector<uint32_t> events;
  int* deaths = nullptr;
  Probe(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) : Component(x, y, w, h, id) {}
  ~Probe() override {
    if (deaths) ++*deaths;
  }
  bool HandleEvent(WidgetEvent* e) override {
    events.push_back(e->type);
    return Component::HandleEvent(e);
  }
  bool Got(uint32_t type) const {
    for (uint32_t t : events) {
      if (t == type) return true;
    }
    return false;
  }
};

// The game frame's update step: the pointer state at (x, y) with the buttons held.
inline void Pointer(GuiRoot& root, int x, int y, uint32_t buttons = 0) {
  WidgetEvent e;
  e.type = WE_POINTER;
  e.buttons = buttons;
  e.x = x;
  e.y = y;
  root.HandleEvent(&e);
}

// A press and release of the left button at (x, y), one update step each.
inline void Click(GuiRoot& root, int x, int y) {
  Pointer(root, x, y, 0);
  Pointer(root, x, y, MB_LEFT);
  Pointer(root, x, y, 0);
}

inline bool Key(GuiRoot& root, uint16_t code, uint32_t type = WE_KEY) {
  WidgetEvent e;
  e.type = type;
  e.code = code;
  return root.HandleEvent(&e);
}

inline bool Wheel(GuiRoot& root, int x, int y, int step) {
  WidgetEvent e;
  e.type = WE_WHEEL;
  e.x = x;
  e.y = y;
  e.value = step;
  return root.HandleEvent(&e);
}

// The colour key of the game's sprites (magenta in 15 bits), used for glyphs and images here.
constexpr uint32_t kKey = 0x7C1F;

// A 16-bit image of the size filled with one pixel value, keyed with kKey.
inline CQELImage* SolidImage(int w, int h, uint16_t pixel) {
  auto* image = new CQELImage(w, h, 16, kKey);
  auto* words = reinterpret_cast<uint16_t*>(image->GetData());
  for (int i = 0; i < w * h; ++i) words[i] = pixel;
  return image;
}

// A proportional font whose printable characters are solid white blocks of w x h pixels, so a
// character advances by w + 1.
inline CQELFont* BlockFont(int w, int h) {
  auto* font = new CQELFont(true);
  for (int c = 32; c < 127; ++c) font->SetGlyph(c, SolidImage(w, h, 0xFFFF));
  return font;
}

// The 16-bit pixel at (x, y) of a memory page.
inline uint16_t PixelAt(const CQELGfxPage& page, int x, int y) {
  return reinterpret_cast<const uint16_t*>(page.GetBuffer() + y * page.GetPitch())[x];
}
