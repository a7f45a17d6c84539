// Makers of every screen, so that a screen can start another without knowing its class. Each is
// defined in the source unit of its screen.
#pragma once
#include <functional>
#include <memory>

#include "game/screens/Screen.h"

std::unique_ptr<Screen> MakeTitleScreen();
std::unique_ptr<Screen> MakeLevelCodeScreen();
// A game that starts at `level` (1..99).
std::unique_ptr<Screen> MakePlayScreen(int level);
class LevelData;
// Plays a shared level at once (see PlayScreen(const LevelData&)).
std::unique_ptr<Screen> MakeSharedPlayScreen(const LevelData& level);
// The pause screen over a game; with `showHow` it offers "Show me how", which resumes and calls it.
std::unique_ptr<Screen> MakePauseScreen(std::function<void()> showHow = {});
std::unique_ptr<Screen> MakeInfoScreen();
std::unique_ptr<Screen> MakeOptionsScreen();
std::unique_ptr<Screen> MakeEditorScreen();
struct EditorSession;
// The editor with the work it had before a test play.
std::unique_ptr<Screen> MakeEditorScreen(std::unique_ptr<EditorSession> session);
// Plays the edited level of `session` at once: no score, no highscore, no lives spent; Escape and
// the end of a won level return to the editor with the session.
std::unique_ptr<Screen> MakeTestPlayScreen(std::unique_ptr<EditorSession> session);
