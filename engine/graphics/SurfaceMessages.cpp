// Sends the surface messages through the graphics outlets, formatted by the engine's formatter.
// Relies on engine/core/Format.h (FormatTextV) and GfxLog.h.
#include "engine/graphics/SurfaceMessages.h"

#include "engine/core/Format.h"
#include "engine/graphics/GfxLog.h"

namespace surfmsg {

void Report(Outlet outlet, const char* format, ...) {
  char text[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(text, sizeof text, format, args);
  va_end(args);
  if (outlet == Outlet::LogFile) GfxLogLine("%s", text);
  else GfxDebugReport("%s", text);
}

}  // namespace surfmsg
