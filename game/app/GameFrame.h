// GameFrame: Rivulon's application object. Adds to the display frame the stack of screens, the
// GUI root with its notification sink, the asset table, the two fonts, the highscore table, the
// table of named sounds and the game's settings; starts up (archive, window, texts, pictures,
// settings, key bindings, sounds, highscores, fonts, title screen) and shuts down (screens off,
// settings and highscores saved; they are also saved whenever a screen is taken off). A screen
// is handed the frame as it is put on the stack (Screen::Frame()); GameFrame::Get() serves the
// helpers that are not screens and the screens that still use it.
// Relies on CQELDXMasterFrame, the GUI (GuiRoot and controls), GameState, GameSettings, TextTable,
// ScoreTable.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/DXMasterFrame.h"
#include "engine/gui/GuiRoot.h"
#include "game/app/GameAssets.h"
#include "game/app/GameSettings.h"
#include "game/app/GamePaths.h"
#include "game/app/PlayerFiles.h"
#include "game/model/GameState.h"
#include "game/screens/Screen.h"
#include "game/model/ScoreTable.h"

class Button;
struct PlanStep;
class CQELFont;
class CQELImage;
class GameFrame;
class HotTip;
class Label;
class TextTable;

class GameFrame : public CQELDXMasterFrame, public SoundLink {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kDepth = 16;
  static constexpr uint32_t kSpriteKey = 0x7C1F;  // magenta in 15 bits
  static constexpr int kFrameTime = 30;           // milliseconds per update step
  static constexpr int kFrameCap = 90;            // drawn frames per second at most
  static constexpr int kHighscores = 10;
  static constexpr int kHighscoreNameBytes = 30;

  GameFrame();
  ~GameFrame() override;

  // The running game frame. Only valid while one exists (the program holds exactly one).
  static GameFrame& Get();

  // Frame hooks, in the order the engine calls them.
  int OnInit() override;
  void OnExit() override;
  void OnEvent(const FrameEvent& event) override;
  void Render(CQELGfxPage* page, uint32_t elapsed) override;
  void Update() override;
  // A close the player asked for (not a forced one, plat::kForcedClose) goes to the top screen
  // first, which may hold it (Screen::HoldClose).
  plat::LResult WindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                           plat::LParam lParam) override;
  // True while the program ends (the screens are taken off for good).
  bool Exiting() const { return exiting_; }

  // The screen stack. A screen taken off gets Leave at once; the object itself lives until the
  // current update step, notification or frame has finished, so a screen may replace or pop
  // itself and still return safely.
  void ReplaceScreen(std::unique_ptr<Screen> screen);
  void PushScreen(std::unique_ptr<Screen> screen);
  void PopScreen();
  Screen* TopScreen() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  size_t ScreenCount() const { return stack_.size(); }
  Screen* ScreenAt(size_t index) const {
    return index < stack_.size() ? stack_[index].get() : nullptr;
  }

  // Widget factories: the new control gets the main font and is added to `parent`, or to the
  // GUI root when `parent` is null. The frame owns nothing of it afterwards.
  Button* MakeImageButton(int x, int y, int w, int h, CQELImage* normal, CQELImage* hover,
                          CQELImage* down, const std::string& caption, int id,
                          Widget* parent = nullptr);
  Label* MakeLabel(int x, int y, int w, int h, const std::string& text, int id, uint32_t alignment,
                   Widget* parent = nullptr);
  // A tool tip with the tool-tip font for the control with `widgetId`. With a `parent`, the
  // control is searched among the parent's descendants and the tip is added to the parent (so
  // that closing the parent takes the tip along); without one, both happen on the GUI root.
  // Null when there is no such control.
  HotTip* MakeToolTip(int widgetId, const std::string& text, Control* parent = nullptr);

  // Reads the pictures of the look GameState shows (bonus, mask tiles, faucet, water) from the
  // archive in the page's format and gives the board's pictures to GameState.
  void LoadLookImages();

  // Named sounds ("Water", "Bonus", "Clock"); unknown names do nothing.
  void PlaySound(const char* name);
  void LoopSound(const char* name) override;
  void StopSound(const char* name) override;
  // The sound system's id of a named sound, 0 when it is not loaded.
  uint32_t SoundId(const std::string& name) const;
  // Chooses the language of every text from the setting "Language" (or, unset, the desktop's):
  // the text table's sections, the key names (its section "Keys" over the engine's built-in ones),
  // the console's help and the banner pictures of the play screen. Screens built before keep their
  // texts.
  void ApplyLanguage();
  // The text with "{left}", "{right}", "{up}", "{down}" and "{action}" replaced by the names of
  // the keys bound to those controls.
  std::string WithKeyNames(std::string text);
  // The name of a gamepad input 0..35 (QELInput's layout) in the player's language; the engine's
  // English name where the language has none.
  std::string PadInputName(int input);
  // A highscore name as the title shows it: one of the default names of any language (the table
  // keeps the names of the language it was made in) in the chosen language, others as they are.
  std::string ShownScoreName(const std::string& name);

  // The player's files (PlayerFiles owns them; GamePaths decides where they are: beside the
  // program, or the user's data folder when installed). A level is read from the player's own
  // copy when there is one, else from the shipped levels, and saved to the player's copy only.
  // SetUserDirectory (before OnInit) puts everything the game writes, and the levels read first,
  // into `directory` instead (tests use it).
  std::string UserFilePath(const std::string& relative) const { return Paths().UserFile(relative); }
  void SetUserDirectory(const std::string& directory) { userDirectory_ = directory; }
  std::string LevelPath(int level) const { return Paths().LevelToRead(level); }
  std::string LevelSavePath(int level) const { return Paths().LevelToWrite(level); }
  const GamePaths& Paths() const { return files_.Paths(); }
  PlayerFiles& Files() { return files_; }
  std::string SettingsPath() const { return files_.SettingsPath(); }
  std::string HighscorePath() const { return files_.HighscorePath(); }
  // Loads or saves the current level (GameSettings::kLevel) in GameState's LevelData. Load leaves
  // the reset board when the file is missing; Save refuses (false) over an own copy that cannot be
  // read.
  bool LoadCurrentLevel();
  bool SaveCurrentLevel();
  // Removes the player's own copy of the current level (GamePaths::HasOwnCopy) and loads the
  // shipped one. False, changing nothing, without such a copy or when it cannot be removed.
  bool RevertCurrentLevel();
  // The plan that shows how `level` is won ("Show me how"): the shipped level's plan from the
  // archive (plans\levelN.plan). False for a level the player changed or made, and when the
  // archive has no plan that reads.
  bool DemonstrationPlan(int level, std::vector<PlanStep>& plan);

  // Shared state.
  GuiRoot& Gui() { return gui_; }
  GameAssets& Assets() { return assets_; }
  CQELFont* MainFont() const { return mainFont_.get(); }
  CQELFont* TipFont() const { return tipFont_.get(); }
  ScoreTable& Highscores() { return highscores_; }
  TextTable& Texts();
  GameState& State();
  // The text at `index` of a text-table section, "" when missing.
  std::string Text(const std::string& section, int index);

  // The file that stopped start-up, "" when none did.
  const std::string& MissingAsset() const { return missingAsset_; }
  // Whether OnInit got through to the title screen.
  bool StartedUp() const { return startedUp_; }

  // The game's settings (GameSettings owns their names, defaults and effects); Settings() is the
  // engine's own.
  GameSettings& Prefs() { return settings_; }
  // Loads the settings file through GameSettings (the defaults when it is missing or cannot be
  // used), then binds the controls and applies volume, look and language.
  void LoadSettings();
  // Where the last input that reached the menus came from: the mouse, the keyboard or a pad.
  enum class MenuInput { kMouse, kKeyboard, kPad };
  MenuInput LastMenuInput() const { return menuInput_; }
  // True during the update step after a pad was pulled out (a game pauses).
  bool PadUnplugged() const { return padUnplugged_; }

  // Loads the highscore table (the defaults when it is missing or cannot be used).
  void LoadHighscores();
  // Saves the settings or the highscores when they changed (PlayerFiles), so that a change the
  // player made is kept whatever happens to the program afterwards (also at exit and whenever a
  // screen is taken off). False when the file does not hold them; a failed save is shown once
  // over the screen it happened on, and the game goes on.
  bool SaveSettings();
  bool SaveHighscores();
  // The player's records per level (PlayerFiles), loaded at start-up and saved at once after a
  // level is won with a new record.
  LevelRecords& Records() { return files_.Records(); }
  bool SaveRecords();
  // The notes about files that could not be used, for the first title screen; taking them empties
  // the list, so that they are shown once.
  std::vector<std::string> TakeFileNotes() { return files_.TakeFileNotes(); }
  // The message shown over the screen after a save failed, "" when none is shown.
  const std::string& SaveNotice() const { return notice_; }

  // The ten records of the highscore table when none can be loaded.
  void SetDefaultHighscores();

 private:
  // Forwards widget notifications to the top screen.
  class NotificationSink : public MessageReceiver {
   public:
    explicit NotificationSink(GameFrame& frame) : frame_(frame) {}
    void OnMessage(const WidgetMessage& message) override;

   private:
    GameFrame& frame_;
  };

  bool LoadAssets();
  CQELImage* Need(const std::string& name, bool sprite);
  bool LoadStrip(const std::string& name, GameAssets::Strip& frames);
  bool LoadFonts();
  void LoadSounds();
  void ConvertForDisplay();
  void FailStartup(const std::string& file);
  void ShowWindowIcon();
  void ReleaseRetired() { retired_.clear(); }
  // Shows the message of a save that failed, when there is a new one, over the top screen.
  void ShowSaveFailure();
  void DrawSaveNotice(CQELGfxPage* page, float seconds);
  // Pads in the menus: a newly pressed direction (D-pad or left stick) of any pad moves the GUI's
  // focus as an arrow key does, A presses what has the focus as Return does. Only while some
  // control can take the focus, so that play keeps its pad buttons.
  void FeedPadToMenus();

  std::unique_ptr<NotificationSink> sink_;
  std::vector<std::unique_ptr<Screen>> stack_;
  std::vector<std::unique_ptr<Screen>> retired_;
  ScoreTable highscores_;
  GameAssets assets_;
  std::vector<std::unique_ptr<CQELImage>> ownedImages_;  // player frames, bonus, mask tiles
  std::unique_ptr<CQELFont> mainFont_;
  std::unique_ptr<CQELFont> tipFont_;
  GuiRoot gui_;
  std::map<std::string, uint32_t> sounds_;
  std::string missingAsset_;
  GameSettings settings_;
  PlayerFiles files_;
  std::string userDirectory_;
  std::string notice_;  // a save that failed, shown over noticeScreen_
  const Screen* noticeScreen_ = nullptr;
  float noticeSeconds_ = 0.0f;
  bool startedUp_ = false;
  bool exiting_ = false;
  MenuInput menuInput_ = MenuInput::kMouse;
  bool padUnplugged_ = false;
};
