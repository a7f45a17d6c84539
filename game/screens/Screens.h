// Makers of every screen, so that a screen can start another without knowing its class. Each is
// defined in the source unit of its screen.
#pragma once
#include <memory>

#include "game/screens/Screen.h"

std::unique_ptr<Screen> MakeTitleScreen();
std::unique_ptr<Screen> MakeLevelCodeScreen();
// A game that starts at `level` (1..99).
std::unique_ptr<Screen> MakePlayScreen(int level);
std::unique_ptr<Screen> MakePauseScreen();
std::unique_ptr<Screen> MakeInfoScreen();
std::unique_ptr<Screen> MakeOptionsScreen();
std::unique_ptr<Screen> MakeEditorScreen();
