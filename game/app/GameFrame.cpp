// GameFrame: construction, the running frame, start-up and shut-down (archive, window, texts,
// pictures, settings, sounds, highscores, fonts, title screen; screens off, settings and
// highscores saved). The other members are in GameFrameAssets.cpp, GameFrameFiles.cpp,
// GameFrameScreens.cpp and GameFrameLoop.cpp.
#include "game/app/GameFrame.h"

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "game/model/Language.h"
#include "game/model/TextTable.h"
#include "game/screens/Screens.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/messagebox.h"

namespace {

GameFrame* g_frame = nullptr;

// The names of the default highscore table, in the chosen language.
std::vector<std::string> DefaultScoreNames(TextTable& texts) {
  const StringList& names = texts.Section("Scores");
  std::vector<std::string> defaults;
  for (uint64_t i = 0; i < names.Count(); ++i) defaults.push_back(names.Get(i));
  return defaults;
}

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

std::string GameFrame::Text(const std::string& section, int index) {
  const StringList& list = Texts().Section(section);
  if (index < 0 || uint64_t(index) >= list.Count()) return "";
  return list.Get(index);
}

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
  ReplaceScreen(MakeTitleScreen());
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

// The player's files (PlayerFiles owns them)

void GameFrame::LoadSettings() {
  files_.LoadSettings();
  ApplyLanguage();
}

void GameFrame::ApplyLanguage() {
  std::vector<std::string> codes;
  for (const auto& [code, name] : Texts().Languages()) codes.push_back(code);
  std::vector<std::string> desktop;
  for (const std::string& locale : plat::PreferredLocales())
    desktop.push_back(plat::LanguageOfLocale(locale));
  const std::string code = ChooseLanguage(settings_.Language(), desktop, codes);
  Texts().SetLanguage(code);
  // The keys as the language names them; a key it leaves unnamed keeps the engine's built-in name.
  Input().UseBuiltInNames();
  const StringList& keys = Texts().Section("Keys");
  for (int key = 0; key < int(keys.Count()) && key < keytables::kNameRows; ++key) {
    if (!keys.Get(key).empty()) Input().SetKeyName(key, keys.Get(key).c_str());
  }
  Commands().SetHelpLanguage(code);
  // The banners with words: images\NAME.CODE.igf of a translation, the English picture when
  // the archive has none.
  const bool english = !codes.empty() && code == codes.front();
  const struct {
    CQELImage*& slot;
    const char* stem;
  } banners[] = {{assets_.getReady, "getready"},
                 {assets_.saveTrees, "savetrees"},
                 {assets_.finished, "finished"},
                 {assets_.tryAgain, "tryagain"},
                 {assets_.gameOver, "gameover"}};
  for (const auto& banner : banners) {
    const std::string stem = std::string("images\\") + banner.stem;
    CQELImage* image = english ? nullptr : LoadImage(stem + "." + code + ".igf");
    if (!image) image = LoadImage(stem + ".igf");
    if (image) banner.slot = image;
  }
}

std::string GameFrame::ShownScoreName(const std::string& name) {
  const StringList& shown = Texts().Section("Scores");
  for (const auto& [code, own] : Texts().Languages()) {
    const StringList& defaults = Texts().SectionIn(code, "Scores");
    for (uint64_t i = 0; i < defaults.Count() && i < shown.Count(); ++i)
      if (defaults.Get(i) == name) return shown.Get(i);
  }
  return name;
}

std::string GameFrame::WithKeyNames(std::string text) {
  const std::pair<const char*, int> places[] = {{"{left}", 0},
                                                {"{right}", 1},
                                                {"{up}", 2},
                                                {"{down}", 3},
                                                {"{action}", GameSettings::kAction}};
  for (const auto& [place, control] : places) {
    const std::string name = Input().KeyName(settings_.ControlKey(control));
    for (size_t at; (at = text.find(place)) != std::string::npos;)
      text.replace(at, std::string(place).size(), name);
  }
  return text;
}

std::string GameFrame::PadInputName(int input) {
  const StringList& pads = Texts().Section("Pads");
  if (input < 0 || uint64_t(input) >= pads.Count() || pads.Get(input).empty())
    return QELInput::PadInputName(input);
  return pads.Get(input);
}

void GameFrame::LoadHighscores() { files_.LoadHighscores(DefaultScoreNames(Texts())); }

bool GameFrame::SaveSettings() {
  const bool saved = files_.SaveSettings();
  ShowSaveFailure();
  return saved;
}

bool GameFrame::SaveHighscores() {
  const bool saved = files_.SaveHighscores();
  ShowSaveFailure();
  return saved;
}

bool GameFrame::SaveRecords() {
  const bool saved = files_.SaveRecords();
  ShowSaveFailure();
  return saved;
}

void GameFrame::SetDefaultHighscores() {
  FillDefaultScores(highscores_, DefaultScoreNames(Texts()));
}
