// The window side of QELMasterFrame: Create (class, window style and size from the flags,
// devices, loading screen), the class window procedure, the frame's WindowProc, the command line
// and the mouse cursor. Relies on platform/window.h, platform/system.h, platform/clock.h.
#include "engine/frame/QELMasterFrame.h"

#include "platform/clock.h"
#include "platform/keycodes.h"
#include "platform/system.h"

namespace {

// Extra outer size of a window with the given frame flags: (width, height).
void FrameExtra(uint32_t flags, int& dw, int& dh) {
  // Adds the outer border to the client size. A caption with sizing counts the sizing frame on
  // both sides plus the caption bar; a caption alone uses the thinner dialog frame; sizing alone
  // adds only the frame; with neither, both extras stay 0.
  const bool caption = flags & FRAME_CAPTION;
  const bool sizing = flags & FRAME_RESIZABLE;
  dw = dh = 0;
  if (caption && sizing) {
    dw = 2 * plat::GetSystemMetric(plat::SM_CXFRAME);
    dh = plat::GetSystemMetric(plat::SM_CYCAPTION) + 2 * plat::GetSystemMetric(plat::SM_CYFRAME);
  } else if (caption) {
    dw = 2 * plat::GetSystemMetric(plat::SM_CXDLGFRAME);
    dh = plat::GetSystemMetric(plat::SM_CYCAPTION) + 2 * plat::GetSystemMetric(plat::SM_CYDLGFRAME);
  } else if (sizing) {
    dw = 2 * plat::GetSystemMetric(plat::SM_CXFRAME);
    dh = 2 * plat::GetSystemMetric(plat::SM_CYFRAME);
  }
}

// Chooses the window style case for case as FrameExtra measures it, so the extra size it computes
// matches the border the window actually gets; WS_POPUP is set in every case.
uint32_t StyleForFlags(uint32_t flags) {
  const bool caption = flags & FRAME_CAPTION;
  const bool sizing = flags & FRAME_RESIZABLE;
  if (caption && sizing) return plat::WS_POPUP | plat::WS_OVERLAPPEDWINDOW;
  if (caption) return plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX;
  if (sizing)
    return plat::WS_POPUP | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX | plat::WS_MAXIMIZEBOX;
  return plat::WS_POPUP;
}

}  // namespace

// The depth is ignored. The settings are written before ParseCommandLine, and full screen is
// decided after it, from the switch or the flag.
int QELMasterFrame::Create(int width, int height, int /*depth*/, uint32_t flags) {
  flags_ = flags;
  active_ = 0;
  fullscreen_ = false;
  window_ = nullptr;
  settings_.SetInt("resx", width);
  settings_.SetInt("resy", height);
  settings_.SetInt("windowed_resx", width);
  settings_.SetInt("windowed_resy", height);
  settings_.SetInt(kFrameTimeSetting, kDefaultFrameTime);
  ParseCommandLine();
  // True for the word "-f" or "/f" exactly, or when FRAME_FULLSCREEN is set.
  fullscreen_ = HasSwitch("f") || (flags & FRAME_FULLSCREEN);
  settings_.SetInt("fs_resx", width);
  settings_.SetInt("fs_resy", height);

  plat::WindowClass windowClass;
  windowClass.name = kWindowClassName;
  windowClass.proc = ClassWindowProc;
  windowClass.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  windowClass.icon = icon_;
  // A class that is already registered fails here, so a second frame window in one process returns
  // 0.
  if (!plat::RegisterWindowClass(windowClass)) return 0;

  window_ = CreateFrameWindow();
  if (!window_) return 0;

  // The ready flags keep a repeated Create from initialising a device twice; ReleaseDevices clears
  // them again.
  if (!inputReady_) {
    // DirectInput is used unless FRAME_NO_DIRECTINPUT is set.
    if (!input_.Init(instance_, window_, !(flags_ & FRAME_NO_DIRECTINPUT), exclusiveInput_))
      return 0;
    input_.SetCallback(InputCallback);
    inputReady_ = true;
  }
  if (!soundReady_) {
    // Only a failed Init ends Create. An Init that finds no sound device still succeeds, and the
    // frame runs without sound.
    if (!sound_.Init(window_)) {
      Print("Sound initialization failed.");
      return 0;
    }
    Print(sound_.IsInitialised() ? "Sound initialized." : "No sound available.");
    soundReady_ = true;
  }
  plat::ShowWindow(window_, plat::SW_SHOW);
  ShowLoadingScreen();
  plat::UpdateWindow(window_);
  // Starts the clock for the elapsed time of the first drawn frame.
  lastRender_ = plat::GetTickCount();
  return 1;
}

// The window for the current mode: full screen without style bits (and the windowed size and
// placement prepared for later), windowed with the style and frame the flags ask for.
plat::Window* QELMasterFrame::CreateFrameWindow() {
  const int resx = settings_.GetInt("resx");
  const int resy = settings_.GetInt("resy");
  int dw = 0, dh = 0;
  FrameExtra(flags_, dw, dh);
  // A full-screen window gets style 0 at the origin. The windowed outer size and centred placement
  // are stored for a later switch: resx 640 with dw 8 gives width 648, at x = (1024 - 648) / 2 =
  // 188 on a 1024-wide screen.
  if (fullscreen_) {
    plat::Window* window = plat::CreateWindow(kWindowClassName, title_, 0, 0, 0, resx, resy);
    if (!window) return nullptr;
    const int w = resx + dw;
    const int h = resy + dh;
    settings_.SetInt("windowed_resx", w);
    settings_.SetInt("windowed_resy", h);
    const int x = (plat::GetSystemMetric(plat::SM_CXSCREEN) - w) / 2;
    const int y = (plat::GetSystemMetric(plat::SM_CYSCREEN) - h) / 2;
    savedPlacement_.showCmd = plat::SW_SHOW;
    savedPlacement_.normal = plat::Rect{x, y, x + w, y + h};
    return window;
  }
  // The outer size is the client size plus the border, so the client area comes out at resx by
  // resy.
  return plat::CreateWindow(kWindowClassName, title_, StyleForFlags(flags_), 0, 0, resx + dw,
                            resy + dh);
}

void QELMasterFrame::ShowLoadingScreen() {
  // A loading bitmap would come from the program's resources, which this platform does not
  // have: with an id nothing is drawn, as for a missing bitmap.
  if (loadingBitmap_ == 0) plat::FillClientArea(window_, 0x000000);
}

plat::LResult QELMasterFrame::ClassWindowProc(plat::Window* window, uint32_t message,
                                              plat::WParam wParam, plat::LParam lParam) {
  // Messages that arrive while no frame exists go straight to the default handling.
  QELMasterFrame* frame = Instance();
  if (!frame) return plat::DefWindowProc(window, message, wParam, lParam);
  // Each message is first queued as a frame event; wParam and lParam are cut to 32 bits.
  frame->PostEvent(kEventName, EVENT_WINDOW_MESSAGE, int32_t(message), int32_t(wParam),
                   int32_t(lParam), 0);
  return frame->WindowProc(window, message, wParam, lParam);
}

void QELMasterFrame::InputCallback(int kind, int a, int b) {
  if (QELMasterFrame* frame = Instance()) frame->PostEvent(kEventName, EVENT_INPUT, kind, a, b, 0);
}

plat::LResult QELMasterFrame::WindowProc(plat::Window* window, uint32_t message,
                                         plat::WParam wParam, plat::LParam lParam) {
  switch (message) {
    case plat::WM_CREATE: {
      // Centres by the client size but keeps the outer size, so the client area sits in the middle
      // of the screen.
      const plat::Rect client = plat::GetClientRect(window);
      const plat::Rect outer = plat::GetWindowRect(window);
      plat::MoveWindow(window, (plat::GetSystemMetric(plat::SM_CXSCREEN) - client.Width()) / 2,
                       (plat::GetSystemMetric(plat::SM_CYSCREEN) - client.Height()) / 2,
                       outer.Width(), outer.Height());
      break;
    }
    // The quit code 0 is what MainLoopPass stores as the exit code.
    case plat::WM_DESTROY: plat::PostQuitMessage(0); break;
    // wParam is stored whole; DrawAndPresent draws only while it is nonzero.
    case plat::WM_ACTIVATE: active_ = int(wParam); break;
    // Returning nonzero reports the background as erased, so the default erase is skipped.
    case plat::WM_ERASEBKGND: return 1;
    case plat::WM_SETCURSOR:
      // Hides the cursor only over the client area of an active window; returning 1 keeps the
      // default handling from setting the cursor again.
      if ((flags_ & FRAME_CURSOR_HIDDEN) && plat::LoWord(uint32_t(lParam)) == plat::HTCLIENT &&
          active_ != 0) {
        plat::SetCursorVisible(false);
        return 1;
      }
      break;
    // WM_NCDESTROY is the window's last message; the devices go with it.
    case plat::WM_NCDESTROY: ReleaseDevices(); break;
    case plat::WM_KEYDOWN:
      // F3 brings the last executed command back into the input line.
      if ((flags_ & FRAME_CONSOLE) && wParam == plat::VK_F3) inputLine_ = lastCommand_;
      break;
    case plat::WM_CHAR:
      if (flags_ & FRAME_CONSOLE) TypeConsoleChar(uint32_t(wParam));
      break;
    default: break;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

void QELMasterFrame::ShowMouseCursor(bool show) {
  // Acts only when the flag changes, so repeated calls with the same value do nothing.
  if (!show) {
    if (!(flags_ & FRAME_CURSOR_HIDDEN)) {
      flags_ |= FRAME_CURSOR_HIDDEN;
      plat::SetCursorVisible(false);
    }
  } else if (flags_ & FRAME_CURSOR_HIDDEN) {
    flags_ &= ~uint32_t(FRAME_CURSOR_HIDDEN);
    // With the flag cleared, the WM_SETCURSOR message falls through to the default handling, which
    // sets the cursor again.
    plat::SendMessage(window_, plat::WM_SETCURSOR, plat::SETCURSOR_REFRESH, 0);
  }
}

void QELMasterFrame::ParseCommandLine() {
  commandLine_ = plat::GetCommandLine();
  commandLineWords_ = SplitCommandLine(commandLine_);
}

// Only a space separates words. Example: x"y z" "" w gives "xy z", "" and "w": text before a quote
// joins the quoted word, and the closing quote stores it.
std::vector<std::string> QELMasterFrame::SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
        words.push_back(word);  // stored at the closing quote, even when empty
        word.clear();
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // Keeps the last word, including the text of an unclosed quote.
  if (!word.empty()) words.push_back(word);
  return words;
}

bool QELMasterFrame::HasSwitch(const std::string& name) const {
  for (const std::string& word : commandLineWords_) {
    // The rest of the word must equal the name exactly, so "-fast" does not match "f" and a lone
    // "-" matches nothing.
    if (!word.empty() && (word[0] == '-' || word[0] == '/') &&
        word.compare(1, std::string::npos, name) == 0) {
      return true;
    }
  }
  return false;
}
