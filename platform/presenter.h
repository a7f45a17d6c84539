// The frame-buffer presenter: shows the engine's page in the window. The engine draws into its own
// page buffer (8, 15, 16, 24 or 32 bits); the presenter converts it with lookup tables into
// XRGB8888 and scales it by an integer factor itself. On SDL2 the result goes straight into the
// window's frame buffer (centred, letterboxed in full screen); on the headless backend it is kept
// as the latest frame, which input scripts capture as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A page's pixels as the engine holds them. `palette` (768 bytes, red, green, blue) is used for
// depth 8 only. Depth 15 is 5-5-5, depth 16 is 5-6-5, 24 and 32 store blue, green, red.
struct PageView {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int depth = 0;
  const uint8_t* palette = nullptr;
};

// A picture in XRGB8888, row-major without padding.
struct RgbFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Converts `page` into `dst` (XRGB8888, dstPitch pixels per row), each page pixel becoming a
// scale × scale block. Unknown depths leave dst untouched and return false.
bool ConvertPage(const PageView& page, uint32_t* dst, int dstPitch, int scale);

// Shows the page in the window. Returns false when there is no window or the depth is unknown.
bool PresentPage(const PageView& page);

// The latest presented page at scale 1 on the headless backend; empty before the first present
// and on SDL2, which keeps no copy.
const RgbFrame& LastPresentedFrame();

// Writes an XRGB8888 picture as an RGB PNG file (the top byte is ignored).
// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const RgbFrame& frame);
// Reads a PNG file into ARGB8888: the top byte is the alpha (255 where the file has none).
// Returns false for a missing or broken file, or one wider or taller than 16384 pixels.
bool ReadPng(const std::string& path, RgbFrame& frame);

// The largest window scale; this file's calls are the one owner of the scale.
constexpr int kMaxWindowScale = 4;
// The window scale (1..4): the window's client area is the page size times the scale.
// 0 asks for the default: the largest scale whose window fits the desktop with room for its frame.
void SetWindowScale(int scale);
int GetWindowScale();
// The largest scale from 1 to 4 at which a window of page size fits the desktop (1 when unknown).
int DefaultWindowScale(int pageWidth, int pageHeight);

// Desktop full screen for the window: the page keeps its size and is scaled and letterboxed.
// Returns false when the window cannot change mode.
bool SetWindowFullscreen(bool fullscreen);

// Maps a position in window pixels to page pixels, clamped into the page (positions in the
// letterbox bars land on the nearest page edge).
void WindowToPage(int windowX, int windowY, int& pageX, int& pageY);

}  // namespace plat
