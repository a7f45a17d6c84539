// The variable store of engine/frame/VariableStore.h.
#include "engine/frame/VariableStore.h"

#include <vector>

#include "engine/files/RawFile.h"

// Shared by every store: the first call returns 1, and each later call counts up. Two stores
// therefore never share a generation, and a default Handle's all-ones generation goes unmatched
// until its first lookup.
uint64_t VariableStore::NextGeneration() {
  static uint64_t next = 0;
  return ++next;
}

void VariableStore::SetValue(const std::string& name, const std::string& text) {
  auto [it, created] = values_.try_emplace(name, text);
  // Only creation renews the generation. Overwriting an existing entry keeps its map node, so
  // pointers cached by handles still point at the new text.
  if (created) generation_ = NextGeneration();
  else it->second = text;
}

std::string VariableStore::GetValue(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::string() : it->second;
}

void VariableStore::SetInt(const std::string& name, int32_t n) {
  SetValue(name, std::to_string(n));
}

int32_t VariableStore::GetInt(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0 : ParseInt(it->second);
}

void VariableStore::AddInt(const std::string& name, int32_t delta) {
  // The addition is done unsigned so that it wraps instead of overflowing. For example, 2147483647
  // plus 1 gives the bit pattern 0x80000000, stored as -2147483648.
  uint32_t sum = static_cast<uint32_t>(GetInt(name)) + static_cast<uint32_t>(delta);
  SetInt(name, static_cast<int32_t>(sum));
}

void VariableStore::Erase(const std::string& name) {
  // Erasing a missing name leaves the generation alone, so handles keep their cached lookups.
  if (values_.erase(name) != 0) generation_ = NextGeneration();
}

int32_t VariableStore::ParseInt(const std::string& text) {
  // Skips spaces and the characters tab through carriage return, then an optional sign, then reads
  // digits until the first non-digit. Digits accumulate unsigned, so long numbers wrap: " -12x"
  // gives -12, and "4294967297" gives 1.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // Negating the unsigned value yields the same 32-bit pattern a signed negation would.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

namespace {

// Appends a u32 length and the bytes of `text`.
void WriteSized(RawFile& file, const std::string& text) {
  file.WriteU32(static_cast<uint32_t>(text.size()));
  if (!text.empty()) file.Write(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

bool VariableStore::Save(const char* path) const {
  RawFile file;
  if (!file.OpenReplace(path)) return false;
  // The count is the map size, and the pairs follow in the map's name order.
  file.WriteU32(static_cast<uint32_t>(values_.size()));
  for (const auto& [name, value] : values_) {
    WriteSized(file, name);
    WriteSized(file, value);
  }
  return file.Commit();
}

bool VariableStore::Load(const char* path) {
  RawFile file;
  if (!file.Open(path, RawFile::kModeRead)) return false;
  // The count comes from the file unchecked; the AtEnd test below stops the loop when the data
  // runs out first.
  int32_t count = static_cast<int32_t>(file.ReadU32());
  for (int32_t i = 0; i < count; ++i) {
    // Past the end of the data every further entry reads as an empty name with an empty value:
    // store that once instead of repeating it up to a count the file may have made up.
    if (file.AtEnd()) {
      SetValue(std::string(), std::string());
      break;
    }
    std::string name, value;
    file.ReadString(name);
    file.ReadString(value);
    SetValue(name, value);
  }
  file.Close();
  // Returns true even when the data ended early, since whatever it held is already stored.
  return true;
}
