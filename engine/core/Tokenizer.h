// Tokenizer: splits a line into typed tokens (identifiers, numbers, string constants, newlines,
// comments, one-character operators, registered keywords, stray characters). The master frame's
// console registers its command words as keywords and dispatches on the token types.
// Relies on the standard library and the file log (for a line break inside a string constant).
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>

struct Token {
  int32_t type = 0;
  std::string text;
  int32_t intValue = 0;  // type 2
  double realValue = 0;  // type 3
};

// Token types below the keywords.
enum : int32_t {
  TOKEN_IDENTIFIER = 1,
  TOKEN_INTEGER = 2,
  TOKEN_REAL = 3,
  TOKEN_STRING = 4,
  TOKEN_CHAR = 5,
  TOKEN_NEWLINE = 6,
  TOKEN_COMMENT = 7,
  TOKEN_FIRST_OPERATOR = 8,  // "(" .. "!" are 8 .. 27
  TOKEN_FIRST_KEYWORD = 28,
};

using TokenList = std::list<Token>;

class Tokenizer {
 public:
  // Starts with escapes on and the 20 default operators registered.
  Tokenizer();
  virtual ~Tokenizer();

  // Registers a keyword; returns its type (the existing one when already registered). Never fails.
  virtual int32_t AddKeyword(const std::string& text);
  // Splits `text` into tokens in the order found; never fails (a line break inside a string
  // constant is written to the file log and tokenizing goes on).
  virtual TokenList Tokenize(const std::string& text);
  // Removes every newline token from `list`.
  virtual void RemoveNewlines(TokenList& list);
  // Removes every comment token from `list`.
  virtual void RemoveComments(TokenList& list);
  // Enters `text` with `type` unless present; returns the type the table holds for it.
  virtual int32_t AddToken(int32_t type, const std::string& text);
  // Enters the 20 one-character operators (types 8..27) when the word table is empty.
  virtual void AddDefaultOperators();

  // Backslash escapes in string constants are resolved while this is on (the default).
  void SetEscapes(bool on) { escapes_ = on; }
  bool Escapes() const { return escapes_; }

  struct Word {
    int32_t type = 0;
    int32_t uses = 0;
  };
  // The word table (operators and keywords) in byte-wise order of their texts.
  const std::map<std::string, Word>& Words() const { return words_; }

 private:
  size_t ReadString(const std::string& text, size_t pos, TokenList& out) const;
  size_t ReadComment(const std::string& text, size_t pos, TokenList& out) const;
  size_t ReadNumber(const std::string& text, size_t pos, TokenList& out) const;
  size_t ReadIdentifier(const std::string& text, size_t pos, TokenList& out) const;
  size_t ReadWord(const std::string& text, size_t pos, TokenList& out) const;

  std::map<std::string, Word> words_;
  bool escapes_ = true;
};
