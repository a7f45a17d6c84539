// Fuzz target: the FNH font reader (CQELFont::Load) on any bytes at each glyph depth, then
// measuring and drawing text with whatever glyphs it loaded.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxLog.h"
#include "engine/graphics/GfxPage.h"
#include "fuzz/MemoryStream.h"

namespace {
void Quiet(GfxOutlet, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetGfxSink(&Quiet);
  static const int kDepths[] = {8, 16, 24, 32};
  int depth = kDepths[size % 4];
  MemoryStream stream(data, size);
  CQELFont font;
  if (!font.Load(stream, depth)) return 0;
  const char text[] = {'\x01', 'A', 'g', '\x7F', '\0'};
  font.GetTextWidth(text);
  font.GetTextHeight(nullptr);
  CQELMemoryPage page;
  if (page.Create(40, 16, depth == 16 ? 15 : depth)) font.DrawText(&page, -3, 2, text, PUT_AUTO);
  return 0;
}
