// Fuzz target for the tokenizer: any bytes as a console line, with escapes on and off, through
// the frame's keywords and the newline and comment filters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileLog.SetDisabled(true);  // the error of a line break in a string would go to log.txt
  static Tokenizer* tokenizer = [] {
    auto* t = new Tokenizer;
    for (const char* word : {"set", "inc", "dec", "erase", "toggle", "quit", "help", "sound",
                             "play", "stop", "loop", "info", "images", "<=", "->"}) {
      t->AddKeyword(word);
    }
    return t;
  }();
  const std::string line(reinterpret_cast<const char*>(data), size);
  tokenizer->SetEscapes(size % 2 == 0);
  TokenList tokens = tokenizer->Tokenize(line);
  size_t total = 0;
  for (const Token& t : tokens) total += t.text.size();
  if (total > 2 * size + 2 * tokens.size()) __builtin_trap();  // no token invents text
  tokenizer->RemoveComments(tokens);
  tokenizer->RemoveNewlines(tokens);
  return 0;
}
