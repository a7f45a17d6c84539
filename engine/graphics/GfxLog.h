// Outlets for the messages of images, fonts, pages and the palette: the log file and the debug
// report. A sink can be installed to capture the messages (tests do); without one they go to
// LogLine and DebugReport of engine/core/Log.h.
#pragma once

enum class GfxOutlet { LogFile, DebugReport };
using GfxSink = void (*)(GfxOutlet outlet, const char* text);

// Appends one formatted line to the log file. Never fails loudly.
void GfxLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sends one formatted message to the debug report. Never fails loudly.
void GfxDebugReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the outlet for both kinds; null restores the default. Returns the previous sink.
GfxSink SetGfxSink(GfxSink sink);
