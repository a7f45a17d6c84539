// CQELFont: FNH loading, glyph ownership, text drawing and measuring. Relies on CQELImage,
// Stream, ReadBlock and the graphics messages.
#include "engine/graphics/Font.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/files/Stream.h"
#include "engine/graphics/GfxLog.h"
#include "engine/graphics/ReadBlock.h"

CQELFont::CQELFont(bool proportional) {
  // Reset clears proportional_, so the constructor's argument is stored after it.
  Reset(0, 0);
  proportional_ = proportional;
}

CQELFont::~CQELFont() { DeleteGlyphs(); }

void CQELFont::DeleteGlyphs() {
  for (CQELImage*& glyph : glyphs_) {
    delete glyph;
    // Slots are nulled so that a later DeleteGlyphs, Reset or SetGlyph does not delete the same
    // image twice.
    glyph = nullptr;
  }
}

void CQELFont::Reset(int cellWidth, int cellHeight) {
  DeleteGlyphs();
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  proportional_ = false;
}

void CQELFont::SetGlyph(int code, CQELImage* image) {
  // code is masked, so 300 uses slot 44. Setting the pointer already in the slot keeps it alive
  // instead of deleting an image that is then stored.
  CQELImage*& slot = glyphs_[code & 0xFF];
  if (slot != image) delete slot;
  slot = image;
}

bool CQELFont::Load(Stream& stream, int depth) {
  if (!stream.IsOpen()) return false;
  uint8_t header[32] = {};
  if (stream.Read(header, sizeof header) != sizeof header) {
    stream.Close();
    return false;
  }
  // Little-endian count from bytes 23 and 24. For example, 0x00 then 0x01 gives 256, which is
  // accepted; 257 is rejected.
  int count = header[23] | header[24] << 8;
  if (count > 256) {
    GfxDebugReport("Nur %d Buchstaben m\xF6glich!\n", 256);
    stream.Close();
    return false;
  }
  // 16 and 15 both mean 2 bytes per pixel, so RowBytes and Create see depth 15.
  if (depth == 16) depth = 15;
  // Glyphs are read in full before any is replaced, so a short file changes nothing.
  std::vector<std::unique_ptr<CQELImage>> loaded;
  int cellWidth = 0;
  int cellHeight = 0;
  // The glyph records are small: read ahead in chunks rather than three reads a glyph.
  ChunkReader reader(stream);
  std::vector<uint8_t> pixels;
  for (int i = 0; i < count; ++i) {
    uint16_t width = 0;
    uint16_t height = 0;
    const bool sized = reader.ReadU16(width) && reader.ReadU16(height);
    // For example, at depth 8 a glyph of width 10 and height 12 takes 120 bytes.
    size_t size = CQELImage::RowBytes(depth, width) * height;
    auto glyph = std::make_unique<CQELImage>();
    // Any failure returns with the font untouched. Images already read are freed with `loaded`.
    if (!sized || !reader.ReadBlock(size, pixels) || !glyph->Create(width, height, depth, 0)) {
      stream.Close();
      return false;
    }
    // The copy is skipped for an empty glyph, where pixels may hold no storage.
    if (size) std::memcpy(glyph->GetData(), pixels.data(), size);
    cellWidth = std::max<int>(cellWidth, width);
    cellHeight = std::max<int>(cellHeight, height);
    loaded.push_back(std::move(glyph));
  }
  // Only codes 0..count-1 are replaced, and their old glyphs are deleted by SetGlyph. Codes from
  // count on keep whatever glyphs they had before.
  for (int i = 0; i < count; ++i) SetGlyph(i, loaded[i].release());
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  // A loaded font is always proportional, whatever the constructor was given.
  proportional_ = true;
  stream.Close();
  return true;
}

int CQELFont::DrawText(CQELGfxPage* page, int x, int y, const char* text, uint32_t mode,
                       CQELImage* other) {
  if (!text) return 1;
  // Characters are read as unsigned so that codes 128..255 index the table instead of going
  // negative.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    CQELImage* glyph = glyphs_[*c];
    if (!glyph) continue;
    uint32_t glyphMode = mode;
    if (mode == PUT_AUTO && !glyph->GetCompressList()) glyphMode = PUT_TRANSPARENT;
    glyph->PutImage(page, x, y, glyphMode, other);
    // For example, a proportional glyph of width 7 moves x by 8.
    x += (proportional_ ? glyph->GetWidth() : cellWidth_) + 1;
  }
  return 1;
}

int CQELFont::GetTextWidth(const char* text) {
  if (!text) return 0;
  int width = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    // For example, proportional "AB" with glyph widths 5 and 6 gives 6 + 7 = 13.
    if (!proportional_) width += cellWidth_ + 1;
    else if (glyphs_[*c]) width += glyphs_[*c]->GetWidth() + 1;
  }
  return width;
}

int CQELFont::GetTextHeight(const char* text) {
  if (!text) text = "\xC4\xD6\xDCyg\\";
  int height = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    if (glyphs_[*c]) height = std::max<int>(height, glyphs_[*c]->GetHeight());
  return height;
}

std::vector<uint8_t> EncodeFnh(const CQELFont& font) {
  int count = 0;
  for (int code = 0; code < 256; ++code)
    if (font.GetGlyph(code)) count = code + 1;
  std::vector<uint8_t> out(32, 0);
  out[23] = static_cast<uint8_t>(count);
  out[24] = static_cast<uint8_t>(count >> 8);
  for (int code = 0; code < count; ++code) {
    const CQELImage* glyph = font.GetGlyph(code);
    uint16_t width = glyph ? glyph->GetWidth() : 0;
    uint16_t height = glyph ? glyph->GetHeight() : 0;
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(width >> 8));
    out.push_back(static_cast<uint8_t>(height));
    out.push_back(static_cast<uint8_t>(height >> 8));
    // Pixels are written as the glyph holds them, with no colour key. A glyph without data writes
    // only its size.
    if (glyph && glyph->GetData())
      out.insert(out.end(), glyph->GetData(), glyph->GetData() + glyph->GetDataSize());
  }
  return out;
}
