// Pixel-format conversion rules: the surface format matrix (row converters for
// CSurfaceData::Convert) and the image depth rules (8, 15, 16, 24, 32 bits) with their keys.
// Relies on SurfaceFormat.h and the channel arithmetic of PixelBlend.h.
#include "engine/graphics/PixelConvert.h"

#include <cstring>

#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/SurfaceFormat.h"

namespace {

// ---- raw little-endian pixels ----

uint32_t Load(const uint8_t* p, int bytes) {
  // Assembles the bytes little-endian, lowest first. Any byte count other than 1, 2 or 3 reads
  // four bytes. For example, bytes 0x34 0x12 with bytes 2 give 0x1234.
  switch (bytes) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default:
      return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
}

// Writes the low `bytes` bytes of v, lowest first, so Store and Load round-trip for 1 to 4 bytes.
// Higher bits of v are dropped, which is how a keepByte3 rule leaves the fourth destination byte
// as it was.
void Store(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t R(uint32_t rgb) { return (rgb >> 16) & 0xFF; }
constexpr uint32_t G(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
constexpr uint32_t B(uint32_t rgb) { return rgb & 0xFF; }

// Palette entries are three bytes each, read as R, G, B into 0x00RRGGBB.
uint32_t PaletteRgb(const uint8_t* palette, uint32_t index) {
  // Masking keeps the lookup within entries 0..255, the first 768 bytes of the palette.
  index &= 0xFF;
  if (!palette) return index << 16 | index << 8 | index;  // grey ramp
  const uint8_t* e = palette + index * 3;
  return static_cast<uint32_t>(e[0]) << 16 | e[1] << 8 | e[2];
}

uint32_t To555(uint32_t rgb) { return pix::Reduce555(R(rgb), G(rgb), B(rgb)); }
uint32_t To565(uint32_t rgb) { return pix::Reduce565(R(rgb), G(rgb), B(rgb)); }
// alpha4 is placed at bits 12-15 unmasked, so it must be 0..15. Each channel keeps its top four
// bits, e.g. 0xFF8040 with alpha 0xF gives 0xFF84.
uint32_t To4444(uint32_t alpha4, uint32_t rgb) {
  return alpha4 << 12 | (R(rgb) >> 4) << 8 | (G(rgb) >> 4) << 4 | (B(rgb) >> 4);
}

// ---- the surface matrix ----

// One pixel rule: the destination value from the source value. `keep` (for 32-bit targets whose
// fourth byte stays untouched) makes the row writer store only the low three bytes.
struct Rule {
  // Receives the loaded source value, the palette (read only by the index rules), the key flag and
  // the key colour. Rules that leave a parameter unnamed ignore it.
  uint32_t (*apply)(uint32_t p, const uint8_t* palette, bool useKey, uint32_t key);
  bool keepByte3;
};

// Only the low 24 bits are compared, so the alpha byte of a 32-bit source or of the key never
// affects a match.
bool IsKey(uint32_t rgb, uint32_t key) { return (rgb & 0xFFFFFF) == (key & 0xFFFFFF); }
uint32_t Key555(uint32_t key) { return pix::RgbTo555(key); }

// 1: palette index (grey ramp without a palette)
uint32_t I8To555(uint32_t p, const uint8_t* pal, bool, uint32_t) {
  return To555(PaletteRgb(pal, p));
}
uint32_t I8To565(uint32_t p, const uint8_t* pal, bool, uint32_t) {
  return To565(PaletteRgb(pal, p));
}
uint32_t I8ToRgb(uint32_t p, const uint8_t* pal, bool, uint32_t) { return PaletteRgb(pal, p); }
uint32_t I8ToRgba(uint32_t p, const uint8_t* pal, bool, uint32_t) {
  return PaletteRgb(pal, p) | 0xFF000000u;
}
// The key test runs after reduction to 5-5-5, so palette colours differing from the key only in
// the dropped low three bits of each channel also keep bit 15 clear. Without useKey every result
// has bit 15 clear.
uint32_t I8To1555(uint32_t p, const uint8_t* pal, bool useKey, uint32_t key) {
  uint32_t c = To555(PaletteRgb(pal, p));
  return useKey && c != Key555(key) ? c | 0x8000 : c;
}
// 3: RGB555
uint32_t P555To1555(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  // Without a key the 5-5-5 word passes through unchanged, including whatever bit 15 holds.
  if (!useKey) return p;
  // A key pixel becomes 0 entirely, not just its colour with bit 15 cleared; every other pixel
  // gets bit 15 set.
  return (p & 0x7FFF) == Key555(key) ? 0 : (p | 0x8000);
}
uint32_t P555To565(uint32_t p, const uint8_t*, bool, uint32_t) {
  // Green widens by doubling and setting the low bit: 0 becomes 1 and 31 becomes 63.
  // P555To565Image rounds instead and maps 0 to 0.
  uint32_t g6 = ((p >> 5) & 0x1F) * 2 + 1;
  return ((p >> 10) & 0x1F) << 11 | g6 << 5 | (p & 0x1F);
}
uint32_t P555ToRgb(uint32_t p, const uint8_t*, bool, uint32_t) { return pix::Expand555(p); }
uint32_t P555ToRgba(uint32_t p, const uint8_t*, bool, uint32_t) {
  return pix::Expand555(p) | 0xFF000000u;
}
// Each five-bit channel drops its lowest bit, and alpha is always 0xF, so 0x7FFF becomes 0xFFFF.
uint32_t P555To4444(uint32_t p, const uint8_t*, bool, uint32_t) {
  return 0xF000 | (((p >> 10) & 0x1F) >> 1) << 8 | (((p >> 5) & 0x1F) >> 1) << 4 |
         ((p & 0x1F) >> 1);
}
// 5: BGR24
uint32_t Bgr24To1555(uint32_t p, const uint8_t*, bool, uint32_t key) {
  uint32_t c = To555(p);
  return c != Key555(key) ? c | 0x8000 : c;
}
uint32_t RgbTo555Rule(uint32_t p, const uint8_t*, bool, uint32_t) { return To555(p); }
uint32_t RgbTo565Rule(uint32_t p, const uint8_t*, bool, uint32_t) { return To565(p); }
// Masking drops the fourth byte a 32-bit source loads. With keepByte3 the row writer stores only
// three bytes in any case.
uint32_t RgbToRgb(uint32_t p, const uint8_t*, bool, uint32_t) { return p & 0xFFFFFF; }
uint32_t RgbToRgba(uint32_t p, const uint8_t*, bool, uint32_t) {
  return (p & 0xFFFFFF) | 0xFF000000u;
}
// 6: BGRX32 and 7: BGRA32
uint32_t Rgb32To1555(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  // Unlike the index rule, the key is compared on the full 24-bit colour before reduction, so only
  // an exact match leaves bit 15 clear.
  uint32_t c = To555(p);
  return useKey && !IsKey(p, key) ? c | 0x8000 : c;
}
// Key pixels become transparent, every other pixel opaque.
uint32_t Bgrx32ToRgba(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  return (p & 0xFFFFFF) | (useKey && IsKey(p, key) ? 0 : 0xFF000000u);
}
uint32_t Bgrx32ToAlpha(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  return useKey && IsKey(p, key) ? 0 : 255;
}
uint32_t Bgrx32To4444(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  return To4444(useKey && IsKey(p, key) ? 0 : 0xF, p);
}
// A key pixel keeps its colour but its alpha byte becomes 0; other pixels keep their own alpha.
uint32_t Bgra32ToRgba(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  return useKey && IsKey(p, key) ? p & 0xFFFFFF : p;
}
uint32_t Bgra32ToAlpha(uint32_t p, const uint8_t*, bool useKey, uint32_t key) {
  return useKey && IsKey(p, key) ? 0 : p >> 24;
}
// The top four alpha bits become the 4444 alpha, and the key is not consulted.
uint32_t Bgra32To4444(uint32_t p, const uint8_t*, bool, uint32_t) { return To4444(p >> 28, p); }
// 8: ALPHA8
uint32_t AlphaToRgba(uint32_t p, const uint8_t*, bool, uint32_t) { return 0xFFFFFF | p << 24; }

// The rule for a pair; apply null when the pair has none.
Rule FindRule(int32_t from, int32_t to) {
  // Any pair not listed breaks out to the null rule. Among same-format pairs only BGRA32 to BGRA32
  // has a rule, so a keyed same-format conversion of any other format is reported unsupported.
  switch (from) {
    case FMT_INDEX8:
      switch (to) {
        case FMT_ARGB1555: return {I8To1555, false};
        case FMT_RGB555: return {I8To555, false};
        case FMT_RGB565: return {I8To565, false};
        case FMT_BGR24: return {I8ToRgb, false};
        // BGRX32 targets reuse the 24-bit rules with keepByte3, so the destination's fourth byte
        // is left as it was.
        case FMT_BGRX32: return {I8ToRgb, true};
        case FMT_BGRA32: return {I8ToRgba, false};
      }
      break;
    case FMT_RGB555:
      switch (to) {
        case FMT_ARGB1555: return {P555To1555, false};
        case FMT_RGB565: return {P555To565, false};
        case FMT_BGR24: return {P555ToRgb, false};
        case FMT_BGRX32: return {P555ToRgb, true};
        case FMT_BGRA32: return {P555ToRgba, false};
        case FMT_ARGB4444: return {P555To4444, false};
      }
      break;
    case FMT_BGR24:
      switch (to) {
        case FMT_ARGB1555: return {Bgr24To1555, false};
        case FMT_RGB555: return {RgbTo555Rule, false};
        case FMT_RGB565: return {RgbTo565Rule, false};
        case FMT_BGRX32: return {RgbToRgb, true};
        case FMT_BGRA32: return {RgbToRgba, false};
      }
      break;
    case FMT_BGRX32:
      switch (to) {
        case FMT_ARGB1555: return {Rgb32To1555, false};
        case FMT_RGB555: return {RgbTo555Rule, false};
        case FMT_RGB565: return {RgbTo565Rule, false};
        case FMT_BGR24: return {RgbToRgb, false};
        case FMT_BGRA32: return {Bgrx32ToRgba, false};
        case FMT_ALPHA8: return {Bgrx32ToAlpha, false};
        case FMT_ARGB4444: return {Bgrx32To4444, false};
      }
      break;
    case FMT_BGRA32:
      switch (to) {
        case FMT_ARGB1555: return {Rgb32To1555, false};
        case FMT_RGB565: return {RgbTo565Rule, false};
        case FMT_BGR24: return {RgbToRgb, false};
        case FMT_BGRA32: return {Bgra32ToRgba, false};
        case FMT_ALPHA8: return {Bgra32ToAlpha, false};
        case FMT_ARGB4444: return {Bgra32To4444, false};
      }
      break;
    case FMT_ALPHA8:
      if (to == FMT_BGRA32) return {AlphaToRgba, false};
      break;
  }
  return {nullptr, false};
}

// Same format: rows copied as bytes; sub-byte formats pixel by pixel when srcX is not on a
// byte boundary.
void CopyRows(int32_t format, const uint8_t* src, int32_t srcPitch, int32_t srcX, int32_t srcY,
              uint8_t* dst, int32_t dstPitch, int32_t width, int32_t height) {
  const int32_t bits = BitsPerPixel(format);
  const int32_t rowBytes = RowBytes(format, width);
  // A zero row size copies nothing for any row.
  if (rowBytes == 0) return;
  for (int32_t y = 0; y < height; ++y) {
    // Offsets are computed in 64 bits so that row times pitch cannot overflow 32-bit arithmetic.
    const uint8_t* s = src + static_cast<int64_t>(srcY + y) * srcPitch;
    uint8_t* d = dst + static_cast<int64_t>(y) * dstPitch;
    if (bits >= 8) {
      std::memcpy(d, s + static_cast<int64_t>(srcX) * BytesPerPixel(format),
                  static_cast<size_t>(rowBytes));
    } else if ((static_cast<int64_t>(srcX) * bits) % 8 == 0) {
      // For example, 4-bit pixels at srcX 2 start at bit 8, which is byte 1, so the row can be
      // copied as bytes from there.
      std::memcpy(d, s + static_cast<int64_t>(srcX) * bits / 8, static_cast<size_t>(rowBytes));
    } else {
      const uint32_t mask = (1u << bits) - 1;
      for (int32_t x = 0; x < width; ++x) {
        int64_t bit = static_cast<int64_t>(srcX + x) * bits;
        // Pixels are packed most significant first. With 4-bit pixels at srcX 3, the bit offset is
        // 12, so the read is from byte 1 with shift 8 - 4 - 4 = 0, the low nibble.
        uint32_t v = (s[bit / 8] >> (8 - bits - bit % 8)) & mask;
        int64_t out = static_cast<int64_t>(x) * bits;
        int shift = static_cast<int>(8 - bits - out % 8);
        // Read-modify-write keeps the neighbouring pixels that share the destination byte,
        // including bits past width in the last byte.
        d[out / 8] = static_cast<uint8_t>((d[out / 8] & ~(mask << shift)) | v << shift);
      }
    }
  }
}

// ---- image depth rules ----

uint32_t P555To565Image(uint32_t p) {
  // Green rounds to nearest: 16 becomes (1008 + 15) / 31 = 33, and 31 becomes 63.
  uint32_t g6 = (((p >> 5) & 0x1F) * 63 + 15) / 31;
  return ((p >> 10) & 0x1F) << 11 | g6 << 5 | (p & 0x1F);
}
// Shifting right by six drops green's lowest bit and lines red and the upper five green bits up
// for the shift back by five. The mask clears what moves above bit 14.
uint32_t P565To555Image(uint32_t p) { return (((p >> 6) << 5) & 0x7FFF) | (p & 0x1F); }
uint32_t P565ToRgbImage(uint32_t p) {
  // Channels are left-aligned without filling their low bits, so 0xFFFF becomes 0xF8FCF8, whereas
  // Expand555 turns 15-bit white into 0xFFFFFF.
  return ((p >> 8) & 0xF8) << 16 | ((p >> 3) & 0xFC) << 8 | ((p << 3) & 0xFF);
}
// Green's top five bits are masked in place and shifted two left to land at bits 5-9.
uint32_t RgbTo555Image(uint32_t p) { return (B(p) >> 3) | (G(p) & 0xF8) << 2 | (R(p) >> 3) << 10; }

// The pixel rule of a supported image pair (depth 8 handled by the caller through the palette).
uint32_t ConvertImagePixel(int from, int to, uint32_t p) {
  // The key packs both depths as decimal digits, so 15 to 16 is 1516. Every Supported pair with a
  // source depth other than 8 has a case here.
  switch (from * 100 + to) {
    case 1516: return P555To565Image(p);
    case 1524:
    case 1532: return pix::Expand555(p);
    case 1615: return P565To555Image(p);
    case 1624: return P565ToRgbImage(p);
    case 2415: return RgbTo555Image(p);
    case 2416: return To565(p);
    case 2432:
    // For 24 to 32 the fourth byte is stored as 0. For 32 to 24 only three bytes are stored
    // anyway.
    case 3224: return p & 0xFFFFFF;
    default: return p;
  }
}

uint32_t PaletteToDepth(int to, uint32_t rgb) {
  switch (to) {
    case 15: return To555(rgb);
    case 16: return To565(rgb);
    default: return rgb;  // 24 and 32: 0xRRGGBB (bytes B, G, R, 0)
  }
}

}  // namespace

bool IsSurfaceConversionSupported(int32_t from, int32_t to, bool useKey) {
  // A plain copy needs no rule. With a key, the pair must have a FindRule entry.
  if (from == to && !useKey) return true;
  return FindRule(from, to).apply != nullptr;
}

bool ConvertSurfaceRows(int32_t from, int32_t to, const uint8_t* src, int32_t srcPitch,
                        int32_t srcX, int32_t srcY, uint8_t* dst, int32_t dstPitch, int32_t width,
                        int32_t height, const uint8_t* paletteRgb, bool useKey, uint32_t keyRgb) {
  // Tests the same condition as IsSurfaceConversionSupported, so a pair reported supported there
  // is never refused here.
  if (from == to && !useKey) {
    CopyRows(from, src, srcPitch, srcX, srcY, dst, dstPitch, width, height);
    return true;
  }
  Rule rule = FindRule(from, to);
  if (!rule.apply) return false;
  const int inBytes = BytesPerPixel(from);
  // keepByte3 rules write three bytes but still advance by the full four-byte destination pixel.
  const int outBytes = rule.keepByte3 ? 3 : BytesPerPixel(to);
  const int outStep = BytesPerPixel(to);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s =
        src + static_cast<int64_t>(srcY + y) * srcPitch + static_cast<int64_t>(srcX) * inBytes;
    uint8_t* d = dst + static_cast<int64_t>(y) * dstPitch;
    for (int32_t x = 0; x < width; ++x, s += inBytes, d += outStep)
      Store(d, outBytes, rule.apply(Load(s, inBytes), paletteRgb, useKey, keyRgb));
  }
  return true;
}

ImageConversion ClassifyImageConversion(int fromDepth, int toDepth) {
  // Same depth is reported apart from Supported, so ConvertImagePixels returns false for it and
  // ConvertImageKey returns the key unchanged.
  if (fromDepth == toDepth) return ImageConversion::SameDepth;
  switch (fromDepth) {
    case 8:
      return (toDepth == 15 || toDepth == 16 || toDepth == 24 || toDepth == 32)
                 ? ImageConversion::Supported
                 : ImageConversion::Baustelle;
    case 15:
      if (toDepth == 16 || toDepth == 24 || toDepth == 32) return ImageConversion::Supported;
      // Depth 15 to 8 gives BaustelleDebug; any depth other than 8, 16, 24 or 32 gives
      // UnsupportedFormat.
      return toDepth == 8 ? ImageConversion::BaustelleDebug : ImageConversion::UnsupportedFormat;
    case 16:
      return (toDepth == 15 || toDepth == 24) ? ImageConversion::Supported
                                              : ImageConversion::Baustelle;
    case 24:
      return (toDepth == 15 || toDepth == 16 || toDepth == 32) ? ImageConversion::Supported
                                                               : ImageConversion::Baustelle;
    case 32: return toDepth == 24 ? ImageConversion::Supported : ImageConversion::Baustelle;
    default: return ImageConversion::UnsupportedFormat;
  }
}

bool ConvertImagePixels(int fromDepth, int toDepth, const uint8_t* src, uint8_t* dst, size_t count,
                        const uint8_t* paletteRgb) {
  if (ClassifyImageConversion(fromDepth, toDepth) != ImageConversion::Supported) return false;
  // A null palette fails here rather than falling back to the grey ramp of PaletteRgb.
  if (fromDepth == 8 && !paletteRgb) return false;
  const int inBytes = DepthBytes(fromDepth), outBytes = DepthBytes(toDepth);
  if (fromDepth == 8) {
    // One lookup per palette entry, then one table read per pixel.
    uint32_t table[256];
    // All 256 entries are resolved once, whatever count is. Source bytes then index the table
    // directly and are always in range.
    for (uint32_t i = 0; i < 256; ++i)
      table[i] = PaletteToDepth(toDepth, PaletteRgb(paletteRgb, i));
    for (size_t i = 0; i < count; ++i) Store(dst + i * outBytes, outBytes, table[src[i]]);
    return true;
  }
  for (size_t i = 0; i < count; ++i)
    Store(dst + i * outBytes, outBytes,
          ConvertImagePixel(fromDepth, toDepth, Load(src + i * inBytes, inBytes)));
  return true;
}

uint32_t ConvertImageKey(int fromDepth, int toDepth, uint32_t key, const uint8_t* paletteRgb) {
  // Unsupported and same-depth pairs return the key as given.
  if (ClassifyImageConversion(fromDepth, toDepth) != ImageConversion::Supported) return key;
  if (fromDepth == 8)
    return paletteRgb ? PaletteToDepth(toDepth, PaletteRgb(paletteRgb, key)) : key;
  if (fromDepth == 15 && toDepth == 16) return P555To565Image(key);
  // Drops the lowest green bit the same way P565To555Image does: 0xFFFF gives 0x7FFF.
  if (fromDepth == 16 && toDepth == 15) return ((key >> 1) & 0x7FE0) | (key & 0x1F);
  // For the remaining supported pairs the key is returned as given.
  return key;
}
