// Shared levels end to end: a share code pasted (Ctrl+V) into the level-code screen plays its level
// at once and keeps no progress; a code that does not read is answered under the box in the
// player's language; --play=CODE starts the level, and refuses a bad code before a window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/frame/VariableStore.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::CompareWithReference;
using testsupport::GameRunSetup;
using testsupport::GameSandbox;
using testsupport::SourcePath;

// The reset board with the start at (5, 7) and a walled-in faucet at (11, 7): the first step
// decides the level, won with its fill limit of 10.
std::string FixtureCode() {
  LevelData level;
  level.Set(0, 0, 0);
  level.Set(19, 14, 0);
  level.Set(5, 7, PlayerStart);
  level.Set(11, 7, Faucet | WallTop | WallRight | WallBottom | WallLeft);
  level.Set(10, 7, WallRight);
  level.Set(12, 7, WallLeft);
  level.Set(11, 6, WallBottom);
  level.Set(11, 8, WallTop);
  level.SetDescription("Shared");
  level.SetFillLimit(10);
  return ShareCode::Encode(level);
}

// Title, console: the highest level reached is 12, then Play: the level-code screen.
const std::string kToLevelCode =
    "wait 300\nkey F11\ntype set HighestReachedLevel 12\nkey Return\nkey F11\nwait 100\n"
    "click 80 445\nwait 300\n";
const std::string kPaste = "down LeftControl\nkey V\nup LeftControl\n";

class SharedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(box_.Create(&error)) << error;
  }
  void Run(const std::string& script, const std::vector<std::string>& args = {},
           const std::string& locale = "C") {
    ASSERT_EQ(
        box_.RunScript(box_.WriteScript("run.txt", script), args, GameRunSetup::Locale(locale)), 0)
        << box_.Output();
  }
  void ExpectCapture(const std::string& name, const std::string& reference) {
    EXPECT_EQ(
        CompareWithReference(box_.Path(name), SourcePath("tests/e2e_screens/data/" + reference)),
        "")
        << name;
  }
  VariableStore Settings() {
    VariableStore settings;
    EXPECT_TRUE(box_.LoadSettings(settings));
    return settings;
  }
  GameSandbox box_;
};

TEST_F(SharedLevel, PastedCodePlaysTheLevelAndKeepsNoProgress) {
  Run(kToLevelCode + "key Escape\nwait 300\n");  // the same start without the shared level
  const VariableStore before = Settings();
  const bool hadScores = std::filesystem::exists(box_.Path("data/high.hsc"));
  const std::string scores = hadScores ? TempDirTest::ReadBytes(box_.Path("data/high.hsc")) : "";

  Run(kToLevelCode + "clipboard " + FixtureCode() + "\n" + kPaste + "wait 300\n" +
      "capture shared.png\nhold 200\nkey Left\nwait 20000\ncapture shared-won.png\n" +
      "key Space\nwait 300\ncapture shared-back.png\nkey Escape\nwait 300\n");
  ExpectCapture("shared.png", "shared.png");
  ExpectCapture("shared-won.png", "shared-won.png");
  ExpectCapture("shared-back.png", "shared-back.png");
  const VariableStore after = Settings();
  for (const char* name : {GameSettings::kLevel, GameSettings::kHighestReachedLevel}) {
    EXPECT_EQ(after.GetValue(name), before.GetValue(name)) << name;
  }
  EXPECT_EQ(after.Has(GameState::kScore), before.Has(GameState::kScore));
  EXPECT_EQ(std::filesystem::exists(box_.Path("data/high.hsc")), hadScores);
  if (hadScores) {
    EXPECT_EQ(TempDirTest::ReadBytes(box_.Path("data/high.hsc")), scores);
  }
}

TEST_F(SharedLevel, RefusedCodesAreAnsweredInThePlayersLanguage) {
  std::string damaged = FixtureCode();
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  std::string newer = FixtureCode();
  newer[0] = '9';
  const struct {
    std::string code;
    const char* locale;
    const char* reference;
  } cases[] = {
      {damaged, "C", "shared-damaged.png"},
      {damaged, "de_DE.UTF-8", "de/shared-damaged.png"},
      {newer, "C", "shared-newer.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    std::filesystem::remove(box_.Path("data/config.dat"));
    const std::string capture = std::filesystem::path(c.reference).filename().string();
    Run(kToLevelCode + "clipboard " + c.code + "\n" + kPaste + "wait 100\nkey Return\n" +
            "wait 300\ncapture " + capture + "\nkey Escape\nwait 300\n",
        {}, c.locale);
    ExpectCapture(capture, c.reference);
  }
}

TEST_F(SharedLevel, PlayOptionStartsTheLevelOrRefusesTheCode) {
  Run("wait 300\ncapture shared.png\n", {"--play=" + FixtureCode()});
  ExpectCapture("shared.png", "shared.png");

  std::string damaged = FixtureCode();
  damaged.pop_back();
  EXPECT_EQ(box_.Run({"--backend=headless", "--play=" + damaged}), 2);
  EXPECT_NE(box_.Output().find("rivulon: --play: the share code is damaged or incomplete"),
            std::string::npos)
      << box_.Output();
}

}  // namespace
