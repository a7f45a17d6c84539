// Fuzz target: the single-image IGF reader (CQELImage::Load) on any bytes, then drawing the
// loaded image with its run list onto a small page, so a damaged list cannot reach the blitter.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/GfxLog.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "fuzz/MemoryStream.h"

namespace {
void Quiet(GfxOutlet, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetGfxSink(&Quiet);
  MemoryStream stream(data, size);
  CQELImage image;
  if (!image.Load(stream)) return 0;
  int depth = image.GetDepth();
  if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return 0;
  CQELMemoryPage page;
  if (!page.Create(48, 24, depth)) return 0;
  int x = size > 0 ? static_cast<int8_t>(data[size - 1]) % 40 : 0;
  for (uint32_t mode : {uint32_t{PUT_AUTO}, uint32_t{PUT_TRANSPARENT | PUT_MIRROR | PUT_FLIP}})
    image.PutImage(&page, x, -3, mode);
  if (depth == 8) {
    CQELMemoryPage page16;
    CQELImage colour(1, 1, 16, 0xFFFF);
    if (page16.Create(48, 24, 16)) image.PutImage(&page16, x, 2, PUT_ALPHAMAP, &colour);
  }
  return 0;
}
