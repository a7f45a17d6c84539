// PlayScreen: the screen on which a game is played. Turns the keys and pads of each tick into
// the actions of its round of play (PlayRound, which holds the rules and the attempt), runs the
// opening banner, answers the pictures that end an attempt (next level, try again, game over and
// the name entry), and draws the board, the sprites, the status line, the lives, the end pictures
// and the banner. Relies on GameFrame (assets, fonts, named sounds, stack, variables,
// highscores), GameState (board picture, flood), PlayRound and the GUI's edit field for the name
// entry.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/LevelPlan.h"
#include "game/model/PlayRound.h"
#include "game/screens/Screen.h"

struct EditorSession;

// The keys one tick reads: held directions and action, newly pressed "ok" and Escape.
struct PlayKeys {
  bool up = false, down = false, left = false, right = false;
  bool action = false;
  bool ok = false;
  bool escape = false;
  bool back = false;     // Escape or pad B, newly pressed: ends a demonstration
  bool showHow = false;  // newly pressed: asks for the demonstration where it is offered
};

class CQELImage;
class EditField;
class VariableStore;

class PlayScreen : public Screen {
 public:
  static constexpr int kIntroPlaying = 3;  // intro phase while playing
  static constexpr int kBannerHold = 50;   // ticks the banner stands still
  static constexpr int kNameBoxId = 1;

  explicit PlayScreen(int startLevel);
  // A test play of the editor's level: it starts at once, counts no score and spends no lives,
  // and Escape (or the key after a won level) gives the session back to a new editor.
  explicit PlayScreen(std::unique_ptr<EditorSession> testPlay);
  // A shared level (from a share code): it starts at once, changes no progress and no highscore,
  // spends no lives, and Escape or the key after a win return to the level-code screen.
  explicit PlayScreen(const LevelData& shared);
  ~PlayScreen() override;

  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  // Reads the keys and runs Tick.
  void Update() override;
  void OnEvent(const WidgetMessage& notification) override;

  // One tick with the given keys: the opening, the answer to an end picture, then the round's
  // tick of the rules with the actions held, then the pause.
  void Tick(const PlayKeys& keys);
  // (Re)starts the current level (GameSettings::kLevel).
  void BeginLevel();
  // The actions of the round that the keys hold.
  static uint8_t ActionsOf(const PlayKeys& keys);

  // The round of play: the player, the walls, lives, the dry total and the end of the attempt.
  PlayRound& Round() { return round_; }
  const PlayRound& Round() const { return round_; }

  // The opening banner: the boxes of its pictures (get ready; save the trees on a level with
  // trees) and of its text, top to bottom, at banner position `banner`. None overlaps another.
  struct BannerBox {
    int x, y, w, h;
  };
  static std::vector<BannerBox> BannerLayout(bool trees, const std::string& text, int banner);
  // The banner's text: "Level Code: %s" in the chosen language, with the code of the level.
  std::string BannerText() const;

  // State, for drawing and tests.
  int IntroPhase() const { return introPhase_; }
  int BannerPosition() const { return banner_; }
  bool IsNameEntry() const { return nameEntry_; }
  bool IsSmileyRunning() const { return smileyRunning_; }
  bool IsTestPlay() const { return testPlay_ != nullptr; }
  bool IsSharedPlay() const { return shared_ != nullptr; }
  bool HoldClose() override;

  // "Show me how" (PlayDemonstration.cpp): the level's plan played on the board by the player's
  // figure. Offered after a loss at the current level (on the pause screen) and, beside "try
  // again", after the second lost attempt in a row; only for a level with a plan. It changes no
  // progress, lives, score or highscore; Escape or pad B ends it, and so does its end after the
  // level was decided; then the level starts afresh.
  bool CanShowHow() const;
  bool OffersShowHowBesideTryAgain() const;
  void StartDemonstration();
  bool IsDemonstration() const { return demo_ != nullptr; }

 private:
  void ReloadLookImages();
  void AdvanceIntro(const PlayKeys& keys);
  void AdvanceSmiley();
  bool HandleOk();
  // The level is won: the next level counts as reached from now on (saved at once).
  void SaveReachedLevel();
  void OpenNameEntry();
  // Enters the score with the name typed (a default name when none was) into the highscores,
  // saves them and returns to the title.
  void FinishNameEntry();
  void DrawPlayer(CQELGfxPage* page);
  void DrawIndicator(CQELGfxPage* page);
  void DrawCellSprites(CQELGfxPage* page, int row);
  void DrawTexts(CQELGfxPage* page);
  void DrawBanner(CQELGfxPage* page);
  void ReturnToEditor();
  void DrawNameEntry(CQELGfxPage* page);
  void DrawContinuePrompt(CQELGfxPage* page, const CQELImage* picture);
  // A variable's value as it was, or none when it was not set; and that value given back.
  static std::optional<std::string> KeptVariable(const VariableStore& variables,
                                                 const std::string& name);
  static void GiveBackVariable(VariableStore& variables, const std::string& name,
                               const std::optional<std::string>& value);
  // Pauses the game; the pause screen offers "Show me how" where CanShowHow.
  void PushPause();
  // After the tick that decided an attempt: counts a lost one at the current level; a won one
  // clears the count and enters the level's score and walls into the player's records (saved at
  // once when one is new).
  void NoteAttemptEnd(bool wasDecided);
  void TickDemonstration(const PlayKeys& keys);
  void EndDemonstration();
  void DrawDemonstrationTexts(CQELGfxPage* page, const CQELImage* endPicture);

  // Fields in the order of the play state; the rest of it is the round's.
  int smileyFrame_ = 0;  // index into the running face sequence of the classic look
  int startLevel_ = 1;
  int introPhase_ = 0;
  int banner_ = 0;
  int introCounter_ = 0;
  bool smileyRunning_ = false;
  bool nameEntry_ = false;
  const std::vector<int>* smiley_ = nullptr;
  bool wasActive_ = false;  // the window had the focus at the last tick
  std::unique_ptr<EditorSession> testPlay_;
  std::unique_ptr<LevelData> shared_;
  PlayRound round_;
  // Test play is no progress: the score and lives a game left are given back when it ends.
  bool keepsProgress_ = false;
  std::optional<std::string> keptScore_, keptLives_;
  EditField* nameBox_ = nullptr;  // the name box while name entry is open (the GUI owns it)
  // Lost attempts in a row at level lossLevel_, and the demonstration while one runs: its plan,
  // the ticks it has stood decided, and what it gives back when it ends.
  int32_t attemptScore_ = 0;  // the score when the attempt began
  int lossLevel_ = 0, lossesInRow_ = 0;
  bool lossLevelHasPlan_ = false;
  std::unique_ptr<PlanPlayer> demo_;
  int demoDecidedTicks_ = 0;
  std::optional<std::string> demoScore_, demoLives_;
  int demoReached_ = 0;
};
