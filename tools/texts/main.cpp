// texts: compiles the readable text source of the game's screens into "data\texts.dat" (magic 4660,
// version 1, named sections of entries, each a sized text and an empty second text), and prints a
// compiled file back as source. The source is UTF-8; the file holds Windows-1252.
// Relies on TextTable for the file layout and tools/common (command line, file reading and
// writing).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "game/model/TextTable.h"

namespace {

const char* kFormat =
    "Source: [Name] starts a section; \"N: text\" is entry N (in order from 0); a line starting "
    "with\n"
    "\"|\" continues the entry on a new line (written as the two characters \\n); \"#\" lines are "
    "comments.\n";

struct Section {
  std::string name;
  std::vector<std::string> entries;
};

// The Windows-1252 byte of a Unicode code point, or -1 when the code page lacks it.
int ToCp1252(uint32_t cp) {
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (high[i] == cp && cp != 0) return 0x80 + i;
  return -1;
}

uint32_t FromCp1252(uint8_t b) {
  static const uint16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : b;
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

std::string Cp1252ToUtf8(const std::string& in) {
  std::string out;
  for (char ch : in) {
    const uint32_t cp = FromCp1252(static_cast<uint8_t>(ch));
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
      out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    else
      out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return out;
}

bool Fail(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "texts: %s:%d: %s\n", path.c_str(), line, message.c_str());
  return false;
}

bool Parse(const std::string& path, const std::string& text, std::vector<Section>& sections) {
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
      return Fail(path, lineNo, "character outside Windows-1252 or bad UTF-8");
    if (converted[0] == '[') {
      if (converted.back() != ']' || converted.size() < 3)
        return Fail(path, lineNo, "section line must be [Name]");
      sections.push_back({converted.substr(1, converted.size() - 2), {}});
    } else if (converted[0] == '|') {
      if (sections.empty() || sections.back().entries.empty())
        return Fail(path, lineNo, "\"|\" line without an entry");
      std::string rest = converted.substr(1);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      sections.back().entries.back() += "\\n" + rest;
    } else {
      const size_t colon = converted.find(':');
      if (sections.empty()) return Fail(path, lineNo, "entry before the first section");
      if (colon == std::string::npos) return Fail(path, lineNo, "entry lines are \"N: text\"");
      char* numberEnd = nullptr;
      const std::string number = converted.substr(0, colon);
      const long index = std::strtol(number.c_str(), &numberEnd, 10);
      if (number.empty() || *numberEnd != '\0')
        return Fail(path, lineNo, "entry number expected before \":\"");
      if (index != static_cast<long>(sections.back().entries.size())) {
        return Fail(path, lineNo,
                    "entry " + std::to_string(sections.back().entries.size()) + " expected here");
      }
      std::string rest = converted.substr(colon + 1);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      sections.back().entries.push_back(rest);
    }
  }
  return true;
}

int Compile(const std::string& source, const std::string& target) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(source, bytes, error))
    return std::fprintf(stderr, "texts: %s\n", error.c_str()), 1;
  std::vector<Section> sections;
  if (!Parse(source, std::string(bytes.begin(), bytes.end()), sections)) return 1;
  std::vector<TextTable::SectionTexts> table;
  for (const Section& s : sections) table.emplace_back(s.name, s.entries);
  const std::string encoded = TextTable::Encode(table);
  const std::vector<uint8_t> out(encoded.begin(), encoded.end());
  if (!WriteFileBytes(target, out, error))
    return std::fprintf(stderr, "texts: %s\n", error.c_str()), 1;
  return 0;
}

// Bounds-checked reading of a compiled file.
struct Reader {
  const std::vector<uint8_t>& b;
  size_t pos = 0;
  bool U32(uint32_t& v) {
    if (b.size() - pos < 4) return false;
    v = b[pos] | (b[pos + 1] << 8) | (b[pos + 2] << 16) | (static_cast<uint32_t>(b[pos + 3]) << 24);
    pos += 4;
    return true;
  }
  bool String(std::string& s) {
    uint32_t n;
    if (!U32(n) || b.size() - pos < n) return false;
    s.assign(b.begin() + pos, b.begin() + pos + n);
    pos += n;
    return true;
  }
};

int Dump(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, error))
    return std::fprintf(stderr, "texts: %s\n", error.c_str()), 1;
  Reader in{bytes};
  uint32_t magic, version, count;
  if (!in.U32(magic) || magic != 4660 || !in.U32(version) || version != 1 || !in.U32(count)) {
    return std::fprintf(stderr, "texts: %s is no text table of version 1\n", path.c_str()), 1;
  }
  for (uint32_t s = 0; s < count; ++s) {
    std::string name, text, second;
    uint32_t entries;
    if (!in.String(name) || !in.U32(entries))
      return std::fprintf(stderr, "texts: %s is cut short\n", path.c_str()), 1;
    std::printf("[%s]\n", Cp1252ToUtf8(name).c_str());
    for (uint32_t e = 0; e < entries; ++e) {
      if (!in.String(text) || !in.String(second))
        return std::fprintf(stderr, "texts: %s is cut short\n", path.c_str()), 1;
      std::string shown = Cp1252ToUtf8(text);
      for (size_t at; (at = shown.find("\\n")) != std::string::npos;) shown.replace(at, 2, "\n|");
      std::printf("%u: %s\n", e, shown.c_str());
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compiles the text source of the game's screens into texts.dat and prints it back.",
               "texts"};
  app.footer(kFormat);
  app.require_subcommand(1);
  std::string source, target, dumped;
  CLI::App* compile = app.add_subcommand("compile", "source to texts.dat");
  compile->add_option("SOURCE.txt", source, "the text source (UTF-8)")
      ->required()
      ->check(kInputFile);
  compile->add_option("OUT.dat", target, "the text table to write")->required();
  CLI::App* dump = app.add_subcommand("dump", "texts.dat back to source (on standard output)");
  dump->add_option("IN.dat", dumped, "the text table")->required()->check(kInputFile);
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  if (*compile) return Compile(source, target);
  return Dump(dumped);
}
