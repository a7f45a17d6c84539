// Shared helpers of the image tests: building images from pixel lists, reading page pixels, and
// an in-memory stream for the file readers (the message capture is tests/support/GfxMessages.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelAccess.h"
#include "tests/support/GfxMessages.h"

// An image of the given depth whose pixels are taken row by row from values.
inline CQELImage MakeImage(int width, int height, int depth, const std::vector<uint32_t>& values,
                           uint32_t key = 0) {
  CQELImage image(width, height, depth, key);
  int bpp = CQELImage::GetFaktor(depth);
  for (size_t i = 0; i < values.size(); ++i) {
    uint8_t* p = image.GetData() + i * bpp;
    switch (bpp) {
      case 1: *p = static_cast<uint8_t>(values[i]); break;
      case 2: StorePixel16(p, values[i]); break;
      case 3: StorePixel24(p, values[i]); break;
      default: StorePixel32(p, values[i]); break;
    }
  }
  return image;
}

inline uint32_t PagePixel(const CQELGfxPage& page, int x, int y) {
  const uint8_t* row = page.GetBuffer() + y * page.GetPitch();
  switch (page.GetDepth()) {
    case 8: return row[x];
    case 15:
    case 16: return LoadPixel16(row + 2 * x);
    case 24: return LoadPixel24(row + 3 * x);
    default: return LoadPixel32(row + 4 * x);
  }
}

inline void FillPage(CQELGfxPage& page, uint32_t value) {
  page.FillRect(0, 0, page.GetWidth() - 1, page.GetHeight() - 1, value, true);
}

#include "fuzz/MemoryStream.h"
