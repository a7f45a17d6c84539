// Shared helpers of the surface tests: descriptors filled with known pixels and a capture of the
// messages the surfaces report.
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/GfxLog.h"

// Collects every message reported while it lives.
class MessageCapture {
public:
  MessageCapture() {
    m_previous = SetGfxSink(&Collect);
    Texts().clear();
    Outlets().clear();
  }
  ~MessageCapture() { SetGfxSink(m_previous); }
  const std::vector<std::string>& texts() const { return Texts(); }
  // True when every message went to the debug report.
  bool AllDebugReports() const {
    for (GfxOutlet o : Outlets())
      if (o != GfxOutlet::DebugReport) return false;
    return true;
  }

private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static std::vector<GfxOutlet>& Outlets() {
    static std::vector<GfxOutlet> outlets;
    return outlets;
  }
  static void Collect(GfxOutlet outlet, const char* text) {
    Texts().emplace_back(text);
    Outlets().push_back(outlet);
  }
  GfxSink m_previous;
};

// A descriptor of the depth's native format with every raw pixel set to fill.
inline void MakeSurface(CContextDescriptor& d, int w, int h, int depth, uint32_t fill = 0) {
  int format = NativeFormatForDepth(depth);
  d.Create(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.PutDirectPixel(x, y, fill);
}

// Raw pixel values of a whole surface, row by row.
inline std::vector<uint32_t> Pixels(const CContextDescriptor& d) {
  std::vector<uint32_t> out;
  for (int y = 0; y < d.GetHeight(); ++y)
    for (int x = 0; x < d.GetWidth(); ++x) out.push_back(d.GetDirectPixel(x, y));
  return out;
}
