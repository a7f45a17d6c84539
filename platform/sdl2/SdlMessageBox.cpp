// SDL2 message box: SDL's dialog with the buttons the style asks for.
// Relies on SDL2 and SdlWindow.h.
#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "platform/sdl2/SdlWindow.h"

namespace plat::sdl {

// The low nibble of type picks the buttons and the next nibble the icon; result receives the
// pressed button's ID and is left untouched when false is returned.
bool ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                    uint32_t type, int& result) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
      break;
    case MB_YESNO:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
      break;
    // Any other style, MB_OK among them, gets a single OK that answers both Return and Escape.
    default:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  IDOK, "OK"}};
      break;
  }
  // Icons other than error and warning show as information.
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  const SDL_MessageBoxData data{flags,        NativeWindow(owner), caption.c_str(),
                                text.c_str(), int(buttons.size()), buttons.data(),
                                nullptr};
  int pressed = -1;
  // pressed stays negative when the box is closed without choosing a button, which counts as
  // failure.
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return false;
  result = pressed;
  return true;
}

}  // namespace plat::sdl
