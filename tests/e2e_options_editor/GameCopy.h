// A copy of the built game in a fresh temporary folder (the program, its archive and the shipped
// levels), run headless with an input script. Unlike testsupport::GameSandbox, the levels are
// copied, not linked: the editor writes them. So the settings, highscores and levels a run
// writes stay in the test's own folder, tests run in parallel and the build stays untouched.
// Also: reading the settings the run saved, and comparing captures with reference pictures.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "platform/presenter.h"
#include "tests/support/Process.h"
#include "tests/support/GameRun.h"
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

class GameCopyTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path bin = RIVULON_BIN_DIR;
    fs::copy_file(bin / "Rivulon", Path("Rivulon"));
    fs::copy_file(bin / "Rivulon.wad", Path("Rivulon.wad"));
    fs::copy(bin / "level", Path("level"), fs::copy_options::recursive);
    fs::create_directories(Path("data"));
  }

  // Runs the game with the script; "@" in the script stands for the test's folder. The exit code,
  // or -1 when the program did not end within a minute. Output goes to "out.txt".
  int Run(std::string script) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
      script.replace(at, 1, dir_);
    }
    std::ofstream(Path("script.txt")) << script;
    return RunProgram({Path("Rivulon"), "--backend=headless", "--script=" + Path("script.txt")},
                      {"LANG=" + locale_, "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="}, Path("out.txt"),
                      60);
  }
  // The locale of the following runs ("de_DE.UTF-8"); "C" (English) until set.
  void SetLocale(const std::string& locale) { locale_ = locale; }
  std::string Output() const { return ReadBytes(Path("out.txt")); }

  // The settings file the run left behind.
  VariableStore Settings() const {
    VariableStore settings;
    EXPECT_TRUE(settings.Load(Path("data/config.dat").c_str())) << "no data/config.dat";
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
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col) {
        const size_t i = size_t(row) * size_t(a.width) + size_t(col);
        if ((a.pixels.at(i) & 0xFFFFFF) != (b.pixels.at(i) & 0xFFFFFF)) return false;
      }
    }
    return true;
  }

  std::string locale_ = "C";

  // Compares a capture with the reference picture of the same name in this folder's data/ (see
  // testsupport::CompareWithReference for what a mismatch leaves behind).
  static void ExpectReference(const std::string& capture, const std::string& name) {
    const std::string problem = testsupport::CompareWithReference(
        capture, testsupport::SourcePath("tests/e2e_options_editor/data/" + name));
    EXPECT_EQ(problem, "");
  }
};
