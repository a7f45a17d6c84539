// The wvsprintf-rules formatter: conversions, flags, size prefixes and the 1024-character cut.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Format.h"

TEST(Format, ConversionsAndFlags) {
  struct Case {
    std::string got;
    const char* want;
  };
  long negativeLong = -123456L;
  // Worked cases: %05d of -42 counts the sign in the width, giving -0042; %6.3d pads -7 to three
  // digits, then to width 6; %hd of 70000 keeps 16 bits, 70000 - 65536 = 4464.
  std::vector<Case> cases = {
      {FormatString("%d|%i|%u", -5, 42, 4000000000u), "-5|42|4000000000"},
      {FormatString("%x|%X|%#x|%#X", 0xbeefu, 0xbeefu, 255u, 255u), "beef|BEEF|0xff|0XFF"},
      {FormatString("[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42), "[   42][42   ][00042][-0042]"},
      {FormatString("[%.3d][%6.3d]", 7, -7), "[007][  -007]"},
      {FormatString("[%s][%6s][%-6s][%.2s]", "abc", "abc", "abc", "abc"),
       "[abc][   abc][abc   ][ab]"},
      {FormatString("%c%c|%3c", 'h', 'i', 'x'), "hi|  x"},
      {FormatString("100%%"), "100%"},
      {FormatString("%ld|%lu|%lld", negativeLong, 7ul, -9000000000LL), "-123456|7|-9000000000"},
      {FormatString("%hd|%hu", 70000, 70000), "4464|4464"},
      {FormatString("%zu", sizeof(uint32_t)), "4"},
      {FormatString("%d %d", INT32_MIN, INT32_MAX), "-2147483648 2147483647"},
      {FormatString("%08X", 0xABCu), "00000ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Formats the compiler does not check: the I64 prefix, unknown conversions, a null text and a
// lone '%' at the end.
size_t FormatUnchecked(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Arguments go through FormatTextV from a function the compiler does not check as a format
  // function, so these formats reach the formatter unchanged.
  size_t n = FormatTextV(out, size, format, args);
  va_end(args);
  return n;
}

TEST(Format, UncheckedFormats) {
  char out[64];
  // I64 reads a 64-bit argument; the unknown conversion %q prints its letter.
  FormatUnchecked(out, sizeof out, "%I64d|%I64x|%q", int64_t{-5000000000},
                  uint64_t{0x123456789ull});
  EXPECT_STREQ(out, "-5000000000|123456789|q");
  FormatUnchecked(out, sizeof out, "[%s]", static_cast<const char*>(nullptr));
  EXPECT_STREQ(out, "[(null)]");
  FormatUnchecked(out, sizeof out, "trailing %");
  // A lone '%' at the end prints nothing.
  EXPECT_STREQ(out, "trailing ");
}

TEST(Format, CutsAt1023CharactersButReportsTheWholeLength) {
  std::string big(2000, 'x');
  const char* text = FormatText("%s!", big.c_str());
  // FormatText keeps kFormatLimit - 1 characters plus the terminator.
  EXPECT_EQ(std::strlen(text), kFormatLimit - 1);

  char small[8];
  // FormatInto returns the full length, 10, while the 8-byte buffer holds 7 characters and a zero.
  EXPECT_EQ(FormatInto(small, sizeof small, "%s", "0123456789"), 10u);
  EXPECT_STREQ(small, "0123456");
  EXPECT_EQ(FormatString("%s", big.c_str()).size(), kFormatLimit - 1);
}

TEST(Format, StaticBufferIsReusedByTheNextCall) {
  const char* first = FormatText("%d", 1);
  const char* second = FormatText("%d", 2);
  // Both calls return the same buffer, so a result must be copied before the next call overwrites
  // it.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "2");
}
