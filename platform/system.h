// The running program: the executable's path and directory, and the command line, as
// GetModuleFileName and GetCommandLine give them: /proc/self/exe on POSIX, the Windows calls of
// the same names on Windows (as UTF-8 with slashes).
#pragma once
#include <string>

namespace plat {

// The executable's full path (host form, with slashes); empty when it cannot be found.
const std::string& GetModuleFileName();
// The executable's directory, ending in a slash ("./" when the path is unknown).
std::string GetExecutableDirectory();

// Stores the process's arguments; the entry point calls this first. Without it, the command line
// is read from /proc/self/cmdline.
void SetCommandLine(int argc, const char* const* argv);
// The whole command line as one text: the arguments separated by blanks, each one holding a blank
// or nothing at all in double quotes.
const char* GetCommandLine();

}  // namespace plat
