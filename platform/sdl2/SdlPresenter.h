// SDL2 half of the presenter (internal to the platform layer): the page converted straight into
// the window's frame buffer (SDL's window surface) at a whole scale, centred, with black bars in
// full screen; mouse positions mapped back from window to page pixels.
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
// Forgets the last frame's surface and geometry (before the window is destroyed).
void ReleasePresenter();

}  // namespace plat::sdl
