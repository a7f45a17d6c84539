// PlayScreen: entering and leaving a game, the update tick (keys to actions for the round of
// play), and the drawing.
#include "game/screens/PlayScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/gui/EditField.h"
#include "game/app/GameFrame.h"
#include "game/screens/EditorSession.h"
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"
#include "platform/dik.h"

namespace {

constexpr int kScreenW = GameState::kWidth;
constexpr int kScreenH = GameState::kHeight;
constexpr uint32_t kIndicatorRgb = 0xFF00FF;
constexpr int kBannerStart = 21;
// The "Editor" text that a test play shows in the status line.
constexpr int kTestPlayText = 31;

// The panel of the name entry: the heading, the prompt and the name box (at y 240) on it.
constexpr int kNamePanelLeft = 120;
constexpr int kNamePanelTop = 160;
constexpr int kNamePanelHeight = 115;
constexpr int kNamePanelGap = 10;     // between the game-over picture and the panel
constexpr int kNamePanelWeight = 22;  // of 32: mostly dark, the board faintly behind

// Entries of the text list "Play".
enum : int {
  kNeedText = 0,  // "You need %03d%%"
  kNewHighscoreText = 1,
  kEnterNameText = 2,
  kLevelCodeText = 3,    // the banner's "Level Code: %s"
  kContinueText = 4,     // "Press %s to continue"
  kDefaultNameText = 5,  // the name taken when the box is left empty
};

// Face sequences of the classic look (indices into the faces).
const std::vector<int> kBlink = {1, 2, 3, 4, 3, 2, 1};
const std::vector<int> kSurprise = {5, 6, 6, 6, 6, 5};

void Put(CQELImage* image, CQELGfxPage* page, int x, int y) {
  if (image) image->PutImage(page, x, y, PUT_AUTO);
}

// Draws `image` horizontally centred with its top at y.
void PutCentredX(CQELImage* image, CQELGfxPage* page, int y) {
  if (image) Put(image, page, (kScreenW - image->GetWidth()) / 2, y);
}

void TextCentredX(CQELFont* font, CQELGfxPage* page, int y, const std::string& text) {
  if (font)
    font->DrawText(page, (kScreenW - font->GetTextWidth(text.c_str())) / 2, y, text.c_str(),
                   PUT_AUTO);
}

}  // namespace

PlayScreen::PlayScreen(int startLevel) : startLevel_(startLevel), round_(GameFrame::Get().State()) {
  round_.onWon = [this] { SaveReachedLevel(); };
}

// A test play counts no score and spends no lives: every lost attempt may be tried again.
PlayScreen::PlayScreen(std::unique_ptr<EditorSession> testPlay)
    : startLevel_(testPlay ? testPlay->number : 1),
      testPlay_(std::move(testPlay)),
      round_(GameFrame::Get().State(), /*spendsLives=*/false) {}

PlayScreen::PlayScreen(const LevelData& shared)
    : shared_(std::make_unique<LevelData>(shared)),
      round_(GameFrame::Get().State(), /*spendsLives=*/false) {
  shared_->AttachVariables(nullptr);
}

PlayScreen::~PlayScreen() = default;

// ---------------------------------------------------------------------------------------------
// Entering and leaving

std::optional<std::string> PlayScreen::KeptVariable(const VariableStore& variables,
                                                    const std::string& name) {
  if (!variables.Has(name)) return std::nullopt;
  return variables.GetValue(name);
}

void PlayScreen::GiveBackVariable(VariableStore& variables, const std::string& name,
                                  const std::optional<std::string>& value) {
  if (value) variables.SetValue(name, *value);
  else variables.Erase(name);
}

void PlayScreen::ReloadLookImages() { GameFrame::Get().LoadLookImages(); }

void PlayScreen::Enter() {
  GameFrame& f = GameFrame::Get();
  if (const int ms = PlayRound::TickMilliseconds(f.Prefs().Difficulty()))
    f.Settings().SetInt(QELMasterFrame::kFrameTimeSetting, ms);
  f.ShowMouseCursor(false);
  // Test play is no progress: the score and lives the game had are given back when it ends.
  keepsProgress_ = testPlay_ != nullptr || shared_ != nullptr;
  keptScore_ = KeptVariable(f.Variables(), GameState::kScore);
  keptLives_ = KeptVariable(f.Variables(), PlayRound::kLives);
  round_.StartGame();
  ReloadLookImages();
  nameEntry_ = false;
  if (!shared_) f.Prefs().SetLevel(startLevel_);
  BeginLevel();
}

void PlayScreen::Leave() {
  GameFrame& f = GameFrame::Get();
  // The program ends during test play with unsaved editor work: kept as the editor would keep it.
  if (testPlay_ && f.Exiting() &&
      testPlay_->edits.Changed(LevelEdits::Take(testPlay_->level, testPlay_->fillLimit))) {
    LevelData kept = testPlay_->level;
    kept.AttachVariables(nullptr);
    kept.SetFillLimit(testPlay_->fillLimit);
    f.Files().SaveRecovery(testPlay_->number, kept);
  }
  if (demo_) EndDemonstration();
  if (keepsProgress_) {
    GiveBackVariable(f.Variables(), GameState::kScore, keptScore_);
    GiveBackVariable(f.Variables(), PlayRound::kLives, keptLives_);
  }
  f.Settings().SetInt(QELMasterFrame::kFrameTimeSetting, GameFrame::kFrameTime);
  f.Gui().CloseChildren(false);
  nameBox_ = nullptr;
  f.State().FreeSurfaces();
  f.Sound().StopAll();
  round_.Detach();
}

void PlayScreen::BeginLevel() {
  GameFrame& f = GameFrame::Get();
  if (testPlay_) {
    // The level as it stands in the editor, saved or not.
    f.State().Level() = testPlay_->level;
    f.Variables().SetInt(LevelData::kFillLimit, testPlay_->fillLimit);
  } else if (shared_) {
    // The copy brings no variable store; the game's level keeps its own.
    f.State().Level() = *shared_;
    f.State().Level().AttachVariables(&f.Variables());
    f.Variables().SetInt(LevelData::kFillLimit, shared_->FillLimit());
  } else {
    f.LoadCurrentLevel();
  }
  round_.StartAttempt();
  attemptScore_ = f.Variables().GetInt(GameState::kScore);
  smileyRunning_ = false;
  smileyFrame_ = 0;
  introPhase_ = testPlay_ || shared_ ? kIntroPlaying : 0;
  banner_ = 0;
  introCounter_ = kBannerStart;
  f.Sound().StopAll();
  if (testPlay_ || shared_) return;
  GameSettings& settings = f.Prefs();
  if (settings.HighestReachedLevel() < settings.Level())
    settings.SetHighestReachedLevel(settings.Level());
}

void PlayScreen::SaveReachedLevel() {
  // A level won in test play is the editor's, a shared one nobody's, one won by a demonstration
  // the plan's: no level is reached by it.
  if (testPlay_ || shared_ || demo_) return;
  GameFrame& f = GameFrame::Get();
  GameSettings& settings = f.Prefs();
  const int next = settings.Level() < LevelData::kLastLevel ? settings.Level() + 1 : 1;
  if (settings.HighestReachedLevel() >= next) return;
  settings.SetHighestReachedLevel(next);
  f.SaveSettings();
}

// ---------------------------------------------------------------------------------------------
// The tick

void PlayScreen::Update() {
  GameFrame& f = GameFrame::Get();
  // A player who switches to another window, or whose pad comes out, must not lose a life
  // meanwhile.
  const bool active = f.Active() != 0;
  const bool lostFocus = wasActive_ && !active;
  wasActive_ = active;
  if ((lostFocus || f.PadUnplugged()) && !testPlay_) {
    PushPause();
    return;
  }
  QELInput& in = f.Input();
  PlayKeys keys;
  keys.up = in.IsAction("up");
  keys.down = in.IsAction("down");
  keys.left = in.IsAction("left");
  keys.right = in.IsAction("right");
  keys.action = in.IsAction("action");
  keys.ok = in.IsAction("ok");
  keys.escape = in.IsAction(GameSettings::kPause);
  keys.back = in.IsAction(GameSettings::kBack);
  keys.showHow = in.IsAction(GameSettings::kShowHow);
  Tick(keys);
}

uint8_t PlayScreen::ActionsOf(const PlayKeys& keys) {
  return uint8_t((keys.up ? PlayRound::kUp : 0) | (keys.down ? PlayRound::kDown : 0) |
                 (keys.left ? PlayRound::kLeft : 0) | (keys.right ? PlayRound::kRight : 0) |
                 (keys.action ? PlayRound::kBuild : 0));
}

void PlayScreen::Tick(const PlayKeys& keys) {
  GameFrame& f = GameFrame::Get();
  if (testPlay_ && keys.escape) {
    ReturnToEditor();
    return;
  }
  if (demo_) {
    TickDemonstration(keys);
    return;
  }
  if (shared_ && keys.escape) {
    f.ReplaceScreen(MakeLevelCodeScreen());
    return;
  }
  if (introPhase_ < kIntroPlaying) {
    AdvanceIntro(keys);
    return;
  }
  if (f.State().look == 0) AdvanceSmiley();
  if (keys.showHow && OffersShowHowBesideTryAgain()) {
    StartDemonstration();
    return;
  }
  if (keys.ok && HandleOk()) return;
  const bool wasDecided = round_.IsDecided();
  round_.Tick(ActionsOf(keys));
  NoteAttemptEnd(wasDecided);
  if (!keys.escape) return;
  // Escape in the name box ends the entry (the pause screen's quit would drop the score).
  if (nameEntry_) FinishNameEntry();
  else PushPause();
}

void PlayScreen::AdvanceIntro(const PlayKeys& keys) {
  if (keys.escape || keys.ok) {
    introPhase_ = kIntroPlaying;
    round_.SetSkipping();
    return;
  }
  switch (introPhase_) {
    case 0:
      banner_ += introCounter_;
      if (--introCounter_ <= 0) {
        introCounter_ = 0;
        introPhase_ = 1;
      }
      break;
    case 1:
      if (++introCounter_ >= kBannerHold) {
        introCounter_ = 0;
        introPhase_ = 2;
      }
      break;
    default:
      banner_ += ++introCounter_;
      if (banner_ >= kScreenW) introPhase_ = kIntroPlaying;
      break;
  }
}

void PlayScreen::AdvanceSmiley() {
  if (smileyRunning_) {
    if (smiley_ && size_t(smileyFrame_ + 1) < smiley_->size()) ++smileyFrame_;
    else smileyRunning_ = false;
    return;
  }
  if (std::rand() % 1000 >= 980) {
    smiley_ = (std::rand() % 2 == 0) ? &kSurprise : &kBlink;
    smileyRunning_ = true;
    smileyFrame_ = 0;
  }
}

bool PlayScreen::HandleOk() {
  GameFrame& f = GameFrame::Get();
  if (round_.IsFinished() && testPlay_) {
    ReturnToEditor();
    return true;
  }
  if (round_.IsFinished() && shared_) {
    f.ReplaceScreen(MakeLevelCodeScreen());
    return true;
  }
  if (round_.IsFinished()) {
    round_.ClearEnd();
    const int level = f.Prefs().Level();
    f.Prefs().SetLevel(level < LevelData::kLastLevel ? level + 1 : 1);
    BeginLevel();
    return true;
  }
  if (round_.IsTryAgain()) {
    f.Sound().StopAll();
    round_.ClearEnd();
    BeginLevel();
    return true;
  }
  if (round_.IsGameOver()) {
    round_.ClearEnd();
    if (f.Highscores().Place(f.Variables().GetInt(GameState::kScore)) != 0) OpenNameEntry();
    else f.ReplaceScreen(MakeTitleScreen());
    return true;
  }
  return false;
}

void PlayScreen::OpenNameEntry() {
  GameFrame& f = GameFrame::Get();
  // Inside the panel that DrawNameEntry darkens, 20 pixels from either side.
  constexpr int kBoxLeft = kNamePanelLeft + 20;
  auto* box = new EditField(kBoxLeft, 240, kScreenW - 2 * kBoxLeft, 20, kNameBoxId, ES_ENTER);
  box->SetMaxLength(-1);
  box->SetFont(f.MainFont());
  f.Gui().AddChild(box);
  f.Gui().SetFocus(box);
  nameBox_ = box;
  nameEntry_ = true;
}

void PlayScreen::FinishNameEntry() {
  GameFrame& f = GameFrame::Get();
  std::string name = nameBox_ ? nameBox_->GetText() : std::string();
  if (name.empty()) name = f.Text("Play", kDefaultNameText);
  nameEntry_ = false;
  f.Highscores().Insert(f.Variables().GetInt(GameState::kScore), name);
  // Saved at once: the record is the player's from this moment, whatever ends the program.
  f.SaveHighscores();
  f.ReplaceScreen(MakeTitleScreen());
}

void PlayScreen::OnEvent(const WidgetMessage& notification) {
  if (notification.code != EN_ENTER || notification.senderId != kNameBoxId || !nameEntry_) return;
  FinishNameEntry();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PlayScreen::Draw(CQELGfxPage* page, float seconds) {
  GameFrame& f = GameFrame::Get();
  GameState& s = f.State();
  const GameAssets& a = f.Assets();
  // The clock pause runs on drawn time.
  round_.RunClockPause(int32_t(seconds * 1000.0f));
  const CQELImage* endPicture = nullptr;
  Put(s.BoardPicture(), page, 0, 0);
  for (int row = 0; row < LevelData::kRows; ++row) {
    if (row == round_.PlayerY() / 32) DrawPlayer(page);
    DrawCellSprites(page, row);
  }
  for (auto [shown, image] :
       {std::pair{round_.IsFinished(), a.finished}, std::pair{round_.IsTryAgain(), a.tryAgain},
        std::pair{round_.IsGameOver(), a.gameOver}}) {
    if (!shown || !image) continue;
    Put(image, page, (kScreenW - image->GetWidth()) / 2, (kScreenH - image->GetHeight()) / 2);
    if (!demo_) DrawContinuePrompt(page, image);
    endPicture = image;
  }
  DrawTexts(page);
  DrawDemonstrationTexts(page, endPicture);
  if (introPhase_ < kIntroPlaying) DrawBanner(page);
}

void PlayScreen::DrawPlayer(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  const int x = round_.PlayerX(), y = round_.PlayerY();
  if (round_.IsCaught()) {
    Put(a.faces[7], page, x, y);
    return;
  }
  if (f.Prefs().ShowIndicator() != 0) DrawIndicator(page);
  if (f.State().look == 1) {
    const GameAssets::Strip* strips[] = {&a.down, &a.up, &a.left, &a.right};
    const int d = round_.Facing() >= 0 && round_.Facing() < 4 ? round_.Facing() : 0;
    Put((*strips[d])[size_t(round_.StepsWalked() % GameAssets::kWalkFrames)], page, x, y - 8);
  } else {
    int face = 0;
    if (smileyRunning_ && smiley_ && smileyFrame_ >= 0 && size_t(smileyFrame_) < smiley_->size())
      face = (*smiley_)[size_t(smileyFrame_)];
    Put(a.faces[size_t(face)], page, x, y);
  }
}

void PlayScreen::DrawIndicator(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const LevelData& level = f.State().Level();
  const GameAssets& a = f.Assets();
  if (!a.glowH || !a.glowV) return;
  if (!page->BeginDraw()) return;
  {
    CContextDescriptor target(page);
    CContextDescriptor glowH(a.glowH), glowV(a.glowV);
    const int x = round_.PlayerX(), y = round_.PlayerY();
    const int cx = (x + 16) / 32, cy = (y + 16) / 32, ty = y / 32, by = (y + 31) / 32 + 1;
    const int lx = x / 32, rx = (x + 31) / 32 + 1;
    if (!(level.Get(cx, ty) & WallTop))
      glowH.BlendColorThroughMask(0, 0, 40, 7, 32 * cx - 4, 32 * ty - 3, kIndicatorRgb, &target);
    if (!(level.Get(cx, by) & WallTop))
      glowH.BlendColorThroughMask(0, 0, 40, 7, 32 * cx - 4, 32 * by - 4, kIndicatorRgb, &target);
    if (!(level.Get(lx, cy) & WallLeft))
      glowV.BlendColorThroughMask(0, 0, 7, 40, 32 * lx - 3, 32 * cy - 4, kIndicatorRgb, &target);
    if (!(level.Get(rx, cy) & WallLeft))
      glowV.BlendColorThroughMask(0, 0, 7, 40, 32 * rx - 4, 32 * cy - 4, kIndicatorRgb, &target);
  }
  page->EndDraw();
}

void PlayScreen::DrawCellSprites(CQELGfxPage* page, int row) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  const LevelData& level = f.State().Level();
  for (int c = 0; c < LevelData::kColumns; ++c) {
    const uint32_t cell = level.Get(c, row);
    if ((cell & SavedTree) == SavedTree) Put(a.treeSaved, page, 32 * c, 32 * row - 32);
    else if (cell & Tree) Put(a.tree, page, 32 * c, 32 * row - 32);
    else if (cell & DeadTree) Put(a.treeDead, page, 32 * c, 32 * row - 32);
    else if (cell & ClockItem) Put(a.clock, page, 32 * c, 32 * row);
  }
}

void PlayScreen::DrawTexts(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  CQELFont* font = f.MainFont();
  VariableStore& v = f.Variables();
  char line[64];
  if (font && testPlay_) {
    font->DrawText(page, 2, kScreenH - 18, f.Text("Editor", kTestPlayText).c_str(), PUT_AUTO);
  }
  if (font) {
    const int dry = int(uint64_t(round_.DryTotal()) * 100 / 307200);
    // A test play or a shared level counts no score.
    if (testPlay_ || shared_) std::snprintf(line, sizeof line, "         %03d%%", dry);
    else std::snprintf(line, sizeof line, "%8d %03d%%", v.GetInt(GameState::kScore), dry);
    font->DrawText(page, 240, 3, line, PUT_AUTO);
    if (!f.State().hasTrees) {
      std::snprintf(
          line, sizeof line, "%s",
          TextTable::FillInNumber(f.Text("Play", 0), v.GetInt(LevelData::kFillLimit)).c_str());
      font->DrawText(page, 440, 3, line, PUT_AUTO);
    }
  }
  if (!testPlay_ && !shared_) {
    for (int i = 0; i < round_.Lives(); ++i) Put(a.smallFace, page, 2 + 20 * i, 2);
  }
  if (nameEntry_) DrawNameEntry(page);
}

// The game-over picture above a panel of its own that holds the heading, the prompt and the box.
void PlayScreen::DrawNameEntry(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  if (a.gameOver) {
    const int y = std::max(kNamePanelTop - kNamePanelGap - a.gameOver->GetHeight(), 0);
    PutCentredX(a.gameOver, page, y);
  }
  if (page->BeginDraw()) {
    {
      CContextDescriptor view(page);
      view.FillRectAlpha(kNamePanelLeft, kNamePanelTop, kScreenW - 2 * kNamePanelLeft,
                         kNamePanelHeight, 0x000000, kNamePanelWeight);
    }
    page->EndDraw();
  }
  TextCentredX(f.MainFont(), page, kNamePanelTop + 10, f.Text("Play", kNewHighscoreText));
  TextCentredX(f.MainFont(), page, kNamePanelTop + 40, f.Text("Play", kEnterNameText));
}

// Under the picture that ends an attempt: which key goes on (the action key as bound now).
void PlayScreen::DrawContinuePrompt(CQELGfxPage* page, const CQELImage* picture) {
  GameFrame& f = GameFrame::Get();
  const int key = f.Prefs().ControlKey(GameSettings::kAction);
  const std::string text =
      TextTable::FillIn(f.Text("Play", kContinueText), {f.Input().KeyName(key)});
  TextCentredX(f.MainFont(), page, (kScreenH + picture->GetHeight()) / 2 + 8, text);
}

std::string PlayScreen::BannerText() const {
  GameFrame& f = GameFrame::Get();
  return TextTable::FillIn(f.Text("Play", kLevelCodeText),
                           {f.Texts().Section("Codes").Get(f.Prefs().Level())});
}

std::vector<PlayScreen::BannerBox> PlayScreen::BannerLayout(bool trees, const std::string& text,
                                                            int banner) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  CQELFont* font = f.MainFont();
  auto centred = [](const CQELImage* image, int y) {
    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
    return BannerBox{(kScreenW - w) / 2, y, w, h};
  };
  const int textWidth = font ? font->GetTextWidth(text.c_str()) : 0;
  const int textHeight = font ? font->GetTextHeight(text.c_str()) : 0;
  std::vector<BannerBox> boxes;
  if (trees) {
    // Get ready, save the trees below it, the code below both, each clear of the one above.
    const BannerBox ready = centred(a.getReady, banner - 50);
    const BannerBox save = centred(a.saveTrees, std::max(banner + 30, ready.y + ready.h + 4));
    boxes = {ready,
             save,
             {(kScreenW - textWidth) / 2, std::max(banner + 80, save.y + save.h + 6), textWidth,
              textHeight}};
  } else {
    const BannerBox ready = centred(a.getReady, banner - 20);
    boxes = {ready,
             {(kScreenW - textWidth) / 2, std::max(banner + 70, ready.y + ready.h + 6), textWidth,
              textHeight}};
  }
  return boxes;
}

void PlayScreen::DrawBanner(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  const std::string text = BannerText();
  const bool trees = f.State().hasTrees;
  const std::vector<BannerBox> boxes = BannerLayout(trees, text, banner_);
  PutCentredX(a.getReady, page, boxes[0].y);
  if (trees) PutCentredX(a.saveTrees, page, boxes[1].y);
  TextCentredX(f.MainFont(), page, boxes.back().y, text);
}

bool PlayScreen::HoldClose() {
  // Closing the window in test play is closing the editor: back to it, and it asks.
  if (!testPlay_) return false;
  ReturnToEditor();
  Screen* editor = GameFrame::Get().TopScreen();
  return editor && editor->HoldClose();
}

void PlayScreen::ReturnToEditor() {
  GameFrame& f = GameFrame::Get();
  f.ReplaceScreen(MakeEditorScreen(std::move(testPlay_)));
}

std::unique_ptr<Screen> MakePlayScreen(int level) { return std::make_unique<PlayScreen>(level); }

std::unique_ptr<Screen> MakeSharedPlayScreen(const LevelData& level) {
  return std::make_unique<PlayScreen>(level);
}

std::unique_ptr<Screen> MakeTestPlayScreen(std::unique_ptr<EditorSession> session) {
  return std::make_unique<PlayScreen>(std::move(session));
}
