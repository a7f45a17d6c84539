// GameFrame's assets: the pictures and walking strips of the archive, the two fonts, the named
// sounds and playing them, the conversion of the board pictures to the page's format and the
// window icon.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "game/app/GameFrame.h"
#include "platform/window.h"

// Once missingAsset_ holds a name, every later call returns null without touching the archive, so
// a failed startup reports the first missing picture and stops loading after it.
CQELImage* GameFrame::Need(const std::string& name, bool sprite) {
  if (!missingAsset_.empty()) return nullptr;
  CQELImage* image = LoadImage(name);
  // A picture that loads but has no width or height fails startup the same way as one the archive
  // lacks.
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
    FailStartup(name);
    return nullptr;
  }
  // Sprites get kSpriteKey as their colour key and are compressed; plain pictures are returned as
  // loaded.
  if (sprite) {
    image->SetColourKey(kSpriteKey);
    image->Compress(true);
  }
  return image;
}

// Reads one multi-image igf member and needs at least kWalkFrames images in it; any images past
// that count are ignored.
bool GameFrame::LoadStrip(const std::string& name, GameAssets::Strip& frames) {
  if (!missingAsset_.empty()) return false;
  std::vector<std::unique_ptr<CQELImage>> strip;
  FileStream stream = Archive().OpenFile(name.c_str());
  // A member that will not open, will not parse or has too few frames fails startup under the
  // strip's name.
  if (!stream.IsOpen() || !LoadIgfStrip(stream, strip) || strip.size() < GameAssets::kWalkFrames) {
    FailStartup(name);
    return false;
  }
  for (int i = 0; i < GameAssets::kWalkFrames; ++i) {
    auto frame = std::make_unique<CQELImage>(*strip[size_t(i)]);
    frame->SetColourKey(kSpriteKey);
    frame->Compress(true);
    // frames keeps raw pointers; the copy is owned by ownedImages_, so the pointer stays valid
    // after the local strip vector is destroyed at return.
    frames[size_t(i)] = frame.get();
    ownedImages_.push_back(std::move(frame));
  }
  return true;
}

// Each load goes through Need or LoadStrip, so after the first failure the remaining slots are
// left null; the result says whether any asset was missing.
bool GameFrame::LoadAssets() {
  GameAssets& a = assets_;
  a.faucet = Need("images\\faucet.igf", true);
  a.tree = Need("images\\baum.igf", false);
  a.treeDead = Need("images\\baumdead.igf", false);
  a.treeSaved = Need("images\\baumsaved.igf", false);
  a.clock = Need("images\\clock.igf", false);
  a.glowH = Need("images\\glowh.igf", false);
  a.glowV = Need("images\\glowv.igf", false);
  LoadStrip("images\\player-walk-shaded.igf", a.down);
  LoadStrip("images\\player-walk-u-ani.igf", a.up);
  LoadStrip("images\\player-walk-l-ani.igf", a.left);
  LoadStrip("images\\player-walk-r-ani.igf", a.right);
  static const char* const kFaces[GameAssets::kFaces] = {
      "images\\smiley.igf",        "images\\smiley_blink1.igf", "images\\smiley_blink2.igf",
      "images\\smiley_blink3.igf", "images\\smiley_blink4.igf", "images\\smiley_oh1.igf",
      "images\\smiley_oh2.igf",    "images\\smiley_caught.igf"};
  for (int i = 0; i < GameAssets::kFaces; ++i) a.faces[size_t(i)] = Need(kFaces[i], true);
  a.smallFace = Need("images\\smiley_small.igf", true);
  a.finished = Need("images\\finished.igf", false);
  a.tryAgain = Need("images\\tryagain.igf", false);
  a.gameOver = Need("images\\gameover.igf", false);
  // The end banners are loaded unkeyed but compressed here anyway; the null check covers a load
  // that failed earlier.
  for (CQELImage* end : {a.finished, a.tryAgain, a.gameOver}) {
    if (end) end->Compress(true);
  }
  a.getReady = Need("images\\getready.igf", false);
  a.saveTrees = Need("images\\savetrees.igf", false);
  a.title = Need("images\\title.igf", true);
  a.titleMask = Need("images\\title-mask.igf", false);
  // Builds a three-image GuiImageSet; for the slider tracks the three pictures are the top, middle
  // and bottom pieces, not normal, hover and down.
  auto set = [this](const char* normal, const char* hover, const char* down) {
    return GuiImageSet{Need(normal, false), Need(hover, false), Need(down, false)};
  };
  a.button =
      set("images\\button-empty.igf", "images\\button-empty-h.igf", "images\\button-empty-d.igf");
  a.buttonLeft =
      set("images\\button-left.igf", "images\\button-left-h.igf", "images\\button-left-d.igf");
  a.buttonRight =
      set("images\\button-right.igf", "images\\button-right-h.igf", "images\\button-right-d.igf");
  a.sliderUp = set("images\\slider-button-up.igf", "images\\slider-button-uph.igf",
                   "images\\slider-button-upd.igf");
  a.sliderDown = set("images\\slider-button-down.igf", "images\\slider-button-downh.igf",
                     "images\\slider-button-downd.igf");
  a.track = set("images\\slider-top.igf", "images\\slider-middle.igf", "images\\slider-bottom.igf");
  a.trackHover =
      set("images\\slider-htop.igf", "images\\slider-hmiddle.igf", "images\\slider-hbottom.igf");
  a.titleWater = Need("images\\title-water.igf", false);
  a.wallTiles = Need("images\\wall-tiles.igf", false);
  a.water = Need("images\\cls_water.igf", false);
  // bonus and maskTiles get a 1 by 1 image built in place rather than an archive picture, owned by
  // ownedImages_, so neither slot is left null.
  for (CQELImage** empty : {&a.bonus, &a.maskTiles}) {
    auto image = std::make_unique<CQELImage>(1, 1, 8, 0);
    *empty = image.get();
    ownedImages_.push_back(std::move(image));
  }
  a.background = Need("images\\back.igf", false);
  a.menuBackground = Need("images\\backgui.igf", false);
  return missingAsset_.empty();
}

// Loads both fonts in order and returns false at the first that fails; that font's pointer still
// holds the unloaded font.
bool GameFrame::LoadFonts() {
  // font is a reference, so assigning through a copy of FontFile still sets mainFont_ or tipFont_
  // itself.
  struct FontFile {
    std::unique_ptr<CQELFont>& font;
    const char* name;
  };
  for (FontFile f :
       {FontFile{mainFont_, "images\\font2.fnh"}, FontFile{tipFont_, "images\\hottipfont.fnh"}}) {
    f.font = std::make_unique<CQELFont>(true);
    FileStream stream = Archive().OpenFile(f.name);
    if (!stream.IsOpen() || !f.font->Load(stream, 16)) {
      FailStartup(f.name);
      return false;
    }
    // Every glyph for codes 0 to 255 is keyed and compressed like a sprite; codes without a glyph
    // are skipped.
    for (int code = 0; code < 256; ++code) {
      if (CQELImage* glyph = f.font->GetGlyph(code)) {
        glyph->SetColourKey(kSpriteKey);
        glyph->Compress(true);
      }
    }
  }
  return true;
}

// A missing sound does not fail startup: its name maps to id 0, which SoundId also returns for
// unknown names and which the play, loop and stop calls skip.
void GameFrame::LoadSounds() {
  static const char* const kSounds[][2] = {{"Water", "sounds\\water.wav"},
                                           {"Bonus", "sounds\\bonus.wav"},
                                           {"Clock", "sounds\\clocktick.wav"}};
  for (const auto& s : kSounds) {
    FileStream stream = Archive().OpenFile(s[1]);
    sounds_[s[0]] = stream.IsOpen() ? Sound().LoadWave(&stream, false) : 0;
  }
}

// Converts only pictures deeper than 8 bits whose depth differs from the page's; null slots and
// 8-bit pictures are left alone. The depth is then recorded in the game state.
void GameFrame::ConvertForDisplay() {
  CQELGfxPage* page = GetPage();
  if (!page) return;
  const int depth = page->GetDepth();
  CQELImage* images[] = {State().BoardPicture(), assets_.faucet,     assets_.water,
                         assets_.bonus,          assets_.background, assets_.wallTiles};
  for (CQELImage* image : images) {
    if (image && image->GetDepth() != depth && image->GetDepth() > 8)
      image->Convert(depth, nullptr);
  }
  State().SetPictureDepth(depth);
}

// The window icon from the archive's 32-bit picture, its colour key made transparent. Without the
// picture the window keeps the system's icon.
void GameFrame::ShowWindowIcon() {
  CQELImage* icon = LoadImage("images\\icon.igf");
  if (!icon || icon->GetDepth() != 32) {
    LogLine("no window icon in images\\icon.igf");
    return;
  }
  const int w = icon->GetWidth();
  const int h = icon->GetHeight();
  std::vector<uint8_t> rgba;
  // Four bytes per pixel, red, green, blue, alpha, row by row.
  rgba.reserve(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Only the low 24 bits are compared with the key: a pixel 0xFF00FF with key 0xFF00FF becomes
      // FF 00 FF 00, fully transparent, and any other pixel gets alpha 255.
      const uint32_t rgb = icon->GetPixel(x, y) & 0xFFFFFF;
      rgba.insert(rgba.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb),
                               uint8_t(rgb == (icon->GetColourKey() & 0xFFFFFF) ? 0 : 255)});
    }
  }
  plat::SetWindowIcon(GetWindow(), w, h, rgba);
}

// Names never loaded and sounds that failed to load both give 0.
uint32_t GameFrame::SoundId(const std::string& name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? 0 : it->second;
}

void GameFrame::PlaySound(const char* name) {
  if (uint32_t id = SoundId(name)) Sound().Play(id);
}
void GameFrame::LoopSound(const char* name) {
  if (uint32_t id = SoundId(name)) Sound().Loop(id);
}
void GameFrame::StopSound(const char* name) {
  if (uint32_t id = SoundId(name)) Sound().Stop(id);
}
