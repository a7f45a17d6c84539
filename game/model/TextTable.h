// TextTable: all captions, tool tips, help texts and level codes of the game, as named sections
// of indexed texts read from "data\texts.dat", in English and in every translation. File layout
// (little-endian; a sized string is a u32 length and that many bytes):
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
  // The section of that name (case counts) in the chosen language, or an empty list whose every
  // index is invalid. A translation's sections are stored as "CODE/Name" ("de/Menu"); the English
  // ones (and any other) under their own names, which are given when the chosen language lacks
  // the section.
  const StringList& Section(const std::string& name) const;

  // The section of that name in the given language, whichever is chosen (English: the plain one).
  const StringList& SectionIn(const std::string& language, const std::string& name) const;
  // The languages the table holds, from its section "Languages": code and own name, English first.
  std::vector<std::pair<std::string, std::string>> Languages() const;
  // Chooses the language Section() gives: "" or the first language's code (English) for the
  // sections under their own names, another code for that translation's.
  void SetLanguage(const std::string& code);
  // The chosen language's code ("" until chosen).
  const std::string& Language() const { return language_; }
  // Drops every section.
  void Clear() { sections_.clear(); }

  // The bytes of a texts file holding the given sections (second texts empty).
  static std::string Encode(const std::vector<SectionTexts>& sections);

  // A text of the table with its blanks filled: each "%s" in turn becomes the next value (none
  // left: nothing). Nothing else in the text is special, so a text is never taken as a format.
  static std::string FillIn(const std::string& text, const std::vector<std::string>& values);
  // A text of the table with a number in it: the first "%d", or "%0Nd" (N zero-padded digits, up
  // to 9), becomes `value`, and "%%" becomes "%". Any other "%" stands as it is, so a damaged or
  // hand-made text can never act as a format.
  static std::string FillInNumber(const std::string& text, int value);

 private:
  std::map<std::string, std::unique_ptr<StringList>> sections_;
  StringList empty_;
  std::string language_;
  std::string prefix_;  // "CODE/" of a translation, "" for English
};
