// The game in German, end to end: the same scripts as the English runs, started with
// LANG=de_DE.UTF-8 and no settings file, compared with the German pictures in data/de: the
// opening banners, the end pictures, the name entry with a name typed with umlauts (stored in
// the highscore file in the game's 8-bit characters and shown on the title), the title's table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e_game/GameProcess.h"

namespace {

using e2e::ExpectCapture;

constexpr const char* kGerman = "de_DE.UTF-8";

TEST(GermanEndToEnd, BannersAndTheLevelCompletePicture) {
  const e2e::GameRun run = e2e::RunIn(e2e::PrepareRun("de_level1"), "level1.txt", "", kGerman);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* file : {"title.png", "banner_plain.png", "finished.png"})
    ExpectCapture(run, file, "de");
  // No language was chosen: the settings name none, and the next start asks the desktop again.
  EXPECT_EQ(e2e::ParseSettings(run.Read("data/config.dat")).count("Language"), 0u);
}

TEST(GermanEndToEnd, TryAgainGameOverAndANameWithUmlauts) {
  // The English script with a German name typed in the box (the script file is UTF-8).
  std::ifstream in(e2e::Source() / "scripts" / "gameover.txt");
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = script.find("type Tester");
  ASSERT_NE(at, std::string::npos);
  script.replace(at, 11, "type J\xC3\xBCrgen Gro\xC3\x9F");
  const e2e::fs::path dir = e2e::PrepareRun("de_gameover");
  std::ofstream(dir / "gameover.txt") << script;
  const e2e::GameRun run = e2e::RunIn(dir, (dir / "gameover.txt").string(), "", kGerman);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* file : {"tryagain.png", "namebox.png", "title_name.png"})
    ExpectCapture(run, file, "de");
  const std::string table = e2e::Unscramble(run.Read("data/high.hsc"));
  EXPECT_EQ(e2e::RecordAt(table, 10).name, "J\xFCrgen Gro\xDF");  // Windows-1252 ü and ß
  // The defaults a new player finds are in German too.
  EXPECT_EQ(e2e::RecordAt(table, 8).name, "Danke f\xFCrs Spielen!");
}

TEST(GermanEndToEnd, TheTreesBanner) {
  const e2e::GameRun run = e2e::RunIn(e2e::PrepareRun("de_classic"), "classic.txt", "", kGerman);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectCapture(run, "banner_trees.png", "de");
}

}  // namespace
