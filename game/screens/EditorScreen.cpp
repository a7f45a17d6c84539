// EditorScreen: makes levels. The board of the current level is drawn as the game draws it in
// the player's look, with its sprites; dragging the left mouse button from a cell toward a
// neighbour toggles the wall between them, the right button cycles a cell's content (empty,
// start, faucet, tree, clock) and keeps its walls. A tool window changes level, saves, reloads,
// leaves, test-plays and reverts a level to its shipped version; its slider sets the level's fill
// limit. Everything also works without a mouse: a cell cursor and the keys and pad inputs of the
// editor's key table (EditorKeys), listed on the help page (F1). The tool window stays where the
// player left it, between visits too, moves out of the cursor's way and can be hidden. An unsaved
// change is marked beside the level number; changing level, reloading and leaving over one ask
// first (save, discard, cancel). Saving says so, and warns about a level that cannot be played
// until the level changes; test play refuses a level without a start and says why. Files are
// read and written through the frame's current-level operations, which decide where levels live.
// A save that fails is logged and shown on the board, and the level is not changed then, so that
// its edits are not lost unnoticed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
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
#include "game/model/GameState.h"
#include "game/model/LevelData.h"
#include "game/model/LevelEdits.h"
#include "game/model/TextTable.h"
#include "game/screens/EditorCursor.h"
#include "game/screens/EditorHelp.h"
#include "game/screens/EditorKeys.h"
#include "game/screens/EditorSession.h"
#include "game/screens/QuestionBox.h"
#include "game/screens/Screens.h"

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
  kTestPlay = 10,
  kRevert = 11,
  kSaveAnswer = 41,
  kDiscardAnswer = 42,
  kCancelAnswer = 43,
  kRevertAnswer = 44,
  kTakeBackAnswer = 45,
  kThrowAwayAnswer = 46,
};

// Indices of the "Editor" texts.
enum : int {
  kSaveFailedText = 12,
  kLevelText = 13,  // "Level %02d"
  kTestPlayCaption = 14,
  kRevertCaption = 16,
  kSavedText = 18,
  kNoStartText = 19,
  kNoFaucetText = 20,
  kSeveralStartsText = 21,
  kUnsavedCaption = 22,
  kUnsavedQuestion = 23,
  kSaveText = 24,
  kDiscardText = 25,
  kCancelText = 26,
  kOwnCopyText = 27,
  kRevertQuestionCaption = 28,
  kRevertQuestion = 29,
  kRevertText = 30,
  kUnreadableCopyText = 32,
  kRecoveredCaption = 33,
  kRecoveredQuestion = 34,
  kTakeBackText = 35,
  kThrowAwayText = 36,
};

// Entries of the "EditorKeys" texts.
enum : int { kNoStartToPlayText = 6 };

// How long a message after a save stays, in seconds (a warning stays until the level changes).
constexpr float kStatusSeconds = 2.5f;
constexpr float kUntilChanged = 0.0f;
// How far the fill limit goes.
constexpr int kFillLimitMax = 100;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

constexpr int kCell = 32;
constexpr int kLastColumn = LevelData::kColumns - 1;
constexpr int kLastRow = LevelData::kRows - 1;
constexpr int kWindowWidth = 104;
constexpr int kWindowHeight = 294;
constexpr uint32_t kWindowStyle = WF_TITLE | WF_KEEP_INSIDE;
constexpr uint32_t kLabelStyle = 15;
constexpr int32_t kHorizontal = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kMagenta = 0xFF00FF;

int CellOf(int pixel, int last) { return std::clamp(pixel / kCell, 0, last); }

// What the player asked for that would throw away unsaved changes.
enum class Pending { kNone, kNext, kPrevious, kReload, kBack, kQuit };

// Draws a sprite with its colour key: by its run list when it has one, else keyed pixel by pixel
// (the look's pictures are read anew for every game and come without a list).
void PutSprite(CQELImage* image, CQELGfxPage* page, int x, int y) {
  if (image) image->PutImage(page, x, y, image->GetCompressList() ? PUT_AUTO : PUT_TRANSPARENT);
}

class EditorScreen : public Screen {
 public:
  explicit EditorScreen(std::unique_ptr<EditorSession> session) : session_(std::move(session)) {}
  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void Update() override;
  void OnEvent(const WidgetMessage& message) override;
  bool HoldClose() override;

 private:
  std::string Text(int index) const { return GameFrame::Get().Text("Editor", index); }
  void OnBoardPointer();
  void OnKeys();
  void Do(EditorCommand command);
  // Changes the cell under the cursor to `word` as one edit.
  void EditCursorCell(uint32_t word);
  void ToggleCursorWall(uint32_t side);
  void MoveCursor(int columns, int rows);
  void StepFillLimit(int step);
  // Puts the tool window where the player left it, clear of the cursor.
  void PlacePanel();
  void KeepPanelClear();
  void TogglePanel();
  void ToggleHelp();
  void OnAnswer(int id);
  LevelEdits::State Now() const;
  bool Changed() const { return edits_.Changed(Now()); }
  // Remembers the state before an edit of `kind`.
  void Record(LevelEdits::Kind kind) { edits_.Record(Now(), kind); }
  void Show(const LevelEdits::State& state);
  void Undo();
  void Redo();
  // Does `what` at once when nothing is unsaved, else asks first.
  void Ask(Pending what);
  void Perform(Pending what);
  // The current level was loaded: no changes, no history.
  void Loaded();
  void AskRevert();
  // Offers the recovery copy of the level just opened, when the game kept one.
  void OfferRecovery();
  void StartTestPlay();
  void UpdateRevertButton();
  // Shows `text` below the level number for `seconds`, or until the level changes; a change
  // always ends it.
  void ShowStatus(const std::string& text, float seconds = kStatusSeconds) {
    status_ = text;
    statusSeconds_ = seconds;
    statusState_ = Now();
  }
  // Toggles the walls between the anchor and its neighbours toward the cell (c, r).
  void ToggleWalls(int c, int r);
  // Saves the current level; a failure is logged and shown until the next successful save.
  bool Save();
  // Moves the current level one step (wrapping 1..99) and loads.
  void StepLevel(int step);
  void ShowFillLimit();
  void DrawBoard(CQELGfxPage* page);
  void DrawDrag(CQELGfxPage* page);
  std::string LevelLabel() const;

  GameFrame& frame_ = GameFrame::Get();
  LevelData& level_ = GameFrame::Get().State().Level();
  Window* window_ = nullptr;
  ScrollBar* slider_ = nullptr;
  std::vector<HotTip*> tips_;
  std::unique_ptr<EditorSession> session_;
  LevelEdits edits_;
  QuestionBox question_;
  Pending pending_ = Pending::kNone;
  // The board as the game draws it (look, walls, faucet), made anew when the cells change.
  std::unique_ptr<GameState> preview_;
  uint64_t previewRevision_ = 0;
  bool previewStale_ = true;
  std::string status_;
  float statusSeconds_ = 0;
  LevelEdits::State statusState_;
  EditorCursor cursor_;
  EditorKeyReader keys_;
  EditorHelpPage help_;
  bool dragging_ = false;
  bool saveFailed_ = false;
  bool quitting_ = false;
  int anchorColumn_ = 0;
  int anchorRow_ = 0;
};

void EditorScreen::Enter() {
  GameFrame& f = frame_;
  const GameAssets& a = f.Assets();
  auto* panel = new Panel(0, 0, 640, 480, "", kBoardPanel);
  f.Gui().AddChild(panel);

  if (session_) {
    // Back from a test play: the edited level as it was, with its history.
    f.Prefs().SetLevel(session_->number);
    level_ = session_->level;
    f.Variables().SetInt(LevelData::kFillLimit, session_->fillLimit);
    edits_ = std::move(session_->edits);
    cursor_.Place(session_->cursorColumn, session_->cursorRow);
    session_.reset();
  } else {
    f.Prefs().SetLevel(1);
    f.LoadCurrentLevel();
    Loaded();
    OfferRecovery();
  }
  f.LoadLookImages();
  preview_ = std::make_unique<GameState>();
  BoardImages images;
  images.water = a.water;
  images.bonus = a.bonus;
  images.maskTiles = a.maskTiles;
  images.wallTiles = a.wallTiles;
  images.background = a.background;
  images.faucet = a.faucet;
  preview_->SetImages(images);
  preview_->SetPictureDepth(f.GetPage() ? f.GetPage()->GetDepth() : GameFrame::kDepth);
  preview_->look = f.State().look;
  previewStale_ = true;

  window_ = new Window(0, 0, kWindowWidth, kWindowHeight, Text(0), kToolWindow, kWindowStyle);
  window_->SetFont(f.MainFont());
  f.Gui().AddChild(window_);
  const struct {
    int y, id, caption;
  } buttons[] = {{0, kNext, 1},
                 {30, kPrevious, 3},
                 {60, kSave, 5},
                 {90, kReload, 7},
                 {180, kBack, 9},
                 {210, kTestPlay, kTestPlayCaption},
                 {240, kRevert, kRevertCaption}};
  // The editor is a mouse tool: the keyboard's focus and pads do not move over its buttons.
  for (const auto& b : buttons) {
    f.MakeImageButton(0, b.y, 100, 30, a.button.normal, a.button.hover, a.button.down,
                      Text(b.caption), b.id, window_)
        ->SetFocusable(false);
  }
  f.MakeLabel(0, 120, 100, 20, Text(11), 0, kLabelStyle, window_);
  f.MakeLabel(0, 140, 100, 20, "Percentage", kFillValue, kLabelStyle, window_);
  slider_ = new ScrollBar(0, 160, 100, 20, kHorizontal, kFillSlider);
  slider_->SetFont(f.MainFont());
  slider_->SetRange(0, 100, 0);
  window_->AddChild(slider_);
  PlacePanel();
  for (const auto& b : buttons) {
    if (HotTip* tip = f.MakeToolTip(b.id, Text(b.caption + 1))) tips_.push_back(tip);
  }
  ShowFillLimit();
  UpdateRevertButton();
}

void EditorScreen::Leave() {
  // The program ends (a quit signal, the console's quit) with unsaved work: kept beside the level,
  // never over it, and offered back when the level is opened again.
  if (frame_.Exiting() && !quitting_ && Changed())
    frame_.Files().SaveRecovery(frame_.Prefs().Level(), level_);
  question_.Close();
  help_.Close();
  if (window_) {
    const GuiPoint at = window_->GetPosition();
    frame_.Prefs().SetEditorPanel({true, at.x, at.y, !window_->IsVisible()});
  }
  preview_.reset();
  for (HotTip* tip : tips_) frame_.Gui().CloseControl(tip);
  tips_.clear();
  frame_.Gui().CloseById(kBoardPanel);
  frame_.Gui().CloseById(kToolWindow);
  window_ = nullptr;
  slider_ = nullptr;
}

void EditorScreen::ShowFillLimit() {
  const int value = frame_.Variables().GetInt(LevelData::kFillLimit);
  slider_->SetValue(value);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", value);
  if (Control* label = window_->FindById(kFillValue)) label->SetText(text);
}

LevelEdits::State EditorScreen::Now() const {
  return LevelEdits::Take(level_, frame_.Variables().GetInt(LevelData::kFillLimit));
}

void EditorScreen::Show(const LevelEdits::State& state) {
  frame_.Variables().SetInt(LevelData::kFillLimit, LevelEdits::Put(state, level_));
  ShowFillLimit();
}

void EditorScreen::Undo() {
  LevelEdits::State state;
  if (edits_.Undo(Now(), state)) Show(state);
}

void EditorScreen::Redo() {
  LevelEdits::State state;
  if (edits_.Redo(Now(), state)) Show(state);
}

void EditorScreen::Loaded() {
  edits_.Clear();
  edits_.MarkSaved(Now());
  status_.clear();
}

void EditorScreen::UpdateRevertButton() {
  if (Control* revert = window_ ? window_->FindById(kRevert) : nullptr)
    revert->Enable(frame_.Paths().HasOwnCopy(frame_.Prefs().Level()));
}

std::string EditorScreen::LevelLabel() const {
  std::string label = TextTable::FillInNumber(Text(kLevelText), frame_.Prefs().Level());
  if (Changed()) label += " *";
  if (frame_.Paths().HasOwnCopy(frame_.Prefs().Level()))
    label.append(" ").append(Text(kOwnCopyText));
  return label;
}

void EditorScreen::DrawBoard(CQELGfxPage* page) {
  if (previewStale_ || previewRevision_ != level_.Revision()) {
    // The game's own picture of the board: its look's background, walls and faucets.
    preview_->Level() = level_;
    preview_->StartLevel();
    previewRevision_ = level_.Revision();
    previewStale_ = false;
  }
  if (CQELImage* picture = preview_->BoardPicture()) picture->PutImage(page, 0, 0, 0);
  const GameAssets& a = frame_.Assets();
  const bool enhanced = preview_->look == 1;
  for (int r = 0; r < LevelData::kRows; ++r) {
    for (int c = 0; c < LevelData::kColumns; ++c) {
      const int x0 = kCell * c, y0 = kCell * r;
      const uint32_t word = level_.Get(c, r);
      if (word & Tree) PutSprite(a.tree, page, x0, y0 - kCell);
      if (word & ClockItem) PutSprite(a.clock, page, x0, y0);
      if (word & PlayerStart) {
        if (enhanced) PutSprite(a.down[0], page, x0, y0 - 8);
        else PutSprite(a.faces[0], page, x0, y0);
      }
    }
  }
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

void EditorScreen::Draw(CQELGfxPage* page, float seconds) {
  DrawBoard(page);
  cursor_.Draw(page);
  if (dragging_) DrawDrag(page);
  if (statusSeconds_ > 0) {
    statusSeconds_ -= seconds;
    if (statusSeconds_ <= 0) status_.clear();
  }
  if (!status_.empty() && Now() != statusState_) status_.clear();
  if (CQELFont* font = frame_.MainFont()) {
    const std::string label = LevelLabel();
    font->DrawText(page, 10, 10, label.c_str(), PUT_AUTO);
    // Where the keys are, after the level number.
    const std::string hint = EditorHelpHint(frame_);
    font->DrawText(page, kScreenWidth - 10 - font->GetTextWidth(hint.c_str()), 10, hint.c_str(),
                   PUT_AUTO);
    if (saveFailed_) font->DrawText(page, 10, 30, Text(kSaveFailedText).c_str(), PUT_AUTO);
    else if (!status_.empty()) font->DrawText(page, 10, 30, status_.c_str(), PUT_AUTO);
  }
}

void EditorScreen::Update() {
  QELInput& input = frame_.Input();
  if (question_.IsOpen()) {
    // Escape or a pad's B: the same as the answer that loses nothing.
    if (input.IsAction(GameSettings::kBack)) OnAnswer(kCancelAnswer);
    return;
  }
  OnKeys();
}

void EditorScreen::OnKeys() {
  for (EditorCommand command : keys_.Read(frame_.Input())) {
    // A command may open a question or leave the screen: the rest of the tick's keys wait.
    if (question_.IsOpen() || frame_.TopScreen() != this) return;
    if (help_.IsOpen()) {
      // The page closes with its own key or "back"; nothing edits behind it.
      if (command == EditorCommand::kToggleHelp || command == EditorCommand::kBack) help_.Close();
      continue;
    }
    Do(command);
  }
}

void EditorScreen::Do(EditorCommand command) {
  const uint32_t word = level_.Get(cursor_.Column(), cursor_.Row());
  switch (command) {
    case EditorCommand::kCursorLeft: MoveCursor(-1, 0); break;
    case EditorCommand::kCursorRight: MoveCursor(+1, 0); break;
    case EditorCommand::kCursorUp: MoveCursor(0, -1); break;
    case EditorCommand::kCursorDown: MoveCursor(0, +1); break;
    case EditorCommand::kWallLeft: ToggleCursorWall(WallLeft); break;
    case EditorCommand::kWallRight: ToggleCursorWall(WallRight); break;
    case EditorCommand::kWallTop: ToggleCursorWall(WallTop); break;
    case EditorCommand::kWallBottom: ToggleCursorWall(WallBottom); break;
    case EditorCommand::kPutStart: EditCursorCell(WithContent(word, PlayerStart)); break;
    case EditorCommand::kPutFaucet: EditCursorCell(WithContent(word, Faucet)); break;
    case EditorCommand::kPutTree: EditCursorCell(WithContent(word, Tree)); break;
    case EditorCommand::kPutClock: EditCursorCell(WithContent(word, ClockItem)); break;
    case EditorCommand::kPutEmpty: EditCursorCell(WithContent(word, 0)); break;
    case EditorCommand::kNextContent: EditCursorCell(NextContent(word)); break;
    case EditorCommand::kFillDown: StepFillLimit(-1); break;
    case EditorCommand::kFillUp: StepFillLimit(+1); break;
    case EditorCommand::kUndo: Undo(); break;
    case EditorCommand::kRedo: Redo(); break;
    case EditorCommand::kSave: Save(); break;
    case EditorCommand::kTestPlay: StartTestPlay(); break;
    case EditorCommand::kRevert: AskRevert(); break;
    case EditorCommand::kNextLevel: Ask(Pending::kNext); break;
    case EditorCommand::kPreviousLevel: Ask(Pending::kPrevious); break;
    case EditorCommand::kTogglePanel: TogglePanel(); break;
    case EditorCommand::kToggleHelp: help_.Open(); break;
    case EditorCommand::kBack: Ask(Pending::kBack); break;
  }
}

void EditorScreen::EditCursorCell(uint32_t word) {
  if (word == level_.Get(cursor_.Column(), cursor_.Row())) return;
  Record(LevelEdits::Kind::kCells);
  level_.Set(cursor_.Column(), cursor_.Row(), word);
}

void EditorScreen::ToggleCursorWall(uint32_t side) {
  Record(LevelEdits::Kind::kCells);
  ToggleWallSide(level_, cursor_.Column(), cursor_.Row(), side);
}

void EditorScreen::MoveCursor(int columns, int rows) {
  cursor_.Move(columns, rows);
  KeepPanelClear();
}

void EditorScreen::StepFillLimit(int step) {
  const int now = frame_.Variables().GetInt(LevelData::kFillLimit);
  const int next = std::clamp(now + step, 0, kFillLimitMax);
  if (next == now) return;
  Record(LevelEdits::Kind::kFillLimit);
  frame_.Variables().SetInt(LevelData::kFillLimit, next);
  ShowFillLimit();
}

void EditorScreen::PlacePanel() {
  const GameSettings::PanelPlace place = frame_.Prefs().EditorPanel();
  if (place.placed) window_->MoveTo(place.x, place.y);  // kept on the screen by the window
  else
    window_->MoveTo((kScreenWidth - window_->GetWidth()) / 2,
                    (kScreenHeight - window_->GetHeight()) / 2);
  window_->Show(!place.hidden);
  KeepPanelClear();
}

void EditorScreen::KeepPanelClear() {
  if (!window_ || !window_->IsVisible()) return;
  const GuiPoint at = window_->GetPosition();
  const GuiPoint to = PanelClearOf({at.x, at.y, window_->GetWidth(), window_->GetHeight()},
                                   cursor_.Cell(), kScreenWidth);
  if (to.x != at.x || to.y != at.y) window_->MoveTo(to.x, to.y);
}

void EditorScreen::TogglePanel() {
  window_->Show(!window_->IsVisible());
  KeepPanelClear();
}

void EditorScreen::Ask(Pending what) {
  if (!Changed()) {
    Perform(what);
    return;
  }
  pending_ = what;
  dragging_ = false;
  question_.Open(Text(kUnsavedCaption), Text(kUnsavedQuestion),
                 {{kSaveAnswer, Text(kSaveText)},
                  {kDiscardAnswer, Text(kDiscardText)},
                  {kCancelAnswer, Text(kCancelText)}},
                 kCancelAnswer);
}

void EditorScreen::Perform(Pending what) {
  switch (what) {
    case Pending::kNext: StepLevel(+1); break;
    case Pending::kPrevious: StepLevel(-1); break;
    case Pending::kReload:
      frame_.LoadCurrentLevel();
      Loaded();
      ShowFillLimit();
      break;
    case Pending::kBack: frame_.ReplaceScreen(MakeTitleScreen()); break;
    case Pending::kQuit:
      // Answered: what is unsaved now was thrown away on purpose, nothing is kept at exit.
      quitting_ = true;
      frame_.Quit();
      break;
    case Pending::kNone: break;
  }
}

bool EditorScreen::HoldClose() {
  if (!Changed()) return false;
  Ask(Pending::kQuit);
  return true;
}

void EditorScreen::OfferRecovery() {
  if (!frame_.Files().HasRecovery(frame_.Prefs().Level())) return;
  dragging_ = false;
  question_.Open(Text(kRecoveredCaption), Text(kRecoveredQuestion),
                 {{kTakeBackAnswer, Text(kTakeBackText)}, {kThrowAwayAnswer, Text(kThrowAwayText)}},
                 kTakeBackAnswer);
}

void EditorScreen::AskRevert() {
  if (!frame_.Paths().HasOwnCopy(frame_.Prefs().Level())) return;
  dragging_ = false;
  question_.Open(Text(kRevertQuestionCaption), Text(kRevertQuestion),
                 {{kRevertAnswer, Text(kRevertText)}, {kCancelAnswer, Text(kCancelText)}},
                 kCancelAnswer);
}

void EditorScreen::OnAnswer(int id) {
  const Pending what = pending_;
  pending_ = Pending::kNone;
  question_.Close();
  switch (id) {
    case kSaveAnswer:
      if (Save()) Perform(what);
      break;
    case kDiscardAnswer: Perform(what); break;
    case kTakeBackAnswer:
      // The kept work as an edit of the level on file: marked unsaved, and undone like one.
      Record(LevelEdits::Kind::kCells);
      frame_.Files().LoadRecovery(frame_.Prefs().Level(), level_);
      ShowFillLimit();
      break;
    case kThrowAwayAnswer: frame_.Files().DropRecovery(frame_.Prefs().Level()); break;
    case kRevertAnswer:
      if (frame_.RevertCurrentLevel()) {
        Loaded();
        ShowFillLimit();
        UpdateRevertButton();
      }
      break;
    default: break;
  }
}

void EditorScreen::StartTestPlay() {
  if (FindLevelProblem(level_) == LevelProblem::kNoStart) {
    // The player would stand nowhere on the board.
    ShowStatus(frame_.Text("EditorKeys", kNoStartToPlayText), kUntilChanged);
    return;
  }
  auto session = std::make_unique<EditorSession>();
  session->number = frame_.Prefs().Level();
  session->level = level_;
  session->fillLimit = frame_.Variables().GetInt(LevelData::kFillLimit);
  session->edits = std::move(edits_);
  session->cursorColumn = cursor_.Column();
  session->cursorRow = cursor_.Row();
  frame_.ReplaceScreen(MakeTestPlayScreen(std::move(session)));
}

void EditorScreen::ToggleWalls(int c, int r) {
  const int ac = anchorColumn_, ar = anchorRow_;
  const int dx = c - ac, dy = r - ar;
  if (dx != 0) ToggleWallSide(level_, ac, ar, dx < 0 ? WallLeft : WallRight);
  if (dy != 0) ToggleWallSide(level_, ac, ar, dy < 0 ? WallTop : WallBottom);
}

bool EditorScreen::Save() {
  if (frame_.Files().OwnCopyUnusable(frame_.Prefs().Level())) {
    // The player's own file may still hold their work: it is not saved over.
    LogLine("editor: %s cannot be read and is not saved over",
            frame_.LevelSavePath(frame_.Prefs().Level()).c_str());
    ShowStatus(Text(kUnreadableCopyText));
    saveFailed_ = false;
    return false;
  }
  saveFailed_ = !frame_.SaveCurrentLevel();
  if (saveFailed_) {
    LogLine("editor: cannot save %s", frame_.LevelSavePath(frame_.Prefs().Level()).c_str());
    return false;
  }
  edits_.MarkSaved(Now());
  UpdateRevertButton();
  // Saved all the same: the player may be in the middle of the work. What keeps the level from
  // being played is said until the level changes.
  switch (FindLevelProblem(level_)) {
    case LevelProblem::kNone: ShowStatus(Text(kSavedText)); break;
    case LevelProblem::kNoStart: ShowStatus(Text(kNoStartText), kUntilChanged); break;
    case LevelProblem::kNoFaucet: ShowStatus(Text(kNoFaucetText), kUntilChanged); break;
    case LevelProblem::kSeveralStarts: ShowStatus(Text(kSeveralStartsText), kUntilChanged); break;
  }
  return true;
}

void EditorScreen::StepLevel(int step) {
  GameSettings& settings = frame_.Prefs();
  const int level = settings.Level();
  if (step > 0) settings.SetLevel(level < LevelData::kLastLevel ? level + 1 : 1);
  else settings.SetLevel(level > 1 ? level - 1 : LevelData::kLastLevel);
  frame_.LoadCurrentLevel();
  Loaded();
  ShowFillLimit();
  UpdateRevertButton();
  OfferRecovery();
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
    Record(LevelEdits::Kind::kCells);
    level_.Set(c, r, NextContent(level_.Get(c, r)));
  }
  if (!input.IsDown(QELInput::kMouseLeftButton)) {
    if (dragging_ && (mx / kCell != anchorColumn_ || my / kCell != anchorRow_)) {
      Record(LevelEdits::Kind::kCells);
      ToggleWalls(mx / kCell, my / kCell);
    }
    dragging_ = false;
  }
}

void EditorScreen::OnEvent(const WidgetMessage& message) {
  if (message.code == WN_POINTER && message.senderId == kBoardPanel) {
    if (!question_.IsOpen()) OnBoardPointer();
    return;
  }
  if (message.code == SBN_CHANGED && message.senderId == kFillSlider) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", message.p1);
    if (Control* label = window_->FindById(kFillValue)) label->SetText(text);
    // Showing a level's own limit moves the slider too; only a change is an edit.
    if (message.p1 != frame_.Variables().GetInt(LevelData::kFillLimit)) {
      Record(LevelEdits::Kind::kFillLimit);
      frame_.Variables().SetInt(LevelData::kFillLimit, message.p1);
    }
    return;
  }
  if (message.code != BN_CLICKED) return;
  if (question_.IsOpen()) {
    if (message.senderId > QuestionBox::kWindowId) OnAnswer(message.senderId);
    return;
  }
  switch (message.senderId) {
    case kNext: Ask(Pending::kNext); break;
    case kPrevious: Ask(Pending::kPrevious); break;
    case kSave: Save(); break;
    case kReload: Ask(Pending::kReload); break;
    case kBack: Ask(Pending::kBack); break;
    case kTestPlay: StartTestPlay(); break;
    case kRevert: AskRevert(); break;
    default: break;
  }
}

}  // namespace

std::unique_ptr<Screen> MakeEditorScreen() { return std::make_unique<EditorScreen>(nullptr); }

std::unique_ptr<Screen> MakeEditorScreen(std::unique_ptr<EditorSession> session) {
  return std::make_unique<EditorScreen>(std::move(session));
}
