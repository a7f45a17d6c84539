// LevelRecords: the records and their file.
#include "game/model/LevelRecords.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/model/LevelData.h"

namespace {

// Decode requires this exact line at the start of the file.
constexpr char kHeader[] = "rivulon records 1\n";

// Reads a whole number without sign in [0, most] from `text` at `at` up to the character `end`.
// A number has one spelling, the one the file is written with: no leading zero.
bool ReadNumber(const std::string& text, size_t& at, char end, long long most, long long& value) {
  // The number runs up to the first `end` after `at`. An empty number or one longer than 12 digits
  // is rejected, so `value` stays far below the limits of long long before it is compared with
  // `most`.
  const size_t stop = text.find(end, at);
  if (stop == std::string::npos || stop == at || stop - at > 12) return false;
  // "007" is refused, while "0" is accepted.
  if (text[at] == '0' && stop - at > 1) return false;
  value = 0;
  for (size_t i = at; i < stop; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  at = stop + 1;
  return value <= most;
}

}  // namespace

bool LevelRecords::NoteWin(int level, int32_t score, int walls) {
  // The walls must stay below kMostWalls, the same bound Decode accepts, so every record noted can
  // be read back.
  if (level < 1 || level > LevelData::kLastLevel || score < 0 || walls < 0 || walls >= kMostWalls)
    return false;
  // A first win stores both the score and the walls as they are.
  auto [at, fresh] = records_.try_emplace(level, LevelRecord{score, walls});
  if (fresh) return true;
  LevelRecord& r = at->second;
  const LevelRecord before = r;
  r.bestScore = std::max(r.bestScore, score);
  r.fewestWalls = std::min(r.fewestWalls, walls);
  // A win that only equals a record changes nothing and returns false.
  return r.bestScore != before.bestScore || r.fewestWalls != before.fewestWalls;
}

const LevelRecord* LevelRecords::Find(int level) const {
  const auto at = records_.find(level);
  return at == records_.end() ? nullptr : &at->second;
}

std::string LevelRecords::Encode() const {
  std::string out = kHeader;
  for (const auto& [level, r] : records_)
    out += std::to_string(level) + " " + std::to_string(r.bestScore) + " " +
           std::to_string(r.fewestWalls) + "\n";
  return out;
}

bool LevelRecords::Decode(const std::string& bytes) {
  if (bytes.rfind(kHeader, 0) != 0) return false;
  std::map<int, LevelRecord> read;
  size_t at = sizeof kHeader - 1;
  int last = 0;
  while (at < bytes.size()) {
    long long level = 0, score = 0, walls = 0;
    if (!ReadNumber(bytes, at, ' ', LevelData::kLastLevel, level) ||
        !ReadNumber(bytes, at, ' ', INT32_MAX, score) ||
        !ReadNumber(bytes, at, '\n', kMostWalls - 1, walls) || level <= last)
      return false;
    last = int(level);
    read[last] = LevelRecord{int32_t(score), int(walls)};
  }
  // The records are replaced only after the whole file has been read, so any failure leaves them
  // as they were. For example, "rivulon records 1\n3 120 7\n" gives level 3 a best score of 120
  // and fewest walls of 7.
  records_ = std::move(read);
  return true;
}
