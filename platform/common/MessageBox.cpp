// Message box front: picks the backend's dialog, or stderr when none can be shown.
// Relies on platform/platform.h and the SDL2 dialog (sdl2/SdlMessageBox.cpp).
#include "platform/messagebox.h"

#include <cstdio>

#include "platform/platform.h"

namespace plat {
namespace sdl {
// Shows the dialog; false when SDL cannot show one.
bool ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, uint32_t type,
                    int& result);
}  // namespace sdl

namespace {
std::string g_lastText;

int FirstButton(uint32_t type) { return (type & 0x0F) == MB_YESNO ? IDYES : IDOK; }
}  // namespace

int MessageBox(Window* owner, const std::string& text, const std::string& caption, uint32_t type) {
  g_lastText = text;
  int result = 0;
  if (!IsHeadless() && sdl::ShowMessageBox(owner, text, caption, type, result)) return result;
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  return FirstButton(type);
}

const std::string& LastMessageBoxText() { return g_lastText; }

}  // namespace plat
