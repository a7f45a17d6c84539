// The program's one text formatter (wvsprintf rules) and its entry points of engine/core/Format.h.
#include "engine/core/Format.h"

#include <cstdint>
#include <cstring>

namespace {

// Collects output up to the buffer's limit while counting the whole length.
class Sink {
 public:
  // cap_ leaves one byte for the terminator; size 0 stores nothing at all, not even the
  // terminator.
  Sink(char* out, size_t size) : out_(out), cap_(size ? size - 1 : 0), hasRoom_(size > 0) {}
  void Put(char c) {
    // Characters past the cap are counted but not stored, e.g. size 4 and "hello" store "hel" and
    // count 5.
    if (hasRoom_ && used_ < cap_) out_[used_++] = c;
    ++total_;
  }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  void Repeat(char c, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(c);
  }
  size_t Finish() {
    // used_ never exceeds cap_, so the terminator always fits in the buffer.
    if (hasRoom_) out_[used_] = '\0';
    return total_;
  }

 private:
  char* out_;
  size_t cap_;
  bool hasRoom_;
  size_t used_ = 0;
  size_t total_ = 0;
};

struct FieldFormat {
  bool left = false;
  bool alt = false;
  bool zero = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
};

void PutPadded(Sink& sink, const FieldFormat& field, const char* body, size_t n) {
  // Width counts the whole field; a body as wide as the width or wider gets no padding.
  size_t pad = field.width > n ? field.width - n : 0;
  if (!field.left) sink.Repeat(' ', pad);
  sink.Put(body, n);
  if (field.left) sink.Repeat(' ', pad);
}

// Writes a number: sign or prefix, zeros up to the precision, padding up to the width.
void PutNumber(Sink& sink, const FieldFormat& field, uint64_t magnitude, bool negative,
               unsigned base, bool upper) {
  char digits[32];
  size_t n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits come out lowest first and are written in reverse below; do/while makes zero give the
  // single digit 0.
  do {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  char prefix[3] = {0, 0, 0};
  size_t prefixLen = 0;
  if (negative) prefix[prefixLen++] = '-';
  if (field.alt && base == 16) {
    prefix[prefixLen++] = '0';
    prefix[prefixLen++] = upper ? 'X' : 'x';
  }
  size_t zeros = field.hasPrecision && field.precision > n ? field.precision - n : 0;
  size_t body = prefixLen + zeros + n;
  size_t pad = field.width > body ? field.width - body : 0;
  // The 0 flag turns the padding into zeros after the sign or prefix, but only with no precision
  // and no - flag, e.g. %05d of -42 gives -0042.
  if (field.zero && !field.left && !field.hasPrecision) {
    zeros += pad;
    pad = 0;
  }
  if (!field.left) sink.Repeat(' ', pad);
  sink.Put(prefix, prefixLen);
  sink.Repeat('0', zeros);
  while (n > 0) sink.Put(digits[--n]);
  if (field.left) sink.Repeat(' ', pad);
}

enum class Size { Int, Short, Long, LongLong, SizeT, Int64 };

size_t ReadDecimal(const char*& p) {
  size_t v = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits beyond the cap are still consumed; the value stops growing once it reaches 100000, so
    // a long width cannot overflow.
    if (v < 100000) v = v * 10 + static_cast<size_t>(*p - '0');
    ++p;
  }
  return v;
}

int64_t ReadSigned(va_list& args, Size size) {
  switch (size) {
    // A short argument arrives promoted to int and is narrowed back here, e.g. 70000 passed with
    // %hd prints 4464.
    case Size::Short: return static_cast<short>(va_arg(args, int));
    case Size::Long: return va_arg(args, long);
    case Size::LongLong: return va_arg(args, long long);
    case Size::SizeT: return static_cast<int64_t>(va_arg(args, size_t));
    case Size::Int64: return va_arg(args, int64_t);
    default: return va_arg(args, int);
  }
}

uint64_t ReadUnsigned(va_list& args, Size size) {
  switch (size) {
    case Size::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Size::Long: return va_arg(args, unsigned long);
    case Size::LongLong: return va_arg(args, unsigned long long);
    case Size::SizeT: return va_arg(args, size_t);
    case Size::Int64: return va_arg(args, uint64_t);
    default: return va_arg(args, unsigned);
  }
}

}  // namespace

size_t FormatTextV(char* out, size_t outSize, const char* format, va_list args) {
  Sink sink(out, outSize);
  va_list ap;
  // Works on a copy, so the caller's list stays where it was and the copy can be handed by
  // reference to the readers.
  va_copy(ap, args);
  for (const char* p = format; *p;) {
    if (*p != '%') {
      sink.Put(*p++);
      continue;
    }
    ++p;
    FieldFormat field;
    // Flags may repeat and come in any order before the width.
    for (;; ++p) {
      if (*p == '-') field.left = true;
      else if (*p == '#') field.alt = true;
      else if (*p == '0') field.zero = true;
      else break;
    }
    field.width = ReadDecimal(p);
    if (*p == '.') {
      ++p;
      field.hasPrecision = true;
      field.precision = ReadDecimal(p);
    }
    Size size = Size::Int;
    if (*p == 'h') {
      size = Size::Short;
      ++p;
    } else if (*p == 'l' && p[1] == 'l') {
      size = Size::LongLong;
      p += 2;
    } else if (*p == 'l') {
      size = Size::Long;
      ++p;
    } else if (*p == 'z') {
      size = Size::SizeT;
      ++p;
    } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      size = Size::Int64;
      p += 3;
    }
    char type = *p;
    // A lone % at the end of the format ends the output without writing anything for it.
    if (type == '\0') break;
    ++p;
    switch (type) {
      case 'd':
      case 'i': {
        int64_t v = ReadSigned(ap, size);
        // Negation in unsigned arithmetic, so the most negative int64_t still gives its full
        // magnitude.
        uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        PutNumber(sink, field, mag, v < 0, 10, false);
        break;
      }
      case 'u': PutNumber(sink, field, ReadUnsigned(ap, size), false, 10, false); break;
      case 'x': PutNumber(sink, field, ReadUnsigned(ap, size), false, 16, false); break;
      case 'X': PutNumber(sink, field, ReadUnsigned(ap, size), false, 16, true); break;
      case 'p': {
        // %p ignores the # and 0 flags: always upper-case hex, zero-filled to two digits per
        // pointer byte and without a prefix, e.g. 16 digits for 8-byte pointers.
        FieldFormat ptr;
        ptr.hasPrecision = true;
        ptr.precision = sizeof(void*) * 2;
        ptr.width = field.width;
        ptr.left = field.left;
        PutNumber(sink, ptr, reinterpret_cast<uintptr_t>(va_arg(ap, void*)), false, 16, true);
        break;
      }
      case 'c':
      case 'C': {
        char c = static_cast<char>(va_arg(ap, int));
        PutPadded(sink, field, &c, 1);
        break;
      }
      case 's':
      case 'S': {
        const char* s = va_arg(ap, const char*);
        // A null string prints as (null).
        if (!s) s = "(null)";
        // A precision caps the characters taken, e.g. %.3s of "abcdef" gives "abc".
        size_t n = field.hasPrecision ? strnlen(s, field.precision) : std::strlen(s);
        PutPadded(sink, field, s, n);
        break;
      }
      default: sink.Put(type); break;  // "%%" and unknown conversions
    }
  }
  va_end(ap);
  return sink.Finish();
}

size_t FormatInto(char* out, size_t outSize, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t n = FormatTextV(out, outSize, format, args);
  va_end(args);
  return n;
}

const char* FormatText(const char* format, ...) {
  static char buffer[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string FormatString(const char* format, ...) {
  char buffer[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(buffer, sizeof buffer, format, args);
  va_end(args);
  // The buffer is copied into the returned string up to its terminator.
  return buffer;
}
