// Internal to the platform layer: the table of services a backend provides. Each backend defines
// one complete table (sdl2/SdlServices.cpp, headless/HeadlessServices.cpp); the backend is chosen
// once by name at start (platform.h) and the common code reaches it only through Services().
// Relies on WindowCore.h, Mixer.h and the public service headers; no SDL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/common/WindowCore.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace plat {

class Mixer;

struct BackendServices {
  const char* name;  // the name given to --backend= ("sdl2", "headless")
  Backend id;

  // Windows and the message pump.
  const WindowBackend* window;

  // Presenting: shows the page at the window scale; full screen; window pixels to page pixels;
  // the usable desktop size (false when unknown); the window scale changed (resize the window);
  // the latest presented frame at scale 1 (frame capture; empty where the backend keeps none).
  bool (*presentPage)(const PageView& page, int scale);
  bool (*setFullscreen)(bool fullscreen);
  void (*windowToPage)(int windowX, int windowY, int& pageX, int& pageY);
  bool (*desktopSize)(int& width, int& height);
  void (*applyWindowScale)(int scale);
  const RgbFrame& (*lastFrame)();

  // Audio device: opening over the shared mixer, and the lock every buffer call is made under
  // (the headless lock first mixes the virtual time that passed).
  AudioOpen (*openAudio)(Mixer* mixer);
  void (*closeAudio)();
  void (*lockAudio)();
  void (*unlockAudio)();

  // Clipboard text (already cut at its first NUL).
  bool (*setClipboard)(const std::string& text);
  bool (*hasClipboard)();
  bool (*getClipboard)(std::string& text);

  // Input devices beyond the window's keyboard and mouse (joysticks).
  bool (*openInputDevices)();
  void (*closeInputDevices)();
  // Virtual gamepads (input.h, AttachVirtualPad and the calls after it).
  int (*attachVirtualPad)();
  bool (*setVirtualPadButton)(int handle, int button, bool down);
  bool (*setVirtualPadAxis)(int handle, int axis, int value);
  bool (*detachVirtualPad)(int handle);

  // A modal dialog; false when none can be shown (the caller writes the text to stderr).
  bool (*messageBox)(Window* owner, const std::string& text, const std::string& caption,
                     uint32_t type, int& result);

  // The system's preferred locales ("de_DE", "fr"), most preferred first; null where the locale
  // variables answer (platform/locale.h).
  std::vector<std::string> (*preferredLocales)();
};

const BackendServices& SdlServices();
const BackendServices& HeadlessServices();
// The table of the backend in use.
const BackendServices& Services();

}  // namespace plat
