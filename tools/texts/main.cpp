// texts: compiles the readable text source of the game's screens and its translations into
// "data\texts.dat" (magic 4660, version 1, named sections of entries, each a sized text and an
// empty second text), and prints a compiled file back as source. The sources are UTF-8; the file
// holds Windows-1252. Parsing and the checks of a translation are in TextSource.*.
// Relies on TextTable for the file layout and tools/common (command line, file reading and
// writing).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "TextSource.h"
#include "game/model/TextTable.h"

namespace {

const char* kFormat =
    "Source: [Name] starts a section; \"N: text\" is entry N (in order from 0); a line starting "
    "with\n"
    "\"|\" continues the entry on a new line (written as the two characters \\n); \"#\" lines are "
    "comments;\n"
    "\"A-B:\" with nothing after it makes entries A to B empty.\n"
    "[Language] gives the language's code (entry 0) and its own name (entry 1). A translation has\n"
    "every section and entry of the English source; \"A-B: =\" keeps English entries A to B.\n";

// Reads a source file; a translation with its `english` source.
bool ReadSource(const std::string& path, TextSource& source, const TextSource* english = nullptr) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, error) ||
      !ParseTextSource(path, std::string(bytes.begin(), bytes.end()), source, error, english)) {
    std::fprintf(stderr, "texts: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The English sections under their names, each translation's under "CODE/Name", and the section
// "Languages": code and own name of every language, English first.
int Compile(const std::string& source, const std::vector<std::string>& translations,
            const std::string& target) {
  TextSource english;
  if (!ReadSource(source, english)) return 1;
  std::vector<TextTable::SectionTexts> table;
  std::vector<std::string> languages{english.code, english.name};
  for (const TextSection& s : english.sections) table.emplace_back(s.name, s.entries);
  for (const std::string& path : translations) {
    TextSource translation;
    if (!ReadSource(path, translation, &english)) return 1;
    for (size_t i = 0; i < languages.size(); i += 2) {
      if (languages[i] == translation.code) {
        std::fprintf(stderr, "texts: %s: the language %s is given twice\n", path.c_str(),
                     translation.code.c_str());
        return 1;
      }
    }
    // The build names the translated pictures by the file name's code: the two must agree.
    const std::string file = path.substr(path.find_last_of('/') + 1);
    if (file != "texts." + translation.code + ".txt") {
      std::fprintf(stderr, "texts: %s: a translation to %s is named texts.%s.txt\n", path.c_str(),
                   translation.code.c_str(), translation.code.c_str());
      return 1;
    }
    std::vector<TextSection> merged;
    std::string error;
    if (!MergeTranslation(english, translation, merged, error))
      return std::fprintf(stderr, "texts: %s\n", error.c_str()), 1;
    for (const TextSection& s : merged)
      table.emplace_back(translation.code + "/" + s.name, s.entries);
    languages.push_back(translation.code);
    languages.push_back(translation.name);
  }
  table.emplace_back("Languages", languages);
  const std::string encoded = TextTable::Encode(table);
  const std::vector<uint8_t> out(encoded.begin(), encoded.end());
  std::string error;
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
  std::vector<std::string> translations;
  CLI::App* compile = app.add_subcommand("compile", "source to texts.dat");
  compile->add_option("SOURCE.txt", source, "the text source (UTF-8)")
      ->required()
      ->check(kInputFile);
  compile->add_option("OUT.dat", target, "the text table to write")->required();
  compile->add_option("--translation,-t", translations, "a translation of the source (UTF-8)")
      ->check(kInputFile);
  CLI::App* dump = app.add_subcommand("dump", "texts.dat back to source (on standard output)");
  dump->add_option("IN.dat", dumped, "the text table")->required()->check(kInputFile);
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  if (*compile) return Compile(source, translations, target);
  return Dump(dumped);
}
