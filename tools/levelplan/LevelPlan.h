// LevelPlan: a level's solution as a person writes it (walls in the order they are built, places
// to walk to, pauses), the player's walk planned with the game's own rules, the attempt played
// tick by tick through the game's round of play, and the input script for the headless game
// that plays the same attempt through the real program.
// Relies on PlayRound (the tick of the rules, the walk), GameState (the board and the flood),
// LevelData and the variable store; nothing here draws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/model/LevelPlan.h"

class LevelData;

namespace levelplan {

// A plan's lines and their reader are the game's (game/model/LevelPlan.h).
using Step = PlanStep;
inline bool ParsePlan(const std::string& text, std::vector<Step>& out, std::string& error) {
  return ::ParsePlan(text, out, error);
}

// A wall the plan built: where, and in which tick of `Outcome::keys` (counted from 0).
struct Built {
  int tick = 0;
  int c = 0, r = 0;
  uint32_t side = 0;
  int line = 0;        // the plan's line
  int floodSteps = 0;  // steps the water had taken when the wall went up
};

// What happened when a plan was played in the model.
struct Outcome {
  bool won = false;
  bool lostLife = false;
  std::string failure;        // why the plan failed, empty when it won
  std::vector<uint8_t> keys;  // actions held per tick (PlayRound::Action bits), from the first
                              // tick a direction is held
  int walkTicks = 0;          // ticks until the plan's last step is done
  int endTick = 0;            // tick in which the level was decided
  int walls = 0;              // walls the plan built
  std::vector<Built> built;   // the walls of the plan's steps, in the order they were built
  uint32_t dryTotal = 0;      // dry pixels of the level
  int32_t score = 0;          // points the level gives
  int fillLimit = 0;
  int faucets = 0, trees = 0, clocks = 0;
};

// Tunes a play: the water gets `headStart` flood steps at its start (to measure the margin), and
// a clock holds the water for `clockTicks` ticks.
struct PlayOptions {
  int headStart = 0;
  int clockTicks = 100;        // 5000 ms at 50 ms per tick
  std::FILE* trace = nullptr;  // one line per tick (keys, position, water phase) when set
};

// Plans the walk for `plan` on `level` and plays it to the decision at difficulty 0.
Outcome Play(const LevelData& level, const std::vector<Step>& plan,
             const PlayOptions& options = {});
// Plays fixed keys per tick (then nothing) on `level` to the decision.
Outcome Replay(const LevelData& level, const std::vector<uint8_t>& keys,
               const PlayOptions& options = {});

// The number of flood steps the water may be given ahead and the plan still wins with the same
// dry land: how late the walls may come. -1 when the plan does not win at all; `limit` when it
// wins with any head start up to `limit`.
int Margin(const LevelData& level, const Outcome& played, int limit = 300);

// The input script that plays `outcome` in the real game from its title screen: Start, the level
// code typed in the code box, Enter, the opening waited out, the keys tick by tick (50 ms each),
// the water waited out, and "ok" for the next level.
std::string Script(const Outcome& outcome, const std::string& code, int level,
                   const std::string& name);

// Whether the plan's walk alone, with every wall left out, also wins: then the walls are not
// needed and the level teaches nothing.
bool WinsWithoutWalls(const LevelData& level, const Outcome& played);

// Whether the plan's keys still win on the board with its clocks taken off: then the clocks are
// not needed.
bool WinsWithoutClocks(const LevelData& level, const Outcome& played);

// The walls of the plan that are not needed: with that one wall left out (its tick played with no
// key held, so the walk stays the same) the level is still won. Empty when every wall counts.
std::vector<Built> SpareWalls(const LevelData& level, const Outcome& played);

// For each pixel, the flood step in which the water first covers it when no wall is built and
// nothing holds the water; -1 for a pixel it never reaches.
std::vector<int> Arrivals(const LevelData& level, const std::vector<std::pair<int, int>>& pixels);

// Names a side as the plans do: top, right, bottom, left.
inline const char* SideName(uint32_t side) { return PlanSideName(side); }

// What would spoil the board's look: a tree in the top row (its picture sits one cell above its
// cell), or a crown that hides something (an item in the cell above a tree, or a wall between
// them). One message per fault, empty when the board reads well.
std::vector<std::string> LookProblems(const LevelData& level);

}  // namespace levelplan
