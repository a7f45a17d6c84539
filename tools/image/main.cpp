// image: converts pictures between PNG and the game's IGF format, and describes IGF files.
// Relies on the engine's CQELImage (run lists, reading) and IGF writers, and tools/common.
#include <algorithm>
#include <cstdio>
#include <string>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "platform/common/Png.h"

namespace {

// Settings for the toigf subcommand. `depth` decides which fields matter: at depth 8 only
// `alphaChannel` is read, while key, threshold, matte and dither apply only at the other depths.
struct ToIgfOptions {
  int depth = 15;
  bool hasKey = false;
  uint32_t keyRgb = 0;
  bool list = false;
  int frames = 1;
  uint32_t matte = 0x202020;
  bool alphaChannel = false;
  // Compared with `p[3] < threshold` and only when a key is set, so 0 keeps every pixel and 256
  // turns every pixel into the key.
  int threshold = 128;
  bool dither = false;
};

struct Paths {
  std::string in;
  std::string out;
};

// Adds a 4 x 4 ordered-dither offset of up to half a step of the depth's channel to a colour
// channel, so that gradients break up into fine patterns instead of bands.
uint8_t Dither(uint32_t value, int x, int y, int bits) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // At 5 bits the step is 8 and the offset runs from -4 (matrix 0) to +3 (matrix 15, since 15*8/16
  // = 7). At 6 bits the step is 4 and the offset runs from -2 to +1.
  const int step = 1 << (8 - bits);
  const int v = static_cast<int>(value) + (kBayer[y & 3][x & 3] * step) / 16 - step / 2 + step / 32;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Rounded mix of one 0..255 channel: alpha 255 gives `over`, 0 gives `under`. For example, over
// 255, under 0 and alpha 128 gives (32640 + 127) / 255 = 128.
uint32_t Blend(uint32_t over, uint32_t under, int alpha) {
  return (over * alpha + under * (255 - alpha) + 127) / 255;
}

// Copies the `width` columns starting at `x0` of the PNG into a new image of the option depth.
// This lets one picture be cut into several strip frames.
std::unique_ptr<CQELImage> MakeImage(const plat::RgbaPicture& png, int x0, int width,
                                     const ToIgfOptions& o) {
  const uint32_t key =
      o.hasKey ? IgfEncodeColour(o.depth, o.keyRgb >> 16, (o.keyRgb >> 8) & 0xFF, o.keyRgb & 0xFF)
               : 0;
  auto image = std::make_unique<CQELImage>(width, png.height, o.depth, key);
  const int bpp = CQELImage::GetFaktor(o.depth);
  for (int y = 0; y < png.height; ++y) {
    uint8_t* row = image->GetData() + y * image->GetRowBytes();
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = png.At(x0 + x, y);
      uint32_t value;
      if (o.depth == 8) {
        // At depth 8 the pixel is either the PNG alpha or a grey encoding of the colour. No key
        // test is made there.
        value = o.alphaChannel ? p[3] : IgfEncodeColour(8, p[0], p[1], p[2]);
      } else if (o.hasKey && p[3] < o.threshold) {
        value = key;
      } else {
        const int a = o.depth == 32 ? 255 : p[3];
        uint32_t r = Blend(p[0], o.matte >> 16, a), g = Blend(p[1], (o.matte >> 8) & 0xFF, a),
                 b = Blend(p[2], o.matte & 0xFF, a);
        // Dithering happens after the matte blend, so half-transparent pixels are dithered in
        // their blended colour.
        if (o.dither && (o.depth == 15 || o.depth == 16)) {
          r = Dither(r, x, y, 5), g = Dither(g, x, y, o.depth == 16 ? 6 : 5),
          b = Dither(b, x, y, 5);
        }
        value = IgfEncodeColour(o.depth, r, g, b, p[3]);
        if (o.hasKey && value == key) value ^= 1;  // an opaque pixel must not vanish
      }
      // Each pixel is stored low byte first in `bpp` bytes.
      for (int i = 0; i < bpp; ++i) row[x * bpp + i] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  return image;
}

int ToIgf(const Paths& paths, const ToIgfOptions& o) {
  plat::RgbaPicture png;
  std::string error;
  if (!plat::ReadPng(paths.in, png, error))
    return std::fprintf(stderr, "image: %s\n", error.c_str()), 1;
  // Every frame must be the same whole width, and both the frame width and the height must stay
  // within 65535. For example, 96 pixels with --frames 4 gives 24-pixel frames, while 100 with
  // --frames 3 is refused.
  if (png.width % o.frames != 0 || png.width / o.frames > 65535 || png.height > 65535) {
    return std::fprintf(stderr, "image: %s: width %d does not split into %d frames\n",
                        paths.in.c_str(), png.width, o.frames),
           1;
  }
  const int frameWidth = png.width / o.frames;
  std::vector<std::unique_ptr<CQELImage>> frames;
  for (int f = 0; f < o.frames; ++f)
    frames.push_back(MakeImage(png, f * frameWidth, frameWidth, o));
  std::vector<uint8_t> bytes;
  if (o.frames == 1) {
    // A run list is built only for a single image. A `Compress` result of 0 counts as failure.
    if (o.list && frames[0]->Compress(true) == 0)
      return std::fputs("image: the run list cannot be built\n", stderr), 1;
    bytes = EncodeIgf(*frames[0], o.list, nullptr);
  } else {
    if (o.list)
      std::fputs("image: --list is ignored for a strip (the game builds the lists of its frames)\n",
                 stderr);
    std::vector<const CQELImage*> pointers;
    for (const auto& f : frames) pointers.push_back(f.get());
    // A strip is written from the frame pointers. `frames` keeps ownership until the bytes are
    // encoded.
    bytes = EncodeIgfStrip(pointers);
  }
  if (!WriteFileBytes(paths.out, bytes, error))
    return std::fprintf(stderr, "image: %s\n", error.c_str()), 1;
  return 0;
}

// Reports a read error itself, so callers only return 1.
bool Load(const std::string& path, IgfContents& file) {
  std::string error;
  if (IgfRead(path, file, error)) return true;
  std::fprintf(stderr, "image: %s\n", error.c_str());
  return false;
}

// `frame` -1 puts all frames side by side.
int ToPng(const Paths& paths, long frame, bool keyed) {
  IgfContents file;
  if (!Load(paths.in, file)) return 1;
  // The empty case is checked first, so that `size() - 1` in the next message cannot wrap.
  if (file.images.empty())
    return std::fprintf(stderr, "image: %s holds no image\n", paths.in.c_str()), 1;
  // The option check keeps `frame` non-negative when it is given, so -1 reaches here only as the
  // default. An out-of-range frame returns 2, unlike the read errors.
  if (frame >= static_cast<long>(file.images.size())) {
    return std::fprintf(stderr, "image: --frame %ld: %s holds %zu frames (0 to %zu)\n", frame,
                        paths.in.c_str(), file.images.size(), file.images.size() - 1),
           2;
  }
  plat::RgbaPicture out;
  if (frame >= 0) {
    out = IgfToRgba(*file.images[frame], keyed);
  } else {
    // Frames are laid left to right. The picture is as wide as all frames together and as tall as
    // the tallest one.
    int width = 0, height = 0;
    for (const auto& r : file.images)
      width += r->GetWidth(), height = std::max(height, r->GetHeight());
    out.Resize(width, height);
    int x0 = 0;
    for (const auto& r : file.images) {
      plat::RgbaPicture one = IgfToRgba(*r, keyed);
      for (int y = 0; y < one.height; ++y)
        for (int x = 0; x < one.width; ++x)
          for (int c = 0; c < 4; ++c) out.At(x0 + x, y)[c] = one.At(x, y)[c];
      // The next frame starts at this frame's own width, so frames of different widths do not
      // overlap.
      x0 += r->GetWidth();
    }
  }
  std::string error;
  if (!plat::WritePng(paths.out, out, error))
    return std::fprintf(stderr, "image: %s\n", error.c_str()), 1;
  return 0;
}

int Info(const std::string& path) {
  IgfContents file;
  if (!Load(path, file)) return 1;
  std::printf("kind %d depth %d count %u", file.kind, file.depth, file.count);
  // The run-list size is printed only for a single-image file that has a list.
  if (file.count == 1 && file.images[0]->GetListSize())
    std::printf(" list %u bytes", file.images[0]->GetListSize());
  std::printf("\n");
  for (size_t i = 0; i < file.images.size(); ++i) {
    const CQELImage& image = *file.images[i];
    std::printf("  %zu: %d x %d key 0x%X\n", i, image.GetWidth(), image.GetHeight(),
                image.GetColourKey());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Converts pictures between PNG and the game's IGF format, and describes IGF files.",
               "image"};
  // Exactly one subcommand must be given. That lets `main` dispatch on the first two and fall
  // through to info.
  app.require_subcommand(1);

  Paths toIgfPaths;
  ToIgfOptions o;
  CLI::App* toIgf = app.add_subcommand("toigf", "PNG to IGF");
  toIgf->add_option("IN.png", toIgfPaths.in, "the picture")->required()->check(kInputFile);
  toIgf->add_option("OUT.igf", toIgfPaths.out, "the IGF file to write")->required();
  toIgf->add_option("--depth", o.depth, "bits per pixel")
      ->check(CLI::IsMember({8, 15, 16, 24, 32}))
      ->capture_default_str();
  // `hasKey` becomes true only when --key is given, which switches on the threshold test and the
  // key collision check.
  AddColourOption(*toIgf, "--key", o.keyRgb,
                  "transparent colour; PNG pixels with alpha below --threshold get it", &o.hasKey);
  toIgf->add_flag("--list", o.list, "add the run list of the first image (kind 5)");
  toIgf
      ->add_option("--frames", o.frames,
                   "cut the PNG into N frames of equal width (a multi-image strip)")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str();
  AddColourOption(*toIgf, "--matte", o.matte,
                  "colour under half-transparent pixels (default 202020)");
  std::string channel = "grey";
  toIgf->add_option("--channel", channel, "what a depth-8 pixel holds")
      ->check(CLI::IsMember({"grey", "alpha"}))
      ->capture_default_str();
  toIgf->add_option("--threshold", o.threshold, "alpha below which a pixel is transparent")
      ->check(CLI::Range(0, 256))
      ->capture_default_str();
  toIgf->add_flag("--dither", o.dither,
                  "ordered dithering at 15 and 16 bits (smooth gradients without bands)");

  Paths toPngPaths;
  long frame = -1;
  bool opaque = false;
  CLI::App* toPng =
      app.add_subcommand("topng", "IGF to PNG (all frames side by side unless --frame is given)");
  toPng->add_option("IN.igf", toPngPaths.in, "the IGF file")->required()->check(kInputFile);
  toPng->add_option("OUT.png", toPngPaths.out, "the picture to write")->required();
  // Left at -1 when the option is absent, which `ToPng` reads as all frames side by side.
  toPng->add_option("--frame", frame, "write only frame N (from 0)")
      ->check(CLI::Range(0L, 0xFFFFFFFFL));
  toPng->add_flag("--opaque", opaque, "keep colour-key pixels opaque");

  std::string infoPath;
  CLI::App* info = app.add_subcommand("info", "prints kind, depth, count, sizes and colour key");
  info->add_option("IN.igf", infoPath, "the IGF file")->required()->check(kInputFile);

  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  o.alphaChannel = channel == "alpha";
  if (*toIgf) return ToIgf(toIgfPaths, o);
  // Colour-key pixels become transparent unless --opaque is given.
  if (*toPng) return ToPng(toPngPaths, frame, !opaque);
  return Info(infoPath);
}
