// The headless backend's table of services: record-only windows played by the input script
// (HeadlessWindow.cpp), the presented page kept as the latest frame for captures, audio mixed into
// memory on the virtual clock (HeadlessAudio.cpp), a clipboard in memory, the script's pads, no
// dialog (message boxes go to stderr) and the locale from the environment. Relies on
// common/Services.h.
#include "platform/common/Mixer.h"
#include "platform/common/Services.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/input.h"

namespace plat::headless {

// HeadlessAudio.cpp
AudioOpen OpenAudio(Mixer* mixer);
void CloseAudio();
void SyncAudio();

namespace {

RgbFrame g_lastFrame;

bool PresentPage(const PageView& page, int /*scale*/) {
  g_lastFrame.width = page.width;
  g_lastFrame.height = page.height;
  g_lastFrame.pixels.resize(static_cast<size_t>(page.width) * page.height);
  return ConvertPage(page, g_lastFrame.pixels.data(), page.width, 1);
}

const RgbFrame& LastFrame() { return g_lastFrame; }
bool SetFullscreen(bool) { return true; }
void WindowToPage(int windowX, int windowY, int& pageX, int& pageY) {
  pageX = windowX;
  pageY = windowY;
}
bool NoDesktopSize(int&, int&) { return false; }  // the default scale is then 1
void ApplyWindowScale(int) {}

void CloseAudioDevice() {
  SyncAudio();
  CloseAudio();
}
void Unlock() {}

bool SetClipboardText(const std::string& text) {
  SetClipboard(text);
  return true;
}

bool OpenInputDevices() { return true; }
void CloseInputDevices() {}

// Virtual pads are pads of the input state, the handle their slot (as the script's pads).
int AttachVirtualPad() {
  JoystickState state;
  for (int slot = 0; slot < kMaxJoysticks; ++slot) {
    if (ReadJoystick(slot, state)) continue;
    NoteJoystickPresent(slot, true, true);
    return slot;
  }
  return -1;
}
bool IsPad(int handle) {
  JoystickState state;
  return ReadJoystick(handle, state) && state.gamepad;
}
bool SetVirtualPadButton(int handle, int button, bool down) {
  if (!IsPad(handle)) return false;
  NoteJoystickButton(handle, button, down);
  return true;
}
bool SetVirtualPadAxis(int handle, int axis, int value) {
  if (!IsPad(handle)) return false;
  NotePadAxis(handle, axis, value + 0x8000);
  return true;
}
bool DetachVirtualPad(int handle) {
  if (!IsPad(handle)) return false;
  NoteJoystickPresent(handle, false);
  return true;
}

bool NoMessageBox(Window*, const std::string&, const std::string&, uint32_t, int&) { return false; }

}  // namespace
}  // namespace plat::headless

namespace plat {

const BackendServices& HeadlessServices() {
  static const BackendServices table{
      "headless",
      Backend::Headless,
      &headless::WindowHooks(),
      headless::PresentPage,
      headless::SetFullscreen,
      headless::WindowToPage,
      headless::NoDesktopSize,
      headless::ApplyWindowScale,
      headless::LastFrame,
      headless::OpenAudio,
      headless::CloseAudioDevice,
      headless::SyncAudio,
      headless::Unlock,
      headless::SetClipboardText,
      headless::HasClipboard,
      headless::GetClipboard,
      headless::OpenInputDevices,
      headless::CloseInputDevices,
      headless::AttachVirtualPad,
      headless::SetVirtualPadButton,
      headless::SetVirtualPadAxis,
      headless::DetachVirtualPad,
      headless::NoMessageBox,
      nullptr,  // the locale variables give the preferred locale
  };
  return table;
}

}  // namespace plat
