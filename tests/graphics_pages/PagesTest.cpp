// The windowed and full-screen pages (geometry, pixel layout, lock bracket, palettes) and the
// display frame's page management and image registry, on the headless backend.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/WADFileSystem.h"
#include "engine/frame/DXMasterFrame.h"
#include "engine/graphics/DirectXPage.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/WinGPage.h"
#include "engine/files/Stream.h"
#include "platform/platform.h"
#include "tests/support/TempDir.h"

namespace {

// One row of the geometry table: the depth handed to Create, the page width, the depth the page
// reports back, the expected row pitch in bytes and the expected format flags.
struct PageCase {
  int requested;
  int width;
  int depth;  // reported
  int pitch;
  uint32_t flags;
};

class WinPageGeometry : public ::testing::TestWithParam<PageCase> {};

// Each row builds a page three pixels high with no window. The clip rectangle is expected to cover
// the whole page, so its right edge is width - 1 and its bottom edge is 2.
TEST_P(WinPageGeometry, DepthPitchAndFlags) {
  const PageCase& c = GetParam();
  CQELWinGPage page;
  ASSERT_EQ(page.Create(nullptr, c.width, 3, c.requested), 1);
  EXPECT_EQ(page.GetDepth(), c.depth);
  EXPECT_EQ(page.GetPitch(), c.pitch);
  EXPECT_EQ(page.GetFlags(), c.flags);
  EXPECT_EQ(page.GetClipRight(), c.width - 1);
  EXPECT_EQ(page.GetClipBottom(), 2);
}

// The expected pitches are the row bytes rounded up to a multiple of four. For example, 5 pixels
// at 15 bits are 10 bytes and pitch 12; 5 pixels at 4 bits are 2.5 bytes and pitch 4; 33 pixels at
// 1 bit are 5 bytes and pitch 8. Asking for 16 bits yields a 15-bit page flagged 5-5-5, and no
// other depth carries a flag.
INSTANTIATE_TEST_SUITE_P(
    Depths, WinPageGeometry,
    ::testing::Values(PageCase{16, 5, 15, 12,
                               CQELGfxPage::kPixels555},  // a 16-bit window page holds 5-5-5 pixels
                      PageCase{15, 5, 15, 12, CQELGfxPage::kPixels555}, PageCase{24, 5, 24, 16, 0},
                      PageCase{32, 3, 32, 12, 0}, PageCase{8, 5, 8, 8, 0}, PageCase{4, 5, 4, 4, 0},
                      PageCase{1, 33, 1, 8, 0}));

// A zero width and height still give a 1 x 1 page. Depth 12 is not among the depths the page
// accepts, so Create returns 0 and no buffer is made.
TEST(WinPage, EmptySizeIsOnePixelAndOddDepthsFail) {
  CQELWinGPage page;
  ASSERT_EQ(page.Create(nullptr, 0, 0, 16), 1);
  EXPECT_EQ(page.GetWidth(), 1);
  EXPECT_EQ(page.GetHeight(), 1);
  CQELWinGPage bad;
  EXPECT_EQ(bad.Create(nullptr, 10, 10, 12), 0);
  EXPECT_EQ(bad.GetBuffer(), nullptr);
}

// Only the entries a low depth can index are stored, so entry 200 of a 4-bit page reads back as 0.
// A 16-bit page ignores SetPalette altogether, so even entry 1 comes back empty.
TEST(WinPage, PaletteOfLowDepthsOnly) {
  QELGfxPalette in;
  in.SetColor(1, 10, 20, 30);
  in.SetColor(200, 1, 2, 3);
  CQELWinGPage page4;
  ASSERT_EQ(page4.Create(nullptr, 4, 4, 4), 1);
  page4.SetPalette(in);
  QELGfxPalette out;
  page4.GetPalette(out);
  EXPECT_EQ(out.GetGreen(1), 20);
  EXPECT_EQ(out.GetRed(200), 0);  // a 4-bit page keeps 16 entries
  CQELWinGPage page16;
  ASSERT_EQ(page16.Create(nullptr, 4, 4, 16), 1);
  page16.SetPalette(in);
  QELGfxPalette untouched;
  page16.GetPalette(untouched);
  EXPECT_EQ(untouched.GetGreen(1), 0);
}

// The headless backend has to be chosen before any full-screen page is created, so each test sets
// it up first.
class FullscreenPage : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetBackend(plat::Backend::Headless); }
};

// A request for 15 bits is raised to 16 bits in 5-6-5 form. RGBToPixel puts blue 0x0000FF into the
// low five bits (0x001F). ColorToPixel reads red from the low byte, so 0x000000FF lands in the top
// five bits (0xF800).
TEST_F(FullscreenPage, SixteenBitsAreFiveSixFiveAndNeedTheLock) {
  CQELDirectXPage page;
  ASSERT_EQ(page.Create(nullptr, 640, 480, 15), 1);
  EXPECT_EQ(page.GetDepth(), 16);
  EXPECT_EQ(page.GetFlags(), CQELGfxPage::kNeedsLock | CQELGfxPage::kPixels565);
  EXPECT_EQ(page.RGBToPixel(0x0000FF), 0x001Fu);
  EXPECT_EQ(page.ColorRefToPixel(0x000000FF), 0xF800u);
  CQELDirectXPage bad;
  EXPECT_EQ(bad.Create(nullptr, 640, 480, 4), 0);
}

// Without an outer lock, BeginDraw takes the lock itself (state 2) and EndDraw drops it. Inside a
// GFXBegin bracket, BeginDraw reports state 1 and EndDraw leaves the outer lock for GFXEnd to
// release.
TEST_F(FullscreenPage, LockBracketLeavesAnOuterLockInPlace) {
  CQELDirectXPage page;
  ASSERT_EQ(page.Create(nullptr, 64, 64, 16), 1);
  ASSERT_TRUE(page.BeginDraw());
  EXPECT_TRUE(page.IsLocked());
  EXPECT_EQ(page.GetLockState(), 2);
  page.EndDraw();
  EXPECT_FALSE(page.IsLocked());

  ASSERT_EQ(page.GFXBegin(), 1);
  ASSERT_TRUE(page.BeginDraw());
  EXPECT_EQ(page.GetLockState(), 1);
  page.EndDraw();
  EXPECT_TRUE(page.IsLocked());  // the frame's own lock stays until GFXEnd
  EXPECT_EQ(page.GFXEnd(), 1);
  EXPECT_FALSE(page.IsLocked());
  EXPECT_EQ(page.GFXUpdate(), 1);
}

// The page starts with the ramp (i, 0, i), and GetPalette returns each channel shifted right by
// two, so red 200 reads 50. SetPalette stores values as given, so 40, 80 and 252 read back as 10,
// 20 and 63.
TEST_F(FullscreenPage, PaletteGoesInUnchangedAndComesOutDividedByFour) {
  CQELDirectXPage page;
  ASSERT_EQ(page.Create(nullptr, 8, 8, 8), 1);
  QELGfxPalette out;
  page.GetPalette(out);
  EXPECT_EQ(out.GetRed(200), 200 >> 2);  // the ramp (i, 0, i) the page starts with
  QELGfxPalette in;
  in.SetColor(3, 40, 80, 252);
  page.SetPalette(in);
  page.GetPalette(out);
  EXPECT_EQ(out.GetRed(3), 10);
  EXPECT_EQ(out.GetGreen(3), 20);
  EXPECT_EQ(out.GetBlue(3), 63);
}

// A display frame with nothing to draw, for page management and the image registry.
class TestFrame : public CQELDXMasterFrame {
 public:
  int OnInit() override { return 1; }
  void OnExit() override {}
  // Counts only display-change events, which tells the tests how many page switches the frame
  // announced.
  void OnEvent(const FrameEvent& event) override {
    displayChanges += event.type == EVENT_DISPLAY_CHANGED;
  }
  void Render(CQELGfxPage*, uint32_t) override {}
  void Update() override {}
  int displayChanges = 0;
};

class DisplayFrame : public ::testing::Test {
 protected:
  // The windowed size is fixed at 640 x 480 before Create, so every test starts from a known
  // windowed page.
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    frame = std::make_unique<TestFrame>();
    frame->Settings().SetInt("windowed_resx", 640);
    frame->Settings().SetInt("windowed_resy", 480);
    frame->Settings().SetInt("fs_resx", -1);
    ASSERT_EQ(frame->Create(640, 480, 16, FRAME_CAPTION), 1);
  }
  // The frame is destroyed before its window class is unregistered.
  void TearDown() override {
    frame.reset();
    // The next frame of this process registers the window class anew.
    plat::UnregisterWindowClass(QELMasterFrame::kWindowClassName);
  }
  std::unique_ptr<TestFrame> frame;
};

// The loop reads each row at the page pitch as 16-bit words, because the windowed page stores two
// bytes per pixel. The box from 260 to 380 and 225 to 255 surrounds the centre (320, 240) of the
// 640 x 480 page. The first 200 rows must hold no white at all.
TEST_F(DisplayFrame, LoadingTextStandsInTheMiddleOfTheNewPage) {
  CQELGfxPage* page = frame->GetPage();
  ASSERT_NE(page, nullptr);
  if (!frame->ConsoleFont())
    GTEST_SKIP() << "no DejaVu Sans Bold here (scripts/setup.sh installs it)";
  const uint32_t white = page->RGBToPixel(0xFFFFFF);
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      // Row start address = buffer + y * pitch; pixel x is the x-th 16-bit word of that row.
      const auto* row = reinterpret_cast<const uint16_t*>(page->GetBuffer() + y * page->GetPitch());
      for (int x = x0; x < x1; ++x) n += row[x] == white;
    }
    return n;
  };
  EXPECT_GT(whiteIn(260, 225, 380, 255), 20);  // the text around the centre
  EXPECT_EQ(whiteIn(0, 0, 640, 200), 0);       // and nothing else
}

// The 16-bit request gives a 15-bit windowed page, as the windowed geometry table shows. Going
// full screen destroys the windowed page and writes the chosen size back into resx, resy and
// fs_resx. Each toggle raises displayChanges by one.
TEST_F(DisplayFrame, TogglesBetweenWindowedAndFullScreenPages) {
  ASSERT_NE(frame->WindowedPage(), nullptr);
  EXPECT_EQ(frame->GetPage(), frame->WindowedPage());
  EXPECT_EQ(frame->GetPage()->GetDepth(), 15);

  EXPECT_EQ(frame->ToggleFullscreen(), 1);
  ASSERT_NE(frame->FullscreenPage(), nullptr);
  EXPECT_EQ(frame->GetPage(), frame->FullscreenPage());
  EXPECT_EQ(frame->WindowedPage(), nullptr);
  // "fs_resx" -1 stands for 640 x 480.
  EXPECT_EQ(frame->GetPage()->GetWidth(), 640);
  EXPECT_EQ(frame->Settings().GetInt("resx"), 640);
  EXPECT_EQ(frame->Settings().GetInt("resy"), 480);
  EXPECT_EQ(frame->Settings().GetInt("fs_resx"), 640);
  EXPECT_EQ(frame->displayChanges, 1);

  EXPECT_EQ(frame->ToggleFullscreen(), 1);
  EXPECT_EQ(frame->GetPage(), frame->WindowedPage());
  EXPECT_EQ(frame->GetPage()->GetWidth(), 640);
  EXPECT_EQ(frame->displayChanges, 2);
}

TEST_F(DisplayFrame, SizeMessageRecreatesOnlyResizableFrames) {
  CQELGfxPage* before = frame->GetPage();
  // MakeLong packs the new size 320 x 200. Without FRAME_RESIZABLE, the page and the stored
  // resolution stay as they were.
  frame->WindowProc(frame->GetWindow(), plat::WM_SIZE, 0, plat::MakeLong(320, 200));
  EXPECT_EQ(frame->GetPage(), before);
  EXPECT_EQ(frame->Settings().GetInt("resx"), 640);

  // Once FRAME_RESIZABLE is set, the same message rebuilds the page at 320 pixels wide, saves the
  // height as windowed_resy and reports one display change.
  frame->SetFlags(frame->Flags() | FRAME_RESIZABLE);
  frame->WindowProc(frame->GetWindow(), plat::WM_SIZE, 0, plat::MakeLong(320, 200));
  ASSERT_NE(frame->GetPage(), nullptr);
  EXPECT_EQ(frame->GetPage()->GetWidth(), 320);
  EXPECT_EQ(frame->Settings().GetInt("windowed_resy"), 200);
  EXPECT_EQ(frame->displayChanges, 1);
}

// A 4 x 3 16-bit image is saved, its bytes are packed into a WAD as "images\ball.igf", and the
// archive is mounted. The registry is keyed by the exact name string: a repeat name returns the
// cached pointer, while a missing member yields null and adds no entry.
TEST_F(DisplayFrame, ImageRegistryLoadsEachNameOnce) {
  const TempDir folder("rivulon-registry");
  const std::filesystem::path dir = folder.Dir();
  const std::string igf = (dir / "ball.igf").string();
  CQELImage ball(4, 3, 16, 0);
  ASSERT_EQ(ball.Save(igf.c_str(), false, nullptr), 1);
  FileStream in(igf.c_str(), FileStream::kModeRead);
  // The string is sized from GetSize before Read, so the whole file fits in it.
  std::string bytes(in.GetSize(), '\0');
  in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  in.Close();
  CWADWriter writer;
  writer.AddMember("images\\ball.igf", bytes);
  const std::string wad = (dir / "test.wad").string();
  ASSERT_TRUE(writer.Write(wad.c_str(), WADFormat::NameFields));
  ASSERT_TRUE(frame->Archive().AddArchive(wad.c_str()));

  CQELImage* first = frame->LoadImage("images\\ball.igf");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 4);
  EXPECT_EQ(frame->LoadImage("images\\ball.igf"), first);
  EXPECT_EQ(frame->ImageCount(), 1u);
  // Another case is another registry entry (the archive itself finds the member either way).
  CQELImage* upper = frame->LoadImage("IMAGES\\BALL.IGF");
  ASSERT_NE(upper, nullptr);
  EXPECT_NE(upper, first);
  EXPECT_EQ(frame->ImageCount(), 2u);
  EXPECT_EQ(frame->LoadImage("images\\missing.igf"), nullptr);
  EXPECT_EQ(frame->ImageCount(), 2u);
  std::filesystem::remove_all(dir);
}

}  // namespace
