// PlayScreen: early version: the board picture and Escape to pause.
#include "game/PlayScreen.h"

#include <memory>

#include "engine/graphics/Image.h"
#include "game/GameFrame.h"
#include "game/Screens.h"

PlayScreen::PlayScreen(int startLevel) : startLevel_(startLevel) {}
PlayScreen::~PlayScreen() = default;

// The pointer handed to GameState here is cleared again in Leave.
void PlayScreen::Enter() {
  GameFrame& f = GameFrame::Get();
  f.State().SetPlayScreen(this);
  // Score and lives are reset here, once per game, and not in BeginLevel, which only restarts the
  // current level.
  f.Variables().SetInt("Score", 0);
  f.Variables().SetInt("Lives", 3);
  f.Variables().SetInt("Level", startLevel_);
  BeginLevel();
}

void PlayScreen::Leave() {
  GameFrame& f = GameFrame::Get();
  f.Sound().StopAll();
  f.State().SetPlayScreen(nullptr);
}

void PlayScreen::BeginLevel() {
  GameFrame& f = GameFrame::Get();
  // The end flags are cleared so that a restarted level does not keep the outcome of the previous
  // try.
  finished_ = tryAgain_ = gameOver_ = false;
  f.LoadCurrentLevel();
  f.State().StartLevel();
}

void PlayScreen::ResetForLevel() { dryTotal_ = 0; }

void PlayScreen::LoseLife() {}

void PlayScreen::Draw(CQELGfxPage* page, float) {
  if (CQELImage* board = GameFrame::Get().State().BoardPicture()) board->PutImage(page, 0, 0, 0);
}

void PlayScreen::Update() {
  GameFrame& f = GameFrame::Get();
  // Pushed rather than replaced, so this screen stays on the stack beneath the pause screen, which
  // pops itself to resume.
  if (f.Input().WasPressed(1)) f.PushScreen(MakePauseScreen());
}

void PlayScreen::OnEvent(const WidgetMessage&) {}

std::unique_ptr<Screen> MakePlayScreen(int level) { return std::make_unique<PlayScreen>(level); }
