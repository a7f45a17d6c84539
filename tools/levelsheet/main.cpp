// levelsheet: draws every level of a level folder as the play screen shows it at its start in the
// enhanced look (floor, wall tiles, faucets, trees, clocks and the player), a quarter of its size,
// with its number, code and name, into one PNG, so the whole set can be reviewed at a glance.
// Relies on GameState for the board picture, PlayRound for the player's start, the engine's
// archive and image readers for the pictures, the level text form (tools/leveltext),
// tools/common (pixels, PNG) and FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"
#include "../leveltext/LevelText.h"
#include "engine/files/WADFileSystem.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

// Each thumbnail averages 4 x 4 board pixels: 640 x 480 becomes 160 x 120.
constexpr int kShrink = 4;
constexpr int kThumbW = 640 / kShrink, kThumbH = 480 / kShrink;
// kLabel is the height above each thumbnail kept for the two label lines.
constexpr int kColumns = 10, kGap = 8, kLabel = 28;

// A strip yields only its first frame; a plain picture is refused when it loads without a depth.
// Null means the picture is missing or unreadable.
std::unique_ptr<CQELImage> Load(CWADFileSystem& files, const char* name, bool strip) {
  FileStream stream = files.OpenFile(name);
  if (strip) {
    std::vector<std::unique_ptr<CQELImage>> frames;
    if (!LoadIgfStrip(stream, frames) || frames.empty()) return nullptr;
    return std::move(frames[0]);
  }
  auto image = std::make_unique<CQELImage>();
  if (!image->Load(stream) || image->GetDepth() == 0) return nullptr;
  return image;
}

// Draws `src` over `dst` at (x0, y0), blending by the source's alpha.
void Blit(plat::RgbaPicture& dst, const plat::RgbaPicture& src, int x0, int y0) {
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const int dx = x0 + x, dy = y0 + y;
      // Pixels outside the destination are clipped, so sprites may hang over the board's edge.
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const uint8_t* s = src.At(x, y);
      uint8_t* d = dst.At(dx, dy);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
    }
}

// Averages kShrink x kShrink blocks of the board into the sheet at (x0, y0).
void Shrink(plat::RgbaPicture& sheet, const plat::RgbaPicture& board, int x0, int y0) {
  // The board must be at least kShrink times the thumbnail in both directions, as every block is
  // read without a bounds check.
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < kShrink; ++j)
        for (int i = 0; i < kShrink; ++i)
          for (int c = 0; c < 3; ++c) sum[c] += board.At(kShrink * x + i, kShrink * y + j)[c];
      uint8_t* d = sheet.At(x0 + x, y0 + y);
      // The sum of 16 pixels is divided by 16, e.g. eight at 255 and eight at 0 give 127.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / (kShrink * kShrink));
      // Every thumbnail pixel is opaque whatever the board's alpha.
      d[3] = 255;
    }
}

// Without a font nothing is drawn; a character whose glyph fails to load is skipped without
// advancing.
void DrawLabel(plat::RgbaPicture& sheet, FT_Face face, const std::string& text, int x, int y) {
  if (face == nullptr) return;
  for (char ch : text) {
    // The byte is taken as unsigned, so characters above 127 look up codes 128 to 255 instead of
    // negative ones.
    if (FT_Load_Char(face, static_cast<uint8_t>(ch), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        const int dx = x + face->glyph->bitmap_left + static_cast<int>(c);
        // The baseline sits 10 pixels below y, matching the 10-pixel font size set in main;
        // bitmap_top lifts each glyph above it.
        const int dy = y + 10 - face->glyph->bitmap_top + static_cast<int>(r);
        if (dx < 0 || dy < 0 || dx >= sheet.width || dy >= sheet.height) continue;
        const int a = bm.buffer[r * bm.pitch + c];
        uint8_t* d = sheet.At(dx, dy);
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>((0xF0 * a + d[k] * (255 - a)) / 255);
      }
    // The advance is in 1/64 pixels, hence the shift by 6.
    x += static_cast<int>(face->glyph->advance.x >> 6);
    // Drawing stops once past the sheet's right edge; a long name in an inner column still runs
    // into the next cell.
    if (x > sheet.width) break;
  }
}

std::map<int, std::string> ReadCodes(const std::string& path) {
  std::map<int, std::string> codes;
  std::ifstream in(path);
  std::string line;
  bool inCodes = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only lines between "[Codes]" and the next header count, with '#' lines and lines without ":
    // " skipped; the leading number is the key.
    if (!line.empty() && line[0] == '[') inCodes = line == "[Codes]";
    else if (inCodes && !line.empty() && line[0] != '#' && line.find(": ") != std::string::npos)
      codes[std::atoi(line.c_str())] = line.substr(line.find(": ") + 2);
  }
  return codes;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Draws levels 1..N of a folder (levelN.txt) at their start in the enhanced look, each with "
      "its "
      "number, its code from the [Codes] of the text source and its name.",
      "levelsheet"};
  std::string archive, levels, textsPath, outPath,
      fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int count = 99;
  app.add_option("ARCHIVE", archive, "the game's archive (.wad) with the board pictures")
      ->required()
      ->check(kInputFile);
  app.add_option("LEVELDIR", levels, "the folder of levelN.txt")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("TEXTS.txt", textsPath, "the text source with the level codes")
      ->required()
      ->check(kInputFile);
  app.add_option("OUT.png", outPath, "the sheet to write")->required();
  app.add_option("--count", count, "how many levels")
      ->check(CLI::Range(1, 99))
      ->capture_default_str();
  app.add_option("--font", fontPath, "TrueType font of the labels")->capture_default_str();
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  std::string error;
  CWADFileSystem files;
  // Every picture below is read from this archive, so nothing can be drawn without it.
  if (!files.AddArchive(archive.c_str()))
    return std::fprintf(stderr, "levelsheet: %s is not a readable archive\n", archive.c_str()), 1;
  std::unique_ptr<CQELImage> back = Load(files, "images\\back.igf", false);
  std::unique_ptr<CQELImage> wallTiles = Load(files, "images\\wall-tiles.igf", false);
  std::unique_ptr<CQELImage> maskTiles = Load(files, "images\\enh-water-mask-tiles.igf", false);
  std::unique_ptr<CQELImage> faucet = Load(files, "images\\enh-faucet.igf", false);
  std::unique_ptr<CQELImage> tree = Load(files, "images\\baum.igf", false);
  std::unique_ptr<CQELImage> clock = Load(files, "images\\clock.igf", false);
  std::unique_ptr<CQELImage> player = Load(files, "images\\player-walk-shaded.igf", true);
  // Any missing picture ends the run before a sheet is made.
  if (!back || !wallTiles || !maskTiles || !faucet || !tree || !clock || !player)
    return std::fprintf(stderr, "levelsheet: %s lacks a board picture\n", archive.c_str()), 1;
  // The sprites are converted with alpha so Blit can lay them over the board.
  const plat::RgbaPicture faucetRgba = IgfToRgba(*faucet, true), treeRgba = IgfToRgba(*tree, true);
  const plat::RgbaPicture clockRgba = IgfToRgba(*clock, true),
                          playerRgba = IgfToRgba(*player, true);
  const std::map<int, std::string> codes = ReadCodes(textsPath);

  GameState state;
  state.look = 1;
  // The round of play puts the player on each level's start.
  PlayRound round(state);
  round.StartGame();
  BoardImages images;
  images.background = back.get();
  images.wallTiles = wallTiles.get();
  images.maskTiles = maskTiles.get();
  state.SetImages(images);  // the faucet is drawn below from its own colours
  // The board picture is built at the background's depth.
  state.SetPictureDepth(back->GetDepth());

  // Rounds up: 99 levels make 10 rows, the last with nine.
  const int rows = static_cast<int>((count + kColumns - 1) / kColumns);
  plat::RgbaPicture sheet;
  // For 99 levels the sheet is 8 + 10 * 168 = 1688 wide and 8 + 10 * 156 = 1568 high.
  sheet.Resize(kGap + kColumns * (kThumbW + kGap), kGap + rows * (kThumbH + kLabel + kGap));
  // Fills every pixel with an opaque dark background, which also shows where a level could not be
  // drawn.
  for (size_t i = 0; i < sheet.pixels.size(); i += 4)
    sheet.pixels[i] = 0x22, sheet.pixels[i + 1] = 0x26, sheet.pixels[i + 2] = 0x2E,
    sheet.pixels[i + 3] = 255;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // A missing font does not stop the run: the face is left null and DrawLabel does nothing.
  if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, fontPath.c_str(), 0, &face) == 0)
    FT_Set_Pixel_Sizes(face, 0, 10);
  else
    std::fprintf(stderr, "levelsheet: no label font %s; labels are left out\n", fontPath.c_str()),
        face = nullptr;

  int failed = 0;
  for (int n = 1; n <= count; ++n) {
    // Levels run left to right, ten to a row: level 11 starts the second row at x0 = 8, y0 = 8 +
    // 156 = 164.
    const int x0 = kGap + ((n - 1) % kColumns) * (kThumbW + kGap);
    const int y0 = kGap + ((n - 1) / kColumns) * (kThumbH + kLabel + kGap);
    std::ifstream in(levels + "/level" + std::to_string(n) + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    leveltext::Level level;
    // `in` tells an unreadable file from a parse error, so the message names the right cause.
    if (!in || !leveltext::Parse(text.str(), level, error)) {
      std::fprintf(stderr, "levelsheet: level %d: %s\n", n, in ? error.c_str() : "cannot be read");
      ++failed;
      // The failed level's cell stays blank and the rest are still drawn.
      continue;
    }
    leveltext::ToLevelData(level, state.Level());
    // The level is started so that the board picture shows it at its start.
    state.StartLevel();
    plat::RgbaPicture board = IgfToRgba(*state.BoardPicture(), false);
    // Sprites as the play screen draws them: row by row, the player before its row's sprites.
    const LevelData& cells = state.Level();
    for (int r = 0; r < LevelData::kRows; ++r) {
      // Player rows are 32 pixels, and the player is drawn 8 pixels above its position.
      if (r == round.PlayerY() / 32) Blit(board, playerRgba, round.PlayerX(), round.PlayerY() - 8);
      for (int c = 0; c < LevelData::kColumns; ++c) {
        const uint32_t w = cells.Get(c, r);
        if (w & Faucet) Blit(board, faucetRgba, 32 * c, 32 * r);
        // Trees are drawn one cell higher; a cell with a tree shows no clock, while a faucet is
        // drawn under either.
        if (w & Tree) Blit(board, treeRgba, 32 * c, 32 * r - 32);
        else if (w & ClockItem) Blit(board, clockRgba, 32 * c, 32 * r);
      }
    }
    // The thumbnail goes below the label band of its cell.
    Shrink(sheet, board, x0, y0 + kLabel);
    const auto code = codes.find(n);
    DrawLabel(sheet, face, std::to_string(n) + "  " + (code == codes.end() ? "????" : code->second),
              x0, y0);
    // The name goes on a second line, 13 pixels below the first.
    DrawLabel(sheet, face, level.description, x0, y0 + 13);
  }
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
  // The sheet is written even when some levels failed; those only change the exit status.
  if (!plat::WritePng(outPath, sheet, error))
    return std::fprintf(stderr, "levelsheet: %s\n", error.c_str()), 1;
  std::printf("%d levels drawn into %s\n", count - failed, outPath.c_str());
  return failed ? 1 : 0;
}
