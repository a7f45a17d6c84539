// Clipboard text through SDL, with a memory fallback when SDL's video is not up or refuses.
#include "platform/sdl2/SdlClipboard.h"

#include <SDL.h>

namespace plat::sdl {
namespace {
std::string g_fallback;
bool g_hasFallback = false;

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

bool SetClipboard(const std::string& text) {
  if (VideoUp() && SDL_SetClipboardText(text.c_str()) == 0) {
    g_hasFallback = false;
    return true;
  }
  g_fallback = text.substr(0, text.find('\0'));
  g_hasFallback = true;
  return true;
}

bool HasClipboard() {
  if (VideoUp() && SDL_HasClipboardText()) return true;
  return g_hasFallback;
}

bool GetClipboard(std::string& text) {
  if (VideoUp() && SDL_HasClipboardText()) {
    char* got = SDL_GetClipboardText();
    if (got) {
      text = got;
      SDL_free(got);
      return true;
    }
  }
  if (!g_hasFallback) return false;
  text = g_fallback;
  return true;
}

}  // namespace plat::sdl
