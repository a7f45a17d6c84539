// Running the built tools from the tool tests: a fresh folder per test (TempDirTest) and a tool
// run with its output kept for the assertions.
#pragma once
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

class ToolTest : public TempDirTest {
 protected:
  // Runs a tool of the build with arguments (words as a shell reads them); returns its exit status
  // (-1 when it did not exit normally, e.g. aborted). Its standard output and error go to Output().
  int Run(const std::string& tool, const std::string& arguments) {
    testsupport::ProcessSetup setup;
    setup.output = Path("log");
    const int status = testsupport::RunProgram(
        {"sh", "-c", "exec '" + std::string(RIVULON_BIN_DIR) + "/" + tool + "' " + arguments},
        setup, 300);
    return status >= 128 ? -1 : status;
  }
  std::string Output() const { return ReadBytes(Path("log")); }
};
