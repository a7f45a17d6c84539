// CQELImage: the engine's picture. A packed block of pixels of one depth (8, 15, 16, 24 or 32),
// a colour key and an optional CompressList (the sprite run list: per row a 16-bit count n and
// n run bytes, bit 7 = transparent, bits 0-6 = length 1..127 or 0 for the whole row).
// Owns its pixels and its list. Drawing (PutImage, GetImage) is in ImageDraw.cpp, conversion in
// ImageConvert.cpp, the run list in ImageCompress.cpp, IGF reading and writing in IgfFile.cpp.
// Relies on CQELGfxPage, QELGfxPalette, the streams and the graphics messages.
#pragma once
#include <cstddef>
#include <cstdint>

class CQELGfxPage;
class QELGfxPalette;
class Stream;

// Draw modes of PutImage (fixed values).
enum : uint32_t {
  PUT_TRANSPARENT = 0x1,
  PUT_MIRROR = 0x2,
  PUT_FLIP = 0x4,
  PUT_SHADOWMASK = 0x40,
  PUT_ALPHAMASK = 0x100,
  PUT_HALF = 0x200,
  PUT_COMPRESSED = 0x400,
  PUT_ALPHAMAP = 0x800,
  PUT_AUTO = 0x1000,
};

class CQELImage {
 public:
  CQELImage() = default;
  // Resets, then reads an IGF file from the stream (see Load); a failed read leaves it empty.
  explicit CQELImage(Stream& stream);
  // Same as Create.
  CQELImage(int width, int height, int depth, uint32_t colourKey);
  // Same size, depth, key, pixels, and list when the source has one of non-zero size. A source
  // without pixel memory is logged and the copy keeps zeroed pixels.
  CQELImage(const CQELImage& image);
  CQELImage& operator=(const CQELImage&) = delete;
  ~CQELImage();

  // Reset, then width x height zero-filled pixels of the depth. Returns 1; 0 (image empty) when
  // the memory cannot be allocated.
  int Create(int width, int height, int depth, uint32_t colourKey);
  // Frees pixels and list; depth, size and listSize become 0. Never fails.
  void Reset();

  uint8_t* GetData() { return data_; }
  const uint8_t* GetData() const { return data_; }
  int GetDepth() const { return depth_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  uint32_t GetColourKey() const { return colourKey_; }
  void SetColourKey(uint32_t key) { colourKey_ = key; }
  const uint8_t* GetCompressList() const { return compressList_; }
  uint32_t GetListSize() const { return listSize_; }
  // Bytes per row of pixels (2 x width for 15 bits, depth x width / 8 rounded up otherwise).
  size_t GetRowBytes() const { return RowBytes(depth_, width_); }
  size_t GetDataSize() const { return GetRowBytes() * height_; }
  static size_t RowBytes(int depth, int width);

  // Bytes per pixel of a depth (8: 1, 15/16: 2, 24: 3, 32: 4); another depth is logged, 0.
  static int GetFaktor(int depth);
  // Raw pixel (24 bits: the low 3 bytes); 0 outside the image; another depth: debug report, 0.
  uint32_t GetPixel(int x, int y) const;

  // Measures (build false) or builds (build true) the CompressList from the colour key.
  // Returns the list size; 0 with a log line when the list cannot be allocated.
  uint32_t Compress(bool build);
  // Takes a copy of list bytes as the CompressList. Returns false (list unchanged) when the
  // bytes do not hold one entry per row within size, a row's runs do not cover exactly width
  // pixels, or the copy cannot be allocated.
  bool SetCompressList(const uint8_t* list, uint32_t size);
  // Drops the CompressList.
  void DropCompressList();

  // Converts the pixels in place to newDepth (palette needed from depth 8). Returns 1, or 0 with
  // the image unchanged (same depth: no message; unsupported pair or no palette: logged).
  int Convert(int newDepth, const QELGfxPalette* palette);

  // Reads a single-image IGF file from the stream and closes it. False (image left empty) when
  // the stream is closed or the file holds fewer bytes than its header announces.
  bool Load(Stream& stream);
  // Writes an IGF file (kind 1, 5, 6 or 7 from withList and palette) through a temporary file
  // renamed into place. Returns 1; 0 with a log line when the file cannot be written.
  int Save(const char* fileName, bool withList, const QELGfxPalette* palette) const;
  // Writes the image record (width, height, key, pixels) to an open stream. Returns 1; 0 with a
  // log line when the stream is not open or a write falls short.
  int SaveAt(Stream& stream) const;

  // Copies the page area at (x, y) of the image's size into the image. Returns 1; 0 with a log
  // line when there is no page, the depths differ or the area lies outside the page.
  int GetImage(CQELGfxPage* page, int x, int y);
  // Draws the image with its top-left pixel at (x, y) relative to the page's origin in the given
  // mode; other is the mask (PUT_SHADOWMASK, PUT_ALPHAMASK) or colour carrier (PUT_ALPHAMAP).
  // Returns 0 when the page is null or the depth adaptation fails, otherwise 1.
  int PutImage(CQELGfxPage* page, int x, int y, uint32_t mode = 0, CQELImage* other = nullptr);

 private:
  struct Visible;
  void PutPlain(CQELGfxPage& page, const Visible& v) const;
  void PutKeyed(CQELGfxPage& page, const Visible& v, uint32_t mode) const;
  void PutHalf(CQELGfxPage& page, const Visible& v, uint32_t mode) const;
  int PutShadow(CQELGfxPage& page, const Visible& v, uint32_t mode, CQELImage* mask) const;
  void PutCompressed(CQELGfxPage& page, const Visible& v) const;
  void PutCompressedAlphaMask(CQELGfxPage& page, const Visible& v, const CQELImage* mask) const;
  void PutCompressedAlpha(CQELGfxPage* page, const Visible& v, const CQELImage* other) const;
  void PutLowDepth(CQELGfxPage& page, const Visible& v, uint32_t mode) const;
  void DispatchDraw(CQELGfxPage& page, const Visible& v, uint32_t mode, CQELImage* other);

  uint8_t depth_ = 0;
  uint8_t* compressList_ = nullptr;
  uint8_t* data_ = nullptr;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint32_t listSize_ = 0;
  uint32_t colourKey_ = 0;
};
