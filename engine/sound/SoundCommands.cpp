// The sound system's console commands of engine/sound/SoundCommands.h. Commands whose argument is
// missing or not a number do nothing.
#include "engine/sound/SoundCommands.h"

#include "engine/core/ConsoleCommands.h"
#include "engine/sound/CQELSound.h"

namespace {
bool IsInteger(const Token* t) { return t && t->type == TOKEN_INTEGER; }
}  // namespace

void RegisterSoundCommands(ConsoleCommands& commands, CQELSound& sound) {
  // Help texts in the program's 8-bit character set (0xFC is ü).
  commands.Register(
      "sound",
      [&commands, &sound](const CommandCall&) {
        commands.Print("%d sounds loaded", sound.Count());
      },
      {"sounds",
       " -dumpt alle (\xFC"
       "ber den Frame) geladenen Sounds"},
      kHelpSound);
  commands.Register(
      "play",
      [&sound](const CommandCall& c) {
        if (IsInteger(c.arg1)) sound.Play(uint32_t(c.arg1->intValue));
      },
      {"play [Nummer]", " -spielt Sound Nr. Nummer"}, kHelpPlay);
  commands.Register(
      "stop",
      [&sound](const CommandCall& c) {
        if (!c.arg1) {
          sound.StopAll();
        } else if (IsInteger(c.arg1)) {
          sound.Stop(uint32_t(c.arg1->intValue));
        }
      },
      {"stop [Nummer]", " -spielt Sound Nr. Nummer, ohne Nummer werden alle Sounds gestoppt"},
      kHelpStop);
  commands.Register(
      "loop",
      [&sound](const CommandCall& c) {
        if (IsInteger(c.arg1)) sound.Loop(uint32_t(c.arg1->intValue));
      },
      {"loop [Nummer]", " -loop Sound Nr. Nummer"}, kHelpLoop);
}
