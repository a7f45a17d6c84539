// Outlet of the surface messages. Until the engine's logging is wired in, the default sink
// writes debug reports and log lines to standard error.
#include "engine/graphics/SurfaceMessages.h"

#include <cstdio>

namespace surfmsg {
namespace {

void DefaultSink(Outlet, const char* text) { std::fputs(text, stderr); }

Sink g_sink = &DefaultSink;

}  // namespace

void Report(Outlet outlet, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_sink(outlet, text);
}

Sink SetSink(Sink sink) {
  Sink previous = g_sink;
  g_sink = sink ? sink : &DefaultSink;
  return previous;
}

}  // namespace surfmsg
