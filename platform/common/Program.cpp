// The shared start of the programs: command line, backend choice, option values, input script.
#include "platform/program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/inputscript.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "platform/signals.h"
#include "platform/system.h"

namespace plat {
namespace {

// A window scale given as "-scale=N" or "/scale=N" must be a whole number from 1 to 4.
bool CheckScale(const char* arg, std::string& error) {
  // Any other argument passes unchecked.
  if (std::strncmp(arg, "-scale=", 7) != 0 && std::strncmp(arg, "/scale=", 7) != 0) return true;
  const char* value = arg + 7;
  // Only digits, at most three of them, reach strtol, so "2x", "", "-1" and "0004" give 0 and are
  // refused, while "004" gives 4.
  const bool digits = *value && std::strspn(value, "0123456789") == std::strlen(value);
  const long n = digits && std::strlen(value) <= 3 ? std::strtol(value, nullptr, 10) : 0;
  if (n >= 1 && n <= kMaxWindowScale) return true;
  error = std::string(arg) + ": the window scale is a whole number from 1 to " +
          std::to_string(kMaxWindowScale);
  return false;
}

}  // namespace

int StartProgram(const char* program, int argc, char** argv) {
  SetCommandLine(argc, argv);
  std::string error;
  bool ok = SelectBackend(argc, argv, &error);
  // Null entries are skipped, and the chain stops at the first failure, keeping its message in
  // `error`.
  for (int i = 1; ok && i < argc; ++i) ok = !argv[i] || CheckScale(argv[i], error);
  ok = ok && ConfigureInputScript(argc, argv, &error);
  for (int i = 1; ok && i < argc; ++i) {
    if (!argv[i] || std::strncmp(argv[i], "--record=", 9) != 0) continue;
    if (CurrentBackend() != Backend::Sdl2) {
      error = "--record: recording needs the sdl2 backend (a script replays on the headless one)";
      ok = false;
    } else {
      // The text after "--record=" goes to StartRecording.
      ok = StartRecording(argv[i] + 9, &error);
    }
  }
  if (ok) {
    // Signal handlers are installed only once every check has passed; any failure prints "program:
    // message" and returns 2.
    CatchQuitSignals();
    return 0;
  }
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return 2;
}

}  // namespace plat
