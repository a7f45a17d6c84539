// LevelData: cell access and the byte layout of level files. File access lives in
// LevelDataFile.cpp; this unit needs only the variable store.
#include "game/model/LevelData.h"

#include <algorithm>

#include "engine/frame/VariableStore.h"

namespace {

// Reads little-endian values from a byte block; reads past the end deliver 0.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Read(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      if (pos_ < size_) value |= uint32_t(data_[pos_++]) << (8 * i);
    }
    return value;
  }
  std::string ReadText(size_t length) {
    size_t n = std::min(length, size_ - pos_);
    std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return text;
  }
  size_t Remaining() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Revisions are handed out from one counter, so equal revisions mean equal cells even across
// copies of a level.
uint64_t NextRevision() {
  static uint64_t counter = 0;
  return ++counter;
}

}  // namespace

LevelData::LevelData() { Reset(); }

void LevelData::Reset() {
  description_ = "no desc";
  author_ = "nobody";
  cells_.fill(0);
  cells_[0] = PlayerStart;
  cells_[kRows * 19 + 14] = Faucet;
  revision_ = NextRevision();
}

uint32_t LevelData::Get(int c, int r) const {
  c = std::clamp(c, 0, kColumns - 1);
  r = std::clamp(r, 0, kRows - 1);
  return cells_[kRows * c + r];
}

void LevelData::Set(int c, int r, uint32_t word) {
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return;
  cells_[kRows * c + r] = word;
  revision_ = NextRevision();
}

bool LevelData::LoadFromBytes(const uint8_t* data, size_t size) {
  Reset();
  if (data == nullptr && size != 0) return false;
  ByteReader in(data, size);
  // A file cut inside the cells keeps the reset words from the first missing byte on; a partial
  // word keeps its delivered low bytes over zero, as a block read into the array would.
  for (int i = 0; i < kCells && in.Remaining() > 0; ++i) {
    size_t have = std::min<size_t>(4, in.Remaining());
    uint32_t word = in.Read(int(have));
    if (have < 4) word |= cells_[i] & ~((1u << (8 * have)) - 1);
    cells_[i] = word;
  }
  description_ = in.ReadText(in.Read(2));
  author_ = in.ReadText(in.Read(2));
  if (in.Read(4) == kExtensionMarker) {
    fillLimit_ = int32_t(in.Read(4));
    if (variables_ != nullptr) variables_->SetInt(kFillLimit, fillLimit_);
  }
  revision_ = NextRevision();
  return true;
}

std::string LevelData::SaveToBytes() const {
  std::string out;
  out.reserve(kCells * 4 + 12 + description_.size() + author_.size());
  for (uint32_t word : cells_) PutLE(out, word, 4);
  // Lengths are stored as u16: longer texts are cut so that the file stays readable.
  size_t descLength = std::min<size_t>(description_.size(), 0xFFFF);
  PutLE(out, uint32_t(descLength), 2);
  out.append(description_, 0, descLength);
  size_t authorLength = std::min<size_t>(author_.size(), 0xFFFF);
  PutLE(out, uint32_t(authorLength), 2);
  out.append(author_, 0, authorLength);
  PutLE(out, kExtensionMarker, 4);
  int32_t limit = variables_ != nullptr ? variables_->GetInt(kFillLimit) : fillLimit_;
  PutLE(out, uint32_t(limit), 4);
  return out;
}
