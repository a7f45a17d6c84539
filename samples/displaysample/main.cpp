// Display sample: a display frame that draws a picture, a moving transparent sprite and a line of
// text every frame, with the console (F11) over it. Alt+Enter switches to full screen and back.
// The pictures are made in code, so the sample needs no game data. On the headless backend an
// input script drives it ("--backend=headless --script=FILE"; "capture FILE" writes the page).
// Relies on engine/frame (CQELDXMasterFrame), engine/graphics and the platform's input scripts.
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/frame/DXMasterFrame.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "platform/inputscript.h"
#include "platform/program.h"
#include "platform/system.h"
#include "engine/frame/QELMasterFrame.h"

namespace {

constexpr int kSpriteSize = 64;
constexpr int kSpriteY = 300;
constexpr const char* kCaption = "Rivulon engine: a picture, a sprite and a line of text";

// Stores a pixel of a 15- or 16-bit image.
void SetPixel16(CQELImage& image, int x, int y, uint32_t value) {
  uint8_t* p = image.GetData() + image.GetRowBytes() * y + 2 * x;
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

class DisplaySample : public CQELDXMasterFrame {
 public:
  int OnInit() override {
    SetTitle("Rivulon display sample");
    ParseCommandLine();
    const uint32_t flags = FRAME_CAPTION | (HasSwitch("f") ? uint32_t(FRAME_FULLSCREEN) : 0u);
    if (!Create(640, 480, 16, flags)) return 0;
    Settings().SetInt(QELMasterFrame::kFrameTimeSetting, 30);
    SetLockedFps(60);
    MakeImages();
    Print("F11: console, Alt+Enter: full screen; type help");
    return 1;
  }

  void OnExit() override {}

  void OnEvent(const FrameEvent& event) override {
    // The page depth may change with the display mode: make the pictures again for it.
    if (event.type == EVENT_DISPLAY_CHANGED) MakeImages();
    if (event.type == EVENT_CONSOLE_LINE) Print("unknown command: %s", event.name.c_str());
  }

  void Update() override { spriteX_ = (spriteX_ + 4) % (640 + kSpriteSize); }

  void Render(CQELGfxPage* page, uint32_t /*elapsed*/) override {
    if (background_) background_->PutImage(page, 0, 0, 0);
    if (sprite_) sprite_->PutImage(page, spriteX_ - kSpriteSize, kSpriteY, PUT_TRANSPARENT);
    if (ConsoleFont()) ConsoleFont()->DrawText(page, 20, 20, kCaption, PUT_TRANSPARENT);
  }

 private:
  void MakeImages() {
    CQELGfxPage* page = GetPage();
    if (!page) return;
    const int depth = page->GetDepth();
    if (depth != 15 && depth != 16) return;
    background_ = std::make_unique<CQELImage>(640, 480, depth, 0);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // A sky-to-sea gradient with a faint grid of 32-pixel cells.
        uint32_t r = 20 + y / 12, g = 60 + y / 4, b = 120 + y / 6;
        if (x % 32 == 0 || y % 32 == 0) r += 30, g += 30, b += 30;
        SetPixel16(*background_, x, y, page->RGBToPixel((r << 16) | (g << 8) | b));
      }
    }
    sprite_ = std::make_unique<CQELImage>(kSpriteSize, kSpriteSize, depth, 0);
    const int c = kSpriteSize / 2;
    for (int y = 0; y < kSpriteSize; ++y) {
      for (int x = 0; x < kSpriteSize; ++x) {
        const int dx = x - c, dy = y - c, d2 = dx * dx + dy * dy;
        uint32_t rgb = 0;  // the colour key: transparent outside the ball
        if (d2 < (c - 2) * (c - 2)) rgb = d2 < 90 && dx < 0 && dy < 0 ? 0xFFF0C0 : 0xF08020;
        SetPixel16(*sprite_, x, y, rgb ? page->RGBToPixel(rgb) : 0);
      }
    }
  }

  std::unique_ptr<CQELImage> background_;
  std::unique_ptr<CQELImage> sprite_;
  int spriteX_ = 0;
};

DisplaySample g_sample;

}  // namespace

int main(int argc, char** argv) {
  if (int code = plat::StartProgram("displaysample", argc, argv)) return code;
  return g_sample.Run();
}
