// ReadBlock: chunked reads that never allocate much beyond what the stream delivers.
#include "engine/graphics/ReadBlock.h"

#include <algorithm>

#include "engine/files/Stream.h"

bool ReadBlock(Stream& stream, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  size_t chunk = 4096;
  while (out.size() < size) {
    size_t want = std::min(size - out.size(), chunk);
    size_t at = out.size();
    out.resize(at + want);
    uint32_t got = stream.Read(out.data() + at, static_cast<uint32_t>(want));
    out.resize(at + got);
    if (got < want) return false;
    chunk = std::min<size_t>(chunk * 2, size_t{1} << 24);
  }
  return true;
}
