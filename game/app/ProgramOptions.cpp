// The command-line check of game/app/ProgramOptions.h.
#include "game/app/ProgramOptions.h"

#include <cstring>

#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"

#ifndef RIVULON_VERSION
#define RIVULON_VERSION "unknown"
#endif

namespace {

bool StartsWith(const char* text, const char* prefix) {
  // Compares only as many characters as the prefix holds, so a text shorter than the prefix fails
  // at its terminator, while an empty prefix would match anything.
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// True for the switches the program knows: "-f" (or "/f") and the options with a value, whose
// values plat::StartProgram checks.
bool Known(const char* arg) {
  // Only "-f" and "/f" must match whole; the value options below are recognised by prefix alone,
  // so "--play=" with nothing after it still counts as known.
  if (std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "/f") == 0) return true;
  for (const char* prefix :
       {"-scale=", "/scale=", "--backend=", "--script=", "--record=", "--play="}) {
    if (StartsWith(arg, prefix)) return true;
  }
  return false;
}

}  // namespace

const char* ProgramVersion() { return RIVULON_VERSION; }

std::string ProgramHelp() {
  return std::string(
      "Usage: rivulon [-f] [-scale=N] [--backend=NAME] [--script=FILE] [--record=FILE]\n"
      "               [--play=CODE]\n"
      "       rivulon --help | --version\n"
      "Rivulon: fence in the running water and keep the land dry.\n"
      "\n"
      "Options:\n"
      "  -f               start in full screen (Alt+Enter switches at any time)\n"
      "  -scale=N         show the page N times its size in a window, N from 1 to 4\n"
      "                   (default: the largest that fits the desktop)\n"
      "  --backend=NAME   sdl2 (default, the desktop) or headless (no window; an input\n"
      "                   script plays the user)\n"
      "  --script=FILE    the input script the headless backend plays\n"
      "  --record=FILE    write the session as an input script that --script replays\n"
      "  --play=CODE      play the level of a share code at once (no progress kept)\n"
      "  --help           print this text and exit\n"
      "  --version        print the version and exit\n"
      "\n"
      "Environment:\n"
      "  RIVULON_BACKEND       the backend when --backend is not given\n"
      "  RIVULON_SCRIPT        the input script when --script is not given\n"
      "  XDG_DATA_HOME         an installed game keeps settings, highscores, edited levels\n"
      "                        and its log in $XDG_DATA_HOME/rivulon\n"
      "                        (default ~/.local/share/rivulon)\n"
      "  RIVULON_SWAP_BUTTONS  1 swaps the left and right mouse buttons\n"
      "  RIVULON_DEBUG_SOCKET  the socket the debug reports are sent to\n");
}

int CheckProgramOptions(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  // Help and version are looked for in every argument before any is judged unknown, so "rivulon
  // --bogus --help" prints the help and returns 0; whichever of the two comes first wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(ProgramHelp().c_str(), out);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "Rivulon %s\n", ProgramVersion());
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // Arguments are judged in order, and only the first unknown one is reported, with exit code 2.
    if (!Known(argv[i])) {
      std::fprintf(err, "rivulon: unknown option \"%s\"; see rivulon --help\n", argv[i]);
      return 2;
    }
  }
  std::vector<std::string> words(argv + 1, argv + argc);
  // Only the last --play= value is decoded; an empty one (no --play= at all, or a bare "--play=")
  // skips the check and lets the game start.
  if (const std::string code = PlayOptionCode(words); !code.empty()) {
    LevelData level;
    // The decoded level is discarded here; only whether the code reads decides between exit code 2
    // and starting.
    if (const ShareCode::Error error = ShareCode::Decode(code, level);
        error != ShareCode::Error::kNone) {
      std::fprintf(err, "rivulon: --play: %s\n", ShareCode::Reason(error));
      return 2;
    }
  }
  return -1;
}

std::string PlayOptionCode(const std::vector<std::string>& words) {
  std::string code;
  for (const std::string& word : words) {
    // Seven is the length of "--play="; each later match overwrites the earlier one, so
    // {"--play=AB", "--play=CD"} gives "CD".
    if (StartsWith(word.c_str(), "--play=")) code = word.substr(7);
  }
  return code;
}
