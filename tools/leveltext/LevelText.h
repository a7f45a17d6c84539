// LevelText: the readable text form of a level file (board drawn in ASCII with walls on the cell
// edges, cell contents as letters, description, author, fill limit) and the level file's bytes
// (300 column-major cell words, two u16-sized strings, marker 4660 and the fill limit).
// The parser survives any input. Relies on LevelData for the file's bytes; shared by the leveltext
// tool, its tests and its fuzz target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LevelData;

namespace leveltext {

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr uint32_t kWallTop = 0x001, kWallRight = 0x002, kWallBottom = 0x004, kWallLeft = 0x008;
constexpr uint32_t kFaucet = 0x010, kPlayerStart = 0x020, kTree = 0x040, kDeadTree = 0x080,
                   kClock = 0x100;

struct Level {
  std::string description = "no desc";
  std::string author = "nobody";
  int32_t fill = 50;
  uint32_t cells[kColumns * kRows] = {};  // index 15 * column + row
  uint32_t Get(int c, int r) const { return cells[kRows * c + r]; }
  uint32_t& At(int c, int r) { return cells[kRows * c + r]; }
};

// Parses the text form; false with "line N: message" in `error` for anything malformed.
bool Parse(const std::string& text, Level& out, std::string& error);
// Prints the text form; Parse of the result gives the same level.
std::string Print(const Level& level);

// Copies the level into a LevelData (fill limit included) and back. Never fail.
void ToLevelData(const Level& level, LevelData& out);
Level FromLevelData(const LevelData& data);

// The bytes of the level file (written by LevelData), and a level read from any bytes as the game
// reads a level file (LevelData: missing parts stay as after a reset).
std::vector<uint8_t> Encode(const Level& level);
Level Decode(const std::vector<uint8_t>& bytes);

}  // namespace leveltext
