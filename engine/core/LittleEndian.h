// LittleEndian: the byte order of the files the engine and the game build in memory. Appends
// unsigned values lowest byte first to a byte buffer (std::string or std::vector<uint8_t>) and
// reads them back from one with a check of what is left. Relies on the standard library only.
#pragma once
#include <cstddef>
#include <cstdint>

// Appends the low `bytes` bytes of `value` to `out`, lowest first. `out` is any buffer of bytes
// with push_back (std::string, std::vector<uint8_t>).
template <class Buffer>
void PutLittle(Buffer& out, uint32_t value, int bytes) {
  using Byte = typename Buffer::value_type;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>((value >> (8 * i)) & 0xFF));
}

template <class Buffer>
void PutU16(Buffer& out, uint32_t value) {
  PutLittle(out, value, 2);
}

template <class Buffer>
void PutU32(Buffer& out, uint32_t value) {
  PutLittle(out, value, 4);
}

// Reads a little-endian u32 at `pos` of `bytes` and moves `pos` past it; false (nothing read,
// `pos` kept) when fewer than four bytes are left.
template <class Buffer>
bool ReadU32(const Buffer& bytes, size_t& pos, uint32_t& value) {
  if (bytes.size() < pos || bytes.size() - pos < 4) return false;
  value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[pos + i])) << (8 * i);
  pos += 4;
  return true;
}
