// Tokenizer: the scanning rules, applied in a fixed order at each position of the line.
// Relies on the file log for the one error it reports.
#include "engine/core/Tokenizer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace {

const char kOperators[] = "()[]{}:.+-;,*/|#=<>!";

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(unsigned char c) {
  if (IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // The Latin-1 umlauts and sharp s: ä ö ü Ä Ö Ü ß.
  return c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
}

// atoi with the result kept inside 32 bits (out-of-range numbers saturate instead of wrapping).
int32_t ToInt(const std::string& digits) {
  errno = 0;
  long long v = std::strtoll(digits.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

Token MakeToken(int32_t type, std::string text) {
  Token t;
  t.type = type;
  t.text = std::move(text);
  return t;
}

}  // namespace

Tokenizer::Tokenizer() { AddDefaultOperators(); }

Tokenizer::~Tokenizer() = default;

int32_t Tokenizer::AddKeyword(const std::string& text) {
  auto it = words_.find(text);
  if (it != words_.end()) {
    ++it->second.uses;
    return it->second.type;
  }
  int32_t highest = 0;
  for (const auto& [word, entry] : words_) highest = std::max(highest, entry.type);
  words_[text] = Word{highest + 1, 1};
  return highest + 1;
}

int32_t Tokenizer::AddToken(int32_t type, const std::string& text) {
  auto it = words_.find(text);
  if (it != words_.end()) {
    ++it->second.uses;
    return it->second.type;
  }
  words_[text] = Word{type, 1};
  return type;
}

void Tokenizer::AddDefaultOperators() {
  if (!words_.empty()) return;
  for (int i = 0; kOperators[i]; ++i)
    AddToken(TOKEN_FIRST_OPERATOR + i, std::string(1, kOperators[i]));
}

void Tokenizer::RemoveNewlines(TokenList& list) {
  list.remove_if([](const Token& t) { return t.type == TOKEN_NEWLINE; });
}

void Tokenizer::RemoveComments(TokenList& list) {
  list.remove_if([](const Token& t) { return t.type == TOKEN_COMMENT; });
}

TokenList Tokenizer::Tokenize(const std::string& text) {
  TokenList out;
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    const unsigned char c = text[pos];
    const unsigned char next = pos + 1 < n ? text[pos + 1] : 0;
    if (IsBlank(c)) {
      ++pos;
    } else if (c == '"') {
      pos = ReadString(text, pos, out);
    } else if (c == '/' && (next == '/' || next == '*')) {
      pos = ReadComment(text, pos, out);
    } else if (c == '\n' || (c == '\r' && next == '\n')) {
      out.push_back(MakeToken(TOKEN_NEWLINE, "\n"));
      pos += c == '\r' ? 2 : 1;
    } else if (IsDigit(c)) {
      pos = ReadNumber(text, pos, out);
    } else if (IsIdentifierChar(c)) {
      pos = ReadIdentifier(text, pos, out);
    } else {
      pos = ReadWord(text, pos, out);
    }
  }
  return out;
}

// String constant from the opening quote at `pos`; returns the position after it.
size_t Tokenizer::ReadString(const std::string& text, size_t pos, TokenList& out) const {
  std::string value;
  const size_t n = text.size();
  ++pos;  // opening quote
  while (pos < n) {
    const char c = text[pos];
    if (c == '"') {
      out.push_back(MakeToken(TOKEN_STRING, value));
      return pos + 1;
    }
    if (c == '\r' || c == '\n') {
      out.push_back(MakeToken(TOKEN_CHAR, value));
      FileLog << "Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!\n"
              << "\"" << value << "...\n";
      return pos + 1;  // the line-break character is skipped
    }
    if (c == '\\' && escapes_) {
      if (pos + 1 >= n) {  // a backslash as the last character adds nothing
        ++pos;
        continue;
      }
      const char e = text[pos + 1];
      switch (e) {
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        default: value += e; break;
      }
      pos += 2;
      continue;
    }
    value += c;
    ++pos;
  }
  out.push_back(MakeToken(TOKEN_STRING, value));
  return n;
}

// Comment from "//" or "/*" at `pos`; returns the position after it.
size_t Tokenizer::ReadComment(const std::string& text, size_t pos, TokenList& out) const {
  if (text[pos + 1] == '/') {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    out.push_back(MakeToken(TOKEN_COMMENT, text.substr(pos, end - pos)));
    return end;
  }
  // The search for the closing "*/" starts at the opening slash, so "/*/" closes itself.
  size_t close = text.find("*/", pos);
  if (close == std::string::npos) {
    out.push_back(MakeToken(TOKEN_COMMENT, text.substr(pos) + "*/"));
    return text.size();
  }
  out.push_back(MakeToken(TOKEN_COMMENT, text.substr(pos, close - pos) + "*/"));
  return close + 2;
}

// Integer or real number from the digit at `pos`.
size_t Tokenizer::ReadNumber(const std::string& text, size_t pos, TokenList& out) const {
  size_t end = pos;
  bool real = false;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
    real = real || text[end] == '.';
    ++end;
  }
  Token t = MakeToken(real ? TOKEN_REAL : TOKEN_INTEGER, text.substr(pos, end - pos));
  if (real) {
    t.realValue = std::atof(t.text.c_str());
  } else {
    t.intValue = ToInt(t.text);
  }
  out.push_back(std::move(t));
  return end;
}

// Identifier, keyword or word-like operator from the identifier character at `pos`.
size_t Tokenizer::ReadIdentifier(const std::string& text, size_t pos, TokenList& out) const {
  size_t end = pos;
  while (end < text.size() && IsIdentifierChar(text[end])) ++end;
  std::string word = text.substr(pos, end - pos);
  auto it = words_.find(word);
  out.push_back(
      MakeToken(it != words_.end() ? it->second.type : TOKEN_IDENTIFIER, std::move(word)));
  return end;
}

// An entry of the word table matching at `pos` (longest first), else one stray character.
size_t Tokenizer::ReadWord(const std::string& text, size_t pos, TokenList& out) const {
  for (auto it = words_.rbegin(); it != words_.rend(); ++it) {
    const std::string& word = it->first;
    if (!word.empty() && text.compare(pos, word.size(), word) == 0) {
      out.push_back(MakeToken(it->second.type, word));
      return pos + word.size();
    }
  }
  out.push_back(MakeToken(TOKEN_CHAR, std::string(1, text[pos])));
  return pos + 1;
}
