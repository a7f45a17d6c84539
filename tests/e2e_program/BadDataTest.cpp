// The game meets bad data on the headless backend: a missing, empty or truncated archive, or a
// damaged picture or font inside it, stops the start with a message naming the file and a
// non-zero exit; an empty, damaged or unreadable settings or highscore file gives the defaults,
// which are saved whole at the end. Never a crash.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/GameSandbox.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Replaces one member of the game's archive with `bytes`, through the archive tool.
bool ReplaceMember(const std::string& game, const std::string& member, const std::string& bytes) {
  const std::string stage = game + "/stage";
  const std::string wad = RIVULON_BIN_DIR "/wad";
  if (testsupport::RunProgram({wad, "unpack", game + "/Rivulon.wad", stage}, {}, 60) != 0)
    return false;
  TempDirTest::WriteBytes(stage + "/" + member, bytes);
  const bool ok = testsupport::RunProgram(
                      {wad, "pack", "--format", "b", stage, game + "/Rivulon.wad"}, {}, 60) == 0;
  fs::remove_all(stage);
  return ok;
}

void Truncate(const std::string& path, double share) {
  fs::resize_file(path, static_cast<uintmax_t>(static_cast<double>(fs::file_size(path)) * share));
}

// Starts, waits and closes the window; or, with `play`, starts level 1 by its code first.
testsupport::ProgramRun RunHeadless(const testsupport::GameSandbox& game, bool play = false) {
  const std::string script = game.WriteScript(
      "script.txt",
      play ? "wait 300\nclick 80 444\nwait 300\ntype 8LSD\nkey Return\nwait 1500\nclose\n"
           : "wait 300\nclose\n");
  testsupport::GameRunSetup setup;
  setup.seconds = 60;
  testsupport::ProgramRun run;
  run.code = game.RunScript(script, {}, setup);
  run.output = game.Output();
  return run;
}

// The settings and highscore files a game started without any writes at its end: the defaults.
struct Fresh {
  std::string settings, highscores;
};
const Fresh& FreshFiles() {
  static const Fresh fresh = [] {
    Fresh f;
    testsupport::GameSandbox game(testsupport::GameFiles::kCopied);
    if (game.Create() && RunHeadless(game).code == 0) {
      f.settings = game.ReadFile("data/config.dat");
      f.highscores = game.ReadFile("data/high.hsc");
    }
    return f;
  }();
  return fresh;
}

struct BadData {
  const char* name;
  std::function<void(const std::string& game)> damage;
  const char* fileNamed;  // the file the start-up message must name; null when the game starts
  bool play = false;      // start level 1 (and read its file) before closing
};

void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

const BadData kCases[] = {
    {"MissingArchive", [](const std::string& g) { fs::remove(g + "/Rivulon.wad"); }, "Rivulon.wad"},
    {"EmptyArchive", [](const std::string& g) { Truncate(g + "/Rivulon.wad", 0); }, "Rivulon.wad"},
    {"TruncatedArchive", [](const std::string& g) { Truncate(g + "/Rivulon.wad", 0.5); },
     "images\\"},
    {"DamagedPicture",
     [](const std::string& g) {
       ASSERT_TRUE(ReplaceMember(g, "images/baum.igf", "not a picture at all"));
     },
     "images\\baum.igf"},
    {"DamagedFont",
     [](const std::string& g) {
       ASSERT_TRUE(ReplaceMember(g, "images/font2.fnh", std::string(40, '\xff')));
     },
     "images\\font2.fnh"},
    {"EmptySettings",
     [](const std::string& g) { TempDirTest::WriteBytes(g + "/data/config.dat", ""); }, nullptr},
    {"DamagedSettings",
     [](const std::string& g) {
       TempDirTest::WriteBytes(g + "/data/config.dat", TempDirTest::U32(0x7FFFFFFF) +
                                                           TempDirTest::U32(0xFFFFFFF0) + "junk");
     },
     nullptr},
    {"EmptyHighscores",
     [](const std::string& g) { TempDirTest::WriteBytes(g + "/data/high.hsc", ""); }, nullptr},
    {"ShortHighscores",
     [](const std::string& g) {
       TempDirTest::WriteBytes(g + "/data/high.hsc", std::string(100, '\x5a'));
     },
     nullptr},
    {"UnreadableSettingsAndHighscores",
     [](const std::string& g) {
       fs::create_directory(g + "/data/config.dat");
       fs::create_directory(g + "/data/high.hsc");
     },
     nullptr},
    {"UnreadableLevel",
     [](const std::string& g) {
       fs::remove(g + "/level/level1.dat");
       fs::create_directory(g + "/level/level1.dat");
     },
     nullptr, true},
    {"DamagedLevel",
     [](const std::string& g) { TempDirTest::WriteBytes(g + "/level/level1.dat", "\x01\x02junk"); },
     nullptr, true},
};

}  // namespace

class BadDataTest : public ::testing::TestWithParam<BadData> {};

TEST_P(BadDataTest, StopsWithTheFileNamedOrStartsWithDefaults) {
  const BadData& c = GetParam();
  testsupport::GameSandbox box(testsupport::GameFiles::kCopied);
  std::string error;
  ASSERT_TRUE(box.Create(&error)) << error;
  const std::string game = box.Dir();
  c.damage(game);
  if (HasFatalFailure()) return;
  const testsupport::ProgramRun run = RunHeadless(box, c.play);
  ASSERT_GE(run.code, 0) << "the game did not end:\n" << run.output;
  ASSERT_LT(run.code, 128) << "the game crashed:\n" << run.output;
  if (c.fileNamed) {
    EXPECT_NE(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.fileNamed), std::string::npos) << run.output;
    return;
  }
  EXPECT_EQ(run.code, 0) << run.output;
  if (c.play) {
    if (fs::is_directory(game + "/level/level1.dat")) {
      EXPECT_NE(TempDirTest::ReadBytes(game + "/log.txt").find("cannot read the level file"),
                std::string::npos)
          << "the unreadable level was not logged";
    }
    return;
  }
  // What is written at the end is whole: the defaults for what could not be read.
  const bool unreadable = fs::is_directory(game + "/data/config.dat");
  if (unreadable) {
    EXPECT_NE(TempDirTest::ReadBytes(game + "/log.txt").find("could not save the settings"),
              std::string::npos)
        << "a failed save was not logged";
    return;
  }
  const Fresh& fresh = FreshFiles();
  ASSERT_FALSE(fresh.settings.empty() || fresh.highscores.empty()) << "a fresh game wrote nothing";
  EXPECT_EQ(TempDirTest::ReadBytes(game + "/data/config.dat"), fresh.settings)
      << "settings are not the defaults";
  EXPECT_EQ(TempDirTest::ReadBytes(game + "/data/high.hsc"), fresh.highscores)
      << "highscores are not the defaults";
}

INSTANTIATE_TEST_SUITE_P(Game, BadDataTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
