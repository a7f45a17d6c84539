// Message box front: the backend's dialog, or stderr when none can be shown.
// Relies on the backend's service table (common/Services.h).
#include "platform/messagebox.h"

#include <cstdio>

#include "platform/common/Services.h"

namespace plat {
namespace {
std::string g_lastText;

int FirstButton(uint32_t type) { return (type & 0x0F) == MB_YESNO ? IDYES : IDOK; }
}  // namespace

int MessageBox(Window* owner, const std::string& text, const std::string& caption, uint32_t type) {
  g_lastText = text;
  int result = 0;
  if (Services().messageBox(owner, text, caption, type, result)) return result;
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  return FirstButton(type);
}

const std::string& LastMessageBoxText() { return g_lastText; }

}  // namespace plat
