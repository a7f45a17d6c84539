// Outlets for the graphics messages: formats into a 1024-byte buffer (as the engine's logging
// does) and hands the text to the installed sink, or to the engine's log file and debug report.
#include "engine/graphics/GfxLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace {
GfxSink g_sink = nullptr;

void Send(GfxOutlet outlet, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  if (g_sink) {
    g_sink(outlet, text);
    return;
  }
  if (outlet == GfxOutlet::LogFile) LogLine("%s", text);
  else DebugReport("%s", text);
}
}  // namespace

void GfxLogLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Send(GfxOutlet::LogFile, format, args);
  va_end(args);
}

void GfxDebugReport(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Send(GfxOutlet::DebugReport, format, args);
  va_end(args);
}

GfxSink SetGfxSink(GfxSink sink) {
  GfxSink previous = g_sink;
  g_sink = sink;
  return previous;
}
