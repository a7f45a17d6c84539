// The console's drawing: the history and input line over the frame on a dark backdrop (so that
// the white text reads over any picture), and the console font, built at run time from DejaVu Sans
// Bold with FreeType: white text with a dark grey shadow one pixel down and right, on black, which
// is the glyphs' transparent colour. A build without FreeType (RIVULON_CONSOLE_TTF 0: the browser,
// which has no such font file to read) has no console font, and the console stays closed.
#if RIVULON_CONSOLE_TTF
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <vector>

#include "engine/frame/DXMasterFrame.h"
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/Cp1252.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "platform/clock.h"

namespace {

#if RIVULON_CONSOLE_TTF
constexpr const char* kConsoleFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};
constexpr int kPixelSize = 10;    // an em of 10 pixels gives a cell about 12 pixels high
constexpr int kGlyphHeight = 13;  // the 12-pixel cell plus the shadow's row
constexpr uint32_t kShadow = 0x141414;
#endif
constexpr int32_t kBackdropWeight = 24;  // of 32: three quarters black over the picture

// Darkens the full width of rows top..bottom: a translucent black where the depth allows it
// (15 and 16 bits), plain black otherwise.
void DrawBackdrop(CQELGfxPage* page, int top, int bottom) {
  if (top > bottom || !page->BeginDraw()) return;
  {
    CContextDescriptor view(page);
    const int width = page->GetWidth(), height = bottom - top + 1;
    if (page->GetDepth() == 15 || page->GetDepth() == 16) {
      view.FillRectAlpha(0, top, width, height, 0x000000, kBackdropWeight);
    } else {
      view.FillRect(0, top, width, height, 0x000000);
    }
  }
  page->EndDraw();
}

#if RIVULON_CONSOLE_TTF
// A glyph picture in 0xRRGGBB while it is being composed.
struct Canvas {
  int width, height;
  std::vector<uint32_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
};

// Paints the FreeType bitmap at (x, y): with `shadow`, pixels of half coverage or more become the
// shadow colour; otherwise white is blended over what is there by coverage.
void Paint(Canvas& canvas, const FT_Bitmap& bitmap, int x, int y, bool shadow) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int px = x + static_cast<int>(col), py = y + static_cast<int>(row);
      if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
      const uint32_t cover = bitmap.buffer[row * bitmap.pitch + col];
      uint32_t& dst = canvas.pixels[static_cast<size_t>(py) * canvas.width + px];
      if (shadow) {
        if (cover >= 128) dst = kShadow;
        continue;
      }
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t below = (dst >> shift) & 0xFF;
        out |= ((255 * cover + below * (255 - cover)) / 255) << shift;
      }
      dst = out;
    }
  }
}

// Writes the canvas into an image of the given depth (15, 16, 24 or 32 bits).
void StorePixels(const Canvas& canvas, CQELImage& image) {
  const int depth = image.GetDepth();
  uint8_t* data = image.GetData();
  const size_t rowBytes = image.GetRowBytes();
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = data + rowBytes * y;
    for (int x = 0; x < canvas.width; ++x) {
      const uint32_t rgb = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
      const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      switch (depth) {
        case 15: {
          const uint16_t p = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
          row[2 * x] = static_cast<uint8_t>(p);
          row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
          break;
        }
        case 16: {
          const uint16_t p = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
          row[2 * x] = static_cast<uint8_t>(p);
          row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
          break;
        }
        case 24:
          row[3 * x] = static_cast<uint8_t>(b);
          row[3 * x + 1] = static_cast<uint8_t>(g);
          row[3 * x + 2] = static_cast<uint8_t>(r);
          break;
        case 32:
          row[4 * x] = static_cast<uint8_t>(b);
          row[4 * x + 1] = static_cast<uint8_t>(g);
          row[4 * x + 2] = static_cast<uint8_t>(r);
          row[4 * x + 3] = 0;
          break;
        default: break;
      }
    }
  }
}

#endif

}  // namespace

void CQELDXMasterFrame::DrawConsole() {
  CQELGfxPage* page = GetPage();
  if (!consoleFont_ || !page) return;
  const int r = settings_.GetInt("resy");
  // Newest line first, upwards; never more lines than the history holds, however tall the page.
  const int lines = std::min(r / 15 - 1, static_cast<int>(kHistoryLines));
  // The backdrop reaches from the oldest line shown that holds text to the bottom.
  int top = r - 15;
  for (int i = 0; i < lines; ++i) {
    const int slot = (consoleLineIndex_ + kHistoryLines - 1 - i) % kHistoryLines;
    if (!history_[static_cast<size_t>(slot)].empty()) top = r - 30 - 15 * i;
  }
  DrawBackdrop(page, std::max(0, top - 2), r - 1);
  for (int i = 0; i < lines; ++i) {
    const int slot = (consoleLineIndex_ + kHistoryLines - 1 - i) % kHistoryLines;
    consoleFont_->DrawText(page, 4, r - 30 - 15 * i, history_[static_cast<size_t>(slot)].c_str(),
                           PUT_TRANSPARENT);
  }
  std::string input = ">" + inputLine_;
  if (plat::GetTickCount() % 1024 > 512) input += "_";
  consoleFont_->DrawText(page, 4, r - 15, input.c_str(), PUT_TRANSPARENT);
}

#if !RIVULON_CONSOLE_TTF
void CQELDXMasterFrame::BuildConsoleFont() {}
#else
void CQELDXMasterFrame::BuildConsoleFont() {
  CQELGfxPage* page = GetPage();
  const int depth = page ? page->GetDepth() : 0;
  if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  FT_Face face = nullptr;
  for (const char* path : kConsoleFontFiles) {
    if (FT_New_Face(library, path, 0, &face) == 0) break;
    face = nullptr;
  }
  if (!face || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return;
  }
  auto* font = new CQELFont(true);
  const int baseline = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  for (int code = 1; code <= 255; ++code) {
    const uint32_t unicode = Cp1252ToUnicode(static_cast<uint8_t>(code));
    const FT_UInt index = unicode ? FT_Get_Char_Index(face, unicode) : 0;
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
      continue;
    const FT_GlyphSlot slot = face->glyph;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    Canvas canvas(std::max(1, advance), kGlyphHeight);
    const int x = slot->bitmap_left, y = baseline - slot->bitmap_top;
    Paint(canvas, slot->bitmap, x + 1, y + 1, true);
    Paint(canvas, slot->bitmap, x, y, false);
    auto* image = new CQELImage(canvas.width, canvas.height, depth, 0);
    if (image->GetDepth() == 0) {
      delete image;
      continue;
    }
    StorePixels(canvas, *image);
    font->SetGlyph(code, image);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  delete consoleFont_;
  consoleFont_ = font;
}
#endif
