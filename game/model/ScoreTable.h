// ScoreTable: a fixed number of records (score, zero-terminated name, optional extra bytes) kept
// in order, best first, with the scrambled file format (each byte XOR-ed with the low 8 bits of
// its offset). Relies on RawFile for the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScoreTable {
 public:
  static constexpr int32_t kAscending = 1;  // flags bit 0: lower scores are better

  // Allocates count records of 4 + nameBytes + extraBytes bytes, zero-filled; no storage when
  // count is 0 (or nameBytes is 0, which leaves no room for a terminator).
  ScoreTable(uint32_t count, uint32_t nameBytes, uint32_t extraBytes, int32_t flags);

  uint32_t Count() const { return HasStorage() ? count_ : 0; }
  uint32_t RecordSize() const { return 4 + nameBytes_ + extraBytes_; }

  // Writes one record. False without storage, for a position outside 1..count, or for a name of
  // nameBytes characters or more. Extra data (extraBytes bytes) is copied when given.
  bool Set(uint32_t position, int32_t score, const std::string& name, const void* extra = nullptr);
  // Score and name at a position; 0 and the empty text outside 1..count. A name is at most
  // nameBytes - 1 characters, even when a file left out its terminator.
  int32_t ScoreAt(uint32_t position) const;
  std::string NameAt(uint32_t position) const;
  // The position a score would take (an equal score goes above), or 0 when it takes none.
  uint32_t Place(int32_t score) const;
  // Inserts a score at its place, moving the records below it down (the last drops out). A name
  // too long for the field is cut to fit. False when the score takes no place.
  bool Insert(int32_t score, const std::string& name, const void* extra = nullptr);

  // Reads the scrambled table. False, leaving the table unchanged, when the file cannot be opened
  // or holds less than the whole table.
  bool Load(const std::string& path);
  // Writes the scrambled table through a temporary file renamed into place. False, leaving the
  // old file as it was, when that fails.
  bool Save(const std::string& path) const;

  // The scrambled bytes of the whole table, and the reverse; Decode fails like Load.
  std::string Encode() const;
  bool Decode(const uint8_t* data, size_t size);

 private:
  bool HasStorage() const { return !storage_.empty(); }
  uint8_t* Record(uint32_t position) { return &storage_[size_t(position - 1) * RecordSize()]; }
  const uint8_t* Record(uint32_t position) const {
    return &storage_[size_t(position - 1) * RecordSize()];
  }

  uint32_t count_;
  uint32_t nameBytes_;
  uint32_t extraBytes_;
  int32_t flags_;
  std::vector<uint8_t> storage_;
};

// Fills the game's table (10 records) with its ten default records, 100 000 down to 10 000.
void FillDefaultScores(ScoreTable& table);
