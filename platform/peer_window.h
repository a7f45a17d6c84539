// The floor a program's start is measured against: SDL alone opening a window, showing one frame
// and quitting, with nothing of ours around it. Used by a benchmark program only.
#pragma once

namespace plat::peer {

// Initialises SDL's video, opens a width x height window, fills its surface with one colour,
// shows it, and shuts SDL down. Returns 0, or 1 when SDL fails.
int ShowOneFrame(int width, int height);

}  // namespace plat::peer
