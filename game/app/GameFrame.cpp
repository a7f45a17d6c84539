// GameFrame: construction, the running frame, start-up and shut-down (archive, window, texts,
// pictures, settings, sounds, highscores, fonts, title screen; screens off, settings and
// highscores saved). The other members are in GameFrameAssets.cpp, GameFrameFiles.cpp,
// GameFrameScreens.cpp and GameFrameLoop.cpp.
#include "game/app/GameFrame.h"

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "game/model/Language.h"
#include "game/app/PlayerFiles.h"
#include "game/model/TextTable.h"
#include "game/screens/Screens.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/messagebox.h"

namespace {

GameFrame* g_frame = nullptr;

// Entries of the text list "Menu": the title's notes about a file that could not be used.
enum : int { kNoteDamaged = 15, kNoteUnreadable = 16 };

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
  paths_ = GamePaths::ForThisProgram(BaseDirectory());
  if (!userDirectory_.empty()) paths_.SetWriteFolder(userDirectory_);
  if (paths_.Installed()) SetLogFolder(paths_.WriteFolder());
  if (!paths_.PrepareWriteFolders())
    LogLine("cannot create the folders in %s", paths_.WriteFolder().c_str());
  RemoveLeftoverTempFiles();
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
  // Until the settings are read, the desktop's language (for a message at start-up).
  ApplyLanguage();
  if (!LoadAssets()) return 0;
  // The board pictures are drawn pixel by pixel in the page's format from the start.
  ConvertForDisplay();
  State().FreeSurfaces();
  LoadSettings();
  LoadSounds();
  Settings().SetInt(kFrameTimeSetting, kFrameTime);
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

// The player's files

void GameFrame::RemoveLeftoverTempFiles() {
  if (paths_.WriteFolder().empty()) return;
  for (const char* folder : {"data", "level"}) {
    const std::string path = UserFilePath(folder);
    if (const int removed = plat::RemoveLeftoverTempFiles(path.c_str()))
      LogLine("removed %d temporary files of interrupted saves from %s", removed, path.c_str());
  }
}

bool GameFrame::SettleUnusableFile(int state, const std::string& path) {
  const StringList& menu = Texts().Section("Menu");
  const std::string name = path.substr(path.find_last_of("\\/") + 1);
  if (state == int(PlayerFileState::kDamaged)) {
    const std::string aside = SetDamagedFileAside(path);
    if (!aside.empty()) {
      LogLine("%s is damaged: kept as %s, the defaults are used", path.c_str(), aside.c_str());
      fileNotes_.push_back(TextTable::FillIn(menu.Get(kNoteDamaged), {name, name + ".damaged"}));
      return true;
    }
    LogLine("%s is damaged and cannot be renamed: the defaults are used, the file is left as it is",
            path.c_str());
  } else {
    LogLine("%s cannot be read: the defaults are used, the file is left as it is", path.c_str());
  }
  fileNotes_.push_back(TextTable::FillIn(menu.Get(kNoteUnreadable), {name}));
  return false;
}

void GameFrame::LoadSettings() {
  settingsWritable_ = true;
  const std::string path = SettingsPath();
  std::string bytes;
  PlayerFileState state = ReadPlayerFile(path, bytes);
  if (state == PlayerFileState::kRead && !settings_.LoadFileBytes(bytes))
    state = PlayerFileState::kDamaged;
  if (state == PlayerFileState::kMissing) settings_.UseDefaults();
  if (state == PlayerFileState::kDamaged || state == PlayerFileState::kUnreadable) {
    settings_.UseDefaults();
    settingsWritable_ = SettleUnusableFile(int(state), path);
  }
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

void GameFrame::LoadHighscores() {
  highscoresWritable_ = true;
  const std::string path = HighscorePath();
  std::string bytes;
  PlayerFileState state = ReadPlayerFile(path, bytes);
  // A table is exactly its records: a shorter or longer file is not one the game wrote.
  if (state == PlayerFileState::kRead &&
      (bytes.size() != highscores_.Encode().size() ||
       !highscores_.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
    state = PlayerFileState::kDamaged;
  if (state == PlayerFileState::kRead) return;
  SetDefaultHighscores();
  if (state != PlayerFileState::kMissing)
    highscoresWritable_ = SettleUnusableFile(int(state), path);
}

bool GameFrame::SaveSettings() {
  const std::string path = SettingsPath();
  if (!settingsWritable_) {
    LogLine("the settings are not saved: %s could not be read and is left as it is", path.c_str());
    return false;
  }
  // A fresh installation may not have the folder yet; without it the settings would be lost.
  plat::CreateDirectory(UserFilePath("data").c_str());
  if (Variables().Save(path.c_str())) return true;
  LogLine("could not save the settings to %s", path.c_str());
  return false;
}

bool GameFrame::SaveHighscores() {
  const std::string path = HighscorePath();
  if (!highscoresWritable_) {
    LogLine("the highscores are not saved: %s could not be read and is left as it is",
            path.c_str());
    return false;
  }
  plat::CreateDirectory(UserFilePath("data").c_str());
  if (highscores_.Save(path)) return true;
  LogLine("could not save the highscores to %s", path.c_str());
  return false;
}

std::vector<std::string> GameFrame::TakeFileNotes() {
  std::vector<std::string> notes;
  notes.swap(fileNotes_);
  return notes;
}

void GameFrame::SetDefaultHighscores() {
  const StringList& names = Texts().Section("Scores");
  std::vector<std::string> defaults;
  for (uint64_t i = 0; i < names.Count(); ++i) defaults.push_back(names.Get(i));
  FillDefaultScores(highscores_, defaults);
}
