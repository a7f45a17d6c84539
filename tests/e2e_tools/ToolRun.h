// Running the built tools from the tool tests: a fresh folder per test (TempDirTest) and a tool
// run with its output kept for the assertions.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

class ToolTest : public TempDirTest {
 protected:
  // Runs a tool of the build with arguments; returns its exit status (-1 when it did not exit
  // normally, e.g. aborted). Its standard output and error go to Output().
  int Run(const std::string& tool, const std::string& arguments) {
    const std::string command = "'" + std::string(RIVULON_BIN_DIR) + "/" + tool + "' " + arguments +
                                " > '" + Path("log") + "' 2>&1";
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string Output() const { return ReadBytes(Path("log")); }
};
