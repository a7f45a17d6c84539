// leveltext: compiles the readable level text into the game's level file ("level\level%d.dat") and
// decompiles a level file back into text. Relies on LevelText (and through it LevelData) and
// tools/common.
#include <cstdio>
#include <string>

#include "../common/Args.h"
#include "../common/Igf.h"
#include "LevelText.h"

namespace {

const char* kHelp =
    "usage: leveltext compile IN.txt OUT.dat    level text to level file\n"
    "       leveltext decompile IN.dat [OUT.txt] level file to text (standard output without OUT)\n"
    "\n"
    "Level text:\n"
    "  description: TEXT      author: TEXT      fill: PERCENT\n"
    "  board:                 then 31 lines: 16 corner lines and 15 cell lines, 61 characters each\n"
    "    corner line  +--+  .  +   \"--\" is a wall on that cell edge, blanks none; corners are free\n"
    "    cell line    |S |F    \"|\" is a wall on the edge between two cells; two letters per cell:\n"
    "                 S start  F faucet  T tree  D dead tree  V saved tree  C clock  (. or blank: none)\n"
    "  cell C R WORD          sets the exact 32-bit word of cell (C, R) after the board (for walls\n"
    "                         recorded on one side only, or unusual bits)\n"
    "  # comment lines; in texts \\\\ is a backslash and \\xHH a byte.\n";

bool ReadText(const std::string& path, std::string& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, error)) return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

int Compile(const std::string& in, const std::string& out) {
  std::string text, error;
  if (!ReadText(in, text)) return 1;
  leveltext::Level level;
  if (!leveltext::Parse(text, level, error)) return std::fprintf(stderr, "leveltext: %s: %s\n", in.c_str(), error.c_str()), 1;
  if (!WriteFileBytes(out, leveltext::Encode(level), error)) return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  return 0;
}

int Decompile(const std::string& in, const std::string* out) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(in, bytes, error)) return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  const std::string text = leveltext::Print(leveltext::Decode(bytes));
  if (!out) return std::fputs(text.c_str(), stdout), 0;
  if (!WriteFileBytes(*out, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  std::string error;
  if (!args.Parse(argc, argv, {"help"}, error)) return std::fprintf(stderr, "leveltext: %s\n", error.c_str()), 2;
  if (args.Has("help")) return std::fputs(kHelp, stdout), 0;
  const auto& w = args.Words();
  if (w.size() == 3 && w[0] == "compile") return Compile(w[1], w[2]);
  if ((w.size() == 2 || w.size() == 3) && w[0] == "decompile") return Decompile(w[1], w.size() == 3 ? &w[2] : nullptr);
  std::fputs(kHelp, stderr);
  return 2;
}
