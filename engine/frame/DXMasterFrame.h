// CQELDXMasterFrame: the master frame with a display. Owns the windowed page and the full-screen
// page (one of them is in use, by display mode), the palette both share, the console font and the
// image registry through which every image is loaded once by name. Runs the main loop with the
// drawing hooks filled in: Render, the console over it, presenting.
// Relies on QELMasterFrame, the pages (CQELWinGPage, CQELDirectXPage), CQELImage, CQELFont,
// CWADFileSystem and platform/presenter.h.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/frame/QELMasterFrame.h"

class CQELGfxPage;
class CQELWinGPage;
class CQELDirectXPage;
class CQELImage;
class CQELFont;
class QELGfxPalette;

class CQELDXMasterFrame : public QELMasterFrame {
 public:
  // Registers the console command "images" and extends "info" with "info images".
  CQELDXMasterFrame();
  // Deletes every image of the registry.
  ~CQELDXMasterFrame() override;

  // Forgets the page and palette pointers, then resets the base state.
  void ResetSettings() override;
  // Deletes the console font, the pages and the palette, then releases the devices. Returns 1.
  int ReleaseDevices() override;
  // The main loop; returns the quit code, 0 when OnInit fails.
  int Run() override;
  // Switches between windowed and full screen; the window returns to its place afterwards.
  // Returns the result of creating the new page (0: failed; a failed full screen stays windowed).
  int ToggleFullscreen() override;
  // Creates the window and the devices, then the pages; 0 (and no window) when either fails.
  int Create(int width, int height, int depth, uint32_t flags) override;
  plat::LResult WindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                           plat::LParam lParam) override;

  // Draws one frame on `page`; `elapsed` is the milliseconds since the last drawn frame.
  virtual void Render(CQELGfxPage* page, uint32_t elapsed) = 0;
  // One fixed update step.
  virtual void Update() = 0;
  // The full-screen page in full screen, else the windowed page; either may be null.
  virtual CQELGfxPage* GetPage();
  // Takes ownership of `palette` (deleting the one held before) and hands it to every page.
  virtual void SetPalette(QELGfxPalette* palette);

  // Creates the page of the current mode (full screen falls back to windowed). 0 on failure.
  int CreatePages();
  void DestroyPages();
  // The image of that archive name, loading it on first use; null (and a debug report) when it
  // does not load. The registry owns the image.
  CQELImage* LoadImage(const std::string& name);
  size_t ImageCount() const { return images_.size(); }

  // Draws the console history and input line over the page (only with a console font).
  void DrawConsole();
  // Builds the console font from DejaVu Sans Bold; without the font file there is no console font.
  void BuildConsoleFont();
  CQELFont* ConsoleFont() const { return consoleFont_; }
  uint8_t CurrentDepth() const { return currentDepth_; }
  CQELWinGPage* WindowedPage() const { return windowedPage_; }
  CQELDirectXPage* FullscreenPage() const { return fullscreenPage_; }

 protected:
  void LoopBeginDraw() override;
  bool LoopHasPage() override;
  void LoopUpdate() override;
  void LoopRender(uint32_t elapsed) override;
  void LoopDrawConsole() override;
  void LoopPresentFullscreen() override;

 private:
  void AnnounceDisplayChange();
  // "images": every registered image with its size and depth, then the count.
  void PrintImages();
  // Shows "loading..." on the new page (unless a loading bitmap is set) until the first frame.
  void ShowLoadingText();
  // Writes the page as it is now to a PNG file; false without a page or when writing fails.
  bool CapturePage(const std::string& file);
  // The window scale from the command line ("-scale=N", 1..4) or the default that fits.
  void ChooseWindowScale(int width, int height);

  std::map<std::string, CQELImage*> images_;
  int imagesCommand_ = 0;
  uint8_t currentDepth_ = 0;
  uint8_t requestedDepth_ = 0;
  CQELWinGPage* windowedPage_ = nullptr;
  CQELDirectXPage* fullscreenPage_ = nullptr;
  QELGfxPalette* palette_ = nullptr;
  CQELFont* consoleFont_ = nullptr;
};
