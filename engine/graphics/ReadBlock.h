// Reading a block whose length comes from a file: when the stream says it still holds that many
// bytes, the block is read in one go; otherwise the bytes are fetched in growing chunks, so a
// length larger than what the stream still holds costs no more memory than the stream delivers.
// ChunkReader serves many small reads (a font's glyph records) from one buffer.
// Relies on Stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Stream;

// Reads exactly `size` bytes into `out` (replaced). False when the stream ends first; `out` then
// holds what arrived.
bool ReadBlock(Stream& stream, size_t size, std::vector<uint8_t>& out);
// True when the stream reports at least `size` bytes between its position and its end (a file:
// its size less the position; false for a stream that cannot tell).
bool StreamHolds(Stream& stream, size_t size);

// Reads ahead of its caller in chunks, delivering the same bytes in the same order as direct
// reads; it may read beyond the last byte its caller takes, so the stream is only closed after.
class ChunkReader {
 public:
  explicit ChunkReader(Stream& stream) : stream_(stream) {}
  // Copies the next `size` bytes to `out`. False when the stream ends first.
  bool Read(void* out, size_t size);
  // As ReadBlock: `out` (replaced) grows only as the bytes arrive. False when the stream ends
  // first; `out` then holds what arrived.
  bool ReadBlock(size_t size, std::vector<uint8_t>& out);
  // The next two bytes, little-endian; false when the stream ends first.
  bool ReadU16(uint16_t& value);

 private:
  // Reads the next chunk into the buffer; false when no byte came.
  bool Refill();

  Stream& stream_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
};
