// Shared helpers of the surface tests: descriptors filled with known pixels (the message capture
// is tests/support/GfxMessages.h).
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/ContextDescriptor.h"
#include "tests/support/GfxMessages.h"

// A descriptor of the depth's native format with every raw pixel set to fill.
inline void MakeSurface(CContextDescriptor& d, int w, int h, int depth, uint32_t fill = 0) {
  int format = NativeFormatForDepth(depth);
  d.Create(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.PutDirectPixel(x, y, fill);
}

// Raw pixel values of a whole surface, row by row.
inline std::vector<uint32_t> Pixels(const CContextDescriptor& d) {
  std::vector<uint32_t> out;
  for (int y = 0; y < d.GetHeight(); ++y)
    for (int x = 0; x < d.GetWidth(); ++x) out.push_back(d.GetDirectPixel(x, y));
  return out;
}
