// The programs' shared start (plat::StartProgram) and the input script's failures, run as real
// processes: a bad backend, window scale or script is refused with one line and exit code 2,
// a capture that cannot be written ends the run with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

class ProgramStart : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    dir = dir_;
    out = dir + "/out.txt";
  }
  // Runs a sample with the arguments on the headless backend; its exit status, output in `out`.
  int Run(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(RIVULON_BIN_DIR) + "/" + program);
    testsupport::ProcessSetup setup;
    setup.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "RIVULON_BACKEND=headless"};
    setup.output = out;
    return testsupport::RunProgram(args, setup, 60);
  }
  std::string Script(const std::string& text) {
    const std::string path = dir + "/script.txt";
    std::ofstream(path) << text;
    return path;
  }
  std::string dir;
  std::string out;
};

TEST_F(ProgramStart, BadOptionValuesAreRefusedWithOneLine) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-scale=0"}, "enginesample: -scale=0: the window scale is a whole number from 1 to 4"},
      {{"-scale=abc"}, "enginesample: -scale=abc: the window scale is a whole number from 1 to 4"},
      {{"/scale=5"}, "enginesample: /scale=5: the window scale is a whole number from 1 to 4"},
      {{"-scale="}, "enginesample: -scale=: the window scale is a whole number from 1 to 4"},
      {{"--backend=bogus"},
       "enginesample: --backend: unknown backend \"bogus\" (sdl2 or headless)"},
      {{"--script=" + dir}, "enginesample: cannot read " + dir + ": not a file"},
      {{"--script=" + dir + "/missing.txt"}, "enginesample: cannot read " + dir + "/missing.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run("enginesample", c.args), 2) << c.args[0];
    EXPECT_EQ(testsupport::ReadLines(out), std::vector<std::string>{c.message}) << c.args[0];
  }
  // A good scale runs (the script ends the program).
  EXPECT_EQ(Run("enginesample", {"-scale=2", "--script=" + Script("wait 10\n")}), 0);
}

TEST_F(ProgramStart, ACaptureThatCannotBeWrittenFailsTheRun) {
  // The widget sample captures, but not into a missing folder; the engine sample cannot capture.
  EXPECT_EQ(Run("widgetsample", {"--script=" + Script("wait 50\ncapture " + dir +
                                                      "/no/such/x.png\nclick 470 205\n")}),
            1);
  const std::vector<std::string> lines = testsupport::ReadLines(out);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "input script: capture " + dir + "/no/such/x.png: cannot write the file"),
            lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "clicked 2"),
            lines.end());  // the rest did not run
  EXPECT_EQ(Run("enginesample", {"--script=" + Script("wait 50\ncapture " + dir + "/x.png\n")}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/x.png"));
  EXPECT_EQ(Run("widgetsample", {"--script=" + Script("wait 50\ncapture " + dir + "/x.png\n")}), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/x.png"));
}

}  // namespace
