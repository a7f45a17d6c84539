// The menu screens end to end: the real Rivulon program on the headless backend, driven by the
// input scripts in tests/e2e_screens/scripts (which double as replays), its captures compared pixel
// for pixel with the pictures in tests/e2e_screens/data, and the settings it wrote at exit read
// back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/frame/VariableStore.h"
#include "game/model/ScoreTable.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/ReferenceImage.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"

namespace {

using testsupport::CompareWithReference;
using testsupport::GameRunSetup;
using testsupport::GameSandbox;
using testsupport::SourcePath;

class ScreensEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(box_.Create(&error)) << error;
  }

  // Runs a script of the repository; the program must end by itself with 0. The desktop's locale
  // is `locale_` (English "C" unless a test sets another).
  void RunScript(const std::string& name) {
    RunPath(SourcePath("tests/e2e_screens/scripts/" + name));
  }
  void RunPath(const std::string& path) {
    ASSERT_EQ(box_.RunScript(path, {}, GameRunSetup::Locale(locale_)), 0) << box_.Output();
  }
  // The capture `name` of the run against the reference picture `reference` (default: same name;
  // "de/NAME" for the German pictures).
  void ExpectCapture(const std::string& name, std::string reference = "") {
    if (reference.empty()) reference = name;
    EXPECT_EQ(
        CompareWithReference(box_.Path(name), SourcePath("tests/e2e_screens/data/" + reference)),
        "")
        << name;
  }
  // The settings the program saved at exit.
  VariableStore SavedSettings() {
    VariableStore settings;
    EXPECT_TRUE(box_.LoadSettings(settings));
    return settings;
  }

  GameSandbox box_;
  std::string locale_ = "C";
};

// A highscore table whose names carry percent signs (which must show as they stand, aligned like
// any other name) next to ordinary ones.
void WritePercentHighscores(const std::string& path) {
  ScoreTable table(10, 30, 0, 0);
  FillDefaultScores(table);
  table.Set(1, 123456, "100% dry");
  table.Set(4, 70000, "%s%n%d%%");
  table.Set(10, 7, "50 %");
  ASSERT_TRUE(table.Save(path));
}

// A table whose lower half holds scores of 0: any score would take a place in it.
ScoreTable RoomyHighscores() {
  ScoreTable table(10, 30, 0, 0);
  FillDefaultScores(table);
  for (uint32_t p = 6; p <= 10; ++p) table.Set(p, 0, "Nobody " + std::to_string(p));
  return table;
}

TEST_F(ScreensEndToEnd, TitleInTimeAndAfterTheWaterStripWrapped) {
  WritePercentHighscores(box_.Path("data/high.hsc"));
  RunScript("title.txt");
  ExpectCapture("title.png");
  ExpectCapture("title-wrapped.png");
  // Between the two only the water moved, and only inside its window: x 64..575 (the strip's
  // 512 pixels centred), y 20..139.
  plat::RgbFrame early, late;
  ASSERT_TRUE(plat::ReadPng(box_.Path("title.png"), early));
  ASSERT_TRUE(plat::ReadPng(box_.Path("title-wrapped.png"), late));
  const auto inWater = [](int x, int y) { return x >= 64 && x <= 575 && y >= 20 && y < 140; };
  EXPECT_GT(testsupport::DifferingPixels(early, late, inWater), 0);
  EXPECT_EQ(testsupport::DifferingPixels(early, late, [&](int x, int y) { return !inWater(x, y); }),
            0);
}

TEST_F(ScreensEndToEnd, InfoPagesWithTheArrowsDisabledAtTheEnds) {
  RunScript("info.txt");
  for (const char* page : {"info1.png", "info2.png", "info3.png", "info4.png", "info5.png"}) {
    ExpectCapture(page);
  }
  // "<<" on the first page: still the first page. Only the buttons' row may differ from the
  // page as it opened: the click hid the focus ring that it showed on ">>". With the pointer still
  // on the disabled "<<" nothing else shows (no tip); the button itself may be drawn hovered.
  plat::RgbFrame opened, onPrevious, clicked;
  ASSERT_TRUE(plat::ReadPng(box_.Path("info1.png"), opened));
  ASSERT_TRUE(plat::ReadPng(box_.Path("info1-on-previous.png"), onPrevious));
  ASSERT_TRUE(plat::ReadPng(box_.Path("info1-previous.png"), clicked));
  EXPECT_EQ(testsupport::DifferingPixels(opened, clicked, [](int, int y) { return y < 430; }), 0);
  const auto onButton = [](int x, int y) { return x >= 270 && x < 370 && y >= 430 && y < 460; };
  EXPECT_EQ(testsupport::DifferingPixels(onPrevious, clicked,
                                         [&](int x, int y) { return !onButton(x, y); }),
            0);
  ExpectCapture("info5-next.png", "info5.png");   // ">>" on the last page
  ExpectCapture("info1-again.png", "info1.png");  // "Back", then Info on the title
}

// Title -> Play -> the code of the highest level reached is offered, selected; typing replaces
// it; Enter starts the game at the level of the code (the settings saved at exit hold it).
TEST_F(ScreensEndToEnd, LevelCodeStartsTheGameAtTheLevelOfTheCode) {
  RunScript("levelcode.txt");
  ExpectCapture("levelcode.png");
  EXPECT_EQ(SavedSettings().GetInt(GameSettings::kLevel), 1);
}

TEST_F(ScreensEndToEnd, LevelCodeBoxOffersTheHighestLevelReached) {
  struct Case {
    int highest;
    const char* input;  // script lines on the code screen
    int level;
  };
  const Case cases[] = {
      {12, "key Return", 12},               // the offered code as it stands
      {12, "type d7v4\nclick 440 445", 2},  // typed in lower case (the box makes it upper), OK
      {0, "key Return", 1},                 // nothing reached: the box is empty, no code is level 1
  };
  for (const Case& c : cases) {
    const std::string script = "wait 300\nkey F11\ntype set HighestReachedLevel " +
                               std::to_string(c.highest) + "\nkey Return\nkey F11\nwait 100\n" +
                               "click 80 445\nwait 300\n" + c.input + "\nwait 300\n";
    std::filesystem::remove(box_.Path("data/config.dat"));
    RunPath(box_.WriteScript("case.txt", script));
    EXPECT_EQ(SavedSettings().GetInt(GameSettings::kLevel), c.level)
        << c.highest << " / " << c.input;
  }
}

// Escape pauses (the pause screen over the still game) and resumes; quitting from the pause
// returns to the title without a highscore entry, even for a score that would take a place.
TEST_F(ScreensEndToEnd, PauseOverPlayAndQuittingSkipsTheHighscores) {
  const ScoreTable before = RoomyHighscores();
  ASSERT_TRUE(before.Save(box_.Path("data/high.hsc")));
  RunScript("pause.txt");
  ExpectCapture("pause.png");
  // Escape resumed: the buttons are gone and the water runs on.
  plat::RgbFrame paused, resumed;
  ASSERT_TRUE(plat::ReadPng(box_.Path("pause.png"), paused));
  ASSERT_TRUE(plat::ReadPng(box_.Path("resumed.png"), resumed));
  EXPECT_GT(testsupport::DifferingPixels(paused, resumed), 0);
  VariableStore settings = SavedSettings();
  EXPECT_EQ(settings.GetInt(GameState::kScore), 65000);  // the console reached the game
  EXPECT_EQ(box_.ReadFile("data/high.hsc"), before.Encode());
}

// Every menu screen in German, started with LANG=de_DE.UTF-8 and no settings or highscore file:
// the title with the German default highscores, the five help pages (the key places filled with
// the German names of the bound keys), the level code screen and the pause screen.
TEST_F(ScreensEndToEnd, MenuScreensInGerman) {
  locale_ = "de_DE.UTF-8";
  RunScript("title.txt");
  ExpectCapture("title.png", "de/title.png");
  RunScript("info.txt");
  for (const char* page : {"info1.png", "info2.png", "info3.png", "info4.png", "info5.png"})
    ExpectCapture(page, std::string("de/") + page);
  RunScript("levelcode.txt");
  ExpectCapture("levelcode.png", "de/levelcode.png");
  RunScript("pause.txt");
  ExpectCapture("pause.png", "de/pause.png");
}

// The desktop's locale decides while no language is set: German for every German locale,
// English for any other and for none (the title's buttons and highscores tell).
TEST_F(ScreensEndToEnd, LocaleChoosesTheLanguage) {
  const std::string script = box_.WriteScript("shot.txt", "wait 300\ncapture title-plain.png\n");
  const struct {
    const char* locale;
    const char* reference;
  } cases[] = {{"de_DE.UTF-8", "de/title-plain.png"},
               {"de_AT", "de/title-plain.png"},
               {"de", "de/title-plain.png"},
               {"en_US.UTF-8", "title-plain.png"},
               {"fr_FR", "title-plain.png"},
               {"C", "title-plain.png"},
               {"", "title-plain.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    locale_ = c.locale;
    std::filesystem::remove(box_.Path("data/high.hsc"));
    std::filesystem::remove(box_.Path("data/config.dat"));
    RunPath(script);
    ExpectCapture("title-plain.png", c.reference);
  }
}

}  // namespace
