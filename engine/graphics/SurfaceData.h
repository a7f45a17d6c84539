// CSurfaceData: a block of pixels (buffer, size, pitch, format, palette) that can be created,
// attached to outside memory and converted between formats, but not drawn into.
// Relies on SurfaceFormat.h, QELGfxPalette and the conversion rows of PixelConvert.h.
#pragma once

#include <cstdint>

#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/SurfaceFormat.h"

class CSurfaceData {
 public:
  // Largest width or height a surface accepts; larger sizes make Create and Attach fail.
  static constexpr int32_t kMaxSide = 1 << 15;

  CSurfaceData() = default;
  CSurfaceData(const CSurfaceData&) = delete;
  CSurfaceData& operator=(const CSurfaceData&) = delete;
  virtual ~CSurfaceData();

  // Allocates height x pitch bytes (pitch 0 = RowBytes) for a new surface of the format; formats
  // 1, 11, 12, 13 get an all-black palette. False (surface left empty) for negative sizes, sizes
  // above kMaxSide, a pitch below RowBytes, or a failed allocation.
  virtual bool Create(int32_t width, int32_t height, int32_t format, int32_t pitch = 0);
  // Views the caller's buffer (not freed by this object). False (surface left empty) for a null
  // buffer, negative or oversized sizes, or a non-zero pitch below RowBytes.
  virtual bool Attach(int32_t width, int32_t height, int32_t pitch, int32_t format,
                      uint8_t* buffer);
  // Converts an owned surface in place to newFormat (newPitch 0 = RowBytes). useKey turns pixels
  // of colour keyRgb (0xRRGGBB) transparent where the pair supports it. The rectangle (srcX, srcY,
  // width, height; 0 = the surface's size) becomes the whole surface. False, surface unchanged,
  // for a borrowed buffer, a rectangle outside the surface, a pitch below RowBytes, or a pair
  // without a rule (reported as "Unsupported Conversion %d to %d.").
  virtual bool Convert(int32_t newFormat, int32_t newPitch = 0, bool useKey = false,
                       uint32_t keyRgb = 0, int32_t srcX = 0, int32_t srcY = 0, int32_t width = 0,
                       int32_t height = 0);
  // Frees an owned buffer and the palette and empties the surface. Never fails.
  void Release();

  uint8_t* GetBuffer() const { return m_buffer; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetPitch() const { return m_pitch; }
  int32_t GetRowBytes() const { return m_rowBytes; }
  int32_t GetFormat() const { return m_format; }
  QELGfxPalette* GetPalette() const { return m_palette; }
  bool OwnsBuffer() const { return m_ownsBuffer; }

 protected:
  // Frees the buffer when owned and forgets it; keeps the palette.
  void DropBuffer();
  // Replaces the palette by a copy of `palette` (null: no palette).
  void CopyPalette(const QELGfxPalette* palette);

  uint8_t* m_buffer = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_pitch = 0;
  int32_t m_rowBytes = 0;
  int32_t m_format = FMT_NONE;
  QELGfxPalette* m_palette = nullptr;
  bool m_ownsBuffer = false;
};
