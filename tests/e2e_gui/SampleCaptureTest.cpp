// The widget sample end to end on the headless backend: an input script clicks, types, selects,
// double-clicks, scrolls and hovers; the trace must report each of these and the captured frame
// must match the reference picture (and show what the script did where it did it).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/presenter.h"
#include "tests/support/Process.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TempDir.h"

namespace {

const char* kScript = R"(wait 100
click 400 54
type abc
key Return
click 310 318
wait 50
click 310 318
wait 50
click 600 94
wait 50
wheel 2
wait 50
move 154 200
wait 700
capture CAPTURE
click 154 200
wait 50
click 470 205
wait 100
)";

// The lines of the trace that report notifications, in order.
std::vector<std::string> TraceOf(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& line : testsupport::ReadLines(path)) {
    for (const char* prefix : {"clicked ", "text ", "enter ", "value ", "select ", "activate "}) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
  }
  return out;
}

uint32_t At(const plat::RgbFrame& f, int x, int y) {
  return f.pixels[size_t(y) * f.width + x] & 0xFFFFFF;
}
int Red(uint32_t c) { return int(c >> 16) & 0xFF; }
int Green(uint32_t c) { return int(c >> 8) & 0xFF; }
int Blue(uint32_t c) { return int(c) & 0xFF; }

class WidgetSample : public TempDirTest {};

TEST_F(WidgetSample, HeadlessRunReportsEveryActionAndDrawsTheReferenceFrame) {
  const std::string& dir = dir_;
  const std::string capture = dir + "/widgetsample.png";  // named as its reference
  std::string script = kScript;
  script.replace(script.find("CAPTURE"), 7, capture);
  const std::string scriptPath = dir + "/sample.script";
  std::ofstream(scriptPath) << script;
  const std::string trace = dir + "/trace.txt";

  testsupport::ProcessSetup setup;
  setup.output = trace;
  const int status = testsupport::RunProgram({std::string(RIVULON_BIN_DIR) + "/widgetsample",
                                              "--backend=headless", "--script=" + scriptPath},
                                             setup, 120);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(TraceOf(trace),
            (std::vector<std::string>{"text 3 A", "text 3 AB", "text 3 ABC", "enter 3 ABC",
                                      "select 5 2", "activate 5 2", "clicked 0", "value 4 1",
                                      "value 4 0", "clicked 1", "clicked 2"}));

  plat::RgbFrame frame;
  ASSERT_TRUE(plat::ReadPng(capture, frame));
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  // Where the script acted: the edit field's grey box, the highlighted list row, the tooltip's
  // yellow tint above the OK button, the caption colour of the window's title bar.
  const uint32_t box = At(frame, 560, 54);
  EXPECT_NEAR(Red(box), 160, 8);
  EXPECT_NEAR(Green(box), 160, 8);
  EXPECT_NEAR(Blue(box), 160, 8);
  const uint32_t row = At(frame, 420, 318), other = At(frame, 420, 334);
  EXPECT_GT(Red(row), Red(other) + 40);
  // The tip tints the window's blue with 20/32 of (255, 255, 160).
  const uint32_t tip = At(frame, 108, 172), windowBlue = At(frame, 30, 160);
  EXPECT_NEAR(Red(tip), Red(windowBlue) + (255 - Red(windowBlue)) * 20 / 32, 10);
  EXPECT_NEAR(Blue(tip), Blue(windowBlue) + (160 - Blue(windowBlue)) * 20 / 32, 10);
  const uint32_t caption = At(frame, 60, 48);
  EXPECT_NEAR(Blue(caption), 106, 8);

  EXPECT_EQ(testsupport::CompareWithReference(
                capture, testsupport::SourcePath("tests/e2e_gui/data/widgetsample.png")),
            "");
}

}  // namespace
