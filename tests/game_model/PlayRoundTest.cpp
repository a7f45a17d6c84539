// PlayRound without a screen: small boards played from lists of actions to their outcome (won or
// lost, lives, score, dry total, the tick of the decision, walls built, where the player stands).
// The clock pause is counted down by 50 ms after every tick, as the play screen's drawing does at
// difficulty 0.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

struct Cell {
  int c, r;
  uint32_t bits;
};

// The faucet walled into the top-left cell: everything else dries. Its 1024 pixels and the two
// 32-pixel wall lines drawn in its neighbours stay out of the dry total.
const std::vector<Cell> kSealed = {
    {0, 0, Faucet | WallRight | WallBottom}, {1, 0, WallLeft}, {0, 1, WallTop}};
constexpr uint32_t kSealedDry = 299 * 1024 - 2 * 32;

std::vector<Cell> With(std::vector<Cell> cells, std::initializer_list<Cell> more) {
  cells.insert(cells.end(), more);
  return cells;
}

// Actions per tick, one word a tick: the letters U, D, L, R and B (build), or "." for none;
// "word*N" holds it N ticks.
std::vector<uint8_t> Actions(const std::string& text) {
  std::vector<uint8_t> out;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    int count = 1;
    if (const size_t star = word.find('*'); star != std::string::npos) {
      count = std::stoi(word.substr(star + 1));
      word.resize(star);
    }
    uint8_t actions = 0;
    for (char ch : word) {
      switch (ch) {
        case 'U': actions |= PlayRound::kUp; break;
        case 'D': actions |= PlayRound::kDown; break;
        case 'L': actions |= PlayRound::kLeft; break;
        case 'R': actions |= PlayRound::kRight; break;
        case 'B': actions |= PlayRound::kBuild; break;
        default: break;
      }
    }
    out.insert(out.end(), size_t(count), actions);
  }
  return out;
}

struct Outcome {
  bool won = false;
  int lives = 0;
  int32_t score = 0;
  uint32_t dry = 0;
  int tick = 0;
  int walls = 0;
  int x = 0, y = 0;
  bool over = false;  // the game is over (the last life lost)
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << (o.won ? "won" : "lost") << ", lives " << o.lives << ", score " << o.score
             << ", dry " << o.dry << ", tick " << o.tick << ", walls " << o.walls << ", at " << o.x
             << "," << o.y << (o.over ? ", game over" : "");
}

bool operator==(const Outcome& a, const Outcome& b) {
  return a.won == b.won && a.lives == b.lives && a.score == b.score && a.dry == b.dry &&
         a.tick == b.tick && a.walls == b.walls && a.x == b.x && a.y == b.y && a.over == b.over;
}

// Plays `actions` on an empty board with `cells`, with `lives` left, then no actions until the
// attempt is decided.
Outcome Play(const std::vector<Cell>& cells, int fillLimit, const std::string& actions, int lives) {
  VariableStore variables;
  GameState state;
  state.SetVariables(&variables);
  PlayRound round(state);
  round.StartGame();
  variables.SetInt(PlayRound::kLives, lives);
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r) state.Level().Set(c, r, 0);
  for (const Cell& cell : cells)
    state.Level().Set(cell.c, cell.r, state.Level().Get(cell.c, cell.r) | cell.bits);
  variables.SetInt(LevelData::kFillLimit, fillLimit);
  round.StartAttempt();
  auto tick = [&](uint8_t held) {
    round.Tick(held);
    round.RunClockPause(50);
  };
  for (uint8_t held : Actions(actions)) {
    if (round.IsDecided()) break;
    tick(held);
  }
  for (int i = 0; i < 5000 && !round.IsDecided(); ++i) tick(0);
  EXPECT_TRUE(round.IsDecided());
  EXPECT_EQ(round.IsLost(), !round.IsFinished());
  return {round.IsFinished(), round.Lives(),   variables.GetInt(GameState::kScore),
          round.DryTotal(),   round.Ticks(),   round.WallsBuilt(),
          round.PlayerX(),    round.PlayerY(), round.IsGameOver()};
}

}  // namespace

// Each row is an attempt. Where a number follows from the board it is written as that; the
// scores and the ticks of a finished dry fill are what the flood gives these boards, so that a
// change to any rule of the tick, the flood or the decision shows here.
TEST(PlayRound, SmallBoardsPlayToTheirOutcome) {
  constexpr int kSealedTick = 163;  // the dry fill of the sealed board from cell (10, 7)
  constexpr int32_t kSealedScore = 15250;
  const struct {
    const char* name;
    std::vector<Cell> cells;
    int fillLimit;
    const char* actions;
    Outcome expected;
    int lives = PlayRound::kStartLives;  // at the start of the attempt
  } cases[] = {
      {"one step starts the water; all but the faucet's cell dries",
       With(kSealed, {{10, 7, PlayerStart}}),
       50,
       "R",
       {true, 3, kSealedScore, kSealedDry, kSealedTick, 0, 324, 224}},
      {"the same land below a fill limit of 100 loses a life",
       With(kSealed, {{10, 7, PlayerStart}}),
       100,
       "R",
       {false, 2, kSealedScore, kSealedDry, kSealedTick, 0, 324, 224}},
      {"with a tree on the board the fill limit plays no part",
       With(kSealed, {{10, 7, PlayerStart}, {10, 3, Tree}}),
       100,
       "R",
       {true, 3, kSealedScore, kSealedDry, kSealedTick, 0, 324, 224}},
      // The pause ends after the 100th tick's drawing: every later tick comes 100 ticks late.
      {"a clock taken with the first step holds the water 5 s",
       With(kSealed, {{10, 7, PlayerStart}, {11, 7, ClockItem}}),
       50,
       "R",
       {true, 3, kSealedScore, kSealedDry, kSealedTick + 100, 0, 324, 224}},
      // The water spreads 2 pixels a step across: from the faucet's centre (176, 176) to the left
      // edge (204) of the player's middle square in 14 steps after the first (tick 15), seen by
      // the touch test of tick 16.
      {"water that reaches the player costs a life",
       {{5, 5, Faucet}, {6, 5, PlayerStart}},
       50,
       "R",
       {false, 2, 0, 0, 16, 0, 196, 160}},
      {"the last life lost ends the game",
       {{5, 5, Faucet}, {6, 5, PlayerStart}},
       50,
       "R",
       {false, 0, 0, 0, 16, 0, 196, 160, true},
       1},
      // Diagonally below: the corner (204, 200) of the player's middle square is met first, 14
      // steps across and 24 down after the first (tick 39), seen in tick 40.
      {"water that meets the corner of the player's square costs a life",
       {{5, 5, Faucet}, {6, 6, PlayerStart}},
       50,
       "R",
       {false, 2, 0, 0, 40, 0, 196, 192}},
      // From the faucet's centre (272 + 64 = 336, 240) to each tree's centre: 64 pixels across,
      // 32 steps after the first (tick 33), seen by the trees' test of tick 34.
      {"two trees drowned in one tick cost one life",
       {{10, 7, Faucet}, {8, 7, Tree}, {12, 7, Tree}, {2, 12, PlayerStart}},
       50,
       "U",
       {false, 2, 0, 0, 34, 0, 64, 380}},
      // Up with build, standing below the faucet's cell, closes its last side: the sealed board.
      {"building the missing wall seals the faucet in",
       {{0, 0, Faucet | WallRight}, {1, 0, WallLeft}, {0, 1, PlayerStart}},
       50,
       "UB",
       {true, 3, 15196, kSealedDry, 275, 1, 0, 32}},
      // Up without build walks into the faucet's cell: 20 pixels down to the top edge (36) of the
      // player's middle square, 20 steps after the first (tick 21), seen in tick 22.
      {"walking instead of building lets the water out",
       {{0, 0, Faucet | WallRight}, {1, 0, WallLeft}, {0, 1, PlayerStart}},
       50,
       "U",
       {false, 2, 0, 0, 22, 0, 0, 28}},
      // A held build builds once and does not walk: a direction added while it is held builds
      // nothing (the left wall); let go, it is armed again, and two directions build two walls in
      // one tick. The player's cell stays open to the left, where the water comes in.
      {"a held build builds once, two directions build two",
       {{2, 2, PlayerStart}, {15, 10, Faucet}},
       50,
       "UB ULB . DRB",
       {false, 2, 0, 0, 473, 3, 64, 64}},
      // Up and left from (32, 32): the wall of cell (1, 0) stops the steps left once the player's
      // box reaches into row 0, the board's edge stops the steps up at 0; a diagonal then takes
      // both steps in one tick.
      {"walls and the edge stop the player, a diagonal takes both steps",
       With(kSealed, {{1, 1, PlayerStart}}),
       50,
       "UL*9 DR",
       {true, 3, 15205, kSealedDry, 278, 0, 36, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(c.cells, c.fillLimit, c.actions, c.lives), c.expected);
  }
}

// A round that spends no lives (the editor's test play) ends every lost attempt with "try
// again", and a new attempt clears it.
TEST(PlayRound, ARoundThatSpendsNoLivesAlwaysTriesAgain) {
  VariableStore variables;
  GameState state;
  state.SetVariables(&variables);
  PlayRound round(state, /*spendsLives=*/false);
  round.StartGame();
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    for (int c = 0; c < LevelData::kColumns; ++c)
      for (int r = 0; r < LevelData::kRows; ++r) state.Level().Set(c, r, 0);
    state.Level().Set(5, 5, Faucet);
    state.Level().Set(6, 5, PlayerStart);
    round.StartAttempt();
    EXPECT_FALSE(round.IsDecided());
    round.Tick(PlayRound::kRight);
    for (int i = 0; i < 100 && !round.IsDecided(); ++i) round.Tick(0);
    EXPECT_TRUE(round.IsTryAgain());
    EXPECT_FALSE(round.IsGameOver());
    EXPECT_EQ(round.Lives(), PlayRound::kStartLives);
  }
}
