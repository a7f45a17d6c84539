// font: renders a TrueType font through FreeType into the game's FNH bitmap font: a 32-byte header
// (bytes 23-24 the glyph count, the rest 0) and 256 glyph records for the Windows-1252 codes
// 0..255, each a u16 width, u16 height and 15-bit pixels in which 0x7C1F (magenta) is transparent.
// A style gives size, fill colour (optionally a vertical gradient), outline or drop shadow, and the
// colour that anti-aliased edges are mixed with. Relies on FreeType and tools/common.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"

namespace {

constexpr uint32_t kKey = 0x7C1F;

struct Style {
  int size = 13;
  uint32_t colour = 0xFFFFFF, colour2 = 0xFFFFFF, outline = 0, shadow = 0, matte = 0;
  bool hasOutline = false, hasShadow = false;
  int threshold = 110;
};

// The Unicode character of a Windows-1252 code, or 0 for control codes and the five unused codes.
uint32_t Cp1252(int code) {
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code < 32 || code == 127) return 0;
  if (code >= 0x80 && code < 0xA0) return high[code - 0x80];
  return static_cast<uint32_t>(code);
}

double Channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

struct Rgb {
  double r, g, b;
  static Rgb Of(uint32_t v) { return {Channel(v, 16), Channel(v, 8), Channel(v, 0)}; }
  Rgb Mix(const Rgb& o, double a) const {
    return {r + (o.r - r) * a, g + (o.g - g) * a, b + (o.b - b) * a};
  }
};

struct Glyph {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;
};

bool ColumnEmpty(const Glyph& g, int x) {
  for (int y = 0; y < g.height; ++y)
    if (g.pixels[y * g.width + x] != kKey) return false;
  return true;
}

// Drops transparent columns at both sides, so letters sit one pixel apart (the engine adds that
// pixel); a glyph without pixels (the space) keeps its width.
void TrimEmptyColumns(Glyph& g) {
  int left = 0, right = g.width;
  while (left < right && ColumnEmpty(g, left)) ++left;
  while (right > left && ColumnEmpty(g, right - 1)) --right;
  if (left == right || (left == 0 && right == g.width)) return;
  std::vector<uint16_t> kept;
  for (int y = 0; y < g.height; ++y)
    kept.insert(kept.end(), g.pixels.begin() + y * g.width + left,
                g.pixels.begin() + y * g.width + right);
  g.width = right - left;
  g.pixels = std::move(kept);
}

Glyph Render(FT_Face face, int code, const Style& style, int ascent, int lineHeight) {
  Glyph glyph;
  const uint32_t ch = Cp1252(code);
  if (ch == 0) return glyph;
  // A character the font lacks gets no glyph (width 0) rather than the font's substitute box, so
  // that a text using it is caught by the glyph check of the archive's tests.
  const FT_UInt index = FT_Get_Char_Index(face, ch);
  if (index == 0) return glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  const int pad = style.hasOutline || style.hasShadow ? 1 : 0;
  const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const int left = slot->bitmap_left;
  const int minX = std::min(0, left);
  // The glyph box ends one pixel before the advance, where the engine's own spacing pixel begins.
  const int maxX = std::max(advance - 1, left + static_cast<int>(bm.width));
  glyph.width = maxX - minX + 2 * pad;
  glyph.height = lineHeight + 2 * pad;
  // Coverage of the glyph on the padded canvas.
  std::vector<double> cover(static_cast<size_t>(glyph.width) * glyph.height, 0.0);
  const int ox = pad - minX + left, oy = pad + ascent - slot->bitmap_top;
  for (unsigned y = 0; y < bm.rows; ++y) {
    for (unsigned x = 0; x < bm.width; ++x) {
      const int cx = ox + static_cast<int>(x), cy = oy + static_cast<int>(y);
      if (cx < 0 || cy < 0 || cx >= glyph.width || cy >= glyph.height) continue;
      cover[cy * glyph.width + cx] = bm.buffer[y * bm.pitch + x] / 255.0;
    }
  }
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) ? 0.0
                                                                     : cover[y * glyph.width + x];
  };
  const Rgb matte = Rgb::Of(style.matte), top = Rgb::Of(style.colour),
            bottom = Rgb::Of(style.colour2);
  glyph.pixels.assign(cover.size(), kKey);
  for (int y = 0; y < glyph.height; ++y) {
    const double t = glyph.height > 1 ? static_cast<double>(y) / (glyph.height - 1) : 0.0;
    const Rgb fill = top.Mix(bottom, t);
    for (int x = 0; x < glyph.width; ++x) {
      double edge = 0;  // coverage of the outline or shadow layer
      if (style.hasOutline) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            edge = std::max(edge, at(x + dx, y + dy) * (dx && dy ? 0.7 : 1.0));
      } else if (style.hasShadow) {
        edge = at(x - 1, y - 1);
      }
      const double a = at(x, y);
      Rgb c = matte;
      if (style.hasOutline || style.hasShadow)
        c = c.Mix(Rgb::Of(style.hasOutline ? style.outline : style.shadow), edge);
      c = c.Mix(fill, a);
      if (std::max(a, edge) * 255.0 < style.threshold) continue;
      uint32_t v = IgfEncodeColour(15, static_cast<uint8_t>(std::lround(c.r * 255)),
                                   static_cast<uint8_t>(std::lround(c.g * 255)),
                                   static_cast<uint8_t>(std::lround(c.b * 255)));
      if (v == kKey) v ^= 1;
      glyph.pixels[y * glyph.width + x] = static_cast<uint16_t>(v);
    }
  }
  TrimEmptyColumns(glyph);
  return glyph;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders a TrueType font into the game's FNH bitmap font.", "font"};
  app.footer(
      "Writes glyphs for the Windows-1252 codes 0..255 (control codes and characters the font "
      "lacks "
      "get an\n"
      "empty glyph), 15 bits per "
      "pixel, transparent colour 0x7C1F.\n");
  std::string fontPath, target;
  Style style;
  bool gradient = false;
  app.add_option("FONT.ttf", fontPath, "the TrueType font")->required()->check(kInputFile);
  app.add_option("OUT.fnh", target, "the FNH font to write")->required();
  app.add_option("--size", style.size, "pixel size of the font")
      ->check(CLI::Range(4, 128))
      ->capture_default_str();
  AddColourOption(app, "--colour", style.colour, "text colour (default FFFFFF)");
  AddColourOption(app, "--colour2", style.colour2,
                  "colour at the bottom of the glyphs, for a vertical gradient", &gradient);
  AddColourOption(app, "--outline", style.outline, "draw a one-pixel outline in this colour",
                  &style.hasOutline);
  AddColourOption(app, "--shadow", style.shadow,
                  "draw a drop shadow one pixel right and down in this colour", &style.hasShadow);
  AddColourOption(app, "--matte", style.matte,
                  "colour that soft edges are mixed with (default 000000)");
  app.add_option("--threshold", style.threshold, "coverage below which a pixel stays transparent")
      ->check(CLI::Range(0, 255))
      ->capture_default_str();
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  if (!gradient) style.colour2 = style.colour;
  std::string error;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0)
    return std::fputs("font: FreeType does not start\n", stderr), 1;
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "font: cannot read the font %s\n", fontPath.c_str());
    FT_Done_FreeType(library);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size));
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  std::vector<uint8_t> out(32, 0);
  out[23] = 0;  // 256 glyphs: low byte 0, high byte 1
  out[24] = 1;
  for (int code = 0; code < 256; ++code) {
    const Glyph g = Render(face, code, style, ascent, ascent + descent);
    for (int v : {g.width, g.height})
      out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
    for (uint16_t p : g.pixels)
      out.push_back(static_cast<uint8_t>(p)), out.push_back(static_cast<uint8_t>(p >> 8));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!WriteFileBytes(target, out, error))
    return std::fprintf(stderr, "font: %s\n", error.c_str()), 1;
  return 0;
}
