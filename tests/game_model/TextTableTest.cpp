// TextTable: sections by exact name, replacement of duplicates, magic and version, short files.
#include <gtest/gtest.h>

#include "engine/files/Stream.h"
#include "game/model/TextTable.h"
#include "tests/support/TempDir.h"

class TextTableFile : public TempDirTest {
 protected:
  // Loads the bytes through a file stream, as the frame does; the stream must come back closed.
  bool LoadBytes(const std::string& bytes) {
    WriteBytes(Path("texts.dat"), bytes);
    FileStream stream(Path("texts.dat").c_str(), FileStream::kModeRead);
    EXPECT_TRUE(stream.IsOpen());
    bool ok = table.Load(stream);
    EXPECT_FALSE(stream.IsOpen());
    return ok;
  }
  TextTable table;
};

TEST_F(TextTableFile, SectionsByExactNameWithDuplicatesReplaced) {
  ASSERT_TRUE(LoadBytes(TextTable::Encode(
      {{"Menu", {"Play", "Quit"}}, {"Codes", {"ABCD"}}, {"Menu", {"Second"}}, {"Empty", {}}})));
  EXPECT_EQ(table.Section("Menu").Get(0), "Second");
  EXPECT_EQ(table.Section("Menu").Get(1), "Invalid Index (1)");
  EXPECT_EQ(table.Section("Codes").Get(0), "ABCD");
  EXPECT_EQ(table.Section("menu").Get(0), "Invalid Index (0)");
  EXPECT_EQ(table.Section("Empty").Get(0), "Invalid Index (0)");
  EXPECT_EQ(table.Section("Missing").Get(-1), "Invalid Index (-1)");
}

TEST_F(TextTableFile, MagicAndVersion) {
  std::string bytes = TextTable::Encode({{"Menu", {"Play"}}});
  std::string badMagic = bytes;
  badMagic[0] = 0x35;
  EXPECT_FALSE(LoadBytes(badMagic));
  EXPECT_EQ(table.Section("Menu").Get(0), "Invalid Index (0)");

  std::string otherVersion = bytes;
  otherVersion[4] = 2;
  EXPECT_TRUE(LoadBytes(otherVersion));
  EXPECT_EQ(table.Section("Menu").Get(0), "Invalid Index (0)");
}

TEST_F(TextTableFile, ShortFileKeepsCompleteEntriesAndHugeCountsStop) {
  std::string bytes = TextTable::Encode({{"Info", {"first", "second"}}});
  bytes.resize(bytes.size() - 10);  // cut inside the second entry
  bytes[8] = char(0xFF), bytes[9] = char(0xFF), bytes[10] = char(0xFF), bytes[11] = 0x7F;
  ASSERT_TRUE(LoadBytes(bytes));
  EXPECT_EQ(table.Section("Info").Get(0), "first");
}

// A chosen translation gives its sections ("de/Menu") under the plain names, and the English one
// where it has none; English and an unknown language give the English sections.
TEST_F(TextTableFile, LanguagesAndTheChosenLanguagesSections) {
  ASSERT_TRUE(LoadBytes(TextTable::Encode({{"Menu", {"Play"}},
                                           {"Codes", {"ABCD"}},
                                           {"de/Menu", {"Spielen"}},
                                           {"Languages", {"en", "English", "de", "Deutsch"}}})));
  const std::vector<std::pair<std::string, std::string>> languages = {{"en", "English"},
                                                                      {"de", "Deutsch"}};
  EXPECT_EQ(table.Languages(), languages);
  EXPECT_EQ(table.Section("Menu").Get(0), "Play");
  table.SetLanguage("de");
  EXPECT_EQ(table.Language(), "de");
  EXPECT_EQ(table.Section("Menu").Get(0), "Spielen");
  EXPECT_EQ(table.Section("Codes").Get(0), "ABCD");
  table.SetLanguage("en");
  EXPECT_EQ(table.Section("Menu").Get(0), "Play");
  table.SetLanguage("fr");
  EXPECT_EQ(table.Section("Menu").Get(0), "Play");
}

// Numbers in texts: the shipped forms, and texts that would be dangerous as a printf format
// (a damaged archive) come out as plain text.
TEST(TextTableFill, NumberTakesTheFirstDecimalPlaceAndNothingElseIsAFormat) {
  const struct {
    const char* text;
    int value;
    const char* shown;
  } cases[] = {
      {"You need %03d%%", 60, "You need 060%"}, {"Level %02d", 7, "Level 07"},
      {"Level %02d", 123, "Level 123"},         {"%d and %d", 5, "5 and %d"},
      {"%s%s%s%n %d", 1, "%s%s%s%n 1"},         {"%-5d %x %", -3, "%-5d %x %"},
      {"%0d|%05d", -42, "%0d|-00042"},          {"", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextTable::FillInNumber(c.text, c.value), c.shown) << c.text;
}
