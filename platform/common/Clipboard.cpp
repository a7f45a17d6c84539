// Clipboard and double-click time: the backend's service table serves the clipboard.
#include "platform/clipboard.h"

#include "platform/common/Services.h"

namespace plat {

bool SetClipboardText(const std::string& text) {
  return Services().setClipboard(text.substr(0, text.find('\0')));
}

bool HasClipboardText() { return Services().hasClipboard(); }

bool GetClipboardText(std::string& text) { return Services().getClipboard(text); }

// The desktop default of the system the engine was designed on; SDL offers no such query.
uint32_t GetDoubleClickTime() { return 500; }

}  // namespace plat
