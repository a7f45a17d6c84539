// The display frame: page management by display mode, the image registry, the console commands
// "images" and "info images", and the drawing hooks of the main loop.
#include "engine/frame/DXMasterFrame.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/DirectXPage.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/WinGPage.h"
#include "platform/inputscript.h"
#include "platform/presenter.h"

// "images" lists the registry; "info images" tells the page depth, other "info" lines go on to the
// frame's own "info". The help text of "images" is the frame's.
CQELDXMasterFrame::CQELDXMasterFrame() {
  // The id Register returns is kept so that the "info" handler can tell whether its first argument
  // is "images".
  imagesCommand_ = Commands().Register("images", [this](const CommandCall&) { PrintImages(); });
  // The earlier "info" handler is taken before it is replaced, so other "info" arguments still
  // reach it; when there was none, such calls do nothing.
  CommandHandler frameInfo = Commands().HandlerOf("info");
  Commands().Register("info", [this, frameInfo](const CommandCall& call) {
    if (call.arg1 && call.arg1->type == imagesCommand_) {
      CQELGfxPage* page = GetPage();
      Print("Page Depth %d", page ? page->GetDepth() : 0);
    } else if (frameInfo) {
      frameInfo(call);
    }
  });
}

CQELDXMasterFrame::~CQELDXMasterFrame() {
  // The registry owns its images; a null entry deletes nothing.
  for (auto& entry : images_) delete entry.second;
  images_.clear();
  // The devices go before the base destructor so that pages and font never outlive the window.
  CQELDXMasterFrame::ReleaseDevices();
}

void CQELDXMasterFrame::ResetSettings() {
  // Only the pointers are dropped here, before the base resets its settings; nothing is deleted.
  windowedPage_ = nullptr;
  fullscreenPage_ = nullptr;
  palette_ = nullptr;
  QELMasterFrame::ResetSettings();
}

int CQELDXMasterFrame::ReleaseDevices() {
  // The font goes first, then the pages, then the palette, and only then the base devices.
  delete consoleFont_;
  consoleFont_ = nullptr;
  DestroyPages();
  delete palette_;
  palette_ = nullptr;
  return QELMasterFrame::ReleaseDevices();
}

int CQELDXMasterFrame::Run() { return RunMainLoop(); }

int CQELDXMasterFrame::Create(int width, int height, int depth, uint32_t flags) {
  // Pages from an earlier Create are freed before the window is made again.
  DestroyPages();
  // The requested depth is kept apart from currentDepth_ because CreatePages may fall back to
  // another depth.
  requestedDepth_ = static_cast<uint8_t>(depth);
  // The scale is chosen and handed to the platform before the base creates the window.
  ChooseWindowScale(width, height);
  if (!QELMasterFrame::Create(width, height, depth, flags)) return 0;
  if (CreatePages()) {
    // Input scripts capture what the page holds now.
    plat::SetCaptureHandler([this](const std::string& file) { return CapturePage(file); });
    ShowLoadingText();
    return 1;
  }
  // Without pages the new window is destroyed and the frame reports failure with 0.
  plat::DestroyWindow(window_);
  window_ = nullptr;
  return 0;
}

// The loading screen's text: the window was black from the start; now that the page and the
// console font exist, "loading..." stands in its middle until the game draws its first frame.
void CQELDXMasterFrame::ShowLoadingText() {
  CQELGfxPage* page = GetPage();
  if (!page || !consoleFont_ || loadingBitmap_ != 0) return;
  const char* text = "loading...";
  // Centred: on a 640-pixel page a 60-pixel text starts at x = (640 - 60) / 2 = 290.
  const int x = (page->GetWidth() - consoleFont_->GetTextWidth(text)) / 2;
  const int y = (page->GetHeight() - consoleFont_->GetTextHeight(text)) / 2;
  // The fullscreen page is drawn between GFXBegin and GFXEnd and shown by GFXUpdate; the windowed
  // page is repainted instead.
  if (fullscreenPage_) fullscreenPage_->GFXBegin();
  // The fill is given the last column and row, so the whole page turns black before the text.
  page->FillRect(0, 0, page->GetWidth() - 1, page->GetHeight() - 1, 0, true);
  consoleFont_->DrawText(page, x, y, text, PUT_TRANSPARENT);
  if (fullscreenPage_) {
    fullscreenPage_->GFXEnd();
    fullscreenPage_->GFXUpdate();
  } else if (windowedPage_) {
    windowedPage_->Paint();
  }
}

bool CQELDXMasterFrame::CapturePage(const std::string& file) {
  CQELGfxPage* page = GetPage();
  if (!page || !page->GetBuffer()) return false;
  plat::RgbFrame frame;
  frame.width = page->GetWidth();
  frame.height = page->GetHeight();
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  // The palette lets ConvertPage turn a paletted page into RGB; without one, null is passed.
  const uint8_t* palette = palette_ ? palette_->GetData() : nullptr;
  plat::PageView view{page->GetBuffer(), frame.width,      frame.height,
                      page->GetPitch(),  page->GetDepth(), palette};
  return plat::ConvertPage(view, frame.pixels.data(), frame.width, 1) &&
         plat::WritePng(file, frame);
}

void CQELDXMasterFrame::ChooseWindowScale(int width, int height) {
  ParseCommandLine();
  int scale = 0;
  const std::string prefixes[] = {"-scale=", "/scale="};
  // Every word is checked, so the last -scale= or /scale= wins; atoi yields 0 for text that is no
  // number, which then fails the range check.
  for (const std::string& word : CommandLineWords()) {
    for (const std::string& prefix : prefixes) {
      if (word.compare(0, prefix.size(), prefix) == 0)
        scale = std::atoi(word.c_str() + prefix.size());
    }
  }
  // Outside 1 to 4, the saved setting is tried, then the platform default; the choice is saved
  // back for later runs.
  if (scale < 1 || scale > 4) scale = settings_.GetInt("window_scale");
  if (scale < 1 || scale > 4) scale = plat::DefaultWindowScale(width, height);
  settings_.SetInt("window_scale", scale);
  plat::SetWindowScale(scale);
}

int CQELDXMasterFrame::CreatePages() {
  currentDepth_ = requestedDepth_;
  int result = 0;
  if (fullscreen_) {
    // -1 in fs_resx means no fullscreen size is set yet; 640x480 is then taken.
    if (settings_.GetInt("fs_resx") == -1) {
      settings_.SetInt("fs_resx", 640);
      settings_.SetInt("fs_resy", 480);
    }
    plat::SetWindowStyle(window_, plat::GetWindowStyle(window_) &
                                      ~(plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU));
    auto* page = new CQELDirectXPage();
    const int w = settings_.GetInt("fs_resx"), h = settings_.GetInt("fs_resy");
    result = page->Create(window_, w, h, currentDepth_);
    // When 24 or 32 bits fail, the other is tried: 56 - 24 = 32 and 56 - 32 = 24.
    if (!result && (currentDepth_ == 24 || currentDepth_ == 32)) {
      result = page->Create(window_, w, h, 56 - currentDepth_);
      if (result) currentDepth_ = static_cast<uint8_t>(56 - currentDepth_);
    }
    if (result) {
      fullscreenPage_ = page;
      // The windowed size is saved and resx/resy take the fullscreen size, since DrawConsole reads
      // resy as the page height.
      settings_.SetInt("windowed_resx", settings_.GetInt("resx"));
      settings_.SetInt("windowed_resy", settings_.GetInt("resy"));
      settings_.SetInt("resx", w);
      settings_.SetInt("resy", h);
    } else {
      delete page;
      // A failed fullscreen page falls through to the windowed branch below.
      fullscreen_ = false;
    }
  }
  if (!fullscreen_) {
    // resx/resy come back from the windowed size saved on entering fullscreen or on resizing.
    settings_.SetInt("resx", settings_.GetInt("windowed_resx"));
    settings_.SetInt("resy", settings_.GetInt("windowed_resy"));
    auto* page = new CQELWinGPage();
    result =
        page->Create(window_, settings_.GetInt("resx"), settings_.GetInt("resy"), currentDepth_);
    // The page is kept whatever Create returned; result carries the outcome.
    windowedPage_ = page;
    uint32_t style = plat::GetWindowStyle(window_) | plat::WS_POPUP | plat::WS_MINIMIZEBOX;
    if (flags_ & FRAME_CAPTION) style |= plat::WS_CAPTION | plat::WS_SYSMENU;
    plat::SetWindowStyle(window_, style);
  }
  // The font is built once, after a page exists, because its glyph images take the page's depth.
  if (!consoleFont_) BuildConsoleFont();
  return result;
}

void CQELDXMasterFrame::DestroyPages() {
  delete windowedPage_;
  windowedPage_ = nullptr;
  delete fullscreenPage_;
  fullscreenPage_ = nullptr;
}

int CQELDXMasterFrame::ToggleFullscreen() {
  DestroyPages();
  fullscreen_ = !fullscreen_;
  // The window placement is saved on entering fullscreen and restored on leaving it.
  if (fullscreen_) plat::GetWindowPlacement(window_, savedPlacement_);
  const int result = CreatePages();
  // New pages start without the palette, so it is set again on whichever page exists.
  if (palette_) {
    if (windowedPage_) windowedPage_->SetPalette(*palette_);
    if (fullscreenPage_) fullscreenPage_->SetPalette(*palette_);
  }
  if (!fullscreen_) plat::SetWindowPlacement(window_, savedPlacement_);
  AnnounceDisplayChange();
  return result;
}

void CQELDXMasterFrame::AnnounceDisplayChange() {
  // Posting and dispatching at once lets listeners see the new page before the caller goes on.
  PostEvent(kEventName, EVENT_DISPLAY_CHANGED, 0, 0, 0, 0);
  DispatchEvents();
}

plat::LResult CQELDXMasterFrame::WindowProc(plat::Window* window, uint32_t message,
                                            plat::WParam wParam, plat::LParam lParam) {
  switch (message) {
    case plat::WM_SIZE:
      // Only a resizable window outside fullscreen rebuilds its page at the new client size.
      if (!fullscreen_ && (flags_ & FRAME_RESIZABLE) && window_) {
        DestroyPages();
        const int w = plat::LoWord(static_cast<uint32_t>(lParam));
        const int h = plat::HiWord(static_cast<uint32_t>(lParam));
        settings_.SetInt("resx", w);
        // windowed_resx/resy are updated too, because CreatePages copies them into resx/resy.
        settings_.SetInt("windowed_resx", w);
        settings_.SetInt("resy", h);
        settings_.SetInt("windowed_resy", h);
        CreatePages();
        if (palette_ && windowedPage_) windowedPage_->SetPalette(*palette_);
        AnnounceDisplayChange();
      }
      break;
    case plat::WM_PAINT:
      if (!fullscreen_) {
        // Windowed painting is done here and the window marked valid; the base never sees this
        // message.
        if (windowedPage_) windowedPage_->Paint();
        plat::ValidateWindow(window);
        return 0;
      }
      break;
    // Pages are destroyed before the base handles the close.
    case plat::WM_CLOSE: DestroyPages(); break;
    default: break;
  }
  return QELMasterFrame::WindowProc(window, message, wParam, lParam);
}

CQELGfxPage* CQELDXMasterFrame::GetPage() {
  if (fullscreen_) return fullscreenPage_;
  return windowedPage_;
}

void CQELDXMasterFrame::SetPalette(QELGfxPalette* palette) {
  // The frame owns the palette: the previous one is deleted unless the same object is set again;
  // null clears it and leaves the pages alone.
  if (palette_ != palette) delete palette_;
  palette_ = palette;
  if (!palette_) return;
  if (windowedPage_) windowedPage_->SetPalette(*palette_);
  if (fullscreenPage_) fullscreenPage_->SetPalette(*palette_);
}

CQELImage* CQELDXMasterFrame::LoadImage(const std::string& name) {
  auto found = images_.find(name);
  // A cached image is returned; a name whose entry is null is loaded again.
  if (found != images_.end() && found->second) return found->second;
  FileStream stream = archive_.OpenFile(name.c_str());
  // The image is made from the stream even when no source held the name; a depth of 0 marks a
  // failed load.
  auto* image = new CQELImage(stream);
  stream.Close();
  if (image->GetDepth() != 0) {
    // An existing entry can only be null here, since a valid one returned above; it is dropped and
    // replaced.
    if (found != images_.end()) {
      if (found->second != image) delete found->second;
      images_.erase(found);
    }
    images_[name] = image;
    return image;
  }
  // On failure any null entry stays in the registry, and "images" lists it as NULL.
  delete image;
  DebugReport("CQELDXMasterFrame::LoadImage  Failed to load Image %s\n", name.c_str());
  return nullptr;
}

void CQELDXMasterFrame::PrintImages() {
  for (const auto& [name, image] : images_) {
    if (image) {
      // The object's address identifies the image; printed as a decimal number.
      const int id = static_cast<int>(reinterpret_cast<uintptr_t>(image) & 0x7FFFFFFF);
      Print("%s = %d (%dx%dx%d)", name.c_str(), id, image->GetWidth(), image->GetHeight(),
            image->GetDepth());
    } else {
      Print("%s = NULL", name.c_str());
    }
  }
  Print("%d images loaded", static_cast<int>(images_.size()));
}

void CQELDXMasterFrame::LoopBeginDraw() {
  // Fullscreen frames open with GFXBegin here and close in LoopPresentFullscreen.
  if (fullscreen_ && fullscreenPage_) fullscreenPage_->GFXBegin();
}

bool CQELDXMasterFrame::LoopHasPage() { return GetPage() != nullptr; }

void CQELDXMasterFrame::LoopUpdate() { Update(); }

void CQELDXMasterFrame::LoopRender(uint32_t elapsed) { Render(GetPage(), elapsed); }

void CQELDXMasterFrame::LoopDrawConsole() { DrawConsole(); }

void CQELDXMasterFrame::LoopPresentFullscreen() {
  if (!fullscreenPage_) return;
  fullscreenPage_->GFXEnd();
  // With keepBackBuffer_ set, drawing is ended but GFXUpdate is not called.
  if (!keepBackBuffer_) fullscreenPage_->GFXUpdate();
}
