// SDL2 half of the presenter (internal to the platform layer): a streaming XRGB8888 texture the
// size of the scaled page, the page as the renderer's logical size (letterboxing in full screen).
#pragma once
#include "platform/presenter.h"

namespace plat::sdl {

// Converts and shows the page at `scale` in the main window. False without a window.
bool PresentPage(const PageView& page, int scale);
// Desktop full screen on or off for the main window.
bool SetFullscreen(bool fullscreen);
// Window pixels to page pixels, clamped into the last presented page.
void WindowToPage(int windowX, int windowY, int& pageX, int& pageY);
// The usable desktop area of the display holding the window (or the first display).
bool UsableDesktopSize(int& width, int& height);
// Frees the renderer and texture (before the window is destroyed).
void ReleasePresenter();

}  // namespace plat::sdl
