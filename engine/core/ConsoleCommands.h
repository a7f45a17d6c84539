// ConsoleCommands: the console's command table. A module registers a word with its handler and
// the lines "help" shows for it; the frame dispatches a console line through the table by the
// type of its first token. Registration is one call, e.g. for a modder's command:
//   frame.Commands().Register("god", [&](const CommandCall& c) { ... }, {"god", " -no deaths"});
// Relies on Tokenizer (the words become its keywords) and Format.h (Print formatting).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Tokenizer.h"

// One console line handed to a command: its tokens (the first is the command word), the first two
// tokens after the word (null when missing) and the line as typed.
struct CommandCall {
  const TokenList& tokens;
  const Token* arg1;
  const Token* arg2;
  const char* text;
};

using CommandHandler = std::function<void(const CommandCall& call)>;

// Where the engine's commands stand in "help" (lower first). Commands registered without a place
// follow them in registration order.
enum HelpPlace : int {
  kHelpSet = 10,
  kHelpErase = 20,
  kHelpImages = 30,
  kHelpSound = 40,
  kHelpPlay = 50,
  kHelpLoop = 60,
  kHelpStop = 70,
  kHelpToggle = 80,
  kHelpQuit = 90,
  kHelpAfterEngine = 1000,
};

class ConsoleCommands {
 public:
  using Output = std::function<void(const std::string& line)>;

  ConsoleCommands(Tokenizer& tokenizer, Output output)
      : tokenizer_(tokenizer), output_(std::move(output)) {}

  // Makes `word` a command: a keyword of the tokenizer (its type is returned; a word registered
  // again keeps its type) run by `handler`. Non-empty `help` lines replace the word's help.
  int Register(const std::string& word, CommandHandler handler, std::vector<std::string> help = {},
               int helpPlace = kHelpAfterEngine);
  // Help lines for a word without making it a command (one that a derived frame answers).
  void Describe(const std::string& word, std::vector<std::string> help, int helpPlace);
  // The handler of a word, empty when it has none (to wrap it in a new one).
  CommandHandler HandlerOf(const std::string& word) const;
  // Runs the command named by the first token; false when that token is no command.
  bool Run(const TokenList& tokens, const char* text) const;
  // Every help line, by help place, then in registration order.
  std::vector<std::string> HelpLines() const;
  // Console output for handlers (wvsprintf rules, cut at 1024 characters).
  void Print(const char* format, ...) const __attribute__((format(printf, 2, 3)));

 private:
  struct Entry {
    int type = 0;
    CommandHandler handler;
    std::vector<std::string> help;
    int helpPlace = kHelpAfterEngine;
    int order = 0;  // registration order, for help lines of equal place
  };

  Entry& EntryFor(const std::string& word);

  Tokenizer& tokenizer_;
  Output output_;
  std::map<std::string, Entry> entries_;
  std::map<int, std::string> byType_;  // token type -> word, for commands with a handler
  int nextOrder_ = 0;
};
