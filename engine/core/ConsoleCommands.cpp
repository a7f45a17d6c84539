// The console's command table of engine/core/ConsoleCommands.h.
#include "engine/core/ConsoleCommands.h"

#include <algorithm>
#include <cstdarg>

#include "engine/core/Format.h"

// Finds or adds the entry; a new entry takes the next order number once, so a word registered or
// described again keeps its first place among equal help places.
ConsoleCommands::Entry& ConsoleCommands::EntryFor(const std::string& word) {
  auto [it, created] = entries_.try_emplace(word);
  if (created) it->second.order = nextOrder_++;
  return it->second;
}

int ConsoleCommands::Register(const std::string& word, CommandHandler handler,
                              std::vector<std::string> help, int helpPlace) {
  Entry& entry = EntryFor(word);
  // Type 0 means the word is not yet a tokenizer keyword; later registrations reuse the stored
  // type.
  if (entry.type == 0) entry.type = tokenizer_.AddKeyword(word);
  entry.handler = std::move(handler);
  if (!help.empty()) {
    entry.help = std::move(help);
    entry.helpPlace = helpPlace;
  }
  // Only Register fills byType_, so a word known only through Describe never runs from a console
  // line.
  byType_[entry.type] = word;
  return entry.type;
}

void ConsoleCommands::Describe(const std::string& word, std::vector<std::string> help,
                               int helpPlace) {
  Entry& entry = EntryFor(word);
  entry.help = std::move(help);
  entry.helpPlace = helpPlace;
}

CommandHandler ConsoleCommands::HandlerOf(const std::string& word) const {
  auto it = entries_.find(word);
  return it == entries_.end() ? CommandHandler() : it->second.handler;
}

bool ConsoleCommands::Run(const TokenList& tokens, const char* text) const {
  if (tokens.empty()) return false;
  auto word = byType_.find(tokens.front().type);
  if (word == byType_.end()) return false;
  // at() cannot miss here: every word in byType_ was given an entry by EntryFor.
  const Entry& entry = entries_.at(word->second);
  if (!entry.handler) return false;
  auto it = std::next(tokens.begin());
  // arg1 takes the token after the command word and advances the iterator, arg2 the one after
  // that; either is null when the line ends first.
  const Token* arg1 = it != tokens.end() ? &*it++ : nullptr;
  const Token* arg2 = it != tokens.end() ? &*it : nullptr;
  // A null text reaches the handler as an empty string.
  entry.handler(CommandCall{tokens, arg1, arg2, text ? text : ""});
  return true;
}

std::vector<std::string> ConsoleCommands::HelpLines() const {
  std::vector<const Entry*> described;
  for (const auto& [word, entry] : entries_) {
    if (!entry.help.empty()) described.push_back(&entry);
  }
  // Sorted by help place, then by first-seen order, which is unique per entry, so the result is
  // the same on every call.
  std::sort(described.begin(), described.end(), [](const Entry* a, const Entry* b) {
    return a->helpPlace != b->helpPlace ? a->helpPlace < b->helpPlace : a->order < b->order;
  });
  std::vector<std::string> lines;
  for (const Entry* entry : described)
    lines.insert(lines.end(), entry->help.begin(), entry->help.end());
  return lines;
}

void ConsoleCommands::Print(const char* format, ...) const {
  char text[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(text, sizeof text, format, args);
  va_end(args);
  // Output is dropped when no output function was given; the text is cut at kFormatLimit - 1
  // characters.
  if (output_) output_(text);
}
