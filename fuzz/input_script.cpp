// Fuzz target: input scripts (--script, RIVULON_SCRIPT) on the headless backend: any bytes are
// parsed, and a script that parses is played on the message queue (keys, text, mouse, pads,
// focus, close, captures without a handler) for a bounded number of virtual milliseconds. A
// refused script says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/inputscript.h"
#include "platform/platform.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    plat::SetBackend(plat::Backend::Headless);
    return true;
  }();
  (void)ready;
  std::string error;
  if (!plat::LoadInputScript(std::string(reinterpret_cast<const char*>(data), size), &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  plat::Message message;
  for (int pass = 0; pass < 5000 && !plat::InputScriptFinished(); ++pass) {
    while (plat::PeekMessage(message)) {
    }
  }
  plat::ResetInputScript();
  while (plat::PeekMessage(message)) {
  }
  return 0;
}
