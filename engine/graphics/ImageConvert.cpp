// CQELImage::Convert: changes an image in place between the depths 8, 15, 16, 24 and 32, pixel
// by pixel, with the colour key converted alongside. The CompressList is never touched.
// Relies on QELGfxPalette (depth 8 sources) and the graphics messages.
#include <new>

#include "engine/graphics/GfxLog.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelAccess.h"

namespace {
uint32_t Expand5(uint32_t c) { return c * 255 / 31; }

uint32_t Rgb555(uint32_t r, uint32_t g, uint32_t b) {
  return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
}
uint32_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
  return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}

// One pixel from the source depth to the target depth (the pair is known to be supported).
// Returns 0xRRGGBB-style values for 24/32 targets and packed words for 15/16 targets.
struct PixelRule {
  int from;
  int to;
  const QELGfxPalette* palette;

  uint32_t operator()(uint32_t p) const {
    switch (from) {
      case 8: {
        uint32_t r = palette->GetRed(p), g = palette->GetGreen(p), b = palette->GetBlue(p);
        if (to == 15) return Rgb555(r, g, b);
        if (to == 16) return Rgb565(r, g, b);
        return r << 16 | g << 8 | b;
      }
      case 15: {
        uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
        if (to == 16) return r << 11 | ((g * 63 + 15) / 31) << 5 | b;
        return Expand5(r) << 16 | Expand5(g) << 8 | Expand5(b);
      }
      case 16:
        if (to == 15) return (((p >> 6) << 5) & 0x7FFF) | (p & 0x1F);
        return ((p >> 8) & 0xF8) << 16 | ((p >> 3) & 0xFC) << 8 | ((p << 3) & 0xFF);
      case 24: {
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (to == 15) return (b >> 3) | (g & 0xF8) << 2 | (r >> 3) << 10;
        if (to == 16) return Rgb565(r, g, b);
        return p & 0xFFFFFF;
      }
      default:  // 32 to 24
        return p & 0xFFFFFF;
    }
  }
};

bool Supported(int from, int to) {
  switch (from) {
    case 8: return to == 15 || to == 16 || to == 24 || to == 32;
    case 15: return to == 16 || to == 24 || to == 32;
    case 16: return to == 15 || to == 24;
    case 24: return to == 15 || to == 16 || to == 32;
    case 32: return to == 24;
    default: return false;
  }
}

uint32_t ConvertKey(int from, int to, uint32_t key, const PixelRule& rule) {
  if (from == 8 || (from == 15 && to == 16)) return rule(key);
  if (from == 16 && to == 15) return ((key >> 1) & 0x7FE0) | (key & 0x1F);
  return key;
}

// Reports why the pair cannot be converted. Returns false when the pair is supported.
bool RefusePair(int from, int to, const QELGfxPalette* palette) {
  switch (from) {
    case 8:
      if (!palette || !palette->GetData()) {
        GfxLogLine("Fehler: QELImage.Convert No Palette (%d to %d).", from, to);
        return true;
      }
      break;
    case 15:
      if (to == 8) {
        GfxDebugReport("Fehler: QELImage.Convert Baustelle (%d to %d).", from, to);
        return true;
      }
      if (!Supported(from, to)) {
        GfxLogLine("Fehler: QELImage.Convert Unsupported Format %lu.",
                   static_cast<unsigned long>(from));
        return true;
      }
      return false;
    case 16:
    case 24:
    case 32: break;
    default:
      GfxLogLine("Fehler: QELImage.Convert Unsupported Format %lu.",
                 static_cast<unsigned long>(from));
      return true;
  }
  if (Supported(from, to)) return false;
  GfxLogLine("Fehler: QELImage.Convert Baustelle (%d to %d).", from, to);
  return true;
}

uint32_t LoadAt(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return p[0];
    case 2: return LoadPixel16(p);
    case 3: return LoadPixel24(p);
    default: return LoadPixel32(p);
  }
}

void StoreAt(uint8_t* p, int bytes, uint32_t v) {
  switch (bytes) {
    case 2: StorePixel16(p, v); break;
    case 3: StorePixel24(p, v); break;
    default: StorePixel32(p, v & 0xFFFFFF); break;  // fourth byte 0
  }
}
// The pixel loop of one depth pair: with both depths fixed at compile time the rule and the
// pixel access fold into a straight loop.
template <int From, int To>
void ConvertPixels(const uint8_t* src, uint8_t* dst, size_t count, const QELGfxPalette* palette) {
  const PixelRule rule{From, To, palette};
  constexpr int kSrc = From == 8 ? 1 : From == 32 ? 4 : From == 24 ? 3 : 2;
  constexpr int kDst = To == 8 ? 1 : To == 32 ? 4 : To == 24 ? 3 : 2;
  for (size_t i = 0; i < count; ++i, src += kSrc, dst += kDst)
    StoreAt(dst, kDst, rule(LoadAt(src, kSrc)));
}

// Converts count pixels of a supported pair; any other pair goes pixel by pixel with the rule.
void ConvertAll(int from, int to, const uint8_t* src, uint8_t* dst, size_t count,
                const QELGfxPalette* palette) {
  switch (from * 100 + to) {
    case 815: return ConvertPixels<8, 15>(src, dst, count, palette);
    case 816: return ConvertPixels<8, 16>(src, dst, count, palette);
    case 824: return ConvertPixels<8, 24>(src, dst, count, palette);
    case 832: return ConvertPixels<8, 32>(src, dst, count, palette);
    case 1516: return ConvertPixels<15, 16>(src, dst, count, palette);
    case 1524: return ConvertPixels<15, 24>(src, dst, count, palette);
    case 1532: return ConvertPixels<15, 32>(src, dst, count, palette);
    case 1615: return ConvertPixels<16, 15>(src, dst, count, palette);
    case 1624: return ConvertPixels<16, 24>(src, dst, count, palette);
    case 2415: return ConvertPixels<24, 15>(src, dst, count, palette);
    case 2416: return ConvertPixels<24, 16>(src, dst, count, palette);
    case 2432: return ConvertPixels<24, 32>(src, dst, count, palette);
    case 3224: return ConvertPixels<32, 24>(src, dst, count, palette);
    default: {
      const PixelRule rule{from, to, palette};
      const int srcBytes = CQELImage::GetFaktor(from), dstBytes = CQELImage::GetFaktor(to);
      for (size_t i = 0; i < count; ++i)
        StoreAt(dst + i * dstBytes, dstBytes, rule(LoadAt(src + i * srcBytes, srcBytes)));
    }
  }
}

}  // namespace

int CQELImage::Convert(int newDepth, const QELGfxPalette* palette) {
  if (newDepth == depth_) return 0;
  int from = depth_;
  if (RefusePair(from, newDepth, palette)) return 0;
  PixelRule rule{from, newDepth, palette};
  int dstBytes = GetFaktor(newDepth);
  size_t count = static_cast<size_t>(width_) * height_;
  uint8_t* fresh = nullptr;
  if (count != 0) {
    // Every byte is written by the conversion; only an image without pixels gets zeros.
    fresh = data_ ? new (std::nothrow) uint8_t[count * dstBytes]
                  : new (std::nothrow) uint8_t[count * dstBytes]();
    if (!fresh) return 0;
  }
  if (data_) ConvertAll(from, newDepth, data_, fresh, count, palette);
  delete[] data_;
  data_ = fresh;
  colourKey_ = ConvertKey(from, newDepth, colourKey_, rule);
  depth_ = static_cast<uint8_t>(newDepth);
  return 1;
}
