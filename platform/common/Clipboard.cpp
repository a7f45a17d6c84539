// Clipboard and double-click time: the backend chosen at run time serves the clipboard.
#include "platform/clipboard.h"

#include "platform/headless/HeadlessClipboard.h"
#include "platform/platform.h"
#include "platform/sdl2/SdlClipboard.h"

namespace plat {

bool SetClipboardText(const std::string& text) {
  std::string plain = text.substr(0, text.find('\0'));
  if (IsHeadless()) {
    headless::SetClipboard(plain);
    return true;
  }
  return sdl::SetClipboard(plain);
}

bool HasClipboardText() { return IsHeadless() ? headless::HasClipboard() : sdl::HasClipboard(); }

bool GetClipboardText(std::string& text) {
  return IsHeadless() ? headless::GetClipboard(text) : sdl::GetClipboard(text);
}

// The desktop default of the system the engine was designed on; SDL offers no such query.
uint32_t GetDoubleClickTime() { return 500; }

}  // namespace plat
