// leveltext: compiles the readable level text into the game's level file ("level\level%d.dat") and
// decompiles a level file back into text; turns a level file into its share code and back.
// Relies on LevelText (and through it LevelData), the game's ShareCode and tools/common.
#include <cstdio>
#include <string>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "LevelText.h"
#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"

namespace {

// Help footer shown by the command line. It describes the same format that Parse accepts and Print
// writes.
const char* kFormat =
    "Level text:\n"
    "  description: TEXT      author: TEXT      fill: PERCENT\n"
    "  board:                 then 31 lines: 16 corner lines and 15 cell lines, 61 characters "
    "each\n"
    "    corner line  +--+  .  +   \"--\" is a wall on that cell edge, blanks none; corners are "
    "free\n"
    "    cell line    |S |F    \"|\" is a wall on the edge between two cells; two letters per "
    "cell:\n"
    "                 S start  F faucet  T tree  D dead tree  V saved tree  C clock  (. or blank: "
    "none)\n"
    "  cell C R WORD          sets the exact 32-bit word of cell (C, R) after the board (for "
    "walls\n"
    "                         recorded on one side only, or unusual bits)\n"
    "  Lines starting with # outside the board are comments.\n"
    "  In the description and author texts, \\\\ stands for one backslash and \\xHH (two hex "
    "digits)\n"
    "  for the byte HH; any other backslash is an error. Decompiling writes control bytes as "
    "\\xHH.\n";

bool ReadText(const std::string& path, std::string& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, error))
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), false;
  // The file's bytes are taken as they are, with no check of the encoding. Parse and Unescape work
  // on raw bytes.
  text.assign(bytes.begin(), bytes.end());
  return true;
}

int Compile(const std::string& in, const std::string& out) {
  std::string text, error;
  if (!ReadText(in, text)) return 1;
  leveltext::Level level;
  // A parse error names the input file, followed by Parse's "line N: message". The output is only
  // written when parsing succeeds.
  if (!leveltext::Parse(text, level, error))
    return std::fprintf(stderr, "leveltext: %s: %s\n", in.c_str(), error.c_str()), 1;
  if (!WriteFileBytes(out, leveltext::Encode(level), error))
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  return 0;
}

int Decompile(const std::string& in, const std::string* out) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(in, bytes, error))
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  // Decoding never fails, so any readable file produces text.
  const std::string text = leveltext::Print(leveltext::Decode(bytes));
  // With no output path, the text is written to standard output.
  if (!out) return std::fputs(text.c_str(), stdout), 0;
  if (!WriteFileBytes(*out, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  }
  return 0;
}

int Share(const std::string& in) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(in, bytes, error))
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  LevelData level;
  // Loads the bytes into LevelData directly, without converting through Level.
  level.LoadFromBytes(bytes.data(), bytes.size());
  const std::string code = ShareCode::Encode(level);
  // An empty code is taken to mean the texts don't fit in a share code. The tool reports that and
  // exits with 1.
  if (code.empty())
    return std::fprintf(stderr, "leveltext: %s: its texts are too long for a share code\n",
                        in.c_str()),
           1;
  return std::printf("%s\n", code.c_str()), 0;
}

int Unshare(const std::string& code, const std::string& out) {
  LevelData level;
  // A failed decode is reported with ShareCode's reason, and no file is written.
  if (const ShareCode::Error error = ShareCode::Decode(code, level);
      error != ShareCode::Error::kNone)
    return std::fprintf(stderr, "leveltext: %s\n", ShareCode::Reason(error)), 1;
  const std::string bytes = level.SaveToBytes();
  std::string error;
  if (!WriteFileBytes(out, std::vector<uint8_t>(bytes.begin(), bytes.end()), error))
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compiles level text into the game's level file and decompiles a level file back.",
               "leveltext"};
  app.footer(kFormat);
  // Exactly one subcommand must be given.
  app.require_subcommand(1);
  std::string compileIn, compileOut, decompileIn, decompileOut;
  CLI::App* compile = app.add_subcommand("compile", "level text to level file");
  compile->add_option("IN.txt", compileIn, "the level text")->required()->check(kInputFile);
  compile->add_option("OUT.dat", compileOut, "the level file to write")->required();
  CLI::App* decompile = app.add_subcommand("decompile", "level file to text");
  decompile->add_option("IN.dat", decompileIn, "the level file")->required()->check(kInputFile);
  decompile->add_option("OUT.txt", decompileOut, "the text to write (standard output without it)");
  std::string shareIn, unshareCode, unshareOut;
  CLI::App* share = app.add_subcommand("share", "level file to share code (printed)");
  share->add_option("FILE.dat", shareIn, "the level file")->required()->check(kInputFile);
  CLI::App* unshare = app.add_subcommand("unshare", "share code to level file");
  unshare->add_option("CODE", unshareCode, "the share code")->required();
  unshare->add_option("OUT.dat", unshareOut, "the level file to write")->required();
  // A non-negative result ends the program with that exit status; a negative one means go on.
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  if (*compile) return Compile(compileIn, compileOut);
  if (*share) return Share(shareIn);
  if (*unshare) return Unshare(unshareCode, unshareOut);
  return Decompile(decompileIn, decompileOut.empty() ? nullptr : &decompileOut);
}
