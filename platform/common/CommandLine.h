// The command line of platform/system.h as one string, the part that is the same on every
// operating system; posix/ and windows/System.cpp give the process's own line.
#pragma once
#include <string>

namespace plat {

// Appends one argument to a command line: a blank before it, and quotes around it when it is
// empty or holds a blank or a tab.
void AppendArgument(std::string& line, const std::string& arg);

// The line the process was started with, as the system keeps it (for a program that never called
// SetCommandLine).
std::string ProcessCommandLine();

}  // namespace plat
