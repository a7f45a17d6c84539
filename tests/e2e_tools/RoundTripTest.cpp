// Round trips through the data tools as a modder uses them: PNG -> IGF -> PNG keeps the pixels
// (checked also through the engine's reader), level text -> file -> text is unchanged for every
// level of the game, and wad pack -> list -> unpack gives back the same files in both directory
// formats. Relies on the built tools in RIVULON_BIN_DIR and the sources in RIVULON_SOURCE_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/Png.h"
#include "engine/files/Stream.h"
#include "engine/graphics/Image.h"
#include "game/model/LevelData.h"
#include "tests/e2e_tools/ToolRun.h"
#include "tests/support/LevelSources.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = RIVULON_SOURCE_DIR;

// A picture whose colours survive the given depth exactly, with transparent pixels in magenta.
plat::RgbaPicture TestPicture(int depth) {
  plat::RgbaPicture p;
  p.Resize(37, 11);  // odd sizes: no row padding, runs of every length
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* d = p.At(x, y);
      const int r = (x * 7) & 31, g = (y * 5 + x) & 31, b = (x * y) & 31;
      if (depth == 32)
        d[0] = uint8_t(x * 7), d[1] = uint8_t(y * 23), d[2] = uint8_t(x * y), d[3] = 255;
      else
        d[0] = uint8_t(r << 3 | r >> 2), d[1] = uint8_t(g << 3 | g >> 2),
        d[2] = uint8_t(b << 3 | b >> 2), d[3] = 255;
      if ((x + y) % 5 == 0) d[0] = 255, d[1] = 0, d[2] = 255, d[3] = 0;  // transparent
    }
  return p;
}

TEST_F(ToolTest, PngToIgfToPngKeepsThePixels) {
  for (int depth : {15, 32}) {
    SCOPED_TRACE(depth);
    const plat::RgbaPicture original = TestPicture(depth);
    std::string error;
    ASSERT_TRUE(plat::WritePng(Path("in.png"), original, error)) << error;
    ASSERT_EQ(Run("image", "toigf " + Path("in.png") + " " + Path("p.igf") +
                               " --key ff00ff --list --depth " + std::to_string(depth)),
              0)
        << Output();
    ASSERT_EQ(Run("image", "topng " + Path("p.igf") + " " + Path("out.png")), 0) << Output();
    plat::RgbaPicture back;
    ASSERT_TRUE(plat::ReadPng(Path("out.png"), back, error)) << error;
    ASSERT_EQ(back.width, original.width);
    ASSERT_EQ(back.height, original.height);
    EXPECT_EQ(back.pixels, original.pixels);

    // The engine reads the same file: key, run list and pixels.
    FileStream stream(Path("p.igf").c_str(), FileStream::kModeRead);
    CQELImage image;
    ASSERT_TRUE(image.Load(stream));
    EXPECT_EQ(image.GetDepth(), depth);
    EXPECT_EQ(image.GetWidth(), 37);
    EXPECT_GT(image.GetListSize(), 0u);
    EXPECT_EQ(image.GetPixel(0, 0), image.GetColourKey());
    EXPECT_NE(image.GetPixel(1, 0), image.GetColourKey());
  }
}

TEST_F(ToolTest, StripsSplitIntoFramesAndBadInputIsRefused) {
  plat::RgbaPicture strip = TestPicture(15);
  std::string error;
  ASSERT_TRUE(plat::WritePng(Path("in.png"), strip, error));
  EXPECT_NE(Run("image", "toigf " + Path("in.png") + " " + Path("s.igf") + " --frames 8"), 0)
      << "37 is no multiple of 8";
  EXPECT_NE(Run("image", "toigf " + Path("missing.png") + " " + Path("s.igf")), 0);
  EXPECT_NE(Run("image", "toigf " + Path("in.png") + " " + Path("s.igf") + " --depth 12"), 0);
  std::ofstream(Path("junk.igf"), std::ios::binary) << "\x05\x0f\xff\xff\xff\x7f";
  EXPECT_NE(Run("image", "topng " + Path("junk.igf") + " " + Path("j.png")), 0);
  EXPECT_FALSE(fs::exists(Path("j.png")));
}

TEST_F(ToolTest, EveryLevelTextSurvivesCompileAndDecompile) {
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(kSource + "/assets/levels")) {
    if (!testsupport::IsLevelSource(entry.path())) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ASSERT_EQ(Run("leveltext", "compile " + entry.path().string() + " " + Path("l.dat")), 0)
        << Output();
    ASSERT_EQ(Run("leveltext", "decompile " + Path("l.dat") + " " + Path("l.txt")), 0) << Output();
    std::string source = ReadBytes(entry.path()), back = ReadBytes(Path("l.txt"));
    while (source.rfind("#", 0) == 0) source.erase(0, source.find('\n') + 1);  // leading comments
    EXPECT_EQ(back, source);
    LevelData level;  // and the game reads what the tool wrote
    ASSERT_TRUE(level.Load(Path("l.dat")));
    EXPECT_EQ(level.SaveToBytes(), ReadBytes(Path("l.dat")));
    ++levels;
  }
  EXPECT_GE(levels, 10);
}

// share prints one line of code per level; unshare writes the same level file back, and refuses a
// damaged code without writing anything.
TEST_F(ToolTest, EveryShippedLevelSurvivesShareAndUnshare) {
  size_t longest = 0;
  int levels = 0;
  for (int n = 1;; ++n) {
    const std::string level =
        std::string(RIVULON_BIN_DIR) + "/level/level" + std::to_string(n) + ".dat";
    if (!fs::exists(level)) break;
    SCOPED_TRACE(level);
    ASSERT_EQ(Run("leveltext", "share " + level), 0) << Output();
    std::string code = Output();
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(code.back(), '\n');
    code.pop_back();
    longest = std::max(longest, code.size());
    ASSERT_EQ(Run("leveltext", "unshare " + code + " " + Path("l.dat")), 0) << Output();
    EXPECT_EQ(ReadBytes(Path("l.dat")), ReadBytes(level));
    ++levels;
    if (n == 1) {
      code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
      EXPECT_EQ(Run("leveltext", "unshare " + code + " " + Path("bad.dat")), 1);
      EXPECT_NE(Output().find("damaged"), std::string::npos) << Output();
      EXPECT_FALSE(fs::exists(Path("bad.dat")));
    }
  }
  EXPECT_EQ(levels, LevelData::kLastLevel);
  EXPECT_LE(longest, 200u);
  std::printf("longest share code: %zu characters\n", longest);
}

TEST_F(ToolTest, WadPackListUnpackGivesTheSameFiles) {
  const std::vector<std::pair<std::string, std::string>> members = {
      {"data/texts.dat", std::string("\x34\x12\0\0binary\0bytes", 16)},
      {"images/a.igf", std::string(5000, 'x')},
      {"sounds/deep/b.wav", ""},
      {"top.txt", "hello"}};
  for (const auto& [name, bytes] : members) {
    fs::create_directories((fs::path(Path("in")) / name).parent_path());
    std::ofstream(fs::path(Path("in")) / name, std::ios::binary) << bytes;
  }
  // Each format is checked in the listing and in the file itself (format B marks byte 14 "Re").
  const struct {
    const char* option;
    const char* listed;
    bool nameFields;
  } formats[] = {
      {"", "format b", true}, {"--format a", "format a", false}, {"--format b", "format b", true}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.option);
    fs::remove_all(Path("out"));
    ASSERT_EQ(
        Run("wad", std::string("pack ") + format.option + " " + Path("in") + " " + Path("t.wad")),
        0)
        << Output();
    EXPECT_EQ(ReadBytes(Path("t.wad")).substr(14, 2) == "Re", format.nameFields);
    ASSERT_EQ(Run("wad", "list " + Path("t.wad")), 0);
    const std::string listing = Output();
    EXPECT_NE(listing.find(format.listed), std::string::npos) << listing;
    EXPECT_NE(listing.find("images\\a.igf"), std::string::npos) << listing;
    EXPECT_NE(listing.find("sounds\\deep\\b.wav"), std::string::npos) << listing;
    ASSERT_EQ(Run("wad", "unpack " + Path("t.wad") + " " + Path("out")), 0) << Output();
    for (const auto& [name, bytes] : members)
      EXPECT_EQ(ReadBytes(fs::path(Path("out")) / name), bytes) << name;
  }
}

}  // namespace
