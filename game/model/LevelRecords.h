// LevelRecords: the player's best per level: the highest score a level gave when it was won and
// the fewest walls with which it was won (two records of their own: the fewest walls need not
// come from the best score's win). Kept in a text file of its own:
//   rivulon records 1
//   LEVEL SCORE WALLS      one line per level won, levels rising, each once
// Decode takes only a whole file of that form (anything else is damaged, to be kept aside).
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct LevelRecord {
  int32_t bestScore = 0;
  int fewestWalls = 0;
};

class LevelRecords {
 public:
  static constexpr int kMostWalls = 1000;  // more walls than a board has edges: not a record

  // Notes that `level` was won with `score` points and `walls` walls. True when a record changed.
  bool NoteWin(int level, int32_t score, int walls);
  // The records of `level`, null when it was never won.
  const LevelRecord* Find(int level) const;
  const std::map<int, LevelRecord>& All() const { return records_; }

  std::string Encode() const;
  // Replaces the records with those in `bytes`; false, changing nothing, when they are not a
  // whole records file.
  bool Decode(const std::string& bytes);

 private:
  std::map<int, LevelRecord> records_;
};
