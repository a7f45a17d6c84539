// TextTable: loading sections from a stream, looking them up, and writing the file layout.
#include "game/model/TextTable.h"

#include "engine/core/LittleEndian.h"
#include "engine/files/Stream.h"

namespace {

// Writes a sized string as the layout has it: a u32 length, then the bytes with no terminator.
void PutString(std::string& out, const std::string& text) {
  PutU32(out, uint32_t(text.size()));
  out += text;
}

}  // namespace

TextTable& TextTable::Instance() {
  // A function-local static, so it is constructed once, on the first call.
  static TextTable table;
  return table;
}

// Sections already held are kept; those read are added or replace one of the same name.
bool TextTable::Load(Stream& stream) {
  if (stream.ReadU32() != kMagic) {
    stream.Close();
    return false;
  }
  if (stream.ReadU32() != kVersion) {
    stream.Close();
    return true;
  }
  const int32_t count = int32_t(stream.ReadU32());
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    stream.ReadString(name);
    // A section count beyond the file's contents ends with the file, not after billions of
    // empty reads.
    if (stream.EndReached()) break;
    auto list = std::make_unique<StringList>(0);
    list->Load(stream, false);
    sections_[name] = std::move(list);
    if (stream.EndReached()) break;
  }
  stream.Close();
  return true;
}

const StringList& TextTable::Section(const std::string& name) const {
  if (!prefix_.empty()) {
    // With prefix "de/", the name "Menu" is looked up as "de/Menu" first, then as "Menu".
    auto translated = sections_.find(prefix_ + name);
    if (translated != sections_.end()) return *translated->second;
  }
  auto it = sections_.find(name);
  return it != sections_.end() ? *it->second : empty_;
}

const StringList& TextTable::SectionIn(const std::string& language, const std::string& name) const {
  auto it = sections_.find(language + "/" + name);
  // Falls back to the plain section, which is also what a language stored under plain names gets.
  if (it == sections_.end()) it = sections_.find(name);
  return it != sections_.end() ? *it->second : empty_;
}

std::vector<std::pair<std::string, std::string>> TextTable::Languages() const {
  std::vector<std::pair<std::string, std::string>> languages;
  auto it = sections_.find("Languages");
  if (it == sections_.end()) return languages;
  const StringList& list = *it->second;
  // Entries are taken in pairs (code, own name); with 5 entries the pairs are 0-1 and 2-3, and
  // entry 4 is dropped.
  for (uint64_t i = 0; i + 1 < list.Count(); i += 2)
    languages.emplace_back(list.Get(i), list.Get(i + 1));
  return languages;
}

void TextTable::SetLanguage(const std::string& code) {
  language_ = code;
  const auto languages = Languages();
  // The first language comes from the loaded table, so before Load any non-empty code gets a
  // prefix; lookups still fall back to plain sections.
  const bool english = code.empty() || (!languages.empty() && languages.front().first == code);
  prefix_ = english ? "" : code + "/";
}

std::string TextTable::Encode(const std::vector<SectionTexts>& sections) {
  std::string out;
  PutU32(out, kMagic);
  PutU32(out, kVersion);
  PutU32(out, uint32_t(sections.size()));
  for (const auto& [name, texts] : sections) {
    PutString(out, name);
    PutU32(out, uint32_t(texts.size()));
    for (const std::string& text : texts) {
      PutString(out, text);
      // The layout has a second sized text per entry; it is always written empty.
      PutString(out, std::string());
    }
  }
  return out;
}

std::string TextTable::FillInNumber(const std::string& text, int value) {
  std::string out;
  bool filled = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    // A doubled percent becomes one, even after the number is filled in.
    if (text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // "%d" or "%0Nd" with one digit N.
    size_t end = i + 1;
    int width = 0;
    // Padding needs "0", a digit 1-9 and room for a "d" after it; "%0d" fails this and is copied
    // as text.
    if (text[end] == '0' && end + 2 < text.size() && text[end + 1] >= '1' && text[end + 1] <= '9') {
      width = text[end + 1] - '0';
      end += 2;
    }
    // Once a number is placed, later "%d" are copied as they stand.
    if (filled || end >= text.size() || text[end] != 'd') {
      out += text[i];
      continue;
    }
    // Negating in 64 bits keeps INT_MIN in range; the sign goes before the padding, so "%03d"
    // gives "-007" for -7 and "007" for 7.
    std::string digits = std::to_string(value < 0 ? -int64_t{value} : int64_t{value});
    if (digits.size() < size_t(width)) digits.insert(0, size_t(width) - digits.size(), '0');
    if (value < 0) out += '-';
    out += digits;
    filled = true;
    i = end;
  }
  return out;
}

std::string TextTable::FillIn(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      // A "%s" with no value left is dropped; surplus values are ignored.
      if (next < values.size()) out += values[next++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
