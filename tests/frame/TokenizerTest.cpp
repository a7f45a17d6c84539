// Tokenizer: the scanning rules on a table of lines, keywords and the word table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Tokenizer.h"
#include "tests/support/TempDir.h"

namespace {

using Expected = std::vector<std::pair<int, std::string>>;

// Reduces each token to its type and text so a whole line can be compared at once.
Expected Scan(Tokenizer& t, const std::string& line) {
  Expected out;
  for (const Token& token : t.Tokenize(line)) out.emplace_back(token.type, token.text);
  return out;
}

TEST(TokenizerTest, ScansEachKindOfToken) {
  struct Case {
    std::string line;
    Expected tokens;
  };
  const std::vector<Case> cases = {
      {"set x 5", {{28, "set"}, {1, "x"}, {2, "5"}}},
      {"Set", {{1, "Set"}}},
      {"12abc abc12", {{2, "12"}, {1, "abc"}, {1, "abc12"}}},
      {"1.5 1. .5", {{3, "1.5"}, {3, "1."}, {15, "."}, {2, "5"}}},
      {"\t x  =-3 ", {{1, "x"}, {24, "="}, {17, "-"}, {2, "3"}}},
      {"()[]{}:.+-;,*/|#=<>!",
       {{8, "("},  {9, ")"},  {10, "["}, {11, "]"}, {12, "{"}, {13, "}"}, {14, ":"},
        {15, "."}, {16, "+"}, {17, "-"}, {18, ";"}, {19, ","}, {20, "*"}, {21, "/"},
        {22, "|"}, {23, "#"}, {24, "="}, {25, "<"}, {26, ">"}, {27, "!"}}},
      {"$ @", {{5, "$"}, {5, "@"}}},
      {"\xE4rger_\xDF"
       "9",
       {{1,
         "\xE4rger_\xDF"
         "9"}}},
      {"\"a b\"c", {{4, "a b"}, {1, "c"}}},
      {"\"a\\tb\\\"\\\\\\n\\r\\q\"", {{4, "a\tb\"\\\n\rq"}}},
      {"\"open to the end", {{4, "open to the end"}}},
      {"\"ends in a backslash\\", {{4, "ends in a backslash"}}},
      {"\"\"", {{4, ""}}},
      {"a//b c\nd", {{1, "a"}, {7, "//b c"}, {6, "\n"}, {1, "d"}}},
      {"a/*c*/b", {{1, "a"}, {7, "/*c*/"}, {1, "b"}}},
      {"/*/x", {{7, "/*/"}, {1, "x"}}},
      {"a /* open", {{1, "a"}, {7, "/* open*/"}}},
      {"a\r\nb\rc", {{1, "a"}, {6, "\n"}, {1, "b"}, {5, "\r"}, {1, "c"}}},
      {"\"ab\ncd", {{5, "ab"}, {1, "cd"}}},
  };
  Tokenizer t;
  // The first keyword added gets type 28.
  EXPECT_EQ(t.AddKeyword("set"), 28);
  for (const Case& c : cases) EXPECT_EQ(Scan(t, c.line), c.tokens) << "line: " << c.line;
}

TEST(TokenizerTest, NumbersCarryTheirValues) {
  Tokenizer t;
  // "1.2.3" stays one token whose value is read as 1.2.
  const TokenList tokens = t.Tokenize("42 1.2.3 99999999999 0.25");
  std::vector<Token> v(tokens.begin(), tokens.end());
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].intValue, 42);
  EXPECT_DOUBLE_EQ(v[1].realValue, 1.2);
  EXPECT_EQ(v[2].type, TOKEN_INTEGER);
  EXPECT_EQ(v[2].intValue, INT32_MAX);  // saturates instead of wrapping
  EXPECT_DOUBLE_EQ(v[3].realValue, 0.25);
  // A real token carries 0 as its integer value.
  EXPECT_EQ(v[3].intValue, 0);
}

TEST(TokenizerTest, EscapesOffKeepTheBackslash) {
  Tokenizer t;
  t.SetEscapes(false);
  EXPECT_EQ(Scan(t, "\"a\\tb\""), (Expected{{4, "a\\tb"}}));
  // With escapes off, \" no longer escapes: the quote ends the string after the kept backslash.
  EXPECT_EQ(Scan(t, "\"a\\\"b"), (Expected{{4, "a\\"}, {1, "b"}}));
}

TEST(TokenizerTest, KeywordsAndWordTable) {
  Tokenizer t;
  // The table starts with the 20 default operators.
  EXPECT_EQ(t.Words().size(), 20u);
  EXPECT_EQ(t.AddKeyword("go"), 28);
  EXPECT_EQ(t.AddKeyword("stop"), 29);
  EXPECT_EQ(t.AddKeyword("go"), 28);
  // Adding an existing keyword returns its type again and counts the use.
  EXPECT_EQ(t.Words().at("go").uses, 2);
  EXPECT_EQ(t.AddToken(40, "<="), 40);
  // A new keyword takes one above the highest type in the table, here 40 + 1.
  EXPECT_EQ(t.AddKeyword("next"), 41);  // one above the highest type in the table
  EXPECT_EQ(t.AddToken(99, "go"), 28);  // an entry keeps its type
  // Of two entries where one begins the other, the longer is tried first.
  EXPECT_EQ(Scan(t, "a<=b<c"), (Expected{{1, "a"}, {40, "<="}, {1, "b"}, {25, "<"}, {1, "c"}}));
  t.AddDefaultOperators();  // only fills an empty table
  // The table already has 20 + 4 entries, so the call adds nothing.
  EXPECT_EQ(t.Words().size(), 24u);
}

TEST(TokenizerTest, RemovesNewlinesAndComments) {
  Tokenizer t;
  // Gives a, a comment, a newline, b, a comment and a newline; removing the comments leaves 4
  // tokens, and removing the newlines then leaves a and b.
  TokenList tokens = t.Tokenize("a // note\nb /* c */\n");
  t.RemoveComments(tokens);
  EXPECT_EQ(tokens.size(), 4u);
  t.RemoveNewlines(tokens);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens.front().text, "a");
  EXPECT_EQ(tokens.back().text, "b");
}

TEST(TokenizerTest, LineBreakInAStringIsWrittenToTheFileLog) {
  // The file log is ".\\log.txt" in the current folder: work in a folder of this test's own.
  const TempDir folder("rivulon-tokenizer");
  ASSERT_FALSE(folder.Dir().empty());
  // getcwd with a null buffer allocates it, which is why it is freed at the end.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(folder.Dir().c_str()), 0);
  Tokenizer t;
  t.Tokenize("\"unfinished\r\n");
  std::ifstream log("log.txt", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(),
            "Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!\n\"unfinished...\n");
  // The log is removed and the old directory restored, so later tests find neither.
  std::remove("log.txt");
  EXPECT_EQ(chdir(previous), 0);
  std::free(previous);
}

}  // namespace
