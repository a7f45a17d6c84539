// Pictures compared pixel for pixel, the one way the tests compare them: two pictures
// (DifferingPixels, optionally within a region), and captures against reference pictures (colour
// only: the unused top byte of a pixel does not count). A differing capture is copied beside its
// reference as NAME.actual.png (ignored by git; removed again once the capture matches), and
// RIVULON_UPDATE_REFERENCE=1 rewrites the reference with the capture: look at the new picture
// before committing it. Header only.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/presenter.h"

namespace testsupport {

// A file of the repository (path relative to the source folder).
inline std::string SourcePath(const std::string& relative) {
  return std::string(RIVULON_SOURCE_DIR) + "/" + relative;
}

// The pixels where two pictures differ in colour (the unused top byte of a pixel does not count),
// among those where `counted(x, y)` holds; -1 when the pictures differ in size.
template <class Where>
long DifferingPixels(const plat::RgbFrame& a, const plat::RgbFrame& b, const Where& counted) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return -1;
  long differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const size_t i = size_t(y) * size_t(a.width) + size_t(x);
      if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF) && counted(x, y)) ++differing;
    }
  }
  return differing;
}
inline long DifferingPixels(const plat::RgbFrame& a, const plat::RgbFrame& b) {
  return DifferingPixels(a, b, [](int, int) { return true; });
}

// Compares the PNG `capture` with the PNG `reference`: "" when every pixel agrees, otherwise what
// differs and where the capture was kept. Only a capture of the reference's own file name rewrites
// it under RIVULON_UPDATE_REFERENCE (a capture may also be held against another one's reference).
inline std::string CompareWithReference(const std::string& capture, const std::string& reference) {
  namespace fs = std::filesystem;
  plat::RgbFrame actual;
  if (!plat::ReadPng(capture, actual)) return "no capture at " + capture;
  if (std::getenv("RIVULON_UPDATE_REFERENCE") &&
      fs::path(capture).filename() == fs::path(reference).filename()) {
    if (!plat::WritePng(reference, actual)) return "cannot write " + reference;
  }
  plat::RgbFrame expected;
  std::string problem;
  if (!plat::ReadPng(reference, expected)) {
    problem = "no reference picture " + reference;
  } else if (expected.width != actual.width || expected.height != actual.height) {
    problem = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
              " differs from the reference " + reference;
  } else if (const long differing = DifferingPixels(actual, expected)) {
    problem = std::to_string(differing) + " pixels differ from " + reference;
  }
  fs::path beside = reference;
  beside.replace_filename(beside.stem().string() + ".actual.png");
  std::error_code ec;
  if (problem.empty()) {
    fs::remove(beside, ec);
    return "";
  }
  fs::copy_file(capture, beside, fs::copy_options::overwrite_existing, ec);
  return problem + " (the capture is at " + beside.string() +
         "; RIVULON_UPDATE_REFERENCE=1 rewrites the reference)";
}

}  // namespace testsupport
