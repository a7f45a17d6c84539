// TextTable: loading sections from a stream, looking them up, and writing the file layout.
#include "game/model/TextTable.h"

#include "engine/core/LittleEndian.h"
#include "engine/files/Stream.h"

namespace {

void PutString(std::string& out, const std::string& text) {
  PutU32(out, uint32_t(text.size()));
  out += text;
}

}  // namespace

TextTable& TextTable::Instance() {
  static TextTable table;
  return table;
}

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
  auto it = sections_.find(name);
  return it != sections_.end() ? *it->second : empty_;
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
      PutString(out, std::string());
    }
  }
  return out;
}
