// CQELImage life cycle and pixel access: create, copy, reset, row sizes and GetPixel.
// Relies on the graphics messages.
#include "engine/graphics/Image.h"
#include "engine/graphics/SurfaceFormat.h"

#include <cstring>
#include <new>

#include "engine/graphics/GfxLog.h"
#include "engine/graphics/PixelAccess.h"

// Create resets first, so an image built here is either the requested zero-filled block or empty
// when Create returns 0.
CQELImage::CQELImage(int width, int height, int depth, uint32_t colourKey) {
  Create(width, height, depth, colourKey);
}

CQELImage::CQELImage(Stream& stream) { Load(stream); }

CQELImage::CQELImage(const CQELImage& image) {
  // When Create fails the copy stays empty and no list is copied either.
  if (!Create(image.width_, image.height_, image.depth_, image.colourKey_)) return;
  if (!image.data_) {
    GfxLogLine("Fehler: CQELImage::CQELImage( const CQELImage& image ): image.GetData()==NULL!");
  } else if (data_) {
    // Both images now have the same depth and size, so GetDataSize is the byte count of either
    // block.
    std::memcpy(data_, image.data_, GetDataSize());
  }
  if (image.compressList_ && image.listSize_ != 0) {
    // A failed allocation leaves the copy without a list and with listSize_ 0, as Reset set it.
    compressList_ = new (std::nothrow) uint8_t[image.listSize_];
    if (compressList_) {
      std::memcpy(compressList_, image.compressList_, image.listSize_);
      listSize_ = image.listSize_;
    }
  }
}

CQELImage::~CQELImage() { Reset(); }

size_t CQELImage::RowBytes(int depth, int width) {
  if (depth <= 0 || width <= 0) return 0;
  size_t bits = static_cast<size_t>(depth) * static_cast<size_t>(width);
  // Examples: depth 15 or 16 with width 5 both give 10 bytes, depth 24 gives 15, and depth 4 gives
  // (20 + 7) / 8 = 3.
  if (depth == 15) return 2 * static_cast<size_t>(width);
  if (depth >= 8) return bits / 8;
  return (bits + 7) / 8;
}

int CQELImage::Create(int width, int height, int depth, uint32_t colourKey) {
  Reset();
  // The limits keep the values inside the 16-bit size fields and the 8-bit depth field; on refusal
  // the image stays reset.
  if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF || depth < 0 || depth > 0xFF)
    return 0;
  size_t size = RowBytes(depth, width) * static_cast<size_t>(height);
  // A width, height or depth of 0 allocates nothing: data_ stays null, yet Create still returns 1.
  if (size != 0) {
    data_ = new (std::nothrow) uint8_t[size]();
    if (!data_) return 0;
  }
  depth_ = static_cast<uint8_t>(depth);
  width_ = static_cast<uint16_t>(width);
  height_ = static_cast<uint16_t>(height);
  colourKey_ = colourKey;
  return 1;
}

void CQELImage::Reset() {
  delete[] data_;
  delete[] compressList_;
  data_ = nullptr;
  compressList_ = nullptr;
  listSize_ = 0;
  depth_ = 0;
  width_ = 0;
  height_ = 0;
}

int CQELImage::GetFaktor(int depth) {
  const int bytes = DepthBytes(depth);
  if (bytes == 0)
    GfxLogLine("Fehler: QELImage.GetFaktor Unsupported Format %u.", static_cast<unsigned>(depth));
  return bytes;
}

uint32_t CQELImage::GetPixel(int x, int y) const {
  // The unsigned cast turns a negative coordinate into a huge one, so one comparison per axis
  // rejects both sides.
  if (static_cast<unsigned>(x) >= width_ || static_cast<unsigned>(y) >= height_ || !data_) return 0;
  const uint8_t* row = data_ + static_cast<size_t>(y) * GetRowBytes();
  switch (depth_) {
    case 8: return row[x];
    case 15:
    // 15 and 16 bits share the 2-byte read; the pixel's bit layout is not looked at here.
    case 16: return LoadPixel16(row + 2 * x);
    case 24: return LoadPixel24(row + 3 * x);
    case 32: return LoadPixel32(row + 4 * x);
    default:
      GfxDebugReport("Fehler: QELImage.GetPixel Unsupported Format %lu.",
                     static_cast<unsigned long>(depth_));
      return 0;
  }
}
