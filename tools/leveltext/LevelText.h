// LevelText: the readable text form of a level file (board drawn in ASCII with walls on the cell
// edges, cell contents as letters, description, author, fill limit) and the level file's bytes
// (300 column-major cell words, two u16-sized strings, marker 4660 and the fill limit).
// The parser survives any input. Relies on the standard library only; shared by the level tool,
// its tests and its fuzz target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace leveltext {

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr uint32_t kWallTop = 0x001, kWallRight = 0x002, kWallBottom = 0x004, kWallLeft = 0x008;
constexpr uint32_t kFaucet = 0x010, kPlayerStart = 0x020, kTree = 0x040, kDeadTree = 0x080, kClock = 0x100;

struct Level {
  std::string description = "no desc";
  std::string author = "nobody";
  bool hasFill = true;  // false: the file ends after the author (no marker, no fill limit)
  int32_t fill = 50;
  uint32_t cells[kColumns * kRows] = {};  // index 15 * column + row
  uint32_t Get(int c, int r) const { return cells[kRows * c + r]; }
  uint32_t& At(int c, int r) { return cells[kRows * c + r]; }
};

// Parses the text form; false with "line N: message" in `error` for anything malformed.
bool Parse(const std::string& text, Level& out, std::string& error);
// Prints the text form; Parse of the result gives the same level.
std::string Print(const Level& level);

// Serialises the level file.
std::vector<uint8_t> Encode(const Level& level);
// Reads a level file as the game does: cells the file lacks stay as after a reset (start top-left,
// faucet bottom-right), strings stop at the end of the data, and without the marker 4660 the level
// has no fill limit. Never fails: any bytes give a level.
Level Decode(const std::vector<uint8_t>& bytes);

}  // namespace leveltext
