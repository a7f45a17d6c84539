// CQELFont: a bitmap font of one CQELImage per character code 0..255, drawn glyph after glyph
// with PutImage. Owns its glyphs. Relies on CQELImage, Stream and the graphics messages.
//
// FNH file layout (little-endian):
//   offset 0, 32 bytes: header; only bytes 23 (low) and 24 (high) are read: n, the number of
//     glyph records (at most 256). Writers fill the other 30 bytes with 0.
//   offset 32: n glyph records for the codes 0, 1, ..., n - 1: width (u16), height (u16), then
//     height rows of width pixels in the depth the reader is given (rows packed as in IGF
//     pixel blocks: 1 byte per pixel at 8 bits, 2 at 15/16, 3 at 24, 4 at 32). No colour key.
//   A code without a glyph is written as a record of width 0 and height 0.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graphics/Image.h"

class CQELGfxPage;
class Stream;

class CQELFont {
 public:
  // No glyphs, cell 0 x 0; proportional as given (the game passes true).
  explicit CQELFont(bool proportional = true);
  CQELFont(const CQELFont&) = delete;
  CQELFont& operator=(const CQELFont&) = delete;
  virtual ~CQELFont();

  // Proportional: the sum of (glyph width + 1) over characters with a glyph; fixed:
  // (cellWidth + 1) for every character. Empty or null text: 0.
  virtual int GetTextWidth(const char* text);
  // The tallest glyph among the text's characters (0 for an empty text); a null text measures
  // "\xC4\xD6\xDCyg\\" (capitals with umlauts and descenders).
  virtual int GetTextHeight(const char* text);

  // Deletes all glyphs, stores the cell size, proportional = false. Never fails.
  void Reset(int cellWidth, int cellHeight);
  // Reads an FNH file with glyph pixels of the given depth (16 is taken as 15) and closes the
  // stream. False, with the font unchanged, when the stream is closed, the header names more than
  // 256 glyphs (debug report) or the file holds fewer bytes than its records announce.
  bool Load(Stream& stream, int depth);

  // The glyph of code (modulo 256), or null.
  CQELImage* GetGlyph(int code) const { return glyphs_[code & 0xFF]; }
  // Deletes the old glyph of code (modulo 256) and takes ownership of image (null clears it).
  void SetGlyph(int code, CQELImage* image);

  // Draws the zero-terminated text at (x, y): each character with a glyph through PutImage
  // (PUT_AUTO stays PUT_AUTO for a glyph with a list, becomes PUT_TRANSPARENT without), then
  // x advances. Characters without a glyph are skipped. Returns 1.
  int DrawText(CQELGfxPage* page, int x, int y, const char* text, uint32_t mode,
               CQELImage* other = nullptr);

  bool IsProportional() const { return proportional_; }
  void SetProportional(bool proportional) { proportional_ = proportional; }
  int GetCellWidth() const { return cellWidth_; }
  int GetCellHeight() const { return cellHeight_; }

 private:
  void DeleteGlyphs();

  bool proportional_ = false;
  int cellHeight_ = 0;
  int cellWidth_ = 0;
  CQELImage* glyphs_[256] = {};
};

// The bytes of an FNH file holding the font's glyphs 0..n-1, n = highest code with a glyph + 1
// (codes without a glyph as 0 x 0 records). Glyph pixels are written as they are held, so every
// glyph should have the same depth.
std::vector<uint8_t> EncodeFnh(const CQELFont& font);
