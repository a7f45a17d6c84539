// CQELDirectXPage: the full-screen page. The window goes to desktop full screen through the
// platform presenter; the page keeps its own size and its back buffer in memory of its own, which
// GFXUpdate hands to the presenter (scaled and letterboxed there). Drawing from outside happens
// between GFXBegin and GFXEnd (the lock bracket); a 15- or 16-bit page is 5-6-5, depth 16, as on
// a display whose green mask is 0x7E0. Relies on CQELGfxPage, logging, platform/presenter.h.
#pragma once
#include <array>
#include <memory>

#include "engine/graphics/GfxPage.h"

class CQELDirectXPage : public CQELGfxPage {
 public:
  CQELDirectXPage();
  // Gives the display back: the window leaves full screen.
  ~CQELDirectXPage() override;

  // Makes the full-screen page; 1 or 0. Depths 8, 15, 16, 24, 32; another logs
  // "Fehler: CQELDirectXPage.Create Unsupported Bit Depth." and returns 0. Returns 0 when the
  // window cannot go full screen.
  int Create(void* window, int width, int height, int depth);
  // Locks the back buffer for drawing (1); already locked: 1. 0 without a page.
  int GFXBegin();
  // Unlocks the back buffer. Returns 1.
  int GFXEnd();
  // Sends a changed palette, then shows the back buffer. 1, or 0 when there is nothing to show.
  int GFXUpdate();

  // Lock bracket used by image drawing: an outer lock stays in place.
  bool BeginDraw() override;
  void EndDraw() override;

  // Copies the 768 bytes unchanged and marks the palette for the next GFXUpdate.
  void SetPalette(const QELGfxPalette& palette) override;
  // Writes each palette byte shifted right by 2.
  void GetPalette(QELGfxPalette& palette) override;

  bool IsLocked() const { return locked_ != 0; }
  int GetLockState() const { return lockState_; }

  // Whether the process-wide display object was created (once, by the first page).
  static bool DisplayCreated();

 private:
  int paletteDirty_ = 0;
  int locked_ = 0;
  uint8_t lockState_ = 0;
  std::array<uint8_t, 768> palette_{};
  std::unique_ptr<uint8_t[]> backBuffer_;
  bool fullscreen_ = false;
};
