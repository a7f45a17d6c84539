// Format: the one text formatter of the program (wvsprintf rules, no floating point, cut at 1024
// characters with the terminator). Relies on the standard library only.
//
// Formats are always literal texts of the program: outside text is passed as a "%s" argument.
// Conversions: %c %d %i %u %x %X %s %p and %% with the flags - # 0, a width and a precision;
// size prefixes h, l, ll, z and I64. An unknown conversion character is written as it stands.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

// The limit of every formatted text, terminator included.
constexpr size_t kFormatLimit = 1024;

// Formats into `out` (at most outSize - 1 characters and a terminator when outSize > 0). Returns
// the length of the whole result, which exceeds outSize - 1 when it was cut.
size_t FormatTextV(char* out, size_t outSize, const char* format, va_list args);
size_t FormatInto(char* out, size_t outSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Formats into a static buffer of kFormatLimit characters (cut there) and returns it; the next
// call overwrites it.
const char* FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a std::string, cut at kFormatLimit - 1 characters like every outlet.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
