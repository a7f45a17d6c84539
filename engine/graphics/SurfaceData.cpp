// CSurfaceData: creating, attaching, converting and releasing a pixel block.
// Relies on PixelConvert.h for the conversion rows and SurfaceMessages.h for the report.
#include "engine/graphics/SurfaceData.h"

#include <cstdlib>

#include "engine/graphics/PixelConvert.h"
#include "engine/graphics/SurfaceMessages.h"

namespace {

// Zero is a valid width or height, and kMaxSide itself is still accepted.
bool ValidSize(int32_t width, int32_t height) {
  return width >= 0 && height >= 0 && width <= CSurfaceData::kMaxSide &&
         height <= CSurfaceData::kMaxSide;
}

// Formats 1, 11, 12 and 13 store palette indices, so their surfaces carry a palette.
bool HasPalette(int32_t format) {
  return format == FMT_INDEX8 || format == FMT_INDEX4 || format == FMT_INDEX1 ||
         format == FMT_INDEX2;
}

// Zero-filled block of height x pitch bytes (at least one byte, so an empty surface still has
// a buffer of its own); null when the allocation fails.
uint8_t* AllocatePixels(int32_t height, int32_t pitch) {
  size_t bytes = static_cast<size_t>(height) * static_cast<size_t>(pitch);
  // calloc zero-fills, so a new surface starts with every byte 0.
  return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

}  // namespace

CSurfaceData::~CSurfaceData() { Release(); }

// A buffer taken through Attach is only forgotten here, never freed.
void CSurfaceData::DropBuffer() {
  if (m_ownsBuffer) std::free(m_buffer);
  m_buffer = nullptr;
  m_ownsBuffer = false;
}

// The old palette is deleted first, and a deep copy is made so the surface owns whatever palette
// it holds.
void CSurfaceData::CopyPalette(const QELGfxPalette* palette) {
  delete m_palette;
  m_palette = palette ? new QELGfxPalette(*palette) : nullptr;
}

void CSurfaceData::Release() {
  DropBuffer();
  delete m_palette;
  m_palette = nullptr;
  m_width = m_height = m_pitch = m_rowBytes = 0;
  m_format = FMT_NONE;
}

// Release runs first, so any failure below leaves an empty surface. For example, width 10 in
// format 4 gives rowBytes 20: pitch 0 becomes 20, pitch 16 is rejected and pitch 32 keeps 12 bytes
// of padding per row. Width 0 gives rowBytes 0, and AllocatePixels still returns one byte.
bool CSurfaceData::Create(int32_t width, int32_t height, int32_t format, int32_t pitch) {
  Release();
  int32_t rowBytes = RowBytes(format, width);
  if (!ValidSize(width, height) || pitch < 0 || (pitch != 0 && pitch < rowBytes)) return false;
  if (pitch == 0) pitch = rowBytes;
  uint8_t* buffer = AllocatePixels(height, pitch);
  if (!buffer) return false;
  m_buffer = buffer;
  m_ownsBuffer = true;
  m_width = width;
  m_height = height;
  m_format = format;
  m_rowBytes = rowBytes;
  m_pitch = pitch;
  if (HasPalette(format)) m_palette = new QELGfxPalette();
  return true;
}

bool CSurfaceData::Attach(int32_t width, int32_t height, int32_t pitch, int32_t format,
                          uint8_t* buffer) {
  // Unlike Create this does not call Release, so the palette from before stays with the attached
  // surface. m_ownsBuffer ends false, so Convert refuses this buffer and Release will not free it.
  DropBuffer();
  m_width = m_height = m_pitch = m_rowBytes = 0;
  m_format = FMT_NONE;
  int32_t rowBytes = RowBytes(format, width);
  if (!buffer || !ValidSize(width, height) || pitch < 0 || (pitch != 0 && pitch < rowBytes))
    return false;
  m_buffer = buffer;
  m_width = width;
  m_height = height;
  m_format = format;
  m_rowBytes = rowBytes;
  m_pitch = pitch ? pitch : rowBytes;
  return true;
}

bool CSurfaceData::Convert(int32_t newFormat, int32_t newPitch, bool useKey, uint32_t keyRgb,
                           int32_t srcX, int32_t srcY, int32_t width, int32_t height) {
  // A borrowed buffer is refused because the old buffer is freed at the end of a successful
  // conversion.
  if (!m_ownsBuffer || !m_buffer) return false;
  // A width or height of 0 means the full surface, so an empty rectangle cannot be asked for.
  if (width == 0) width = m_width;
  if (height == 0) height = m_height;
  // The sums are taken in 64 bits so that, for example, srcX near INT32_MAX plus a width cannot
  // wrap to a small value and pass the check.
  if (srcX < 0 || srcY < 0 || width < 0 || height < 0 ||
      static_cast<int64_t>(srcX) + width > m_width ||
      static_cast<int64_t>(srcY) + height > m_height)
    return false;
  int32_t rowBytes = RowBytes(newFormat, width);
  if (newPitch < 0 || (newPitch != 0 && newPitch < rowBytes)) return false;
  int32_t pitch = newPitch ? newPitch : rowBytes;
  // The rule is checked before allocating, so an unsupported pair allocates nothing and leaves the
  // surface untouched.
  if (!IsSurfaceConversionSupported(m_format, newFormat, useKey)) {
    surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kUnsupportedConversion, m_format,
                    newFormat);
    return false;
  }
  uint8_t* buffer = AllocatePixels(height, pitch);
  if (!buffer) return false;
  const uint8_t* paletteRgb = m_palette ? m_palette->GetData() : nullptr;
  // The result is not checked because the pair was confirmed supported above. The old buffer is
  // read here, before it is freed below.
  ConvertSurfaceRows(m_format, newFormat, m_buffer, m_pitch, srcX, srcY, buffer, pitch, width,
                     height, paletteRgb, useKey, keyRgb);
  // An indexed surface copied into its own format keeps its colours; a new index surface starts
  // all black; deeper formats carry no palette.
  bool keepPalette = newFormat == m_format && HasPalette(newFormat);
  if (!keepPalette) {
    delete m_palette;
    m_palette = newFormat == FMT_INDEX8 ? new QELGfxPalette() : nullptr;
  }
  // The old buffer is freed only after the rows were read from it. m_ownsBuffer stays true for the
  // new buffer.
  std::free(m_buffer);
  m_buffer = buffer;
  m_width = width;
  m_height = height;
  m_format = newFormat;
  m_rowBytes = rowBytes;
  m_pitch = pitch;
  return true;
}
