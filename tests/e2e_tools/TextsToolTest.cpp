// The texts tool with translations: a translation compiles into sections "CODE/Name" with the
// English entries it keeps ("A-B: ="), the section "Languages" lists every language, and a
// translation that does not match the English source is refused in one line naming the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/Stream.h"
#include "game/model/TextTable.h"
#include "tests/e2e_tools/ToolRun.h"

namespace {

const char* kEnglish =
    "[Language]\n0: en\n1: English\n"
    "[Menu]\n0: Play\n1: Level %02d of {left}\n"
    "[Codes]\n0: AB12\n1: CD34\n2: OK\n";

class TextsTool : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    WriteBytes(Path("texts.txt"), kEnglish);
  }
  int Compile(const std::string& translation) {
    WriteBytes(Path("texts.de.txt"), translation);
    return Run("texts", "compile '" + Path("texts.txt") + "' '" + Path("out.dat") +
                            "' --translation '" + Path("texts.de.txt") + "'");
  }
};

TEST_F(TextsTool, TranslationCompilesBesideTheEnglishTexts) {
  ASSERT_EQ(Compile("[Language]\n0: de\n1: Deutsch\n"
                    "[Menu]\n0: Spielen\n1: {left}: Level %02d\n"
                    "[Codes]\n0-1: =\n2: Gut \xC3\xA4\xE2\x80\x9E\n"),
            0)
      << Output();
  TextTable table;
  FileStream stream(Path("out.dat").c_str(), FileStream::kModeRead);
  ASSERT_TRUE(table.Load(stream));
  EXPECT_EQ(table.Section("Menu").Get(0), "Play");
  EXPECT_EQ(table.Section("de/Menu").Get(0), "Spielen");
  EXPECT_EQ(table.Section("de/Menu").Get(1), "{left}: Level %02d");
  EXPECT_EQ(table.Section("de/Codes").Get(1), "CD34");
  EXPECT_EQ(table.Section("de/Codes").Get(2), "Gut \xE4\x84");  // Windows-1252 ä and „
  EXPECT_EQ(table.Section("Languages").Count(), 4u);
  EXPECT_EQ(table.Section("Languages").Get(2), "de");
  EXPECT_EQ(table.Section("Languages").Get(3), "Deutsch");
  ASSERT_EQ(Run("texts", "dump '" + Path("out.dat") + "'"), 0);
  EXPECT_NE(Output().find("[de/Codes]\n0: AB12\n1: CD34\n2: Gut \xC3\xA4\xE2\x80\x9E\n"),
            std::string::npos)
      << Output();
}

// "A-B:" with nothing after the colon gives empty entries (the unnamed keys of [Keys]), which a
// translation keeps with "=" or fills.
TEST_F(TextsTool, EmptyRangeGivesEmptyEntries) {
  WriteBytes(Path("texts.txt"), std::string(kEnglish) + "[Keys]\n0-2:\n3: Comma\n4-5:\n");
  ASSERT_EQ(Compile("[Language]\n0: de\n1: Deutsch\n[Menu]\n0: Spielen\n1: {left} %02d\n"
                    "[Codes]\n0-2: =\n[Keys]\n0-1: =\n2: Punkt\n3: Komma\n4-5: =\n"),
            0)
      << Output();
  TextTable table;
  FileStream stream(Path("out.dat").c_str(), FileStream::kModeRead);
  ASSERT_TRUE(table.Load(stream));
  const struct {
    const char* section;
    std::vector<std::string> entries;
  } cases[] = {{"Keys", {"", "", "", "Comma", "", ""}},
               {"de/Keys", {"", "", "Punkt", "Komma", "", ""}}};
  for (const auto& c : cases) {
    const StringList& keys = table.Section(c.section);
    ASSERT_EQ(keys.Count(), c.entries.size()) << c.section;
    for (size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_EQ(keys.Get(int32_t(i)), c.entries[i]) << c.section << " " << i;
  }
  // An empty range in the English source is bounded too (it has no English section to end it).
  WriteBytes(Path("texts.txt"), std::string(kEnglish) + "[Keys]\n0-99999999999:\n");
  EXPECT_EQ(Compile("[Language]\n0: de\n1: Deutsch\n"), 1);
  EXPECT_NE(Output().find("a section holds at most"), std::string::npos) << Output();
}

TEST_F(TextsTool, TranslationThatDoesNotMatchIsRefused) {
  const std::string head = "[Language]\n0: de\n1: Deutsch\n";
  const std::string codes = "[Codes]\n0-1: =\n2: Gut\n";
  const struct {
    std::string source;
    const char* said;
  } cases[] = {
      {head + "[Menu]\n0: Spielen\n" + codes, "[Menu] entry 1 is missing"},
      {head + "[Menu]\n0: a\n1: {left} %02d\n2: b\n" + codes, "[Menu] entry 2 is not in English"},
      {head + codes, "[Menu] is missing"},
      {head + "[Menu]\n0: a\n1: {left} %02d\n" + codes + "[Extra]\n0: x\n",
       "[Extra] is not in the English source"},
      {head + "[Menu]\n0: a\n1: {left} %d\n" + codes, "entry 1: its % conversions differ"},
      {head + "[Menu]\n0: a %s\n1: {left} %02d\n" + codes, "entry 0: its % conversions differ"},
      {head + "[Menu]\n0: a\n1: {right} %02d\n" + codes, "entry 1: its {key} names differ"},
      {head + "[Menu]\n0: a\n1: {left} %02d\n[Codes]\n0-2: =\n3: Gut\n",
       "[Codes] entry 3 is not in English"},
      {"[Language]\n0: fr\n1: Fran\xC3\xA7"
       "ais\n[Menu]\n0: a\n1: {left} %02d\n" +
           codes,
       "is named texts.fr.txt"},
      {"[Menu]\n0: a\n1: {left} %02d\n" + codes, "[Language] must give the language code"},
      {head + "[Menu]\n0: a\n1: {left} %02d\n[Codes]\n0-1: x\n", "entry number expected"},
      {head + "[Menu]\n0: \xE2\x86\x92\n", "character outside Windows-1252"},
      // A range is bounded by the English section (a huge one used to grow until memory ran out).
      {head + "[Menu]\n0: a\n1: {left} %02d\n[Codes]\n0-99999999999: =\n",
       "the English [Codes] ends at entry 2"},
      {head + "[Menu]\n0: a\n1: {left} %02d\n" + codes + "[Extra]\n0-4000000000: =\n",
       "[Extra] is not in the English source"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Compile(c.source), 1);
    const std::string out = Output();
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  }
}

}  // namespace
