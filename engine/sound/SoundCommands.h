// The sound system's console commands: "sound" (how many samples are loaded), "play N", "loop N",
// "stop [N]" (no number: every sample). Relies on engine/core/ConsoleCommands.h and CQELSound.
#pragma once

class ConsoleCommands;
class CQELSound;

// Registers the four words, in the order sound, play, stop, loop, with their help lines.
void RegisterSoundCommands(ConsoleCommands& commands, CQELSound& sound);
