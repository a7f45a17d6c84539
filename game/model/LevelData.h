// LevelData: one level of 20 x 15 cell words with its description, author and fill limit, and
// the level file format. Relies on RawFile for disk access, the atomic-write helper of
// platform/files.h for saving, and the variable store for the fill limit (kFillLimit, which it
// names).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class VariableStore;

// Cell word bits shared by the board, the water and the rules.
enum CellBits : uint32_t {
  WallTop = 0x001,
  WallRight = 0x002,
  WallBottom = 0x004,
  WallLeft = 0x008,
  Faucet = 0x010,
  PlayerStart = 0x020,
  Tree = 0x040,
  DeadTree = 0x080,
  SavedTree = 0x0C0,
  ClockItem = 0x100,
};

// Level file layout (little-endian, no padding):
//   300 x u32 cell words, column-major (index 15 * c + r)
//   u16 description length, description bytes
//   u16 author length, author bytes
//   optional extension: u32 marker 4660, i32 fill limit in percent
class LevelData {
 public:
  static constexpr int kColumns = 20;
  static constexpr int kRows = 15;
  static constexpr int kCells = kColumns * kRows;
  // Levels are numbered 1 .. kLastLevel; after the last the game starts again at 1.
  static constexpr int kLastLevel = 99;
  static constexpr uint32_t kExtensionMarker = 4660;
  // The variable that holds the fill limit of the level being played or edited.
  static constexpr char kFillLimit[] = "FillLimit";

  LevelData();

  // Description "no desc", author "nobody", every cell 0, start at (0, 0), faucet at (19, 14).
  // The fill limit is left alone. Never fails.
  void Reset();

  // Reads a level file into this level (after a reset). Returns false, leaving the reset board,
  // when the file cannot be opened. Short files leave the missing parts as reset; the extension
  // sets the fill limit and the variable kFillLimit only when its marker is present.
  bool Load(const std::string& path);

  // Writes this level with the current kFillLimit (the level's own field when no variable store
  // is attached) through a temporary file renamed into place. Returns false, leaving any old file
  // as it was, when the file cannot be written.
  bool Save(const std::string& path) const;

  // Cell word at (c, r), with both coordinates clamped to the board. Never fails.
  uint32_t Get(int c, int r) const;
  // Stores the word when (c, r) lies on the board; other coordinates are ignored.
  void Set(int c, int r, uint32_t word);

  const std::string& Description() const { return description_; }
  const std::string& Author() const { return author_; }
  void SetDescription(const std::string& text) { description_ = text; }
  void SetAuthor(const std::string& text) { author_ = text; }
  int32_t FillLimit() const { return fillLimit_; }
  void SetFillLimit(int32_t percent) { fillLimit_ = percent; }

  // The store that holds kFillLimit; null detaches it. The store must outlive this level.
  void AttachVariables(VariableStore* variables) { variables_ = variables; }

  // Changes whenever a cell changes (a copy keeps it with the cells); lets caches of the board
  // notice edits.
  uint64_t Revision() const { return revision_; }

  // Parses the bytes of a level file; the same rules as Load. Returns false only for null data
  // with a non-zero size.
  bool LoadFromBytes(const uint8_t* data, size_t size);
  // The bytes Save writes.
  std::string SaveToBytes() const;

 private:
  std::string description_ = "no desc";
  std::string author_ = "nobody";
  int32_t fillLimit_ = 50;
  std::array<uint32_t, kCells> cells_{};
  VariableStore* variables_ = nullptr;
  uint64_t revision_ = 0;
};
