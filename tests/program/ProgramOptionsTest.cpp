// The program's command line: help and version end the program with 0, every option it knows
// passes, and anything else ends it with one line and 2.
#include "game/ProgramOptions.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The return code of one `CheckProgramOptions` call, together with everything that call wrote to
// its output stream and its error stream.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs `CheckProgramOptions` on the given options with two temporary files as its streams, then
// reads both files back into the `Outcome`.
Outcome Check(std::vector<const char*> args) {
  // The program name goes first as the first argument, so the options under test start at index 1,
  // as they would from a shell.
  args.insert(args.begin(), "rivulon");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome o{CheckProgramOptions(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
  // Writing leaves each file positioned at its end, so it is rewound before reading byte by byte
  // to EOF. `tmpfile` files are removed when closed.
  for (auto [file, text] : {std::pair{out, &o.out}, std::pair{err, &o.err}}) {
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text->push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return o;
}

}  // namespace

// A return of -1 means the options passed and the program goes on. The cases cover both `-` and
// `/` prefixes, the scale bounds 1 and 4, both backends, and several options together.
TEST(ProgramOptions, KnownOptionsStartTheGame) {
  for (const auto& args : std::vector<std::vector<const char*>>{
           {}, {"-f"}, {"/f"}, {"-scale=1"}, {"/scale=4"}, {"--backend=headless"}, {"--backend=sdl2"},
           {"--script=s.txt", "--record=r.txt", "-f", "-scale=2"}}) {
    Outcome o = Check(args);
    EXPECT_EQ(o.code, -1) << (args.empty() ? "(none)" : args[0]) << ": " << o.err;
    // Passing options print nothing at all.
    EXPECT_EQ(o.out + o.err, "");
  }
}

TEST(ProgramOptions, HelpAndVersionPrintAndEndWithZero) {
  Outcome help = Check({"-f", "--help", "--bogus"});  // help wins over a bad option
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  // The help text must name each option and each environment variable it reads.
  for (const char* word : {"-f", "-scale=N", "--backend=", "--script=", "--record=", "--version",
                           "RIVULON_BACKEND", "RIVULON_SCRIPT", "XDG_DATA_HOME"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  Outcome version = Check({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("Rivulon ") + ProgramVersion() + "\n");
  EXPECT_STRNE(ProgramVersion(), "unknown") << "the build did not hand the version over";
}

// Each bad argument follows a good `-f`, so the error must come from the second argument. Scale 0
// and 5 fail while 1 and 4 pass, and an empty value fails like a non-number.
TEST(ProgramOptions, UnknownOptionsAndBadValuesEndWithOneLineAndTwo) {
  struct Case {
    const char* arg;
    const char* says;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"-x", "unknown option \"-x\""},
      {"level3", "unknown option \"level3\""},
      {"--full", "unknown option"},
      {"-scale=0", "window scale"},
      {"-scale=5", "window scale"},
      {"-scale=abc", "window scale"},
      {"-scale=", "window scale"},
      {"--backend=bogus", "unknown backend \"bogus\""},
      {"--script=", "needs a file name"},
      {"--record=", "needs a file name"},
  };
  for (const Case& c : cases) {
    Outcome o = Check({"-f", c.arg});
    EXPECT_EQ(o.code, 2) << c.arg;
    EXPECT_EQ(o.out, "") << c.arg;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.arg << ": " << o.err;
    // If `err` were empty, `size() - 1` would wrap to `npos` and this check would pass, so the
    // `find` check above is what rules out an empty message.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
  }
}
