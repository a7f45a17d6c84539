// LevelPlan: a level's winning plan as a person writes it (walls in the order they are built,
// places to walk to, pauses), and PlanPlayer, which turns it tick by tick into the actions of a
// round of play: the player walks the shortest way (diagonal steps included) with the game's own
// movement rules and holds the action with a direction for one tick to build. The level tool
// (tools/levelplan) proves the plans with it in the model; the play screen shows them as a
// demonstration. Relies on PlayRound (the walk, the actions) and GameState (the board).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameState;
class LevelData;
class PlayRound;

// One line of a plan.
struct PlanStep {
  enum Kind { Wall, Go, Wait };
  Kind kind = Wall;
  int c = 0, r = 0;   // Wall: the cell the player builds from; Go: the cell to stand on
  uint32_t side = 0;  // Wall: WallTop, WallRight, WallBottom or WallLeft
  int ticks = 0;      // Wait
  int line = 0;       // line in the plan text, for messages
};

// Parses a plan; false with "line N: message" in `error` for anything malformed.
//   wall C R top|right|bottom|left   build that side of cell (C, R), standing in the cell's side
//   go C R                           walk until the player's box covers cell (C, R) exactly
//   wait N                           stand still for N ticks
// Blank lines and lines starting with '#' are skipped.
bool ParsePlan(const std::string& text, std::vector<PlanStep>& out, std::string& error);

// Names a side as the plans do: top, right, bottom, left.
const char* PlanSideName(uint32_t side);

// Plays a plan on a round of play: Next gives the actions for the coming tick from the round as
// it stands. A step is walked from where the player stands when it begins; a wall step lets the
// action go for a tick when a held action has built already, then builds.
class PlanPlayer {
 public:
  explicit PlanPlayer(std::vector<PlanStep> plan) : plan_(std::move(plan)) {}

  // The actions for the next tick in `actions`; false when the plan is played out or has failed
  // (then Failure says why, with the plan's line).
  bool Next(const GameState& state, const PlayRound& round, uint8_t& actions);
  // Why the plan failed; empty while it plays and when it was played out.
  const std::string& Failure() const { return failure_; }
  // The step whose wall the actions last given build, or null when they build nothing.
  const PlanStep* Building() const { return building_; }

 private:
  enum Phase { Begin, Waiting, Walking, Build, Check, End };
  bool Fail(const PlanStep& step, const std::string& why);

  std::vector<PlanStep> plan_;
  size_t index_ = 0;
  Phase phase_ = Begin;
  std::vector<uint8_t> walk_;
  size_t walked_ = 0;
  int waitLeft_ = 0;
  int goalX_ = 0, goalY_ = 0;
  const PlanStep* building_ = nullptr;
  std::string failure_;
};
