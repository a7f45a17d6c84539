// Every text of every language drawn into the box its screen gives it, measured with the fonts of
// the built archive: captions on buttons, labels, the key list's columns, tool tips, the info
// pages (wrapped into their box, with the longest key name of the language in every key place),
// the language's key and pad names in their columns,
// the play screen's lines and the default highscore names. A text wider (or, wrapped, taller) than
// its box fails with its language, section and index.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/WADFileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/gui/Label.h"
#include "engine/input/KeyNames.h"
#include "game/model/TextTable.h"

namespace {

enum FontKind { kMainFont, kTipFont };

// A run of entries of one section and the box they are shown in. A width of 0 marks a tool tip
// (as wide as its text plus 4, kept 10 pixels inside the 640-pixel screen); a height marks text
// wrapped into the box, 20 pixels a line.
struct Box {
  const char* section;
  int first, last;
  FontKind font;
  int width;
  int height = 0;
};

constexpr int kTip = 0;
constexpr int kButton = 100 - 12;  // a caption keeps 6 pixels to the button's rounded rim
// A key list cell keeps 4 pixels on either side, clear of the frame and the focus ring.
constexpr int kControlColumn = 100 - 8;
constexpr int kKeyColumn = 280 - 8;
constexpr int kPadColumn = 180 - 8;  // the last column (five rows need no scroll bar)
constexpr int kQuestion = 390;       // a question box's caption and line (the box is 400 wide)
// The editor's help page columns: what a line does, its keys, its pad inputs.
constexpr int kEditorHelpWhat = 228;
constexpr int kEditorHelpKeys = 200;
constexpr int kEditorHelpPad = 180;

const Box kBoxes[] = {
    // Title and pause buttons, their tool tips.
    {"Menu", 0, 4, kMainFont, kButton},
    {"Menu", 5, 9, kTipFont, kTip},
    {"Menu", 10, 10, kMainFont, kButton},
    {"Menu", 11, 11, kTipFont, kTip},
    {"Menu", 12, 12, kMainFont, kButton},
    {"Menu", 13, 13, kTipFont, kTip},
    // The pause screen's heading, the title's notes about files (one line each, centred).
    {"Menu", 14, 14, kMainFont, 640},
    {"Menu", 15, 16, kMainFont, 640 - 20},
    // The pause screen's "Show me how" (in the tip font: the main font's caption is wider than
    // the button) and its tip.
    {"Menu", 19, 19, kTipFont, kButton},
    {"Menu", 20, 20, kTipFont, kTip},
    // Info: heading, the five pages in their 600 x 330 label, the buttons and tips.
    {"Info", 0, 0, kMainFont, 340},
    {"Info", 1, 5, kMainFont, 600, 330},
    {"Info", 6, 6, kMainFont, kButton},
    {"Info", 7, 9, kTipFont, kTip},
    // Options: heading, key list columns (100, 280 and 180 pixels), row labels (140), values,
    // tips.
    {"Options", 0, 0, kMainFont, 340},
    {"Options", 1, 1, kMainFont, kControlColumn},
    {"Options", 2, 2, kMainFont, kKeyColumn},
    {"Options", 3, 4, kMainFont, 140},
    {"Options", 5, 7, kMainFont, 120},
    {"Options", 8, 8, kMainFont, 340},
    {"Options", 9, 16, kTipFont, kTip},
    {"Options", 17, 21, kMainFont, kControlColumn},
    {"Options", 22, 22, kMainFont, 140},
    {"Options", 23, 24, kMainFont, 180},
    {"Options", 25, 25, kTipFont, kTip},
    {"Options", 26, 26, kMainFont, 140},
    {"Options", 27, 29, kMainFont, 180},
    {"Options", 30, 31, kTipFont, kTip},
    {"Options", 32, 32, kMainFont, kButton},
    {"Options", 33, 33, kMainFont, kKeyColumn},
    {"Options", 34, 34, kMainFont, 140},
    {"Options", 35, 36, kTipFont, kTip},
    // The defaults button, its tip, the question (caption, text, two answers), the pad column.
    {"Options", 37, 37, kMainFont, kButton},
    {"Options", 38, 38, kTipFont, kTip},
    {"Options", 39, 40, kMainFont, kQuestion},
    {"Options", 41, 42, kMainFont, kButton},
    {"Options", 44, 45, kMainFont, kPadColumn},
    {"Language", 1, 1, kMainFont, 180},  // the language's name in the options row
    // Editor: the tool window's caption (104 pixels less its frame), buttons, tips, the fill
    // label, and the lines drawn over the board at x 10.
    {"Editor", 0, 0, kMainFont, 100},
    {"Editor", 1, 1, kMainFont, kButton},
    {"Editor", 2, 2, kTipFont, kTip},
    {"Editor", 3, 3, kMainFont, kButton},
    {"Editor", 4, 4, kTipFont, kTip},
    {"Editor", 5, 5, kMainFont, kButton},
    {"Editor", 6, 6, kTipFont, kTip},
    {"Editor", 7, 7, kMainFont, kButton},
    {"Editor", 8, 8, kTipFont, kTip},
    {"Editor", 9, 9, kMainFont, kButton},
    {"Editor", 10, 10, kTipFont, kTip},
    {"Editor", 11, 11, kMainFont, 100},
    {"Editor", 12, 13, kMainFont, 620},
    // Test play and revert: buttons and tips; the save messages over the board; the questions.
    {"Editor", 14, 14, kMainFont, kButton},
    {"Editor", 15, 15, kTipFont, kTip},
    {"Editor", 16, 16, kMainFont, kButton},
    {"Editor", 17, 17, kTipFont, kTip},
    {"Editor", 18, 21, kMainFont, 620},
    {"Editor", 22, 23, kMainFont, kQuestion},
    {"Editor", 24, 26, kMainFont, kButton},
    {"Editor", 28, 29, kMainFont, kQuestion},
    {"Editor", 30, 30, kMainFont, kButton},
    {"Editor", 31, 31, kMainFont, 636},
    // The editor's help page over the screen (the caption, the key and pad column headings, the
    // formats of keys with Shift and Ctrl, what each line does; the mouse line is broken into
    // lines), the line over the board's top right that names the help keys, the refused test play
    // below the number.
    {"EditorKeys", 0, 0, kMainFont, 620},
    {"EditorKeys", 1, 1, kMainFont, kEditorHelpKeys},
    {"EditorKeys", 2, 2, kMainFont, kEditorHelpPad},
    {"EditorKeys", 3, 4, kMainFont, kEditorHelpKeys},
    {"EditorKeys", 5, 5, kMainFont, 300},
    {"EditorKeys", 6, 6, kMainFont, 620},
    {"EditorKeys", 8, 27, kMainFont, kEditorHelpWhat},
    // Level codes: buttons, tips, the explanation label.
    {"Codes", 100, 100, kMainFont, kButton},
    {"Codes", 101, 101, kTipFont, kTip},
    {"Codes", 102, 102, kMainFont, kButton},
    {"Codes", 103, 104, kTipFont, kTip},
    {"Codes", 105, 106, kMainFont, 540},
    // Play: the share needed, right of the score (x 440 to the edge), the lines across the page.
    {"Play", 0, 0, kMainFont, 200},
    {"Play", 1, 4, kMainFont, 640},
    {"Play", 5, 5, kMainFont, 390},
    // The demonstration's label and the offer under "try again", across the page.
    {"Play", 6, 7, kMainFont, 640},
    // The level list's headings: the level and the two record columns (110 and 118 pixels) keep
    // 4 pixels on either side.
    {"LevelList", 0, 0, kMainFont, 60 - 8},
    {"LevelList", 2, 2, kMainFont, 110 - 8},
    {"LevelList", 3, 3, kMainFont, 118 - 8},
    // The highscore names between the score column (to x 150) and their right edge at x 550.
    {"Scores", 0, 9, kMainFont, 390},
};

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files_.AddArchive(RIVULON_BIN_DIR "/Rivulon.wad")) << "build the data first";
    FileStream texts = files_.OpenFile("data\\texts.dat");
    ASSERT_TRUE(table_.Load(texts));
    for (auto [kind, name] : {std::pair{kMainFont, "images\\font2.fnh"},
                              std::pair{kTipFont, "images\\hottipfont.fnh"}}) {
      fonts_[kind] = std::make_unique<CQELFont>(true);
      FileStream stream = files_.OpenFile(name);
      ASSERT_TRUE(fonts_[kind]->Load(stream, 16));
    }
  }

  // The text as the screen shows it: formats filled with their widest values, key places with the
  // language's longest key name.
  static std::string Shown(std::string text, const std::string& longestKey) {
    for (const char* place : {"{left}", "{right}", "{up}", "{down}", "{action}"}) {
      for (size_t at; (at = text.find(place)) != std::string::npos;)
        text.replace(at, std::string(place).size(), longestKey);
    }
    for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, "WWWW");
    char out[1024];
    if (text.find('%') != std::string::npos) {
      std::snprintf(out, sizeof out, text.c_str(), 100);
      return out;
    }
    return text;
  }

  // The faults of one language: "section index: what" for every text that does not fit.
  // The keys are named as the game names them: the language's [Keys], the engine's built-in name
  // where it has none.
  std::vector<std::string> Faults(const std::string& prefix) {
    std::vector<std::string> faults;
    std::string longestKey;
    CQELFont& main = *fonts_[kMainFont];
    const StringList& keys = table_.Section(prefix + "Keys");
    for (int code = 1; code < keytables::kNameRows; ++code) {
      const std::string given = uint64_t(code) < keys.Count() ? keys.Get(code) : "";
      const std::string name = given.empty() ? keytables::BuiltInName(code) : given;
      if (main.GetTextWidth(name.c_str()) > main.GetTextWidth(longestKey.c_str()))
        longestKey = name;
      if (main.GetTextWidth(name.c_str()) > kKeyColumn)
        faults.push_back("key name " + name + " is wider than the key column");
    }
    // A key two controls share is marked in the key column: " (also walks left)" after the
    // name where it fits (the screen measures it), " (shared)" always.
    {
      const std::string shared =
          longestKey + " (" + table_.Section(prefix + "Options").Get(43) + ")";
      if (main.GetTextWidth(shared.c_str()) > kKeyColumn)
        faults.push_back("shared key \"" + shared + "\" is " +
                         std::to_string(main.GetTextWidth(shared.c_str())) +
                         " pixels wide, the key column " + std::to_string(kKeyColumn));
    }
    const StringList& pads = table_.Section(prefix + "Pads");
    for (uint64_t i = 0; i < pads.Count(); ++i) {
      if (main.GetTextWidth(pads.Get(int32_t(i)).c_str()) > kPadColumn)
        faults.push_back("pad input name " + pads.Get(int32_t(i)) +
                         " is wider than the pad column");
    }
    for (const Box& box : kBoxes) {
      const StringList& list = table_.Section(prefix + box.section);
      CQELFont& font = *fonts_[box.font];
      for (int i = box.first; i <= box.last; ++i) {
        const std::string text = Shown(list.Get(i), longestKey);
        const std::string where = prefix + box.section + " " + std::to_string(i) + ": ";
        if (box.height > 0) {
          Label label(0, 0, box.width, box.height, "", 0, 0);
          label.SetFont(&font);
          const size_t lines = label.WrapText(text, GuiRect{0, 0, box.width, box.height}).size();
          if (lines * 20 > size_t(box.height))
            faults.push_back(where + std::to_string(lines) + " lines do not fit");
          continue;
        }
        const int width = font.GetTextWidth(text.c_str());
        const int room = box.width == kTip ? 640 - 20 - 4 : box.width;
        if (width > room) {
          faults.push_back(where + "\"" + text + "\" is " + std::to_string(width) +
                           " pixels wide, the box " + std::to_string(room));
        }
      }
    }
    return faults;
  }

  CWADFileSystem files_;
  TextTable table_;
  std::unique_ptr<CQELFont> fonts_[2];
};

TEST_F(TextFit, EveryEnglishTextFitsItsBox) {
  const std::vector<std::string> faults = Faults("");
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(TextFit, EveryGermanTextFitsItsBox) {
  ASSERT_GT(table_.Section("de/Menu").Count(), 0u);
  const std::vector<std::string> faults = Faults("de/");
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
