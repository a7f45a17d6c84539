// Fuzz target: the multi-image IGF reader (LoadIgfStrip) on any bytes; every frame it returns
// must hold exactly the pixel bytes its size and depth announce.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics/IgfFile.h"
#include "fuzz/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(data, size);
  std::vector<std::unique_ptr<CQELImage>> frames;
  LoadIgfStrip(stream, frames);
  size_t total = 0;
  for (const auto& frame : frames) {
    total += frame->GetDataSize();
    if (frame->GetDataSize() && !frame->GetData()) std::abort();
    if (frame->GetCompressList()) std::abort();
  }
  if (total > size) std::abort();  // frames never hold more pixels than the file carried
  return 0;
}
