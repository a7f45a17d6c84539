// GameFrame: start-up, shut-down, event translation, drawing and ticking of the screen stack.
#include "game/app/GameFrame.h"

#include <cstdio>
#include <vector>

#include "engine/frame/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "game/screens/Screens.h"
#include "game/app/SettingsFile.h"
#include "game/model/TextTable.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/dik.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

GameFrame* g_frame = nullptr;

// Key codes of the default controls: the cursor keys and space.
constexpr int kDefaultLeft = plat::DIK_LEFT;
constexpr int kDefaultRight = plat::DIK_RIGHT;
constexpr int kDefaultUp = plat::DIK_UP;
constexpr int kDefaultDown = plat::DIK_DOWN;
constexpr int kDefaultAction = plat::DIK_SPACE;

// Window messages the frame turns into GUI events.
constexpr int32_t kKeyDownMessage = 256;
constexpr int32_t kCharMessage = 258;
// Input notification kinds for the wheel.
constexpr int32_t kWheelUp = 2;
constexpr int32_t kWheelDown = 3;

}  // namespace

GameFrame::GameFrame()
    : sink_(std::make_unique<NotificationSink>(*this)),
      highscores_(kHighscores, kHighscoreNameBytes, 0, 0) {
  if (!g_frame) g_frame = this;
}

GameFrame::~GameFrame() {
  // Widgets first: they point at fonts and images owned here.
  gui_.RemoveAllListeners();
  stack_.clear();
  retired_.clear();
  if (g_frame == this) g_frame = nullptr;
}

GameFrame& GameFrame::Get() { return *g_frame; }

TextTable& GameFrame::Texts() { return TextTable::Instance(); }
GameState& GameFrame::State() { return GameState::Instance(); }

std::string GameFrame::Text(const std::string& section, int index) {
  const StringList& list = Texts().Section(section);
  if (index < 0 || uint64_t(index) >= list.Count()) return "";
  return list.Get(index);
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

void GameFrame::FailStartup(const std::string& file) {
  missingAsset_ = file;
  LogLine("missing or damaged game file %s", file.c_str());
  plat::MessageBox(GetWindow(),
                   "Rivulon cannot start: the file \"" + file +
                       "\" is missing or damaged.\nPlease reinstall the game.",
                   "Rivulon", plat::MB_OK | plat::MB_ICONERROR);
}

int GameFrame::OnInit() {
  paths_ = GamePaths::ForThisProgram(BaseDirectory());
  if (!userDirectory_.empty()) paths_.SetWriteFolder(userDirectory_);
  if (paths_.Installed()) SetLogFolder(paths_.WriteFolder());
  if (!paths_.PrepareWriteFolders())
    LogLine("cannot create the folders in %s", paths_.WriteFolder().c_str());
  if (!Archive().AddArchive(paths_.Archive().c_str())) {
    FailStartup(paths_.Archive());
    return 0;
  }
  SetTitle("Rivulon");
  SetIcon(101);
  ParseCommandLine();
  const uint32_t flags = FRAME_CAPTION | (HasSwitch("f") ? uint32_t(FRAME_FULLSCREEN) : 0u);
  if (!Create(kWidth, kHeight, kDepth, flags)) {
    LogLine("create failed");
    return 0;
  }
  ShowWindowIcon();
  {
    FileStream texts = Archive().OpenFile("data\\texts.dat");
    if (!texts.IsOpen() || !Texts().Load(texts)) {
      FailStartup("data\\texts.dat");
      return 0;
    }
  }
  if (!LoadAssets()) return 0;
  // The board pictures are drawn pixel by pixel in the page's format from the start.
  ConvertForDisplay();
  State().FreeSurfaces();
  LoadSettings();
  LoadSounds();
  Settings().SetInt("frametime", kFrameTime);
  SetLockedFps(kFrameCap);
  LoadHighscores();
  if (!LoadFonts()) return 0;
  GuiAssets gui;
  gui.button = assets_.button;
  gui.arrowLeft = assets_.buttonLeft;
  gui.arrowRight = assets_.buttonRight;
  gui.arrowUp = assets_.sliderUp;
  gui.arrowDown = assets_.sliderDown;
  gui.track = assets_.track;
  gui.trackDragged = assets_.trackHover;
  gui.font = mainFont_.get();
  SetGuiAssets(gui);
  gui_.AddListener(sink_.get());
  State().SetVariables(&Variables());
  State().Level().AttachVariables(&Variables());
  State().SetSounds(this);
  ReplaceScreen(MakeTitleScreen());
  startedUp_ = true;
  return 1;
}

void GameFrame::OnExit() {
  while (!stack_.empty()) PopScreen();
  retired_.clear();
  // A fresh installation may not have the folder yet; without it the settings would be lost.
  plat::CreateDirectory(UserFilePath("data").c_str());
  if (!Variables().Save(SettingsPath().c_str())) {
    LogLine("could not save the settings to %s", SettingsPath().c_str());
  }
  SetGuiAssets(GuiAssets{});
  gui_.CloseChildren(false);
  gui_.PurgeClosed();
  mainFont_.reset();
  tipFont_.reset();
  ownedImages_.clear();
  assets_.down = assets_.up = assets_.left = assets_.right = GameAssets::Strip{};
  assets_.bonus = assets_.maskTiles = nullptr;
  if (!highscores_.Save(HighscorePath())) {
    LogLine("could not save the highscores to %s", HighscorePath().c_str());
  }
}

void GameFrame::LoadSettings() {
  // A file that is not whole (cut short, or counts that run past its end) would load as a few
  // made-up entries; it gives the defaults instead, as a missing file does.
  const std::string path = SettingsPath();
  if (!SettingsFileIsWhole(ReadSettingsFile(path)) || !Variables().Load(path.c_str()))
    SetDefaultSettings();
  BindControls();
  ApplyVolume();
  ApplyLook();
}

void GameFrame::LoadHighscores() {
  if (!highscores_.Load(HighscorePath())) SetDefaultHighscores();
}

void GameFrame::SetDefaultSettings() {
  Variables().SetInt("ControlLeft", kDefaultLeft);
  Variables().SetInt("ControlRight", kDefaultRight);
  Variables().SetInt("ControlUp", kDefaultUp);
  Variables().SetInt("ControlDown", kDefaultDown);
  Variables().SetInt("ControlAction", kDefaultAction);
  Variables().SetInt("Volume", 100);
  Variables().SetInt("GameMode", 1);
}

void GameFrame::SetDefaultHighscores() { FillDefaultScores(highscores_); }

void GameFrame::BindControls() {
  QELInput& input = Input();
  for (const char* name : {"left", "right", "up", "down", "action", "ok"}) input.Unbind(name);
  const int left = Variables().GetInt("ControlLeft");
  const int right = Variables().GetInt("ControlRight");
  const int up = Variables().GetInt("ControlUp");
  const int down = Variables().GetInt("ControlDown");
  const int action = Variables().GetInt("ControlAction");
  if (left) input.Bind("left", left, QELInput::kBindDown);
  if (right) input.Bind("right", right, QELInput::kBindDown);
  if (up) input.Bind("up", up, QELInput::kBindDown);
  if (down) input.Bind("down", down, QELInput::kBindDown);
  if (action) {
    input.Bind("action", action, QELInput::kBindDown);
    input.Bind("ok", action, QELInput::kBindPressed);
  }
}

void GameFrame::ApplyVolume() { Sound().SetVolume(Variables().GetInt("Volume")); }

void GameFrame::ApplyLook() { State().look = Variables().GetInt("GameMode"); }

// ---------------------------------------------------------------------------------------------
// Assets

CQELImage* GameFrame::Need(const std::string& name, bool sprite) {
  if (!missingAsset_.empty()) return nullptr;
  CQELImage* image = LoadImage(name);
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
    FailStartup(name);
    return nullptr;
  }
  if (sprite) {
    image->SetColourKey(kSpriteKey);
    image->Compress(true);
  }
  return image;
}

bool GameFrame::LoadStrip(const std::string& name, GameAssets::Strip& frames) {
  if (!missingAsset_.empty()) return false;
  std::vector<std::unique_ptr<CQELImage>> strip;
  FileStream stream = Archive().OpenFile(name.c_str());
  if (!stream.IsOpen() || !LoadIgfStrip(stream, strip) || strip.size() < GameAssets::kWalkFrames) {
    FailStartup(name);
    return false;
  }
  for (int i = 0; i < GameAssets::kWalkFrames; ++i) {
    auto frame = std::make_unique<CQELImage>(*strip[size_t(i)]);
    frame->SetColourKey(kSpriteKey);
    frame->Compress(true);
    frames[size_t(i)] = frame.get();
    ownedImages_.push_back(std::move(frame));
  }
  return true;
}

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
  for (CQELImage* end : {a.finished, a.tryAgain, a.gameOver}) {
    if (end) end->Compress(true);
  }
  a.getReady = Need("images\\getready.igf", false);
  a.saveTrees = Need("images\\savetrees.igf", false);
  a.title = Need("images\\title.igf", true);
  a.titleMask = Need("images\\title-mask.igf", false);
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
  for (CQELImage** empty : {&a.bonus, &a.maskTiles}) {
    auto image = std::make_unique<CQELImage>(1, 1, 8, 0);
    *empty = image.get();
    ownedImages_.push_back(std::move(image));
  }
  a.background = Need("images\\back.igf", false);
  a.menuBackground = Need("images\\backgui.igf", false);
  return missingAsset_.empty();
}

bool GameFrame::LoadFonts() {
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
    for (int code = 0; code < 256; ++code) {
      if (CQELImage* glyph = f.font->GetGlyph(code)) {
        glyph->SetColourKey(kSpriteKey);
        glyph->Compress(true);
      }
    }
  }
  return true;
}

void GameFrame::LoadSounds() {
  static const char* const kSounds[][2] = {{"Water", "sounds\\water.wav"},
                                           {"Bonus", "sounds\\bonus.wav"},
                                           {"Clock", "sounds\\clocktick.wav"}};
  for (const auto& s : kSounds) {
    FileStream stream = Archive().OpenFile(s[1]);
    sounds_[s[0]] = stream.IsOpen() ? Sound().LoadWave(&stream, false) : 0;
  }
}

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
  rgba.reserve(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = icon->GetPixel(x, y) & 0xFFFFFF;
      rgba.insert(rgba.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb),
                               uint8_t(rgb == (icon->GetColourKey() & 0xFFFFFF) ? 0 : 255)});
    }
  }
  plat::SetWindowIcon(GetWindow(), w, h, rgba);
}

// ---------------------------------------------------------------------------------------------
// Paths, levels, sounds

std::string GameFrame::UserFilePath(const std::string& relative) const {
  return paths_.UserFile(relative);
}

std::string GameFrame::LevelPath(int level) const { return paths_.LevelToRead(level); }

std::string GameFrame::LevelSavePath(int level) const { return paths_.LevelToWrite(level); }

bool GameFrame::LoadCurrentLevel() {
  const std::string path = LevelPath(Variables().GetInt("Level"));
  if (State().Level().Load(path)) return true;
  LogLine("cannot read the level file %s; the board stays empty", path.c_str());
  return false;
}

bool GameFrame::SaveCurrentLevel() {
  const std::string path = LevelSavePath(Variables().GetInt("Level"));
  if (State().Level().Save(path)) return true;
  LogLine("could not save the level to %s", path.c_str());
  return false;
}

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

// ---------------------------------------------------------------------------------------------
// Screen stack and widget factories

void GameFrame::ReplaceScreen(std::unique_ptr<Screen> screen) {
  if (!stack_.empty()) PopScreen();
  PushScreen(std::move(screen));
}

void GameFrame::PushScreen(std::unique_ptr<Screen> screen) {
  if (!screen) return;
  stack_.push_back(std::move(screen));
  stack_.back()->Enter();
}

void GameFrame::PopScreen() {
  if (stack_.empty()) return;
  std::unique_ptr<Screen> top = std::move(stack_.back());
  stack_.pop_back();
  top->Leave();
  retired_.push_back(std::move(top));
}

Button* GameFrame::MakeImageButton(int x, int y, int w, int h, CQELImage* normal, CQELImage* hover,
                                   CQELImage* down, const std::string& caption, int id,
                                   Widget* parent) {
  auto* button = new Button(x, y, w, h, caption, id);
  button->SetImages(normal, hover, down);
  button->SetFont(mainFont_.get());
  (parent ? parent : &gui_)->AddChild(button);
  return button;
}

Label* GameFrame::MakeLabel(int x, int y, int w, int h, const std::string& text, int id,
                            uint32_t alignment, Widget* parent) {
  auto* label = new Label(x, y, w, h, text, alignment, id);
  label->SetFont(mainFont_.get());
  (parent ? parent : &gui_)->AddChild(label);
  return label;
}

HotTip* GameFrame::MakeToolTip(int widgetId, const std::string& text, Control* parent) {
  Control* target = parent ? parent->FindById(widgetId) : gui_.FindById(widgetId);
  if (!target) return nullptr;
  auto* tip = new HotTip(0, 0, 0, 0, text, 0);
  (parent ? static_cast<Widget*>(parent) : &gui_)->AddChild(tip);
  tip->SetTarget(target);
  tip->SetFont(tipFont_.get());
  return tip;
}

void GameFrame::NotificationSink::OnMessage(const WidgetMessage& message) {
  if (Screen* top = frame_.TopScreen()) top->OnEvent(message);
}

// ---------------------------------------------------------------------------------------------
// Loop hooks

void GameFrame::OnEvent(const FrameEvent& event) {
  switch (event.type) {
    case EVENT_DISPLAY_CHANGED: ConvertForDisplay(); break;
    case EVENT_WINDOW_MESSAGE:
      if (event.p1 == kKeyDownMessage || event.p1 == kCharMessage) {
        WidgetEvent e;
        e.type = event.p1 == kKeyDownMessage ? WE_KEY : WE_CHAR;
        e.code = uint16_t(event.p2);
        gui_.HandleEvent(&e);
      }
      break;
    case EVENT_INPUT:
      if (event.p1 == kWheelUp || event.p1 == kWheelDown) {
        WidgetEvent e;
        e.type = WE_WHEEL;
        e.value = event.p1 == kWheelDown ? 1 : -1;
        e.x = Input().MouseX();
        e.y = Input().MouseY();
        gui_.HandleEvent(&e);
      }
      break;
    default: break;
  }
  ReleaseRetired();
}

void GameFrame::Render(CQELGfxPage* page, uint32_t elapsed) {
  const float seconds = float(elapsed) * 0.001f;
  const bool alone = stack_.size() == 1;
  // Drawing may change the stack (a screen's own timers); walk by index.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->Draw(page, alone ? seconds : 0.0f);
  gui_.SetPage(page);
  if (page) gui_.SetSize(page->GetWidth(), page->GetHeight());
  gui_.DrawAll(seconds);
  ReleaseRetired();
}

void GameFrame::Update() {
  if (Flags() & FRAME_CONSOLE) return;
  if (Screen* top = TopScreen()) top->Update();
  WidgetEvent e;
  e.type = WE_POINTER;
  e.buttons = Input().MouseButtons();
  e.x = Input().MouseX();
  e.y = Input().MouseY();
  gui_.HandleEvent(&e);
  ReleaseRetired();
}
