// GameFrame: construction, the running frame, start-up and shut-down (archive, window, texts,
// pictures, settings, sounds, highscores, fonts, title screen; screens off, settings and
// highscores saved). The other members are in GameFrameAssets.cpp, GameFrameFiles.cpp,
// GameFrameScreens.cpp and GameFrameLoop.cpp.
#include "game/app/GameFrame.h"

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "game/model/TextTable.h"
#include "game/screens/Screens.h"
#include "platform/files.h"
#include "platform/messagebox.h"

namespace {

GameFrame* g_frame = nullptr;

}  // namespace

GameFrame::GameFrame()
    : sink_(std::make_unique<NotificationSink>(*this)),
      highscores_(kHighscores, kHighscoreNameBytes, 0, 0),
      settings_(Variables(), Input(), Sound(), GameState::Instance()) {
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

// Start-up and shut-down: the order of OnInit is the order the game needs its parts in.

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

void GameFrame::LoadSettings() { settings_.Load(SettingsPath()); }

void GameFrame::LoadHighscores() {
  if (!highscores_.Load(HighscorePath())) SetDefaultHighscores();
}

void GameFrame::SetDefaultHighscores() { FillDefaultScores(highscores_); }
