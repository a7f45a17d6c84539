// MessageCapture: collects the messages the graphics layer reports (images, fonts, pages,
// surfaces) while it lives, with the outlet each went to. Relies on engine/graphics/GfxLog.h.
#pragma once
#include <string>
#include <vector>

#include "engine/graphics/GfxLog.h"

class MessageCapture {
 public:
  MessageCapture() {
    previous_ = SetGfxSink(&Collect);
    Messages().clear();
    Outlets().clear();
  }
  ~MessageCapture() { SetGfxSink(previous_); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  const std::vector<std::string>& texts() const { return Messages(); }
  bool Saw(const std::string& text) const {
    for (const auto& m : Messages())
      if (m == text) return true;
    return false;
  }
  // True when every message went to the debug report.
  bool AllDebugReports() const {
    for (GfxOutlet o : Outlets())
      if (o != GfxOutlet::DebugReport) return false;
    return true;
  }

 private:
  static std::vector<GfxOutlet>& Outlets() {
    static std::vector<GfxOutlet> outlets;
    return outlets;
  }
  static void Collect(GfxOutlet outlet, const char* text) {
    Messages().emplace_back(text);
    Outlets().push_back(outlet);
  }
  GfxSink previous_;
};
