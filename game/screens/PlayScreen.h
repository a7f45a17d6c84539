// PlayScreen: the screen on which a game is played. Holds the play state (player, opening
// banner, end states, face animation, name entry), runs the rules once per tick and draws the
// board, the sprites, the status line, the lives, the end pictures and the banner.
// Relies on GameFrame (assets, fonts, named sounds, stack, variables, highscores), GameState
// (board picture, flood, movement and walls) and the GUI's edit field for the name entry.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/screens/Screen.h"

struct EditorSession;

// The keys one tick reads: held directions and action, newly pressed "ok" and Escape.
struct PlayKeys {
  bool up = false, down = false, left = false, right = false;
  bool action = false;
  bool ok = false;
  bool escape = false;
};

class CQELImage;
class EditField;

class PlayScreen : public Screen, public PlayLink {
 public:
  static constexpr int kStep = 4;  // pixels per tick and direction
  static constexpr int kLives = 3;
  static constexpr int kIntroPlaying = 3;  // intro phase while playing
  static constexpr int kBannerHold = 50;   // ticks the banner stands still
  static constexpr int kNameBoxId = 1;

  explicit PlayScreen(int startLevel);
  // A test play of the editor's level: it starts at once, counts no score and spends no lives,
  // and Escape (or the key after a won level) gives the session back to a new editor.
  explicit PlayScreen(std::unique_ptr<EditorSession> testPlay);
  ~PlayScreen() override;

  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  // Reads the keys and runs Tick.
  void Update() override;
  void OnEvent(const WidgetMessage& notification) override;

  // One tick of the rules with the given keys.
  void Tick(const PlayKeys& keys);
  // (Re)starts the current level ("Level").
  void BeginLevel();
  // Counts the clock pause down by `seconds` of drawn time; at its end the sound of the water
  // phase starts again.
  void RunClockPause(float seconds);

  // PlayLink
  void ResetForLevel() override;
  int PlayerX() const override { return x_; }
  int PlayerY() const override { return y_; }
  void SetPlayerPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  uint32_t DryTotal() const override { return dryTotal_; }
  void AddDryTotal(uint32_t pixels) override { dryTotal_ += pixels; }
  // The level is won: the next level counts as reached from now on (saved at once).
  void SetFinished() override;
  void LoseLife() override;

  // The opening banner: the boxes of its pictures (get ready; save the trees on a level with
  // trees) and of its text, top to bottom, at banner position `banner`. None overlaps another.
  struct BannerBox {
    int x, y, w, h;
  };
  static std::vector<BannerBox> BannerLayout(bool trees, const std::string& text, int banner);
  // The banner's text: "Level Code: %s" in the chosen language, with the code of the level.
  std::string BannerText() const;

  // State, for drawing and tests.
  int Direction() const { return direction_; }
  int AnimationFrame() const { return frame_; }
  int IntroPhase() const { return introPhase_; }
  int BannerPosition() const { return banner_; }
  bool IsCaught() const { return caught_; }
  bool IsFinished() const { return finished_; }
  bool IsTryAgain() const { return tryAgain_; }
  bool IsGameOver() const { return gameOver_; }
  bool IsNameEntry() const { return nameEntry_; }
  bool IsSmileyRunning() const { return smileyRunning_; }
  bool IsWallArmed() const { return wallArmed_; }
  bool IsSkipping() const { return skip_; }
  bool IsTestPlay() const { return testPlay_ != nullptr; }
  bool HoldClose() override;

 private:
  void ReloadLookImages();
  void AdvanceIntro(const PlayKeys& keys);
  void AdvanceSmiley();
  bool HandleOk();
  void MovePlayer(const PlayKeys& keys);
  void TestWaterTouch();
  void TestTrees();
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

  // Fields in the order of the play state.
  int direction_ = 0;  // 0 down, 1 up, 2 left, 3 right
  int x_ = 0, y_ = 0;
  int frame_ = 0;
  int startLevel_ = 1;
  int introPhase_ = 0;
  int banner_ = 0;
  int introCounter_ = 0;
  bool smileyRunning_ = false;
  bool caught_ = false;
  bool nameEntry_ = false;
  bool wallArmed_ = true;
  bool skip_ = false;
  bool tryAgain_ = false;
  bool finished_ = false;
  bool gameOver_ = false;
  uint32_t dryTotal_ = 0;
  const std::vector<int>* smiley_ = nullptr;
  bool wasActive_ = false;  // the window had the focus at the last tick
  std::unique_ptr<EditorSession> testPlay_;
  // Test play is no progress: the score and lives a game left are given back when it ends.
  bool keepsProgress_ = false;
  std::optional<std::string> keptScore_, keptLives_;
  EditField* nameBox_ = nullptr;  // the name box while name entry is open (the GUI owns it)
};
