// TextTable: all captions, tool tips, help texts and level codes of the game, as named sections
// of indexed texts read from "data\texts.dat". File layout (little-endian; a sized string is a
// u32 length and that many bytes):
//   u32 magic 4660, u32 version 1, i32 section count,
//   per section: sized name, u32 entry count, per entry: sized text, sized second text (unused).
// Relies on Stream and StringList.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/StringList.h"

class Stream;

class TextTable {
 public:
  static constexpr uint32_t kMagic = 4660;
  static constexpr uint32_t kVersion = 1;

  // One section as a writer gives it: name and texts in index order.
  using SectionTexts = std::pair<std::string, std::vector<std::string>>;

  // The game's one table, built on first use.
  static TextTable& Instance();

  // Reads the file from the stream and closes it. False (nothing loaded) for a wrong magic; true
  // without contents for another version. A later section of the same name replaces the earlier;
  // a file cut short keeps what was complete.
  bool Load(Stream& stream);
  // The section of that name (case counts), or an empty list whose every index is invalid.
  const StringList& Section(const std::string& name) const;
  // Drops every section.
  void Clear() { sections_.clear(); }

  // The bytes of a texts file holding the given sections (second texts empty).
  static std::string Encode(const std::vector<SectionTexts>& sections);

 private:
  std::map<std::string, std::unique_ptr<StringList>> sections_;
  StringList empty_;
};
