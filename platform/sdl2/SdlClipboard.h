// The SDL2 backend's clipboard: SDL's clipboard text while SDL's video is running, otherwise
// (no window yet, or a video driver without a clipboard) a text kept in memory. Relies on SDL2.
#pragma once
#include <string>

namespace plat::sdl {

bool SetClipboard(const std::string& text);
bool HasClipboard();
bool GetClipboard(std::string& text);

}  // namespace plat::sdl
