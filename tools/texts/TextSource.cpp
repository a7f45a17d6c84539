// Parsing and merging of the text source (tools/texts/TextSource.h).
#include "TextSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/Cp1252.h"

namespace {

// The most entries one section may hold (the key names, the largest, have a few hundred): an
// empty range "A-B:" in the English source may not reach further.
constexpr long kMostEntries = 4096;

// The Windows-1252 byte of a Unicode code point, or -1 when the code page lacks it.
int ToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int b = 0x80; b < 0xA0; ++b)
    if (cp != 0 && Cp1252ToUnicode(static_cast<uint8_t>(b)) == cp) return b;
  return -1;
}

// Converts a UTF-8 line to Windows-1252; false for malformed UTF-8 or a character outside the code
// page.
bool Utf8ToCp1252(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    const uint8_t c = static_cast<uint8_t>(in[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) cp = c, extra = 0;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
    else return false;
    if (in.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const uint8_t d = static_cast<uint8_t>(in[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    const int b = ToCp1252(cp);
    if (b < 0) return false;
    out.push_back(static_cast<char>(b));
    i += extra + 1;
  }
  return true;
}

bool Fail(std::string& error, const std::string& path, int line, const std::string& message) {
  error = path + ":" + std::to_string(line) + ": " + message;
  return false;
}

// The printf conversions of a text in order ("%d", "%02d", "%%"), which a translation must keep.
std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t end = i + 1;
    while (end < text.size() &&
           std::string("0123456789.-+ #l").find(text[end]) != std::string::npos)
      ++end;
    found.push_back(text.substr(i, end + 1 - i));
    i = end;
  }
  return found;
}

// The "{name}" places of a text, sorted: a translation may move them but must keep them all.
std::vector<std::string> Places(const std::string& text) {
  std::vector<std::string> found;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    found.push_back(text.substr(open, close + 1 - open));
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& in) {
  std::string out;
  for (char ch : in) {
    const uint8_t b = static_cast<uint8_t>(ch);
    uint32_t cp = Cp1252ToUnicode(b);
    if (cp == 0 && b != 0) cp = b;  // the five unused codes stay as the C1 controls
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
      out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    else
      out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return out;
}

bool ParseTextSource(const std::string& path, const std::string& text, TextSource& source,
                     std::string& error, const TextSource* english) {
  source = TextSource{};
  source.path = path;
  std::vector<TextSection>& sections = source.sections;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    std::string converted;
    if (!Utf8ToCp1252(line, converted))
      return Fail(error, path, lineNo, "character outside Windows-1252 or bad UTF-8");
    if (converted[0] == '[') {
      if (converted.back() != ']' || converted.size() < 3)
        return Fail(error, path, lineNo, "section line must be [Name]");
      sections.push_back({converted.substr(1, converted.size() - 2), {}, {}});
    } else if (converted[0] == '|') {
      if (sections.empty() || sections.back().entries.empty() || sections.back().same.back())
        return Fail(error, path, lineNo, "\"|\" line without an entry");
      std::string rest = converted.substr(1);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      sections.back().entries.back() += "\\n" + rest;
    } else {
      const size_t colon = converted.find(':');
      if (sections.empty()) return Fail(error, path, lineNo, "entry before the first section");
      if (colon == std::string::npos)
        return Fail(error, path, lineNo, "entry lines are \"N: text\"");
      TextSection& section = sections.back();
      const std::string number = converted.substr(0, colon);
      std::string rest = converted.substr(colon + 1);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      // "A-B: =" keeps the English entries A to B (only in a translation; checked when merged);
      // "A-B:" with nothing after the colon makes A to B empty (a section indexed by number, such
      // as the key names, where some numbers have no text).
      char* numberEnd = nullptr;
      const long from = std::strtol(number.c_str(), &numberEnd, 10);
      long to = from;
      if (*numberEnd == '-' && (rest == "=" || rest.empty()))
        to = std::strtol(numberEnd + 1, &numberEnd, 10);
      if (number.empty() || *numberEnd != '\0' || to < from)
        return Fail(error, path, lineNo, "entry number expected before \":\"");
      if (from != static_cast<long>(section.entries.size())) {
        return Fail(error, path, lineNo,
                    "entry " + std::to_string(section.entries.size()) + " expected here");
      }
      // A range copies English entries: it cannot reach past the English section (a huge end
      // would otherwise grow the section until memory runs out).
      if (to > from && english == nullptr) {
        // The English source has no entries to copy; its empty ranges are bounded by the most
        // entries a section may hold.
        if (rest == "=") return Fail(error, path, lineNo, "\"A-B: =\" is only for a translation");
        if (to >= kMostEntries)
          return Fail(error, path, lineNo,
                      "a section holds at most " + std::to_string(kMostEntries) + " entries");
      } else if (to > from) {
        auto e = std::find_if(english->sections.begin(), english->sections.end(),
                              [&](const TextSection& s) { return s.name == section.name; });
        if (e == english->sections.end())
          return Fail(error, path, lineNo, "[" + section.name + "] is not in the English source");
        if (to >= static_cast<long>(e->entries.size())) {
          return Fail(error, path, lineNo,
                      "the English [" + section.name + "] ends at entry " +
                          std::to_string(static_cast<long>(e->entries.size()) - 1));
        }
      }
      const bool same = rest == "=";
      for (long i = from; i <= to; ++i) {
        section.entries.push_back(same ? std::string() : rest);
        section.same.push_back(same);
      }
    }
  }
  for (const TextSection& s : sections) {
    if (s.name == "Language" && s.entries.size() >= 2 && !s.same[0] && !s.same[1]) {
      source.code = s.entries[0];
      source.name = s.entries[1];
    }
  }
  if (source.code.empty() || source.name.empty())
    return Fail(error, path, lineNo, "[Language] must give the language code (0) and name (1)");
  return true;
}

bool MergeTranslation(const TextSource& english, const TextSource& translation,
                      std::vector<TextSection>& merged, std::string& error) {
  merged.clear();
  const std::string where = translation.path + ": ";
  for (const TextSection& t : translation.sections) {
    const bool known = std::any_of(english.sections.begin(), english.sections.end(),
                                   [&](const TextSection& e) { return e.name == t.name; });
    if (!known) return error = where + "[" + t.name + "] is not in the English source", false;
  }
  for (const TextSection& e : english.sections) {
    auto t = std::find_if(translation.sections.begin(), translation.sections.end(),
                          [&](const TextSection& s) { return s.name == e.name; });
    if (t == translation.sections.end())
      return error = where + "[" + e.name + "] is missing", false;
    const std::string section = "[" + e.name + "] ";
    if (t->entries.size() != e.entries.size()) {
      const size_t n = std::min(t->entries.size(), e.entries.size());
      return error = where + section + "entry " + std::to_string(n) +
                     (t->entries.size() < e.entries.size() ? " is missing" : " is not in English"),
             false;
    }
    TextSection out{e.name, {}, {}};
    for (size_t i = 0; i < e.entries.size(); ++i) {
      const std::string& text = t->same[i] ? e.entries[i] : t->entries[i];
      const std::string entry = section + "entry " + std::to_string(i) + ": ";
      if (Conversions(text) != Conversions(e.entries[i]))
        return error = where + entry + "its % conversions differ from the English text", false;
      if (Places(text) != Places(e.entries[i]))
        return error = where + entry + "its {key} names differ from the English text", false;
      out.entries.push_back(text);
    }
    merged.push_back(std::move(out));
  }
  return true;
}
