// The program's own command line, read before anything starts: "--help" and "--version" print and
// end the program with 0 (no window opens); an option the program does not know ends it with one
// line on the error stream and exit code 2. The values of the known options are checked, and the
// options acted on, by their owners: plat::StartProgram (-scale=N, --backend=, --script=,
// --record=, also exit 2 for a bad value) and the frame (-f, --play=CODE). A share code given
// with --play= that does not read is refused here, with its fault, exit code 2.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The version the program reports ("1.0.0").
const char* ProgramVersion();
// The text "--help" prints: usage, every option and the environment variables.
std::string ProgramHelp();
// Checks the arguments (argv[0] is the program). Returns -1 when the game should start, else the
// exit code: 0 after printing help or the version to `out`, 2 after printing one line to `err`
// for an unknown option.
int CheckProgramOptions(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// The share code of the last "--play=CODE" among the words, empty without one.
std::string PlayOptionCode(const std::vector<std::string>& words);
