// Rivulon's entry point: the game's own options (--help, --version, unknown options end with 2),
// the programs' shared start (backend, window scale, input script, recording; bad values end with
// 2), then the game frame. A start-up that fails (no window, missing or damaged game data) ends
// with 1, never with the 0 of a game that was played and closed.
#include <cstdio>

#include "game/app/GameFrame.h"
#include "game/app/ProgramOptions.h"
#include "platform/program.h"

namespace {
GameFrame g_game;
}  // namespace

int main(int argc, char** argv) {
  if (const int code = CheckProgramOptions(argc, argv, stdout, stderr); code >= 0) return code;
  if (const int code = plat::StartProgram("rivulon", argc, argv)) return code;
  const int code = g_game.Run();
  if (!g_game.StartedUp()) return 1;
  return code;
}
