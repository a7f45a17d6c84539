// ScoreTable: records, placing, insertion and the scrambled file.
#include "game/model/ScoreTable.h"

#include <algorithm>
#include <cstring>

#include "engine/files/RawFile.h"
#include "platform/files.h"

namespace {

// XOR-ing each byte with the low 8 bits of its offset undoes itself, so Encode and Decode share
// this step; offset 257 is XOR-ed with 1.
void Scramble(uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes[i] ^= uint8_t(i & 0xFF);
}

}  // namespace

ScoreTable::ScoreTable(uint32_t count, uint32_t nameBytes, uint32_t extraBytes, int32_t flags)
    : count_(count), nameBytes_(nameBytes), extraBytes_(extraBytes), flags_(flags) {
  // Each record is 4 score bytes, then the name field, then the extra bytes; count 10 with
  // nameBytes 16 and no extra gives 200 bytes. Without storage the other methods refuse or give 0.
  if (count != 0 && nameBytes != 0) storage_.assign(size_t(count) * RecordSize(), 0);
}

bool ScoreTable::Set(uint32_t position, int32_t score, const std::string& name, const void* extra) {
  if (!HasStorage() || position == 0 || position > count_) return false;
  if (name.size() >= nameBytes_) return false;
  uint8_t* record = Record(position);
  // The score is stored little-endian whatever the machine's byte order; ScoreAt reassembles it
  // the same way.
  for (int i = 0; i < 4; ++i) record[i] = uint8_t(uint32_t(score) >> (8 * i));
  std::memcpy(record + 4, name.data(), name.size());
  record[4 + name.size()] = 0;
  if (extraBytes_ != 0 && extra != nullptr)
    std::memcpy(record + 4 + nameBytes_, extra, extraBytes_);
  return true;
}

int32_t ScoreTable::ScoreAt(uint32_t position) const {
  if (!HasStorage() || position == 0 || position > count_) return 0;
  const uint8_t* record = Record(position);
  return int32_t(uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                 uint32_t(record[3]) << 24);
}

std::string ScoreTable::NameAt(uint32_t position) const {
  if (!HasStorage() || position == 0 || position > count_) return {};
  // A name read from a file may lack its terminator: it ends where a stored name must end.
  const char* name = reinterpret_cast<const char*>(Record(position) + 4);
  return std::string(name, strnlen(name, nameBytes_ - 1));
}

// Scans from the best record; an equal score stops the scan, so the newcomer goes above it. In the
// default descending table, 50 000 takes position 6 and 5 000 gets 0.
uint32_t ScoreTable::Place(int32_t score) const {
  const bool ascending = (flags_ & kAscending) != 0;
  for (uint32_t p = 1; p <= Count(); ++p) {
    const int32_t held = ScoreAt(p);
    if (ascending ? held >= score : held <= score) return p;
  }
  return 0;
}

bool ScoreTable::Insert(int32_t score, const std::string& name, const void* extra) {
  const uint32_t p = Place(score);
  if (p == 0) return false;
  const size_t size = RecordSize();
  // Shifts records p..count-1 one place down, overwriting the last. At p == count nothing moves
  // and the last record is replaced.
  if (p < count_) std::memmove(Record(p + 1), Record(p), size * (count_ - p));
  return Set(p, score, name.substr(0, nameBytes_ - 1), extra);
}

std::string ScoreTable::Encode() const {
  std::string bytes(storage_.begin(), storage_.end());
  Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

bool ScoreTable::Decode(const uint8_t* data, size_t size) {
  // Bytes beyond the table are ignored; a short input fails before any copy, so storage stays as
  // it was.
  if (!HasStorage() || data == nullptr || size < storage_.size()) return false;
  std::memcpy(storage_.data(), data, storage_.size());
  Scramble(storage_.data(), storage_.size());
  return true;
}

bool ScoreTable::Load(const std::string& path) {
  RawFile file;
  if (file.Open(path.c_str(), RawFile::kModeRead) == 0) return false;
  std::vector<uint8_t> bytes(storage_.size());
  uint32_t got = 0;
  // Read may return fewer bytes than asked, so reading repeats until the table is full or a read
  // gives 0.
  while (got < bytes.size()) {
    const uint32_t n = file.Read(bytes.data() + got, uint32_t(bytes.size() - got));
    if (n == 0) break;
    got += n;
  }
  file.Close();
  return Decode(bytes.data(), got);
}

bool ScoreTable::Save(const std::string& path) const {
  if (!HasStorage()) return false;
  const std::string bytes = Encode();
  return plat::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size());
}

void FillDefaultScores(ScoreTable& table) {
  static const char* const kNames[10] = {
      "Rivulon",
      "A game of water and walls",
      "-------------------",
      "Code: the Rivulon team",
      "Pictures: the Rivulon team",
      "Levels: the Rivulon team",
      "-------------------",
      "Thanks for playing!",
      "Can you at least beat me?",
      "Create more levels!",
  };
  // Position p gets 110000 - 10000 * p. Set's result is not checked: an entry whose name does not
  // fit the field is left as it was.
  for (uint32_t p = 1; p <= 10; ++p) table.Set(p, int32_t(110000 - 10000 * p), kNames[p - 1]);
}
