// ReadBlock: one read when the stream holds the block, else chunked reads that never allocate
// much beyond what the stream delivers; ChunkReader: small reads served from a read-ahead buffer.
#include "engine/graphics/ReadBlock.h"

#include <algorithm>
#include <cstring>

#include "engine/files/Stream.h"

// The stream's size is read as unknown when GetSize gives UINT32_MAX, and a negative position or
// one past the end gives false. Otherwise the size is compared with the bytes left: for example, a
// total of 1000 at position 600 holds 400 bytes but not 401.
bool StreamHolds(Stream& stream, size_t size) {
  const uint32_t total = stream.GetSize();
  const int32_t at = stream.Tell();
  if (total == UINT32_MAX || at < 0 || static_cast<uint32_t>(at) > total) return false;
  return size <= total - static_cast<uint32_t>(at);
}

bool ReadBlock(Stream& stream, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  size_t chunk = 4096;
  // The first chunk is 4096 bytes. The whole block becomes one read only when the stream reports
  // it holds the block and the size fits the 32-bit read count.
  if (size > chunk && size <= UINT32_MAX && StreamHolds(stream, size)) chunk = size;
  while (out.size() < size) {
    size_t want = std::min(size - out.size(), chunk);
    size_t at = out.size();
    out.resize(at + want);
    uint32_t got = stream.Read(out.data() + at, static_cast<uint32_t>(want));
    // The vector is shrunk to what actually arrived, so a short read leaves `out` holding only
    // delivered bytes.
    out.resize(at + got);
    if (got < want) return false;
    // After each full read the chunk doubles (4096, 8192, 16384, ...) up to 16 MiB, so allocation
    // grows only as fast as the stream keeps delivering.
    chunk = std::min<size_t>(chunk * 2, size_t{1} << 24);
  }
  return true;
}

namespace {
constexpr size_t kReadAhead = 32 * 1024;
}  // namespace

// A short read sets ended_, so later calls return false without touching the stream again. The
// buffer is cut to `got`, so `pos_ == buffer_.size()` marks an empty buffer.
bool ChunkReader::Refill() {
  if (ended_) return false;
  buffer_.resize(kReadAhead);
  const uint32_t got = stream_.Read(buffer_.data(), static_cast<uint32_t>(kReadAhead));
  buffer_.resize(got);
  pos_ = 0;
  if (got < kReadAhead) ended_ = true;
  return got > 0;
}

bool ChunkReader::Read(void* out, size_t size) {
  auto* dst = static_cast<uint8_t*>(out);
  while (size > 0) {
    // The buffer is refilled only when every byte already read ahead has been handed out, which
    // keeps the bytes in stream order.
    if (pos_ == buffer_.size() && !Refill()) return false;
    const size_t n = std::min(size, buffer_.size() - pos_);
    std::memcpy(dst, buffer_.data() + pos_, n);
    dst += n;
    pos_ += n;
    size -= n;
  }
  return true;
}

bool ChunkReader::ReadBlock(size_t size, std::vector<uint8_t>& out) {
  out.clear();
  while (out.size() < size) {
    if (pos_ == buffer_.size() && !Refill()) return false;
    const size_t n = std::min(size - out.size(), buffer_.size() - pos_);
    out.insert(out.end(), buffer_.begin() + static_cast<ptrdiff_t>(pos_),
               buffer_.begin() + static_cast<ptrdiff_t>(pos_ + n));
    pos_ += n;
  }
  return true;
}

bool ChunkReader::ReadU16(uint16_t& value) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  // The first byte is the low one: bytes 0x34 then 0x12 give 0x1234.
  value = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}
