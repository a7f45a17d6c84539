// SharedCodeEntry: the level-code screen's side of share codes. A text in the code box that is
// longer than a level code is taken for a share code: as soon as it reads (typed to its end or
// pasted) the shared level starts; Enter on one that does not read names the fault in the
// player's language (entries 107.. of the texts' "Codes"). Relies on ShareCode, GameFrame (texts,
// stack) and the shared play screen.
#pragma once
#include <string>

class SharedCodeEntry {
 public:
  // Called with the box's text each tick; starts the shared level when the text changed since the
  // last call and is a share code that reads. True when it started one.
  bool Watch(const std::string& text);
  // Enter: for a text taken as a share code, starts its level (true) or sets `refusal` to the
  // reason it cannot be read (true). False when the text is meant as a level code.
  bool Submit(const std::string& text, std::string& refusal);

 private:
  std::string last_;
};
