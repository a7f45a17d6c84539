// The SDL2 backend's table of services: windows and events (SdlWindow.cpp), the presenter
// (SdlPresenter.cpp), audio (SdlAudio.cpp), clipboard, joysticks (SdlInput.cpp), the dialog
// (SdlMessageBox.cpp) and the preferred locale (SdlLocale.cpp). Relies on common/Services.h.
#include "platform/common/Mixer.h"
#include "platform/common/Services.h"
#include "platform/sdl2/SdlClipboard.h"
#include "platform/sdl2/SdlInput.h"
#include "platform/sdl2/SdlPresenter.h"
#include "platform/sdl2/SdlWindow.h"

namespace plat::sdl {

// SdlAudio.cpp
bool OpenAudio(Mixer* mixer);
void CloseAudio();
void LockAudio();
void UnlockAudio();
// SdlLocale.cpp
std::vector<std::string> PreferredLocales();
// SdlMessageBox.cpp
bool ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                    uint32_t type, int& result);

namespace {
AudioOpen OpenDevice(Mixer* mixer) {
  return OpenAudio(mixer) ? AudioOpen::Ok : AudioOpen::NoDriver;
}

// SDL keeps no copy of the presented page.
const RgbFrame& NoFrame() {
  static const RgbFrame empty;
  return empty;
}
}  // namespace

}  // namespace plat::sdl

namespace plat {

const BackendServices& SdlServices() {
  static const BackendServices table{
      "sdl2",
      Backend::Sdl2,
      &sdl::WindowHooks(),
      sdl::PresentPage,
      sdl::SetFullscreen,
      sdl::WindowToPage,
      sdl::UsableDesktopSize,
      sdl::ApplyWindowScale,
      sdl::NoFrame,
      sdl::OpenDevice,
      sdl::CloseAudio,
      sdl::LockAudio,
      sdl::UnlockAudio,
      sdl::SetClipboard,
      sdl::HasClipboard,
      sdl::GetClipboard,
      sdl::OpenInputDevices,
      sdl::CloseInputDevices,
      sdl::AttachVirtualPad,
      sdl::SetVirtualPadButton,
      sdl::SetVirtualPadAxis,
      sdl::DetachVirtualPad,
      sdl::ShowMessageBox,
      sdl::PreferredLocales,
  };
  return table;
}

}  // namespace plat
