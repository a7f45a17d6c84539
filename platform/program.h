// The start of every program on the engine: the switches all of them share, checked before
// anything opens. A program's main() calls StartProgram first and returns its code when nonzero;
// the program's own switches (for instance "-f", "--trace") are left to it.
//   --backend=NAME   "sdl2" or "headless" (else RIVULON_BACKEND, else SDL2)
//   --script=FILE    an input script for the headless backend (else RIVULON_SCRIPT)
//   --record=FILE    write the session as an input script (SDL2 backend)
//   -scale=N         window scale from 1 to 4 (also "/scale=N")
// A program that may run also gets the termination signals turned into a close of its window
// (platform/signals.h).
#pragma once

namespace plat {

// Stores the command line, picks the backend and loads the input script. Returns 0 when the
// program may run; otherwise writes "PROGRAM: reason" as one line to stderr and returns 2, the
// exit code for a bad command line.
int StartProgram(const char* program, int argc, char** argv);

}  // namespace plat
