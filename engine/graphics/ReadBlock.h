// Reading a block whose length comes from a file: the bytes are fetched in growing chunks, so a
// length larger than what the stream still holds costs no more memory than the stream delivers.
// Relies on Stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Stream;

// Reads exactly `size` bytes into `out` (replaced). False when the stream ends first; `out` then
// holds what arrived.
bool ReadBlock(Stream& stream, size_t size, std::vector<uint8_t>& out);
