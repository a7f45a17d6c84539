// Fuzz target: the texts tool's reader of text sources: any bytes as an English source, and as a
// translation of a small English source, merged when it parses. A translation never holds more
// entries than the English source has plus one per line (a range copies English entries only).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/texts/TextSource.h"

namespace {

const TextSource& English() {
  static const TextSource english = [] {
    TextSource source;
    std::string error;
    const std::string text =
        "[Language]\n0: en\n1: English\n[Menu]\n0: Play\n1: Level %02d of {left}\n"
        "[Codes]\n0: AB12\n1: CD34\n2: OK\n";
    if (!ParseTextSource("texts.txt", text, source, error)) std::abort();
    return source;
  }();
  return english;
}

size_t Entries(const TextSource& source) {
  size_t n = 0;
  for (const TextSection& s : source.sections) n += s.entries.size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  TextSource source;
  std::string error;
  if (ParseTextSource("texts.txt", bytes, source, error)) {
    if (Entries(source) > lines) std::abort();
    for (const TextSection& s : source.sections)
      if (s.entries.size() != s.same.size()) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  TextSource translation;
  if (!ParseTextSource("texts.de.txt", bytes, translation, error, &English())) return 0;
  if (Entries(translation) > Entries(English()) + lines) std::abort();
  std::vector<TextSection> merged;
  if (MergeTranslation(English(), translation, merged, error)) {
    if (merged.size() != English().sections.size()) std::abort();
    for (size_t i = 0; i < merged.size(); ++i)
      if (merged[i].entries.size() != English().sections[i].entries.size()) std::abort();
  }
  Cp1252ToUtf8(bytes);
  return 0;
}
