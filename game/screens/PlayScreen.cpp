// PlayScreen: entering and leaving a game, the update tick of the rules, and the drawing.
#include "game/screens/PlayScreen.h"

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
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"
#include "platform/dik.h"

namespace {

constexpr int kScreenW = GameState::kWidth;
constexpr int kScreenH = GameState::kHeight;
constexpr uint32_t kIndicatorRgb = 0xFF00FF;
constexpr int kBannerStart = 21;

// Face sequences of the classic look (indices into the faces).
const std::vector<int> kBlink = {1, 2, 3, 4, 3, 2, 1};
const std::vector<int> kSurprise = {5, 6, 6, 6, 6, 5};

// Tick length in milliseconds by difficulty; other values leave the setting alone.
int FrameTimeFor(int difficulty) {
  switch (difficulty) {
    case 0: return 50;
    case 1: return 40;
    case 2: return 30;
    default: return 0;
  }
}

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

PlayScreen::PlayScreen(int startLevel) : startLevel_(startLevel) {}

PlayScreen::~PlayScreen() {
  GameState& state = GameFrame::Get().State();
  if (state.PlayScreen() == this) state.SetPlayScreen(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void PlayScreen::ReloadLookImages() {
  GameFrame& f = GameFrame::Get();
  GameAssets& a = f.Assets();
  const bool enhanced = f.State().look != 0;
  struct Reload {
    CQELImage* image;
    const char* enhanced;
    const char* classic;
  };
  const Reload reloads[] = {
      {a.bonus, "images\\enh_bonus.igf", "images\\cls_bonus.igf"},
      {a.maskTiles, "images\\enh-water-mask-tiles.igf", "images\\cls-water-mask-tiles.igf"},
      {a.faucet, "images\\enh-faucet.igf", "images\\faucet.igf"},
      {a.water, "images\\enh_water.igf", "images\\cls_water.igf"},
  };
  const int depth = f.GetPage() ? f.GetPage()->GetDepth() : GameFrame::kDepth;
  for (const Reload& r : reloads) {
    if (!r.image) continue;
    FileStream stream = f.Archive().OpenFile(enhanced ? r.enhanced : r.classic);
    if (stream.IsOpen()) r.image->Load(stream);
    // The board is drawn in the page's format, so the pictures it is made of follow it now
    // rather than at the next display change; the faucet keeps its key through the conversion.
    if (r.image != a.maskTiles && r.image->GetDepth() > 8 && r.image->GetDepth() != depth) {
      r.image->Convert(depth, nullptr);
    }
  }
  f.State().SetPictureDepth(depth);
  BoardImages images;
  images.water = a.water;
  images.bonus = a.bonus;
  images.maskTiles = a.maskTiles;
  images.wallTiles = a.wallTiles;
  images.background = a.background;
  images.faucet = a.faucet;
  f.State().SetImages(images);
}

void PlayScreen::Enter() {
  GameFrame& f = GameFrame::Get();
  if (const int ms = FrameTimeFor(f.Prefs().Difficulty())) f.Settings().SetInt("frametime", ms);
  f.ShowMouseCursor(false);
  direction_ = 0;
  f.State().SetPlayScreen(this);
  ReloadLookImages();
  dryTotal_ = 0;
  nameEntry_ = false;
  f.Variables().SetInt("Score", 0);
  f.Prefs().SetLevel(startLevel_);
  f.Variables().SetInt("Lives", kLives);
  wallArmed_ = true;
  tryAgain_ = finished_ = caught_ = smileyRunning_ = false;
  x_ = y_ = frame_ = 0;
  BeginLevel();
}

void PlayScreen::Leave() {
  GameFrame& f = GameFrame::Get();
  f.Settings().SetInt("frametime", GameFrame::kFrameTime);
  f.Gui().CloseChildren(false);
  f.State().FreeSurfaces();
  f.Sound().StopAll();
  f.State().SetPlayScreen(nullptr);
}

void PlayScreen::BeginLevel() {
  GameFrame& f = GameFrame::Get();
  gameOver_ = tryAgain_ = finished_ = skip_ = false;
  f.LoadCurrentLevel();
  f.State().StartLevel();
  introPhase_ = 0;
  banner_ = 0;
  introCounter_ = kBannerStart;
  f.Sound().StopAll();
  GameSettings& settings = f.Prefs();
  if (settings.HighestReachedLevel() < settings.Level())
    settings.SetHighestReachedLevel(settings.Level());
}

void PlayScreen::ResetForLevel() {
  dryTotal_ = 0;
  caught_ = false;
  wallArmed_ = true;
  frame_ = 0;
  smileyRunning_ = false;
}

void PlayScreen::LoseLife() {
  GameFrame& f = GameFrame::Get();
  f.StopSound("Water");
  f.StopSound("Clock");
  f.State().frozen = true;
  f.State().clockActive = true;
  direction_ = 0;
  f.ExecuteCommand("dec Lives");
  if (f.Variables().GetInt("Lives") < 1) gameOver_ = true;
  else tryAgain_ = true;
}

// ---------------------------------------------------------------------------------------------
// The tick

void PlayScreen::Update() {
  GameFrame& f = GameFrame::Get();
  // A player who switches to another window must not lose a life meanwhile.
  const bool active = f.Active() != 0;
  const bool lostFocus = wasActive_ && !active;
  wasActive_ = active;
  if (lostFocus) {
    f.PushScreen(MakePauseScreen());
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
  keys.escape = in.WasPressed(plat::DIK_ESCAPE);
  Tick(keys);
}

void PlayScreen::Tick(const PlayKeys& keys) {
  GameFrame& f = GameFrame::Get();
  GameState& s = f.State();
  if (introPhase_ < kIntroPlaying) {
    AdvanceIntro(keys);
    return;
  }
  if (s.look == 0) AdvanceSmiley();
  if (keys.ok && HandleOk()) return;
  if (!caught_ && !tryAgain_ &&
      (s.waterPhase == GameState::Idle || s.waterPhase == GameState::Flowing)) {
    MovePlayer(keys);
    if (s.waterPhase == GameState::Flowing) TestWaterTouch();
  }
  TestTrees();
  if (s.started && s.waterPhase == GameState::Idle) s.StartWater();
  if (!s.clockActive && !s.FrontEmpty()) s.FloodStep(s.waterPhase >= GameState::DryFill ? 3 : 1);
  if (keys.escape) f.PushScreen(MakePauseScreen());
}

void PlayScreen::AdvanceIntro(const PlayKeys& keys) {
  if (keys.escape || keys.ok) {
    introPhase_ = kIntroPlaying;
    skip_ = true;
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
    if (smiley_ && size_t(frame_ + 1) < smiley_->size()) ++frame_;
    else smileyRunning_ = false;
    return;
  }
  if (std::rand() % 1000 >= 980) {
    smiley_ = (std::rand() % 2 == 0) ? &kSurprise : &kBlink;
    smileyRunning_ = true;
    frame_ = 0;
  }
}

bool PlayScreen::HandleOk() {
  GameFrame& f = GameFrame::Get();
  if (finished_) {
    finished_ = false;
    const int level = f.Prefs().Level();
    f.Prefs().SetLevel(level < LevelData::kLastLevel ? level + 1 : 1);
    BeginLevel();
    return true;
  }
  if (tryAgain_) {
    f.Sound().StopAll();
    tryAgain_ = false;
    BeginLevel();
    return true;
  }
  if (gameOver_) {
    gameOver_ = false;
    if (f.Highscores().Place(f.Variables().GetInt("Score")) != 0) OpenNameEntry();
    else f.ReplaceScreen(MakeTitleScreen());
    return true;
  }
  return false;
}

void PlayScreen::MovePlayer(const PlayKeys& keys) {
  GameState& s = GameFrame::Get().State();
  struct Way {
    bool held;
    int dx, dy;
    uint32_t wall;
    int wallDx, wallDy;  // the point the wall is built at, from the player's corner
    int direction;
  };
  const Way ways[] = {
      {keys.up, 0, -kStep, WallTop, 0, 0, 1},
      {keys.down, 0, kStep, WallBottom, 0, 31, 0},
      {keys.left, -kStep, 0, WallLeft, 0, 0, 2},
      {keys.right, kStep, 0, WallRight, 31, 0, 3},
  };
  bool built = false, anyHeld = false;
  for (const Way& w : ways) {
    if (!w.held) continue;
    anyHeld = true;
    if (!keys.action || skip_) {
      if (s.CanMove(x_, y_, w.dx, w.dy)) {
        x_ += w.dx;
        y_ += w.dy;
        if (s.look == 1) frame_ = (frame_ + 1) % GameAssets::kWalkFrames;
      }
    } else if (wallArmed_) {
      s.BuildWall(x_ + w.wallDx, y_ + w.wallDy, w.wall);
      built = true;
    }
    direction_ = w.direction;
    s.started = true;
  }
  if (!keys.action) {
    wallArmed_ = true;
    skip_ = false;
  } else if (!anyHeld) {
    wallArmed_ = true;
  } else {
    wallArmed_ = !built;
  }
}

void PlayScreen::TestWaterTouch() {
  GameState& s = GameFrame::Get().State();
  for (int i = 8; i <= 23; ++i) {
    if (s.MaskAt(x_ + i, y_ + 8) || s.MaskAt(x_ + i, y_ + 23) || s.MaskAt(x_ + 8, y_ + i) ||
        s.MaskAt(x_ + 23, y_ + i)) {
      caught_ = true;
      LoseLife();
      return;
    }
  }
}

void PlayScreen::TestTrees() {
  GameState& s = GameFrame::Get().State();
  LevelData& level = s.Level();
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      const uint32_t cell = level.Get(c, r);
      if ((cell & SavedTree) == SavedTree || !(cell & Tree) || !s.MaskAt(32 * c + 16, 32 * r + 16))
        continue;
      if (s.waterPhase == GameState::Flowing) {
        level.Set(c, r, (cell & ~uint32_t(Tree)) | DeadTree);
        if (!caught_) {
          caught_ = true;
          LoseLife();
        }
      } else {
        level.Set(c, r, cell | SavedTree);
      }
    }
  }
}

void PlayScreen::OpenNameEntry() {
  GameFrame& f = GameFrame::Get();
  auto* box = new EditField(140, 240, 400, 20, kNameBoxId, ES_ENTER);
  box->SetMaxLength(-1);
  box->SetFont(f.MainFont());
  f.Gui().AddChild(box);
  f.Gui().SetFocus(box);
  nameEntry_ = true;
}

void PlayScreen::OnEvent(const WidgetMessage& notification) {
  if (notification.code != EN_ENTER || notification.senderId != kNameBoxId || !notification.sender)
    return;
  GameFrame& f = GameFrame::Get();
  f.Highscores().Insert(f.Variables().GetInt("Score"), notification.sender->GetText());
  f.ReplaceScreen(MakeTitleScreen());
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PlayScreen::RunClockPause(float seconds) {
  GameFrame& f = GameFrame::Get();
  GameState& s = f.State();
  if (!s.clockActive) return;
  s.clockTime -= int32_t(seconds * 1000.0f);
  if (s.clockTime >= 1) return;
  f.StopSound("Clock");
  s.clockActive = false;
  // A lost attempt also raises the pause (to hold the water); its end must not start the water's
  // sound again over a frozen board.
  if (s.frozen) return;
  f.LoopSound(s.waterPhase >= GameState::DryFill ? "Bonus" : "Water");
}

void PlayScreen::Draw(CQELGfxPage* page, float seconds) {
  GameFrame& f = GameFrame::Get();
  GameState& s = f.State();
  const GameAssets& a = f.Assets();
  RunClockPause(seconds);
  Put(s.BoardPicture(), page, 0, 0);
  for (int row = 0; row < LevelData::kRows; ++row) {
    if (row == y_ / 32) DrawPlayer(page);
    DrawCellSprites(page, row);
  }
  for (auto [shown, image] : {std::pair{finished_, a.finished}, std::pair{tryAgain_, a.tryAgain},
                              std::pair{gameOver_, a.gameOver}}) {
    if (shown && image)
      Put(image, page, (kScreenW - image->GetWidth()) / 2, (kScreenH - image->GetHeight()) / 2);
  }
  DrawTexts(page);
  if (introPhase_ < kIntroPlaying) DrawBanner(page);
}

void PlayScreen::DrawPlayer(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  if (caught_) {
    Put(a.faces[7], page, x_, y_);
    return;
  }
  if (f.Prefs().ShowIndicator() != 0) DrawIndicator(page);
  if (f.State().look == 1) {
    const GameAssets::Strip* strips[] = {&a.down, &a.up, &a.left, &a.right};
    const int d = direction_ >= 0 && direction_ < 4 ? direction_ : 0;
    Put((*strips[d])[size_t(frame_ % GameAssets::kWalkFrames)], page, x_, y_ - 8);
  } else {
    int face = 0;
    if (smileyRunning_ && smiley_ && frame_ >= 0 && size_t(frame_) < smiley_->size())
      face = (*smiley_)[size_t(frame_)];
    Put(a.faces[size_t(face)], page, x_, y_);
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
    const int cx = (x_ + 16) / 32, cy = (y_ + 16) / 32, ty = y_ / 32, by = (y_ + 31) / 32 + 1;
    const int lx = x_ / 32, rx = (x_ + 31) / 32 + 1;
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
  if (font) {
    std::snprintf(line, sizeof line, "%8d %03d%%", v.GetInt("Score"),
                  int(uint64_t(dryTotal_) * 100 / 307200));
    font->DrawText(page, 240, 3, line, PUT_AUTO);
    if (!f.State().hasTrees) {
      std::snprintf(line, sizeof line, "You need %03d%%", v.GetInt("FillLimit"));
      font->DrawText(page, 440, 3, line, PUT_AUTO);
    }
  }
  for (int i = 0; i < v.GetInt("Lives"); ++i) Put(a.smallFace, page, 2 + 20 * i, 2);
  if (nameEntry_) {
    PutCentredX(a.gameOver, page, 100);
    TextCentredX(font, page, 170, "New Highscore!");
    TextCentredX(font, page, 200, "Please enter your name:");
  }
}

void PlayScreen::DrawBanner(CQELGfxPage* page) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  const std::string text = "Level Code: " + f.Texts().Section("Codes").Get(f.Prefs().Level());
  if (f.State().hasTrees) {
    PutCentredX(a.saveTrees, page, banner_ + 30);
    PutCentredX(a.getReady, page, banner_ - 50);
    TextCentredX(f.MainFont(), page, banner_ + 80, text);
  } else {
    PutCentredX(a.getReady, page, banner_ - 20);
    TextCentredX(f.MainFont(), page, banner_ + 70, text);
  }
}

std::unique_ptr<Screen> MakePlayScreen(int level) { return std::make_unique<PlayScreen>(level); }
