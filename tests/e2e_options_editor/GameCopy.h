// The options screen and the editor run in a game sandbox whose archive and levels are copies
// (the editor writes the levels), so that the settings, highscores and levels a run writes stay in
// the test's own folder, tests run in parallel and the build stays untouched. Also: the title
// screen's buttons, the settings the run saved, and captures against reference pictures.
#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "platform/presenter.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TempDir.h"

// Centres of the title screen's buttons (five buttons of 100 by 30 at y = 430).
struct ScreenPoint {
  int x, y;
};
constexpr ScreenPoint kTitleStart{80, 445};
constexpr ScreenPoint kTitleEditor{200, 445};
constexpr ScreenPoint kTitleOptions{320, 445};

inline std::string ClickAt(ScreenPoint p) {
  return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

class GameCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game_.Create(&error)) << error;
    dir_ = game_.Dir();
    // The game run in this process reports on a channel of the test's own, as the runs do.
    setenv("RIVULON_DEBUG_SOCKET", Path("debug.sock").c_str(), 1);
  }
  void TearDown() override { unsetenv("RIVULON_DEBUG_SOCKET"); }

  std::string Path(const std::string& name) const { return game_.Path(name); }
  static std::string ReadBytes(const std::string& path) { return TempDirTest::ReadBytes(path); }

  // Runs the game with the script; "@" in the script stands for the test's folder. The exit code,
  // or -1 when the program did not end within a minute.
  int Run(std::string script) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
      script.replace(at, 1, dir_);
    }
    testsupport::GameRunSetup setup = testsupport::GameRunSetup::Locale(locale_);
    setup.seconds = 60;
    return game_.RunScript(game_.WriteScript("script.txt", script), {}, setup);
  }
  std::string Output() const { return game_.Output(); }
  // The desktop's locale for the following runs ("de_DE.UTF-8"); "C" (English) until set.
  void SetLocale(const std::string& locale) { locale_ = locale; }

  // The settings file the run left behind.
  VariableStore Settings() const {
    VariableStore settings;
    EXPECT_TRUE(game_.LoadSettings(settings)) << "no data/config.dat";
    return settings;
  }

  static plat::RgbFrame ReadCapture(const std::string& path) {
    plat::RgbFrame frame;
    EXPECT_TRUE(plat::ReadPng(path, frame)) << "cannot read " << path;
    return frame;
  }

  // Whether two captures agree on every pixel of the rectangle.
  static bool SameArea(const plat::RgbFrame& a, const plat::RgbFrame& b, int x, int y, int w,
                       int h) {
    return testsupport::DifferingPixels(a, b, [&](int col, int row) {
             return col >= x && col < x + w && row >= y && row < y + h;
           }) == 0;
  }

  // Compares a capture with the reference picture of the same name in this folder's data/ (see
  // testsupport::CompareWithReference for what a mismatch leaves behind).
  static void ExpectReference(const std::string& capture, const std::string& name) {
    const std::string problem = testsupport::CompareWithReference(
        capture, testsupport::SourcePath("tests/e2e_options_editor/data/" + name));
    EXPECT_EQ(problem, "");
  }

  testsupport::GameSandbox game_{testsupport::GameFiles::kCopied};
  std::string dir_;
  std::string locale_ = "C";
};
