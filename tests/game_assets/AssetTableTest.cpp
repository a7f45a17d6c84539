// The built game data as the game reads it: every file of the asset table and of the play screen,
// opened from Rivulon.wad through CWADFileSystem::OpenFile and loaded with the engine's readers
// (CQELImage, LoadIgfStrip, CQELFont, CQELSound, TextTable); and the level files of level/.
// Relies on a finished build of the data beside the binaries (RIVULON_BIN_DIR).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/files/WADFileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "engine/input/QELInput.h"
#include "engine/sound/CQELSound.h"
#include "game/model/LevelData.h"
#include "game/model/TextTable.h"
#include "platform/platform.h"

namespace {

const std::string kBin = RIVULON_BIN_DIR;

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.AddArchive((kBin + "/Rivulon.wad").c_str())) << "build the data first";
  }
  CWADFileSystem files;
};

struct ImageSpec {
  const char* name;
  int width, height;  // 0: any size
  int depth;          // 0: a colour depth (15, 16, 24 or 32)
  bool keyed;         // the magenta key of 15 bits and a run list (pictures with transparent parts)
};

// Every image of the asset table and the four look-dependent images of the play screen.
const ImageSpec kImages[] = {
    {"images\\faucet.igf", 32, 32, 0, true},
    {"images\\enh-faucet.igf", 32, 32, 0, false},
    {"images\\baum.igf", 32, 64, 0, true},
    {"images\\baumdead.igf", 32, 64, 0, true},
    {"images\\baumsaved.igf", 32, 64, 0, true},
    {"images\\clock.igf", 32, 32, 0, true},
    {"images\\glowh.igf", 40, 7, 8, false},
    {"images\\glowv.igf", 7, 40, 8, false},
    {"images\\smiley.igf", 32, 32, 0, true},
    {"images\\smiley_blink1.igf", 32, 32, 0, true},
    {"images\\smiley_blink2.igf", 32, 32, 0, true},
    {"images\\smiley_blink3.igf", 32, 32, 0, true},
    {"images\\smiley_blink4.igf", 32, 32, 0, true},
    {"images\\smiley_oh1.igf", 32, 32, 0, true},
    {"images\\smiley_oh2.igf", 32, 32, 0, true},
    {"images\\smiley_caught.igf", 32, 32, 0, true},
    {"images\\smiley_small.igf", 0, 0, 0, true},
    {"images\\finished.igf", 0, 0, 0, true},
    {"images\\tryagain.igf", 0, 0, 0, true},
    {"images\\gameover.igf", 0, 0, 0, true},
    {"images\\getready.igf", 0, 0, 0, true},
    {"images\\savetrees.igf", 0, 0, 0, true},
    {"images\\title.igf", 0, 0, 0, true},
    {"images\\title-mask.igf", 0, 0, 0, true},
    {"images\\button-empty.igf", 100, 30, 0, true},
    {"images\\button-empty-h.igf", 100, 30, 0, true},
    {"images\\button-empty-d.igf", 100, 30, 0, true},
    {"images\\button-left.igf", 20, 20, 0, true},
    {"images\\button-left-h.igf", 20, 20, 0, true},
    {"images\\button-left-d.igf", 20, 20, 0, true},
    {"images\\button-right.igf", 20, 20, 0, true},
    {"images\\button-right-h.igf", 20, 20, 0, true},
    {"images\\button-right-d.igf", 20, 20, 0, true},
    {"images\\slider-button-up.igf", 20, 20, 0, true},
    {"images\\slider-button-uph.igf", 20, 20, 0, true},
    {"images\\slider-button-upd.igf", 20, 20, 0, true},
    {"images\\slider-button-down.igf", 20, 20, 0, true},
    {"images\\slider-button-downh.igf", 20, 20, 0, true},
    {"images\\slider-button-downd.igf", 20, 20, 0, true},
    {"images\\slider-top.igf", 20, 0, 0, true},
    {"images\\slider-htop.igf", 20, 0, 0, true},
    {"images\\slider-middle.igf", 20, 0, 0, true},
    {"images\\slider-hmiddle.igf", 20, 0, 0, true},
    {"images\\slider-bottom.igf", 20, 0, 0, true},
    {"images\\slider-hbottom.igf", 20, 0, 0, true},
    {"images\\title-water.igf", 0, 0, 0, false},
    {"images\\wall-tiles.igf", 128, 32, 0, false},
    {"images\\cls_water.igf", 640, 480, 0, false},
    {"images\\enh_water.igf", 640, 480, 0, false},
    {"images\\cls_bonus.igf", 640, 480, 0, false},
    {"images\\enh_bonus.igf", 640, 480, 0, false},
    {"images\\back.igf", 640, 480, 0, false},
    {"images\\backgui.igf", 640, 480, 0, false},
    {"images\\cls-water-mask-tiles.igf", 128, 32, 8, false},
    {"images\\enh-water-mask-tiles.igf", 128, 32, 8, false},
};

TEST_F(ArchiveTest, EveryImageLoadsWithItsSizeDepthAndKey) {
  for (const ImageSpec& want : kImages) {
    SCOPED_TRACE(want.name);
    FileStream stream = files.OpenFile(want.name);
    ASSERT_TRUE(stream.IsOpen());
    CQELImage image;
    ASSERT_TRUE(image.Load(stream));
    if (want.depth) {
      EXPECT_EQ(image.GetDepth(), want.depth);
    } else {
      EXPECT_TRUE(image.GetDepth() == 15 || image.GetDepth() == 16 || image.GetDepth() >= 24);
    }
    if (want.width) {
      EXPECT_EQ(image.GetWidth(), want.width);
    }
    if (want.height) {
      EXPECT_EQ(image.GetHeight(), want.height);
    }
    EXPECT_GT(image.GetWidth(), 0);
    EXPECT_GT(image.GetHeight(), 0);
    if (want.keyed) {
      EXPECT_EQ(image.GetColourKey(), 0x7C1Fu);
      EXPECT_GT(image.GetListSize(), 0u) << "drawn as loaded, its transparency needs the run list";
      EXPECT_EQ(image.GetPixel(0, 0), 0x7C1Fu) << "the corner of a sprite is transparent";
    }
  }
}

TEST_F(ArchiveTest, TitleOverlayAndStripFitTheTitle) {
  CQELImage title, mask, water;
  FileStream a = files.OpenFile("images\\title.igf"), b = files.OpenFile("images\\title-mask.igf"),
             c = files.OpenFile("images\\title-water.igf");
  ASSERT_TRUE(title.Load(a) && mask.Load(b) && water.Load(c));
  EXPECT_EQ(mask.GetWidth(), title.GetWidth());
  EXPECT_EQ(mask.GetHeight(), title.GetHeight());
  EXPECT_LE(water.GetWidth(), title.GetWidth());  // the strip shows only through the title
  EXPECT_LE(water.GetHeight(), title.GetHeight());
}

TEST_F(ArchiveTest, WalkingStripsHoldEightFramesOfOneSize) {
  for (const char* name : {"images\\player-walk-shaded.igf", "images\\player-walk-u-ani.igf",
                           "images\\player-walk-l-ani.igf", "images\\player-walk-r-ani.igf"}) {
    SCOPED_TRACE(name);
    FileStream stream = files.OpenFile(name);
    std::vector<std::unique_ptr<CQELImage>> frames;
    ASSERT_TRUE(LoadIgfStrip(stream, frames));
    ASSERT_EQ(frames.size(), 8u);
    for (const auto& frame : frames) {
      EXPECT_EQ(frame->GetWidth(), 32);
      EXPECT_EQ(frame->GetHeight(), 40);  // drawn 8 pixels above the player's 32 x 32 box
      EXPECT_EQ(frame->GetDepth(), 15);
      EXPECT_EQ(frame->GetPixel(0, 0), 0x7C1Fu);
    }
  }
}

TEST_F(ArchiveTest, FontsHoldEveryPrintableCodeAndFitTheLineSpacing) {
  for (const char* name : {"images\\font2.fnh", "images\\hottipfont.fnh"}) {
    SCOPED_TRACE(name);
    CQELFont font(true);
    FileStream stream = files.OpenFile(name);
    ASSERT_TRUE(font.Load(stream, 16));
    for (int code = 32; code < 256; ++code) {
      if (code == 127 || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
          code == 0x9D)
        continue;
      ASSERT_NE(font.GetGlyph(code), nullptr) << code;
      EXPECT_EQ(font.GetGlyph(code)->GetDepth(), 15);
      EXPECT_GT(font.GetGlyph(code)->GetWidth(), 0) << code;
    }
    EXPECT_LE(font.GetTextHeight(nullptr), 20);  // wrapped text lines are 20 pixels apart
    EXPECT_GT(font.GetTextWidth("Options"), 0);
    EXPECT_LT(font.GetTextWidth("Options"), 96);  // a caption fits its 100-pixel button
  }
}

TEST_F(ArchiveTest, SoundsAreAcceptedByTheSoundSystem) {
  plat::SetBackend(plat::Backend::Headless);
  plat::headless::SetAudioOpenResult(plat::AudioOpen::Ok);
  CQELSound sound;
  ASSERT_TRUE(sound.Init(nullptr));
  ASSERT_TRUE(sound.IsInitialised());
  uint32_t expected = 1;
  for (const char* name : {"sounds\\water.wav", "sounds\\bonus.wav", "sounds\\clocktick.wav"}) {
    FileStream stream = files.OpenFile(name);
    EXPECT_EQ(sound.LoadWave(&stream, false), expected++) << name;
  }
  sound.Shutdown();
}

// The sounds loop: the step from the last sample back to the first is no bigger than the steps
// that 99 % of the neighbouring samples inside the sound make (a click would stand out).
TEST_F(ArchiveTest, SoundsLoopWithoutAClickAtTheSeam) {
  for (const char* name : {"sounds\\water.wav", "sounds\\bonus.wav", "sounds\\clocktick.wav"}) {
    SCOPED_TRACE(name);
    FileStream stream = files.OpenFile(name);
    char header[44];
    ASSERT_EQ(stream.Read(header, 44), 44u);
    ASSERT_EQ(std::string(header + 36, 4), "data");
    const uint32_t bytes = uint8_t(header[40]) | uint8_t(header[41]) << 8 |
                           uint8_t(header[42]) << 16 | uint32_t(uint8_t(header[43])) << 24;
    std::vector<int16_t> samples(bytes / 2);
    ASSERT_EQ(stream.Read(samples.data(), bytes), bytes);
    stream.Close();
    std::vector<int> steps;
    for (size_t i = 1; i < samples.size(); ++i)
      steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    EXPECT_LE(std::abs(samples.front() - samples.back()), steps[steps.size() * 99 / 100]);
  }
}

// The languages of the text table: English and every translation, by code ("de"), and the prefix
// of their sections ("" for English, "de/" for German).
std::vector<std::string> LanguagePrefixes(const TextTable& table) {
  std::vector<std::string> prefixes;
  const StringList& languages = table.Section("Languages");
  for (uint64_t i = 0; i + 1 < languages.Count(); i += 2)
    prefixes.push_back(i == 0 ? "" : languages.Get(i) + "/");
  return prefixes;
}

const std::pair<const char*, int> kSectionsUsed[] = {
    {"Language", 2},  {"Menu", 21},       {"Info", 10},    {"Options", 51},
    {"Editor", 37},   {"EditorKeys", 28}, {"Codes", 111},  {"Play", 8},
    {"LevelList", 4}, {"Scores", 10},     {"Messages", 1}, {"Banners", 5}};

// Each language names the keys as its keyboard labels them (the engine's built-in names stay for
// the keys it leaves out), one row per keyboard and mouse code 0..218 and one per pad input; a name
// fits the engine's 24 characters, and the English ones are plain ASCII.
TEST_F(ArchiveTest, EveryLanguageNamesTheKeysAndPadInputs) {
  TextTable table;
  FileStream stream = files.OpenFile("data\\texts.dat");
  ASSERT_TRUE(table.Load(stream));
  const struct {
    const char* section;
    int code;
    const char* name;
  } cases[] = {
      {"Keys", 51, "Comma"},        {"Keys", 52, "Period"},     {"Keys", 57, "Space"},
      {"Keys", 203, "Left"},        {"Keys", 42, "Left Shift"}, {"de/Keys", 203, "Links"},
      {"de/Keys", 205, "Rechts"},   {"de/Keys", 200, "Hoch"},   {"de/Keys", 208, "Runter"},
      {"de/Keys", 57, "Leertaste"}, {"de/Keys", 51, "Komma"},   {"de/Keys", 21, "Z"},
      {"de/Keys", 44, "Y"},         {"de/Keys", 30, "A"},       {"Pads", 0, "Left"},
      {"de/Pads", 0, "Links"},      {"de/Pads", 4, "A"},        {"de/Keys", 158, ""},
  };
  for (const auto& c : cases) {
    const StringList& list = table.Section(c.section);
    EXPECT_EQ(uint64_t(c.code) < list.Count() ? list.Get(c.code) : "", c.name)
        << c.section << " " << c.code;
  }
  for (const std::string& prefix : LanguagePrefixes(table)) {
    SCOPED_TRACE(prefix);
    EXPECT_EQ(table.Section(prefix + "Keys").Count(), 219u);
    EXPECT_EQ(table.Section(prefix + "Pads").Count(), uint64_t(QELInput::kJoystickStride));
    for (const char* section : {"Keys", "Pads"}) {
      const StringList& list = table.Section(prefix + section);
      for (uint64_t i = 0; i < list.Count(); ++i) {
        const std::string& name = list.Get(int32_t(i));
        EXPECT_LE(name.size(), size_t(keytables::kNameLength)) << section << " " << i;
        if (prefix.empty()) {
          for (char c : name) EXPECT_LT(uint8_t(c), 0x80) << "not plain English: " << name;
        }
      }
    }
  }
}

TEST_F(ArchiveTest, TextTableHoldsEveryIndexTheScreensUseInEveryLanguage) {
  TextTable table;
  FileStream stream = files.OpenFile("data\\texts.dat");
  ASSERT_TRUE(table.Load(stream));
  const std::vector<std::string> prefixes = LanguagePrefixes(table);
  ASSERT_GE(prefixes.size(), 2u);
  EXPECT_EQ(table.Section("Languages").Get(0), "en");
  EXPECT_EQ(table.Section("Languages").Get(2), "de");
  EXPECT_EQ(table.Section("de/Language").Get(1), "Deutsch");
  for (const std::string& prefix : prefixes) {
    for (const auto& [section, count] : kSectionsUsed) {
      SCOPED_TRACE(prefix + section);
      EXPECT_EQ(table.Section(prefix + section).Count(), static_cast<uint64_t>(count));
      for (int i = 0; i < count; ++i)
        EXPECT_FALSE(table.Section(prefix + section).Get(i).empty()) << i;
    }
    // The default highscore names fit the table's name field (30 bytes with the terminator).
    for (int i = 0; i < 10; ++i)
      EXPECT_LE(table.Section(prefix + "Scores").Get(i).size(), 29u) << i;
    // The same level codes in every language.
    for (int level = 0; level < 100; ++level)
      EXPECT_EQ(table.Section(prefix + "Codes").Get(level), table.Section("Codes").Get(level));
  }
  std::set<std::string> codes;
  for (int level = 0; level < 100; ++level) {
    const std::string& code = table.Section("Codes").Get(level);
    EXPECT_EQ(code.size(), 4u) << level;
    for (char c : code)
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                  std::isdigit(static_cast<unsigned char>(c)))
          << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 100u) << "level codes must be unique";
}

// The faucet has one name per language, in the game's texts and in the manual page alike: a
// player who reads "spring" on an info page and "faucet" in the editor looks for two things.
TEST_F(ArchiveTest, TheFaucetHasOneNamePerLanguageInTheTextsAndTheManual) {
  TextTable table;
  FileStream stream = files.OpenFile("data\\texts.dat");
  ASSERT_TRUE(table.Load(stream));
  const struct {
    const char* prefix;
    const char* manual;
    const char* word;
    std::vector<std::string> others;
  } kLanguages[] = {
      {"", "dist/rivulon.6", "faucet", {"spring", "tap"}},
      {"de/", "dist/rivulon.de.6", "Quelle", {"Wasserhahn", "Hahn", "Brunnen"}},
  };
  const auto lower = [](std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const auto hasWord = [&](const std::string& text, const std::string& word) {
    const std::string t = lower(text), w = lower(word);
    for (size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
      const bool start = at == 0 || !std::isalpha(static_cast<unsigned char>(t[at - 1]));
      const size_t end = at + w.size();
      // "faucets", "Quellen": the word's own endings count as the word.
      const bool whole = end == t.size() || !std::isalpha(static_cast<unsigned char>(t[end])) ||
                         t.compare(end, 1, "s") == 0 || t.compare(end, 1, "n") == 0;
      if (start && whole) return true;
    }
    return false;
  };
  for (const auto& language : kLanguages) {
    SCOPED_TRACE(language.word);
    std::vector<std::string> texts;
    for (const auto& [section, count] : kSectionsUsed) {
      if (std::string(section) == "Codes") continue;
      for (int i = 0; i < count; ++i)
        texts.push_back(table.Section(language.prefix + std::string(section)).Get(i));
    }
    std::ifstream manual(std::string(RIVULON_SOURCE_DIR) + "/" + language.manual);
    ASSERT_TRUE(manual) << language.manual;
    texts.emplace_back(std::istreambuf_iterator<char>(manual), std::istreambuf_iterator<char>());
    bool named = false;
    for (const std::string& text : texts) {
      named = named || hasWord(text, language.word);
      for (const std::string& other : language.others)
        EXPECT_FALSE(hasWord(text, other)) << other << " in: " << text.substr(0, 120);
    }
    EXPECT_TRUE(named) << "the texts never name the faucet";
  }
}

// Every character of every text in every language, its key and pad names included, and of the
// engine's built-in key names,
// has a glyph with pixels in both fonts (the font tool leaves a character its TrueType font lacks
// without one).
TEST_F(ArchiveTest, FontsHoldEveryCharacterOfEveryText) {
  TextTable table;
  FileStream texts = files.OpenFile("data\\texts.dat");
  ASSERT_TRUE(table.Load(texts));
  std::vector<std::string> all;
  for (const std::string& prefix : LanguagePrefixes(table)) {
    for (const auto& [section, count] : kSectionsUsed) {
      const StringList& list = table.Section(prefix + section);
      for (uint64_t i = 0; i < list.Count(); ++i) all.push_back(list.Get(i));
    }
  }
  for (const std::string& prefix : LanguagePrefixes(table)) {
    for (const char* section : {"Keys", "Pads"}) {
      const StringList& list = table.Section(prefix + section);
      for (uint64_t i = 0; i < list.Count(); ++i) all.push_back(list.Get(i));
    }
  }
  for (int code = 0; code < keytables::kNameRows; ++code)
    all.push_back(keytables::BuiltInName(code));
  ASSERT_GT(all.size(), 700u);
  for (const char* name : {"images\\font2.fnh", "images\\hottipfont.fnh"}) {
    SCOPED_TRACE(name);
    CQELFont font(true);
    FileStream stream = files.OpenFile(name);
    ASSERT_TRUE(font.Load(stream, 16));
    std::set<uint8_t> missing;
    for (const std::string& text : all) {
      for (char c : text) {
        const CQELImage* glyph = font.GetGlyph(uint8_t(c));
        if (!glyph || glyph->GetWidth() <= 0) missing.insert(uint8_t(c));
      }
    }
    EXPECT_TRUE(missing.empty()) << "first character without a glyph: " << int(*missing.begin());
  }
}

// The banners of the play screen in every translation: the same size as the English picture, and
// the words stay inside the plate: the frame (9 pixels at every side) is the English one.
TEST_F(ArchiveTest, TranslatedBannersKeepTheirWordsInsideThePlate) {
  for (const char* stem : {"getready", "savetrees", "finished", "tryagain", "gameover"}) {
    SCOPED_TRACE(stem);
    CQELImage english, german;
    FileStream a = files.OpenFile((std::string("images\\") + stem + ".igf").c_str());
    FileStream b = files.OpenFile((std::string("images\\") + stem + ".de.igf").c_str());
    ASSERT_TRUE(english.Load(a));
    ASSERT_TRUE(german.Load(b));
    ASSERT_EQ(german.GetWidth(), english.GetWidth());
    ASSERT_EQ(german.GetHeight(), english.GetHeight());
    EXPECT_EQ(german.GetColourKey(), english.GetColourKey());
    const int w = english.GetWidth(), h = english.GetHeight();
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool frame = x < 9 || x >= w - 9 || y < 9 || y >= h - 9;
        if (frame && german.GetPixel(x, y) != english.GetPixel(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(LevelFilesTest, TenOrMoreLevelsEachWithAStartAndWater) {
  int count = 0;
  for (int n = 1; std::filesystem::exists(kBin + "/level/level" + std::to_string(n) + ".dat");
       ++n, ++count) {
    SCOPED_TRACE(n);
    LevelData level;
    ASSERT_TRUE(level.Load(kBin + "/level/level" + std::to_string(n) + ".dat"));
    int starts = 0, faucets = 0;
    for (int c = 0; c < LevelData::kColumns; ++c)
      for (int r = 0; r < LevelData::kRows; ++r) {
        starts += (level.Get(c, r) & PlayerStart) != 0;
        faucets += (level.Get(c, r) & Faucet) != 0;
      }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(faucets, 1);
    EXPECT_NE(level.Description(), "no desc");
    EXPECT_GT(level.FillLimit(), 0);
    EXPECT_LT(level.FillLimit(), 100);
  }
  EXPECT_GE(count, 10);
  EXPECT_TRUE(std::filesystem::is_directory(kBin + "/data"))
      << "the folder for the files the game writes";
}

}  // namespace
