// TitleScreen: the start screen. The menu background, the water strip scrolling behind the title
// (clipped to the strip's own width), the title and its overlay, the highscore table, and five
// buttons with tool tips: play (the level-code screen), editor, options, info and quit. The first
// title of a run also says which of the player's files could not be used (GameFrame's notes).
// Relies on GameFrame (assets, main font, highscores, texts, stack, factories).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "game/app/GameFrame.h"
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"
#include "platform/host.h"

namespace {

// Seconds the title has been shown since the program started. It is never reset, so the water
// strip continues where it stopped when the title comes back.
double g_titleSeconds = 0.0;

// The button that left the title last: the focus is on it when the title comes back.
int g_lastButton = 0;

// Widget ids of the buttons.
enum : int {
  kPlay = 1,
  kEditor = 2,
  kOptions = 3,
  kQuit = 4,
  kInfo = 5,
};

constexpr int kStripTop = 20;
constexpr int kStripSpeedMsPerPixel = 20;  // 50 pixels per second
constexpr int kButtonY = 430;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kTableTop = 140;
constexpr int kTableLineHeight = 20;
constexpr int kScoreRight = 150;
constexpr int kNameRight = 550;
constexpr int kNotesTop = 350;
constexpr int kSavesNoteY = 400;

class TitleScreen : public Screen {
 public:
  // Button ids from left to right; their captions are Menu[0..4], their tips Menu[5..9].
  static constexpr int kIds[5] = {kPlay, kEditor, kOptions, kInfo, kQuit};

  void Enter() override {
    GameFrame& f = Frame();
    f.ShowMouseCursor(true);
    menu_ = &f.Texts().Section("Menu");
    const GuiImageSet& b = f.Assets().button;
    for (int i = 0; i < 5; ++i) {
      Button* button = f.MakeImageButton(30 + 120 * i, kButtonY, kButtonWidth, kButtonHeight,
                                         b.normal, b.hover, b.down, menu_->Get(i), kIds[i]);
      // The keyboard and pads start on Play, or on the button that was pressed last.
      if (kIds[i] == (g_lastButton ? g_lastButton : kPlay)) button->FocusPath();
    }
    for (int i = 0; i < 5; ++i) f.MakeToolTip(kIds[i], menu_->Get(5 + i));
    notes_ = f.TakeFileNotes();
  }

  void Leave() override {
    // The tool tips close with their buttons.
    for (int id : {kPlay, kEditor, kOptions, kQuit, kInfo}) Frame().Gui().CloseById(id);
  }

  void Draw(CQELGfxPage* page, float seconds) override {
    GameFrame& f = Frame();
    const GameAssets& a = f.Assets();
    if (a.menuBackground) a.menuBackground->PutImage(page, 0, 0, 0);
    g_titleSeconds += seconds;
    DrawWater(page, a.titleWater);
    if (a.title) {
      const int x = (GameFrame::kWidth - a.title->GetWidth()) / 2;
      a.title->PutImage(page, x, kStripTop, PUT_AUTO);
      if (a.titleMask) a.titleMask->PutImage(page, x, kStripTop, PUT_AUTO);
    }
    DrawHighscores(page, f.MainFont(), f.Highscores());
    DrawNotes(page, f.MainFont());
    DrawSavesNote(page, f);
  }

  void OnEvent(const WidgetMessage& m) override {
    if (m.code != BN_CLICKED) return;
    GameFrame& f = Frame();
    g_lastButton = m.senderId;
    switch (m.senderId) {
      case kPlay: f.ReplaceScreen(MakeLevelCodeScreen()); break;
      case kEditor: f.ReplaceScreen(MakeEditorScreen()); break;
      case kOptions: f.ReplaceScreen(MakeOptionsScreen()); break;
      case kInfo: f.ReplaceScreen(MakeInfoScreen()); break;
      case kQuit: f.Quit(); break;
      default: break;
    }
  }

 private:
  // The strip twice side by side, moved left with the running time, seen only through a window
  // of its own width in the middle of the page.
  static void DrawWater(CQELGfxPage* page, CQELImage* strip) {
    if (!strip || strip->GetWidth() <= 0) return;
    const int w = strip->GetWidth();
    const int h = strip->GetHeight();
    const int64_t ms = static_cast<int64_t>(g_titleSeconds * 1000.0);
    const int s = static_cast<int>((ms / kStripSpeedMsPerPixel) % w);
    const int left = (GameFrame::kWidth - w) / 2;
    page->SetClip(left, kStripTop, (GameFrame::kWidth + w) / 2 - 1, kStripTop + h);
    strip->PutImage(page, left - s, kStripTop, 0);
    strip->PutImage(page, left - s + w, kStripTop, 0);
    page->SetClip(0, 0, page->GetWidth() - 1, page->GetHeight() - 1);
  }

  // Positions 1 to 10: the score right-aligned to x = 150, the name right-aligned to x = 550.
  // Names are drawn as they stand (a percent sign is just a character); the default names in the
  // chosen language.
  void DrawHighscores(CQELGfxPage* page, CQELFont* font, const ScoreTable& table) const {
    if (!font) return;
    for (uint32_t p = 1; p <= table.Count(); ++p) {
      const int y = kTableTop + kTableLineHeight * static_cast<int>(p - 1);
      char score[16];
      std::snprintf(score, sizeof score, "%8d", table.ScoreAt(p));
      font->DrawText(page, kScoreRight - font->GetTextWidth(score), y, score, PUT_AUTO);
      const std::string name = Frame().ShownScoreName(table.NameAt(p));
      font->DrawText(page, kNameRight - font->GetTextWidth(name.c_str()), y, name.c_str(),
                     PUT_AUTO);
    }
  }

  // The notes centred under the table, one line each.
  void DrawNotes(CQELGfxPage* page, CQELFont* font) const {
    if (!font) return;
    int y = kNotesTop;
    for (const std::string& note : notes_) {
      font->DrawText(page, (GameFrame::kWidth - font->GetTextWidth(note.c_str())) / 2, y,
                     note.c_str(), PUT_AUTO);
      y += kTableLineHeight;
    }
  }

  // Where the files the game writes do not last (a browser tab that could not read them, or one
  // that another tab of the game keeps them for): a line above the buttons says so. Asked every
  // frame, since another tab can take the files over at any time.
  static void DrawSavesNote(CQELGfxPage* page, GameFrame& f) {
    const plat::SavesKept kept = plat::SavesKeptHere();
    CQELFont* font = f.MainFont();
    if (kept == plat::SavesKept::kYes || !font) return;
    const StringList& texts = f.Texts().Section("Saves");
    const std::string& note = texts.Get(kept == plat::SavesKept::kUnreadable  ? 0
                                        : kept == plat::SavesKept::kElsewhere ? 1
                                                                              : 2);
    font->DrawText(page, (GameFrame::kWidth - font->GetTextWidth(note.c_str())) / 2, kSavesNoteY,
                   note.c_str(), PUT_AUTO);
  }

  const StringList* menu_ = nullptr;
  std::vector<std::string> notes_;
};

}  // namespace

std::unique_ptr<Screen> MakeTitleScreen() { return std::make_unique<TitleScreen>(); }
