// LevelCodeScreen::LookUp: the first of the entries 0 to 99 that equals the text exactly (case
// and length count) gives the level; anything else starts level 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/Stream.h"
#include "game/screens/LevelCodeScreen.h"
#include "game/model/TextTable.h"
#include "tests/support/TempDir.h"

namespace {

// A "Codes" list of 102 entries: level n has the code "Lnn" except where the table below says
// otherwise; entries 100 and 101 are captions, not codes.
TextTable MakeCodes() {
  std::vector<std::string> codes;
  for (int i = 0; i < 102; ++i) codes.push_back("L" + std::to_string(i));
  codes[0] = "ZERO";
  codes[7] = "AB";
  codes[8] = "ABCD";
  codes[9] = "ABCD";  // a duplicate: the first wins
  codes[99] = "LAST";
  codes[100] = "OK";
  codes[101] = "BACK";
  const TempDir folder("rivulon-codes");
  const std::string path = folder.Path("texts.dat");
  {
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = TextTable::Encode({{"Codes", codes}});
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  TextTable table;
  FileStream stream(path.c_str(), FileStream::kModeRead);
  EXPECT_TRUE(table.Load(stream));
  std::filesystem::remove(path);
  return table;
}

TEST(LevelCodeLookUp, ExactCodesOfLevelsZeroToNinetyNine) {
  const TextTable table = MakeCodes();
  const StringList& codes = table.Section("Codes");
  struct Case {
    const char* text;
    int level;
  };
  const Case cases[] = {
      {"ABCD", 8},                                         // first of two equal entries
      {"AB", 7},                                           // same start, other length
      {"ABC", 1},                                          // a prefix of a code is no code
      {"abcd", 1},                                         // case counts
      {"LAST", 99}, {"L42", 42},  {"ZERO", 0}, {"OK", 1},  // entry 100 is a caption
      {"", 1},      {"ABCD ", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelCodeScreen::LookUp(codes, c.text), c.level) << c.text;
}

}  // namespace
