// The program's command line: help and version end the program with 0, every option it knows
// passes, and anything else ends it with one line and 2; bad values of known options too, in the
// program itself.
#include "game/app/ProgramOptions.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

// Exit code and the text written to each of the two streams by one CheckProgramOptions call.
struct Outcome {
  int code;
  std::string out, err;
};

// Gives the parser two temporary files as its output and error streams, then reads each back whole
// into the Outcome and closes it.
Outcome Check(std::vector<const char*> args) {
  // argv[0] is the program's name, so each case lists only its options.
  args.insert(args.begin(), "rivulon");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The tests read the code as -1 to start the game, 0 after help or version, and 2 for a refusal.
  Outcome o{CheckProgramOptions(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
  // Each pair holds a pointer to a string, so the characters read land in `o`.
  for (auto [file, text] : {std::pair{out, &o.out}, std::pair{err, &o.err}}) {
    // The writes left each file's position at its end; without the rewind fgetc would meet EOF at
    // once.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text->push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return o;
}

}  // namespace

TEST(ProgramOptions, KnownOptionsStartTheGame) {
  for (const auto& args :
       std::vector<std::vector<const char*>>{{},
                                             {"-f"},
                                             {"/f"},
                                             {"-scale=1"},
                                             {"/scale=4"},
                                             {"--backend=headless"},
                                             {"--backend=sdl2"},
                                             {"--script=s.txt", "--record=r.txt", "-f", "-scale=2"},
                                             {"-scale=0"}}) {
    // "-scale=0" passes here but is refused in the running program below, so the parser checks
    // option names only, not values.
    Outcome o = Check(args);
    // The first option names the failing case, with "(none)" for the empty list.
    EXPECT_EQ(o.code, -1) << (args.empty() ? "(none)" : args[0]) << ": " << o.err;
    EXPECT_EQ(o.out + o.err, "");
  }
}

TEST(ProgramOptions, HelpAndVersionPrintAndEndWithZero) {
  Outcome help = Check({"-f", "--help", "--bogus"});  // help wins over a bad option
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  for (const char* word : {"-f", "-scale=N", "--backend=", "--script=", "--record=", "--version",
                           "RIVULON_BACKEND", "RIVULON_SCRIPT", "XDG_DATA_HOME"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  Outcome version = Check({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("Rivulon ") + ProgramVersion() + "\n");
  EXPECT_STRNE(ProgramVersion(), "unknown") << "the build did not hand the version over";
}

TEST(ProgramOptions, UnknownOptionsEndWithOneLineAndTwo) {
  // Near misses such as "--scale=2", "-backend=sdl2" and "--f" are refused, so the number of
  // dashes counts.
  for (const char* arg :
       {"--bogus", "-x", "level3", "--full", "-F", "--scale=2", "-backend=sdl2", "--f"}) {
    // A valid "-f" comes first, so one known option does not hide a later unknown one.
    Outcome o = Check({"-f", arg});
    EXPECT_EQ(o.code, 2) << arg;
    EXPECT_EQ(o.out, "") << arg;
    EXPECT_EQ(o.err, std::string("rivulon: unknown option \"") + arg + "\"; see rivulon --help\n");
  }
}

// The program itself: help and version without a window (no display is reachable), and every
// refusal, of an unknown option or of a value, as one line with exit code 2.
TEST(ProgramOptions, TheProgramAnswersWithoutAWindowAndRefusesBadValues) {
  testsupport::ProcessSetup noDisplay;
  // With both display variables empty and SDL held to X11, any attempt to open a window fails.
  noDisplay.env = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"};
  const std::string program = RIVULON_BIN_DIR "/Rivulon";
  const testsupport::ProgramRun help =
      testsupport::RunCapturing({program, "--help"}, noDisplay, 20);
  EXPECT_EQ(help.code, 0) << help.output;
  EXPECT_EQ(help.output, ProgramHelp());
  const testsupport::ProgramRun version =
      testsupport::RunCapturing({program, "--version"}, noDisplay, 20);
  EXPECT_EQ(version.code, 0) << version.output;
  EXPECT_EQ(version.output, std::string("Rivulon ") + ProgramVersion() + "\n");
  for (const char* arg : {"--bogus", "-scale=0", "-scale=5", "-scale=abc", "--backend=bogus",
                          "--script=", "--script=/nonexistent/script.txt", "--record="}) {
    const testsupport::ProgramRun run = testsupport::RunCapturing({program, arg}, noDisplay, 20);
    EXPECT_EQ(run.code, 2) << arg << ": " << run.output;
    // If the output is empty, both sides equal npos; the prefix check below still catches that
    // case.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1)
        << arg << ", not one line: " << run.output;
    // rfind starting at 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(run.output.rfind("rivulon: ", 0), 0u) << arg << ": " << run.output;
  }
}
