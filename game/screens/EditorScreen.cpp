// EditorScreen: makes levels. The board of the current "Level" is drawn on white with black wall
// lines and its sprites; dragging the left mouse button from a cell toward a neighbour toggles
// the wall between them, the right button cycles a cell's content (empty, start, faucet, tree,
// clock) and keeps its walls. A tool window changes level (always saving first), saves, reloads
// and leaves; its slider sets the level's fill limit. Numpad plus and minus change level, F2
// saves. Leaving never saves. Files are read and written through the frame's current-level
// operations, which decide where levels live. A save that fails is logged and shown on the board,
// and the level is not changed then, so that its edits are not lost unnoticed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "engine/gui/ScrollBar.h"
#include "engine/gui/Widget.h"
#include "engine/gui/Window.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/model/LevelData.h"
#include "game/screens/Screens.h"
#include "platform/dik.h"

namespace {

// Widget ids.
enum : int {
  kNext = 1,
  kPrevious = 2,
  kSave = 3,
  kReload = 4,
  kBack = 5,
  kToolWindow = 6,
  kBoardPanel = 7,
  kFillSlider = 8,
  kFillValue = 9,
};

// Index of the "Editor" text shown while the last save failed.
constexpr int kSaveFailedText = 12;

constexpr int kCell = 32;
constexpr int kLastColumn = LevelData::kColumns - 1;
constexpr int kLastRow = LevelData::kRows - 1;
constexpr int kWindowWidth = 104;
constexpr int kWindowHeight = 234;
constexpr uint32_t kWindowStyle = WF_TITLE | WF_KEEP_INSIDE;
constexpr uint32_t kLabelStyle = 15;
constexpr int32_t kHorizontal = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMagenta = 0xFF00FF;

int CellOf(int pixel, int last) { return std::clamp(pixel / kCell, 0, last); }

// The next content of a cell in the cycle empty, start, faucet, tree, clock, empty; walls stay.
uint32_t CycleContent(uint32_t word) {
  if (word & Faucet) return (word & ~uint32_t{Faucet}) | Tree;
  if (word & Tree) return (word & ~uint32_t{Tree}) | ClockItem;
  if (word & ClockItem) return word & ~uint32_t{ClockItem};
  if (word & PlayerStart) return (word & ~uint32_t{PlayerStart}) | Faucet;
  return word | PlayerStart;
}

class EditorScreen : public Screen {
 public:
  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void Update() override;
  void OnEvent(const WidgetMessage& message) override;

 private:
  std::string Text(int index) const { return GameFrame::Get().Text("Editor", index); }
  void OnBoardPointer();
  // Toggles the walls between the anchor and its neighbours toward the cell (c, r).
  void ToggleWalls(int c, int r);
  void Toggle(int c, int r, uint32_t wall);
  // Saves the current level; a failure is logged and shown until the next successful save.
  bool Save();
  // Saves, moves "Level" one step (wrapping 1..99) and loads; stays when the save failed.
  void StepLevel(int step);
  void ShowFillLimit();
  void DrawCell(CQELGfxPage* page, int c, int r, uint32_t black);
  void DrawDrag(CQELGfxPage* page);

  GameFrame& frame_ = GameFrame::Get();
  LevelData& level_ = GameFrame::Get().State().Level();
  Window* window_ = nullptr;
  ScrollBar* slider_ = nullptr;
  std::vector<HotTip*> tips_;
  bool dragging_ = false;
  bool saveFailed_ = false;
  int anchorColumn_ = 0;
  int anchorRow_ = 0;
};

void EditorScreen::Enter() {
  GameFrame& f = frame_;
  const GameAssets& a = f.Assets();
  auto* panel = new Panel(0, 0, 640, 480, "", kBoardPanel);
  f.Gui().AddChild(panel);

  f.Prefs().SetLevel(1);
  f.LoadCurrentLevel();

  window_ = new Window(0, 0, kWindowWidth, kWindowHeight, Text(0), kToolWindow, kWindowStyle);
  window_->SetFont(f.MainFont());
  f.Gui().AddChild(window_);
  const struct {
    int y, id, caption;
  } buttons[] = {
      {0, kNext, 1}, {30, kPrevious, 3}, {60, kSave, 5}, {90, kReload, 7}, {180, kBack, 9}};
  for (const auto& b : buttons) {
    f.MakeImageButton(0, b.y, 100, 30, a.button.normal, a.button.hover, a.button.down,
                      Text(b.caption), b.id, window_);
  }
  f.MakeLabel(0, 120, 100, 20, Text(11), 0, kLabelStyle, window_);
  f.MakeLabel(0, 140, 100, 20, "Percentage", kFillValue, kLabelStyle, window_);
  slider_ = new ScrollBar(0, 160, 100, 20, kHorizontal, kFillSlider);
  slider_->SetFont(f.MainFont());
  slider_->SetRange(0, 100, 0);
  window_->AddChild(slider_);
  window_->MoveTo((640 - window_->GetWidth()) / 2, (480 - window_->GetHeight()) / 2);
  for (const auto& b : buttons) {
    if (HotTip* tip = f.MakeToolTip(b.id, Text(b.caption + 1))) tips_.push_back(tip);
  }
  ShowFillLimit();
}

void EditorScreen::Leave() {
  for (HotTip* tip : tips_) frame_.Gui().CloseControl(tip);
  tips_.clear();
  frame_.Gui().CloseById(kBoardPanel);
  frame_.Gui().CloseById(kToolWindow);
  window_ = nullptr;
  slider_ = nullptr;
}

void EditorScreen::ShowFillLimit() { slider_->SetValue(frame_.Variables().GetInt("FillLimit")); }

void EditorScreen::DrawCell(CQELGfxPage* page, int c, int r, uint32_t black) {
  const GameAssets& a = frame_.Assets();
  const int x0 = kCell * c, y0 = kCell * r;
  const uint32_t word = level_.Get(c, r);
  if (word & WallLeft) page->Line(x0, y0, x0, y0 + 31, black);
  if (word & WallBottom) page->Line(x0, y0 + 31, x0 + 31, y0 + 31, black);
  if (word & WallRight) page->Line(x0 + 31, y0, x0 + 31, y0 + 31, black);
  if (word & WallTop) page->Line(x0, y0, x0 + 31, y0, black);
  auto put = [&](CQELImage* image, int x, int y) {
    if (image) image->PutImage(page, x, y, PUT_AUTO);
  };
  if (word & Faucet) put(a.faucet, x0, y0);
  if (word & Tree) put(a.tree, x0, y0 - kCell);
  if (word & ClockItem) put(a.clock, x0, y0);
  if (word & PlayerStart) put(a.faces[0], x0, y0);
}

void EditorScreen::DrawDrag(CQELGfxPage* page) {
  const uint32_t magenta = page->RGBToPixel(kMagenta);
  const int x0 = kCell * anchorColumn_, y0 = kCell * anchorRow_;
  page->Line(x0 + 5, y0 + 5, x0 + 26, y0 + 26, magenta);
  page->Line(x0 + 5, y0 + 26, x0 + 26, y0 + 5, magenta);
  QELInput& input = frame_.Input();
  const int mc = input.MouseX() / kCell, mr = input.MouseY() / kCell;
  if (mc < anchorColumn_) page->Line(x0, y0, x0, y0 + 31, magenta);
  if (mc > anchorColumn_) page->Line(x0 + 31, y0, x0 + 31, y0 + 31, magenta);
  if (mr < anchorRow_) page->Line(x0, y0, x0 + 31, y0, magenta);
  if (mr > anchorRow_) page->Line(x0, y0 + 31, x0 + 31, y0 + 31, magenta);
}

void EditorScreen::Draw(CQELGfxPage* page, float) {
  page->FillRect(0, 0, 639, 479, page->RGBToPixel(kWhite));
  const uint32_t black = page->RGBToPixel(kBlack);
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) DrawCell(page, c, r, black);
  }
  if (dragging_) DrawDrag(page);
  if (CQELFont* font = frame_.MainFont()) {
    char text[32];
    std::snprintf(text, sizeof text, "Level %02d", frame_.Prefs().Level());
    font->DrawText(page, 10, 10, text, PUT_AUTO);
    if (saveFailed_) font->DrawText(page, 10, 30, Text(kSaveFailedText).c_str(), PUT_AUTO);
  }
}

void EditorScreen::Update() {
  if (frame_.Input().WasPressed(plat::DIK_ESCAPE)) frame_.ReplaceScreen(MakeTitleScreen());
}

void EditorScreen::Toggle(int c, int r, uint32_t wall) {
  level_.Set(c, r, level_.Get(c, r) ^ wall);
}

void EditorScreen::ToggleWalls(int c, int r) {
  const int ac = anchorColumn_, ar = anchorRow_;
  const int dx = c - ac, dy = r - ar;
  if (dx < 0) {
    Toggle(ac, ar, WallLeft);
    if (ac > 0) Toggle(ac - 1, ar, WallRight);
  } else if (dx > 0) {
    Toggle(ac, ar, WallRight);
    if (ac < kLastColumn) Toggle(ac + 1, ar, WallLeft);
  }
  if (dy < 0) {
    Toggle(ac, ar, WallTop);
    if (ar > 0) Toggle(ac, ar - 1, WallBottom);
  } else if (dy > 0) {
    Toggle(ac, ar, WallBottom);
    if (ar < kLastRow) Toggle(ac, ar + 1, WallTop);
  }
}

bool EditorScreen::Save() {
  saveFailed_ = !frame_.SaveCurrentLevel();
  if (saveFailed_) {
    LogLine("editor: cannot save %s", frame_.LevelSavePath(frame_.Prefs().Level()).c_str());
  }
  return !saveFailed_;
}

void EditorScreen::StepLevel(int step) {
  if (!Save()) return;
  GameSettings& settings = frame_.Prefs();
  const int level = settings.Level();
  if (step > 0) settings.SetLevel(level < LevelData::kLastLevel ? level + 1 : 1);
  else settings.SetLevel(level > 1 ? level - 1 : LevelData::kLastLevel);
  frame_.LoadCurrentLevel();
}

void EditorScreen::OnBoardPointer() {
  QELInput& input = frame_.Input();
  const int mx = input.MouseX(), my = input.MouseY();
  if (input.WasPressed(QELInput::kMouseLeftButton)) {
    dragging_ = true;
    anchorColumn_ = CellOf(mx, kLastColumn);
    anchorRow_ = CellOf(my, kLastRow);
  }
  if (input.WasPressed(QELInput::kMouseRightButton)) {
    const int c = CellOf(mx, kLastColumn), r = CellOf(my, kLastRow);
    level_.Set(c, r, CycleContent(level_.Get(c, r)));
  }
  if (input.WasPressed(plat::DIK_ADD)) {
    StepLevel(+1);
  } else if (input.WasPressed(plat::DIK_SUBTRACT)) {
    StepLevel(-1);
  }
  if (input.WasPressed(plat::DIK_F2)) Save();
  if (!input.IsDown(QELInput::kMouseLeftButton)) {
    if (dragging_) ToggleWalls(mx / kCell, my / kCell);
    dragging_ = false;
  }
}

void EditorScreen::OnEvent(const WidgetMessage& message) {
  if (message.code == WN_POINTER && message.senderId == kBoardPanel) {
    OnBoardPointer();
    return;
  }
  if (message.code == SBN_CHANGED && message.senderId == kFillSlider) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", message.p1);
    if (Control* label = window_->FindById(kFillValue)) label->SetText(text);
    frame_.Variables().SetInt("FillLimit", message.p1);
    return;
  }
  if (message.code != BN_CLICKED) return;
  switch (message.senderId) {
    case kNext:
      StepLevel(+1);
      ShowFillLimit();
      break;
    case kPrevious:
      StepLevel(-1);
      ShowFillLimit();
      break;
    case kSave: Save(); break;
    case kReload:
      frame_.LoadCurrentLevel();
      ShowFillLimit();
      break;
    case kBack: frame_.ReplaceScreen(MakeTitleScreen()); break;
    default: break;
  }
}

}  // namespace

std::unique_ptr<Screen> MakeEditorScreen() { return std::make_unique<EditorScreen>(); }
