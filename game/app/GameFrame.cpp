// GameFrame: construction, the running frame, start-up and shut-down (archive, window, texts,
// pictures, settings, sounds, highscores, fonts, title screen; screens off, settings and
// highscores saved). The other members are in GameFrameAssets.cpp (pictures, fonts, sounds),
// GameFrameLanguage.cpp (texts and names in the player's language), GameFrameFiles.cpp (the
// player's files), GameFrameScreens.cpp (the screen stack) and GameFrameLoop.cpp (the loop).
#include "game/app/GameFrame.h"

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "game/app/ProgramOptions.h"
#include "game/model/ShareCode.h"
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
      settings_(Variables(), Input(), Sound(), GameState::Instance()),
      files_(Variables(), settings_, highscores_, TextTable::Instance()) {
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

// Start-up and shut-down: the order of OnInit is the order the game needs its parts in.

void GameFrame::FailStartup(const std::string& file) {
  missingAsset_ = file;
  LogLine("missing or damaged game file %s", file.c_str());
  // In the language of the texts once they are read; before that (the archive or the texts
  // themselves missing) in English.
  std::string message = Text("Messages", 0);
  if (message.empty())
    message =
        "Rivulon cannot start: the file \"%s\" is missing or damaged.\\nPlease reinstall the game.";
  for (size_t at; (at = message.find("\\n")) != std::string::npos;) message.replace(at, 2, 1, '\n');
  if (const size_t place = message.find("%s"); place != std::string::npos)
    message.replace(place, 2, file);
  plat::MessageBox(GetWindow(), message, "Rivulon", plat::MB_OK | plat::MB_ICONERROR);
}

int GameFrame::OnInit() {
  GamePaths paths = GamePaths::ForThisProgram(BaseDirectory());
  if (!userDirectory_.empty()) paths.SetWriteFolder(userDirectory_);
  files_.SetPaths(paths);
  if (paths.Installed()) SetLogFolder(paths.WriteFolder());
  if (!paths.PrepareWriteFolders())
    LogLine("cannot create the folders in %s", paths.WriteFolder().c_str());
  files_.RemoveLeftoverTempFiles();
  if (!Archive().AddArchive(paths.Archive().c_str())) {
    FailStartup(paths.Archive());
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
  // Until the settings are read, the desktop's language (for a message at start-up).
  ApplyLanguage();
  if (!LoadAssets()) return 0;
  // The board pictures are drawn pixel by pixel in the page's format from the start.
  ConvertForDisplay();
  State().FreeSurfaces();
  files_.TakeFolderLock();
  LoadSettings();
  LoadSounds();
  Settings().SetInt(kFrameTimeSetting, kFrameTime);
  SetLockedFps(kFrameCap);
  LoadHighscores();
  files_.LoadRecords();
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
  // --play=CODE (checked before start-up) plays the shared level at once.
  LevelData shared;
  const std::string code = PlayOptionCode(CommandLineWords());
  if (!code.empty() && ShareCode::Decode(code, shared) == ShareCode::Error::kNone)
    ReplaceScreen(MakeSharedPlayScreen(shared));
  else ReplaceScreen(MakeTitleScreen());
  startedUp_ = true;
  return 1;
}

void GameFrame::OnExit() {
  exiting_ = true;
  while (!stack_.empty()) PopScreen();
  retired_.clear();
  SaveSettings();
  SetGuiAssets(GuiAssets{});
  gui_.CloseChildren(false);
  gui_.PurgeClosed();
  mainFont_.reset();
  tipFont_.reset();
  ownedImages_.clear();
  assets_.down = assets_.up = assets_.left = assets_.right = GameAssets::Strip{};
  assets_.bonus = assets_.maskTiles = nullptr;
  SaveHighscores();
}
