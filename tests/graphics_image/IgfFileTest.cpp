// IGF files and the CompressList: run bytes from the colour key, single-image and multi-image
// reading, writing every kind, and refusing files that announce more than they hold.
#include <cstdio>

#include "GfxTestSupport.h"
#include "engine/files/Stream.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/IgfFile.h"

namespace {
// Colour key of the 15-bit test images: pixels equal to it are the transparent ones in a run list.
constexpr uint32_t kKey = 0x7C1F;

std::vector<uint8_t> ListOf(const CQELImage& image) {
  return {image.GetCompressList(), image.GetCompressList() + image.GetListSize()};
}

// The six-byte file head: kind, depth, then the record count as a 32-bit little-endian value.
std::vector<uint8_t> Header(uint8_t kind, uint8_t depth, uint32_t count) {
  return {
      kind, depth, uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
}

// One image record: 16-bit width and height and a 32-bit colour key, all little-endian, then
// pixelBytes bytes of fill, which may be fewer than the size announces.
void AppendRecord(std::vector<uint8_t>& out, uint16_t w, uint16_t h, uint32_t key,
                  size_t pixelBytes, uint8_t fill) {
  const uint8_t head[] = {uint8_t(w),   uint8_t(w >> 8),   uint8_t(h),         uint8_t(h >> 8),
                          uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
  out.insert(out.end(), head, head + 8);
  out.resize(out.size() + pixelBytes, fill);
}
}  // namespace

TEST(CompressList, RunBytesFromColourKey) {
  struct Case {
    int width;
    std::vector<bool> transparent;  // pattern repeated over the row; empty = all opaque
    std::vector<uint8_t> list;
  };
  std::vector<bool> threeHundredOpaque(300, false);
  std::vector<bool> mixed(400, false);
  for (int i = 0; i < 300; ++i) mixed[i] = true;
  // Each row is a 16-bit little-endian count of run bytes followed by the runs: high bit set for
  // transparent, low seven bits for the length, so runs over 127 split (300 opaque = 0x7F, 0x7F,
  // 0x2E). A row that is one single run becomes one length-0 byte, 0x00 opaque or 0x80
  // transparent, whatever its width.
  const Case cases[] = {
      {3, {true, true, false}, {2, 0, 0x82, 0x01}},
      {400, std::vector<bool>(300, false), {4, 0, 0x7F, 0x7F, 0x2E, 0xE4}},
      {300, threeHundredOpaque, {1, 0, 0x00}},
      {300, std::vector<bool>(300, true), {1, 0, 0x80}},
      {400, mixed, {4, 0, 0xFF, 0xFF, 0xAE, 0x64}},
      {254, std::vector<bool>(254, false), {1, 0, 0x00}},
      {255,
       [] {
         std::vector<bool> v(255, false);
         v[254] = true;
         return v;
       }(),
       {3, 0, 0x7F, 0x7F, 0x81}},
  };
  for (const Case& c : cases) {
    CQELImage image(c.width, 1, 15, kKey);
    for (int x = 0; x < c.width; ++x) {
      // Past the pattern's end pixels are transparent, so 300 opaque entries on a 400-wide row end
      // in 100 transparent pixels (0xE4).
      bool t = x < static_cast<int>(c.transparent.size()) ? c.transparent[x] : true;
      StorePixel16(image.GetData() + 2 * x, t ? kKey : 0x1234);
    }
    // Compress(false) only measures the list; Compress(true) also keeps it.
    EXPECT_EQ(image.Compress(false), c.list.size()) << c.width;
    EXPECT_EQ(image.GetCompressList(), nullptr);
    EXPECT_EQ(image.Compress(true), c.list.size());
    EXPECT_EQ(ListOf(image), c.list) << c.width;
    EXPECT_EQ(image.GetListSize(), c.list.size());
  }
}

TEST(CompressList, SurvivesCopyAndConversionAndRejectsShortLists) {
  CQELImage image = MakeImage(3, 2, 15, {kKey, 1, 2, 3, kKey, kKey}, kKey);
  image.Compress(true);
  std::vector<uint8_t> list = ListOf(image);
  CQELImage copy(image);
  EXPECT_EQ(ListOf(copy), list);
  EXPECT_EQ(copy.GetPixel(1, 0), 1u);
  // Converting to 24 bits returns 1 and keeps the same run list.
  EXPECT_EQ(copy.Convert(24, nullptr), 1);
  EXPECT_EQ(ListOf(copy), list);
  // A list one byte short of covering the image's rows is refused.
  EXPECT_FALSE(image.SetCompressList(list.data(), static_cast<uint32_t>(list.size() - 1)));
  // Row 0 is complete, but row 1 announces nine run bytes where only one remains.
  const uint8_t overlong[] = {1, 0, 0x00, 9, 0, 0x00};
  EXPECT_FALSE(image.SetCompressList(overlong, sizeof overlong));
  const uint8_t tooWide[] = {1, 0, 0x04, 1, 0, 0x00};  // first row covers 4 of 3 pixels
  EXPECT_FALSE(image.SetCompressList(tooWide, sizeof tooWide));
  // Both rows are complete for 3x2 (one transparent then two opaque; one whole-row transparent
  // byte), so the list is accepted though it does not match the pixels; Compress(true) then
  // rebuilds the list from them.
  const uint8_t exact[] = {2, 0, 0x81, 0x02, 1, 0, 0x80};
  EXPECT_TRUE(image.SetCompressList(exact, sizeof exact));
  EXPECT_EQ(image.GetListSize(), sizeof exact);
  image.Compress(true);
  EXPECT_EQ(ListOf(image), list);
}

TEST(IgfFile, SaveAndLoadEveryKind) {
  MessageCapture capture;
  CQELImage image = MakeImage(3, 2, 15, {kKey, 1, 2, 3, kKey, kKey}, kKey);
  image.Compress(true);
  QELGfxPalette palette;
  palette.SetColor(1, 10, 20, 30);
  struct Case {
    bool withList;
    const QELGfxPalette* palette;
    uint8_t kind;
    bool listBack;
  } cases[] = {{false, nullptr, 1, false},
               {true, nullptr, 5, true},
               {false, &palette, 6, false},
               {true, &palette, 7, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = EncodeIgf(image, c.withList, c.palette);
    // Kind is 1 for plain, 5 with a list, 6 with a palette and 7 with both.
    ASSERT_EQ(bytes[0], c.kind);
    EXPECT_EQ(bytes[1], 15);
    // Header 6, record head 8 and six 2-byte pixels make 26; a list adds its 32-bit size and its
    // bytes, a palette adds one byte and then 256 RGB triples.
    size_t expected =
        6 + 8 + 12 + (c.withList ? 4 + image.GetListSize() : 0) + (c.palette ? 1 + 768 : 0);
    EXPECT_EQ(bytes.size(), expected);
    if (c.palette) {
      // Palette entry 1 starts three bytes into the palette; at − 4 is the single byte just ahead
      // of the palette, which is 0.
      size_t at = bytes.size() - 768 + 3;
      EXPECT_EQ(bytes[at - 4], 0);
      EXPECT_EQ((std::vector<uint8_t>{bytes[at], bytes[at + 1], bytes[at + 2]}),
                (std::vector<uint8_t>{10, 20, 30}));
    }
    MemoryStream stream(bytes);
    CQELImage loaded;
    EXPECT_TRUE(loaded.Load(stream));
    EXPECT_TRUE(stream.WasClosed());
    EXPECT_EQ(loaded.GetDepth(), 15);
    EXPECT_EQ(loaded.GetColourKey(), kKey);
    EXPECT_EQ(0, std::memcmp(loaded.GetData(), image.GetData(), image.GetDataSize()));
    // Only kind 5 brings the run list back; kind 7 loads without one.
    EXPECT_EQ(loaded.GetCompressList() != nullptr, c.listBack) << int(c.kind);
    if (c.listBack) {
      EXPECT_EQ(ListOf(loaded), ListOf(image));
    }
  }
  // Saved with a list but holding none: kind 5 with a run-list size of 0, which must load as an
  // image without a list.
  CQELImage plain = MakeImage(3, 2, 15, {kKey, 1, 2, 3, kKey, kKey}, kKey);
  std::vector<uint8_t> noList = EncodeIgf(plain, true, nullptr);
  ASSERT_EQ(noList[0], 5);
  MemoryStream noListStream(noList);
  CQELImage loadedPlain;
  EXPECT_TRUE(loadedPlain.Load(noListStream));
  EXPECT_EQ(loadedPlain.GetCompressList(), nullptr);
  EXPECT_EQ(0, std::memcmp(loadedPlain.GetData(), plain.GetData(), plain.GetDataSize()));
  // Through a file: Save writes what EncodeIgf gives.
  const char* path = "igf_test_save.igf";
  // Save returns 1 on success and 0 on failure, reporting the failing path.
  ASSERT_EQ(image.Save(path, true, nullptr), 1);
  FileStream file(path, FileStream::kModeRead);
  // Equal list sizes show that the saved file carries the run list.
  CQELImage fromFile(file);
  EXPECT_EQ(fromFile.GetListSize(), image.GetListSize());
  std::remove(path);
  EXPECT_EQ(image.Save("no_such_dir/x.igf", false, nullptr), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.Save Couldn't save no_such_dir/x.igf."));
  // A FileStream that was never opened makes SaveAt return 0 with its own message.
  FileStream closed;
  EXPECT_EQ(image.SaveAt(closed), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.SaveAt Couldn't save Image."));
}

TEST(IgfFile, LoadRefusesFilesThatHoldLessThanAnnounced) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> huge = Header(1, 32, 1);
  AppendRecord(huge, 0xFFFF, 0xFFFF, 0, 16, 0);  // announces 17 GB, holds 16 bytes
  std::vector<uint8_t> shortRows = Header(1, 16, 1);
  // A 4x4 image at 16 bits needs 32 pixel bytes; one is missing.
  AppendRecord(shortRows, 4, 4, 0, 31, 0);
  std::vector<uint8_t> hugeList = Header(5, 8, 1);
  AppendRecord(hugeList, 1, 1, 0, 1, 0);
  // A run-list size of 0xFFFFFFFF followed by only three bytes.
  hugeList.insert(hugeList.end(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0});
  std::vector<uint8_t> badList = Header(5, 8, 1);
  AppendRecord(badList, 1, 2, 0, 2, 0);
  badList.insert(badList.end(), {3, 0, 0, 0, 1, 0, 0});  // one row entry for two rows
  const Case cases[] = {{"huge", huge},
                        {"short rows", shortRows},
                        {"huge list", hugeList},
                        {"list too short", badList},
                        {"header only", {1, 8, 1}}};
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    CQELImage image(2, 2, 16, 0);
    // Each refusal leaves the image empty, with depth 0 and no data, and the stream closed.
    EXPECT_FALSE(image.Load(stream)) << c.what;
    EXPECT_EQ(image.GetDepth(), 0) << c.what;
    EXPECT_EQ(image.GetData(), nullptr) << c.what;
    EXPECT_TRUE(stream.WasClosed());
  }
  // A stream closed before Load is refused without touching the image, which keeps depth 16.
  MemoryStream closed({1, 8});
  closed.Close();
  CQELImage untouched(2, 2, 16, 0);
  EXPECT_FALSE(untouched.Load(closed));
  EXPECT_EQ(untouched.GetDepth(), 16);
}

TEST(IgfFile, StripReadsEveryRecordAndTakes16As15) {
  CQELImage a = MakeImage(2, 1, 16, {0xF81F, 0x07E0}, 0xF81F);
  CQELImage b = MakeImage(1, 2, 16, {0x1234, 0x4321}, 0);
  std::vector<uint8_t> bytes = EncodeIgfStrip({&a, &b});
  MemoryStream stream(bytes);
  std::vector<std::unique_ptr<CQELImage>> frames;
  // A stale entry: after loading, the vector holds exactly the two records and nothing else.
  frames.push_back(std::make_unique<CQELImage>());
  EXPECT_TRUE(LoadIgfStrip(stream, frames));
  EXPECT_TRUE(stream.WasClosed());
  ASSERT_EQ(frames.size(), 2u);
  // 16-bit records load as depth 15 with their pixels and colour key unchanged.
  EXPECT_EQ(frames[0]->GetDepth(), 15);
  EXPECT_EQ(frames[0]->GetPixel(0, 0), 0xF81Fu);
  EXPECT_EQ(frames[0]->GetColourKey(), 0xF81Fu);
  EXPECT_EQ(frames[1]->GetPixel(0, 1), 0x4321u);
  EXPECT_EQ(frames[1]->GetCompressList(), nullptr);

  // A count beyond what the file holds keeps the complete records and reports the shortfall.
  std::vector<uint8_t> claims = Header(1, 8, 0xFFFFFFFF);
  AppendRecord(claims, 2, 2, 0, 4, 7);
  // The second record announces 65535 by 65535 pixels but holds three bytes.
  AppendRecord(claims, 0xFFFF, 0xFFFF, 0, 3, 0);
  MemoryStream shortStream(claims);
  EXPECT_FALSE(LoadIgfStrip(shortStream, frames));
  ASSERT_EQ(frames.size(), 1u);
  // The first, complete record is kept with its fill of 7.
  EXPECT_EQ(frames[0]->GetPixel(1, 1), 7u);

  CQELImage other(1, 1, 24, 0);
  // Images of different depths encode to no bytes.
  EXPECT_TRUE(EncodeIgfStrip({&a, &other}).empty());
}
