// contactsheet: draws every picture of an archive (IGF images, animation strips, FNH fonts, and the
// wave forms of WAV sounds) with its member name into one PNG, so the game's art can be reviewed at
// a glance. Transparent pixels show a checkerboard; 640 x 480 boards are halved.
// Relies on the engine's CWADFileSystem and readers (CQELImage, LoadIgfStrip, CQELFont),
// tools/common (pixels, PNG) and FreeType for the labels.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "engine/files/WADFileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "platform/common/Png.h"

namespace {

// kLabel is the strip above each tile kept for its name; kGap is the space between tiles and
// around the sheet's edge.
constexpr int kLabel = 16;
constexpr int kGap = 10;

struct Tile {
  std::string name;
  plat::RgbaPicture picture;
};

void Checker(plat::RgbaPicture& p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Squares of 6 pixels alternate: pixel (7, 0) gives 1 + 0 = odd, so 0xC8, and pixel (7, 6)
      // gives even, so 0xA0.
      const uint8_t v = ((x / 6 + y / 6) % 2) ? 0xC8 : 0xA0;
      uint8_t* d = p.At(x, y);
      d[0] = d[1] = d[2] = v, d[3] = 255;
    }
}

// Draws `src` at (x0, y0) of `dst`, over what is there, with nearest scaling by 1/`shrink`.
void Blit(plat::RgbaPicture& dst, const plat::RgbaPicture& src, int x0, int y0, int shrink = 1) {
  // With shrink 2, a 640 x 480 source loops over 320 x 240 and samples every second pixel.
  for (int y = 0; y < src.height / shrink; ++y)
    for (int x = 0; x < src.width / shrink; ++x) {
      const int dx = x0 + x, dy = y0 + y;
      // Clips at every edge of `dst`, so tiles partly outside the sheet are allowed.
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const uint8_t* s = src.At(x * shrink, y * shrink);
      uint8_t* d = dst.At(dx, dy);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
      // The result is always opaque.
      d[3] = 255;
    }
}

// Copies `src` into `dst` at (x0, y0), alpha included.
void Copy(plat::RgbaPicture& dst, const plat::RgbaPicture& src, int x0, int y0) {
  // Clips only at the right and bottom edges; callers pass non-negative offsets.
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x)
      if (x0 + x < dst.width && y0 + y < dst.height)
        std::memcpy(dst.At(x0 + x, y0 + y), src.At(x, y), 4);
}

plat::RgbaPicture OnChecker(const plat::RgbaPicture& picture, int shrink) {
  plat::RgbaPicture out;
  // Integer division drops an odd pixel: 641 wide halves to 320.
  out.Resize(picture.width / shrink, picture.height / shrink);
  Checker(out);
  Blit(out, picture, 0, 0, shrink);
  return out;
}

// An image or a strip (frames side by side), read by the engine from the archive.
bool DecodeImage(CWADFileSystem& files, const std::string& name, const std::vector<uint8_t>& bytes,
                 plat::RgbaPicture& out) {
  // Six bytes are needed for the count; the pixels themselves are read through the archive's file
  // system by name.
  if (bytes.size() < 6) return false;
  const uint32_t count =
      bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (static_cast<uint32_t>(bytes[5]) << 24);
  std::vector<std::unique_ptr<CQELImage>> images;
  FileStream stream = files.OpenFile(name.c_str());
  if (count == 1) {
    auto image = std::make_unique<CQELImage>();
    if (!image->Load(stream) || image->GetDepth() == 0) return false;
    images.push_back(std::move(image));
  } else if (!LoadIgfStrip(stream, images) || images.empty()) {
    return false;
  }
  // Frames get a 2-pixel gap, also added after the last frame; those columns keep alpha 0 from
  // Resize, so the checker shows through.
  const int gap = images.size() > 1 ? 2 : 0;
  int width = 0, height = 0;
  for (const auto& i : images)
    width += i->GetWidth() + gap, height = std::max(height, i->GetHeight());
  if (width == 0 || height == 0) return false;
  plat::RgbaPicture strip;
  strip.Resize(width, height);
  int x = 0;
  for (const auto& i : images) {
    // Depth 8 images are drawn without key transparency; every other depth makes key pixels
    // transparent.
    Copy(strip, IgfToRgba(*i, i->GetDepth() != 8), x, 0);
    x += i->GetWidth() + gap;
  }
  // Halved only when both sides reach the board size, so a 1280 x 480 strip is halved too.
  out = OnChecker(strip, width >= 640 && height >= 480 ? 2 : 1);
  return true;
}

// A font, read by the engine as the game does (depth 16, key 0x7C1F): sample lines in its glyphs.
bool DecodeFont(CWADFileSystem& files, const std::string& name, plat::RgbaPicture& out) {
  CQELFont font(true);
  FileStream stream = files.OpenFile(name.c_str());
  // Depth 16 is the depth the game loads fonts with.
  if (!font.Load(stream, 16)) return false;
  std::vector<plat::RgbaPicture> glyphs(256);
  for (int i = 0; i < 256; ++i) {
    CQELImage* glyph = font.GetGlyph(i);
    // Missing or zero-width glyphs stay as empty pictures and are skipped in both passes below.
    if (!glyph || glyph->GetWidth() == 0) continue;
    // Set before converting so IgfToRgba makes pixels of value 0x7C1F transparent.
    glyph->SetColourKey(0x7C1F);
    glyphs[i] = IgfToRgba(*glyph, true);
  }
  // The third line uses byte values above 127; each byte is cast to uint8_t below to index the 256
  // glyphs.
  const char* lines[] = {
      "Rivulon: Level Code ABCD 0123456789 %", "The quick brown fox jumps over the lazy dog.",
      "\xC4\xD6\xDC \xE4\xF6\xFC \xDF \xE9\xE8 \x80 \x96 \x93quoted\x94 !?()[]:;,."};
  // First pass measures: a line's width is each glyph's width plus 1, and its height is its
  // tallest glyph plus 4.
  int width = 0, height = 0;
  for (const char* line : lines) {
    int w = 0, h = 0;
    for (const char* c = line; *c; ++c) {
      const plat::RgbaPicture& g = glyphs[static_cast<uint8_t>(*c)];
      if (g.width) w += g.width + 1, h = std::max(h, g.height);
    }
    width = std::max(width, w), height += h + 4;
  }
  // No sample character has a glyph, so there is nothing to draw.
  if (width == 0) return false;
  // A margin of 4 pixels on each side, matching the start at x = 4 and y = 4.
  out.Resize(width + 8, height + 8);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint8_t* d = out.At(x, y);  // half dark, half light, to judge both
      const uint8_t v = x < out.width / 2 ? 0x30 : 0xD8;
      // Blue is raised by 0x20, giving 0x50 and 0xF8, which stay below 256.
      d[0] = d[1] = v, d[2] = static_cast<uint8_t>(v + 0x20), d[3] = 255;
    }
  int y = 4;
  for (const char* line : lines) {
    int x = 4, h = 0;
    for (const char* c = line; *c; ++c) {
      const plat::RgbaPicture& g = glyphs[static_cast<uint8_t>(*c)];
      if (!g.width) continue;
      Blit(out, g, x, y);
      x += g.width + 1, h = std::max(h, g.height);
    }
    y += h + 4;
  }
  return true;
}

// A WAV: its wave form (16-bit mono or the first channel), 400 pixels wide.
bool DecodeWave(const std::vector<uint8_t>& bytes, plat::RgbaPicture& out) {
  // Only a 44-byte header with the "data" chunk at offset 36 is accepted; any other chunk layout
  // is rejected.
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(&bytes[36], "data", 4) != 0)
    return false;
  // Reads only the low byte of the channel count and of the bits per sample.
  const int channels = bytes[22], bits = bytes[34];
  if (bits != 16 || channels < 1) return false;
  // Counts frames: 8000 data bytes of stereo give 8000 / 4 = 2000.
  const size_t samples = (bytes.size() - 44) / (2 * channels);
  out.Resize(400, 60);
  for (int x = 0; x < out.width; ++x) {
    // Both bounds start at 0, so each column's bar always reaches the zero line; a column with no
    // samples draws only row 30.
    int lo = 0, hi = 0;
    // Column x covers samples from samples * x / 400 up to samples * (x + 1) / 400, so the columns
    // split the sound evenly.
    for (size_t i = samples * x / out.width; i < samples * (x + 1) / out.width; ++i) {
      const int16_t s =
          static_cast<int16_t>(bytes[44 + 2 * channels * i] | (bytes[45 + 2 * channels * i] << 8));
      lo = std::min<int>(lo, s), hi = std::max<int>(hi, s);
    }
    for (int y = 0; y < out.height; ++y) {
      // Row 0 stands for 32767, row 30 for 0 and row 59 for 32767 - 64442 = -31675.
      const int v = 32767 - y * 65535 / out.height;
      const bool on = v <= hi && v >= lo;
      uint8_t* d = out.At(x, y);
      d[0] = on ? 0x60 : 0x10, d[1] = on ? 0xC0 : 0x18, d[2] = on ? 0xFF : 0x30, d[3] = 255;
    }
  }
  return true;
}

void DrawLabel(plat::RgbaPicture& sheet, FT_Face face, const std::string& text, int x, int y) {
  for (char ch : text) {
    // Characters the face cannot load are skipped without advancing.
    if (FT_Load_Char(face, static_cast<uint8_t>(ch), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        const int dx = x + face->glyph->bitmap_left + static_cast<int>(c),
                  dy = y + 12 - face->glyph->bitmap_top + static_cast<int>(r);
        if (dx < 0 || dy < 0 || dx >= sheet.width || dy >= sheet.height) continue;
        // Rows are `pitch` bytes apart, which can differ from the width.
        const int a = bm.buffer[r * bm.pitch + c];
        uint8_t* d = sheet.At(dx, dy);
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>((0xF0 * a + d[k] * (255 - a)) / 255);
      }
    // The advance is in 26.6 fixed point; shifting by 6 gives whole pixels.
    x += static_cast<int>(face->glyph->advance.x >> 6);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws every IGF picture, FNH font and WAV sound of an archive, each with its name.",
               "contactsheet"};
  std::string archivePath, sheetPath;
  int sheetWidth = 1400;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  app.add_option("ARCHIVE", archivePath, "the archive (.wad)")->required()->check(kInputFile);
  app.add_option("OUT.png", sheetPath, "the sheet to write")->required();
  app.add_option("--width", sheetWidth, "width of the sheet in pixels")
      ->check(CLI::Range(200, 8000))
      ->capture_default_str();
  app.add_option("--font", fontPath, "TrueType font of the labels")->capture_default_str();
  // ParseToolLine returns -1 to go on; any other value is the exit code.
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  std::string error;
  CWADArchive archive;
  CWADFileSystem files;
  std::vector<uint8_t> data;
  // The archive is opened three ways: the entry list, a file system the engine readers open
  // members from by name, and the raw bytes sliced per member below.
  if (!archive.Open(archivePath.c_str()) || !files.AddArchive(archivePath.c_str()) ||
      !ReadFileBytes(archivePath, data, error)) {
    return std::fprintf(stderr, "contactsheet: %s is not a readable archive\n",
                        archivePath.c_str()),
           1;
  }
  std::vector<Tile> tiles;
  int unreadable = 0;
  const auto& entries = archive.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // A member starts at its offset, clamped to the file size, and ends at the next greater offset
    // of any entry or at the end of the file.
    const uint32_t begin =
        std::min<uint32_t>(entries[i].offset, static_cast<uint32_t>(data.size()));
    uint32_t end = static_cast<uint32_t>(data.size());
    for (const auto& e : entries)
      if (e.offset > begin && e.offset < end) end = e.offset;
    // Shortened to the stored size when that fits: offsets 100 and 300 with size 150 give bytes
    // 100 to 250.
    if (entries[i].second <= end - begin) end = begin + entries[i].second;
    const std::vector<uint8_t> bytes(data.begin() + begin, data.begin() + end);
    std::string lower = entries[i].name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    Tile tile{entries[i].name, {}};
    // Case-insensitive match on the last four characters of the name.
    const auto ends = [&](const char* s) {
      return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, s) == 0;
    };
    const bool ok = ends(".igf")   ? DecodeImage(files, entries[i].name, bytes, tile.picture)
                    : ends(".fnh") ? DecodeFont(files, entries[i].name, tile.picture)
                    : ends(".wav") ? DecodeWave(bytes, tile.picture)
                                   : false;
    if (ok) tiles.push_back(std::move(tile));
    else if (ends(".igf") || ends(".fnh") || ends(".wav")) {
      std::fprintf(stderr, "contactsheet: cannot read %s\n", entries[i].name.c_str());
      ++unreadable;
    }
  }
  // Flow layout: left to right, a new row when the width is used up.
  std::vector<std::pair<int, int>> places;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const Tile& t : tiles) {
    // A tile is at least as wide as its label, estimated at 8 pixels per character plus 4.
    const int w = std::max(t.picture.width, 8 * static_cast<int>(t.name.size()) + 4);
    // Wraps when the tile would pass the right edge, but never for the first tile of a row, so a
    // tile wider than the sheet gets its own row and Blit clips it.
    if (x + w + kGap > sheetWidth && x > kGap) x = kGap, y += rowHeight + kGap, rowHeight = 0;
    places.push_back({x, y});
    x += w + kGap;
    // A row's height includes the label strip above each picture.
    rowHeight = std::max(rowHeight, t.picture.height + kLabel);
  }
  plat::RgbaPicture sheet;
  // With no tiles the sheet is 2 * kGap = 20 pixels high.
  sheet.Resize(sheetWidth, y + rowHeight + kGap);
  for (int i = 0; i < sheet.width * sheet.height; ++i) {
    uint8_t* d = &sheet.pixels[static_cast<size_t>(i) * 4];
    d[0] = 0x22, d[1] = 0x26, d[2] = 0x2E, d[3] = 255;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Without FreeType or the font the sheet is still drawn, without names.
  if (FT_Init_FreeType(&library) != 0) library = nullptr;
  if (library && FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) {
    // An 11-pixel size fits inside the 16-pixel label strip.
    FT_Set_Pixel_Sizes(face, 0, 11);
  } else {
    std::fprintf(stderr, "contactsheet: no label font %s; names are left out\n", fontPath.c_str());
    face = nullptr;
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (face) DrawLabel(sheet, face, tiles[i].name, places[i].first, places[i].second);
    // The picture goes just below its label strip.
    Blit(sheet, tiles[i].picture, places[i].first, places[i].second + kLabel);
  }
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
  if (!plat::WritePng(sheetPath, sheet, error))
    return std::fprintf(stderr, "contactsheet: %s\n", error.c_str()), 1;
  std::printf("%zu pictures drawn into %s\n", tiles.size(), sheetPath.c_str());
  // The sheet shows what could be read; members that could not (each named above) fail the run.
  return unreadable ? 1 : 0;
}
