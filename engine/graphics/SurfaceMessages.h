// The diagnostic texts of the pixel surfaces, the palette and the conversions, kept in one place,
// and the outlet they are sent through: the graphics outlets of GfxLog.h (log file, debug report),
// where tests capture them with SetGfxSink. Formatting uses the engine's one formatter.
#pragma once

#include <cstdarg>

namespace surfmsg {

inline constexpr const char* kPutDirectPixelDepth =
    "CContextDescriptor::PutDirectPixel unsupported depth %d\n";
inline constexpr const char* kGetDirectPixelDepth =
    "CContextDescriptor::GetDirectPixel unsupported depth %d\n";
inline constexpr const char* kCopyAreaDepth =
    "CContextDescriptor::CopyArea  BitDepth not matching  (%d != %d)\n";
inline constexpr const char* kCopyAlpha555Depth =
    "CContextDescriptor::_CopyAreaAlpha555 depth not matching %d != %d\n";
inline constexpr const char* kCopyAlpha565Depth =
    "CContextDescriptor::_CopyAreaAlpha565 depth not matching %d != %d\n";
inline constexpr const char* kUnsupportedConversion = "Unsupported Conversion %d to %d.\n";
inline constexpr const char* kPaletteSetColor = "Fehler: QELGfxPalette.SetColor Keine Palette da.";
inline constexpr const char* kPaletteGetRed = "Fehler: QELGfxPalette.GetRed Keine Palette da.";
inline constexpr const char* kPaletteGetGreen = "Fehler: QELGfxPalette.GetGreen Keine Palette da.";
inline constexpr const char* kPaletteGetBlue = "Fehler: QELGfxPalette.GetBlue Keine Palette da.";

// Where a formatted message goes: the debug report or the log file.
enum class Outlet { DebugReport, LogFile };

// Formats one of the texts above and sends it; never fails.
void Report(Outlet outlet, const char* format, ...);

}  // namespace surfmsg
