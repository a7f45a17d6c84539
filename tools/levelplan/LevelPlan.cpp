// LevelPlan: plays through the game's round of play (the plan walked by the game's PlanPlayer),
// the measures of a played plan, and the script.
#include "LevelPlan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "engine/frame/VariableStore.h"
#include "game/model/GameState.h"
#include "game/model/LevelData.h"
#include "game/model/PlayRound.h"

namespace levelplan {
namespace {

// The length of one tick at difficulty 0; Script multiplies every tick count by it to get its
// waits in milliseconds.
const int kTickMs = PlayRound::TickMilliseconds(0);
// Finish plays at most this many idle ticks; a level still undecided after them is neither won nor
// lost, so its failure reads "the level is not decided".
constexpr int kDecideLimit = 20000;  // ticks after the walk before a level counts as undecided

// A round of play at difficulty 0 on a GameState of its own, without the opening. The clock
// pause, which the game counts down by drawn time, is counted here in ticks.
class Model {
 public:
  // The level is copied into the state and the variable store is attached before the round starts.
  // The head start is given before StartGame, and the fill limit is written after StartGame and
  // before StartAttempt.
  Model(const LevelData& level, const PlayOptions& options) : options_(options) {
    state_.Level() = level;
    state_.SetVariables(&variables_);
    round_.SetHeadStart(options.headStart);
    round_.StartGame();
    variables_.SetInt(LevelData::kFillLimit, level.FillLimit());
    round_.StartAttempt();
  }

  // One tick with `keys` held.
  void Tick(uint8_t keys) {
    // Counts the clock pause down once per tick: after a pick-up sets clockLeft_ to 100, the next
    // 100 ticks bring it to 0, and the 101st tick ends the pause before the round ticks. The water
    // is held for 100 ticks.
    if (state_.clockActive && !round_.IsLost()) {
      if (clockLeft_ == 0) round_.EndClockPause();
      else --clockLeft_;
    }
    round_.Tick(keys);
    // A clock picked up in this tick holds the water from the next one on.
    if (state_.clockActive && state_.clockTime == GameState::kClockPause) {
      clockLeft_ = options_.clockTicks;
      state_.clockTime = GameState::kClockPause - 1;
    }
    if (options_.trace != nullptr)
      std::fprintf(options_.trace, "tick %d keys %d at %d,%d phase %d clock %d caught %d\n",
                   round_.Ticks(), keys, round_.PlayerX(), round_.PlayerY(), state_.waterPhase,
                   state_.clockActive, round_.IsCaught());
  }

  bool Decided() const { return round_.IsDecided(); }
  bool Won() const { return round_.IsFinished(); }
  bool LostLife() const { return round_.IsLost(); }
  int TickCount() const { return round_.Ticks(); }
  int Walls() const { return round_.WallsBuilt(); }
  int FloodSteps() const { return round_.FlowSteps(); }
  bool WaterStarted() const { return state_.waterPhase != GameState::Idle; }
  int32_t Score() const { return variables_.GetInt(GameState::kScore); }
  uint32_t DryTotal() const { return round_.DryTotal(); }
  GameState& State() { return state_; }
  const PlayRound& Round() const { return round_; }

 private:
  PlayOptions options_;
  VariableStore variables_;
  GameState state_;
  // Declared after state_, so state_ is already constructed when the round is bound to it.
  PlayRound round_{state_};
  // Ticks left in the current clock pause; it only counts down while a clock is active.
  int clockLeft_ = 0;
};

// Each flag is tallied per cell on its own, so a cell holding both a faucet and a tree adds to
// both counts.
void Count(const LevelData& level, Outcome& out) {
  out.fillLimit = level.FillLimit();
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r) {
      const uint32_t w = level.Get(c, r);
      out.faucets += (w & Faucet) != 0;
      out.trees += (w & Tree) != 0;
      out.clocks += (w & ClockItem) != 0;
    }
}

// Plays ticks with no keys until the level is decided.
void Finish(Model& model, Outcome& out) {
  // A plan's own failure is kept; this message is only given when there is none.
  if (!model.WaterStarted() && out.failure.empty())
    out.failure = "the plan never moves, so the water never starts";
  // Stops at the decision, at kDecideLimit ticks, or at once when the water never started, so a
  // plan that never moves is not idled for 20000 ticks.
  for (int i = 0; i < kDecideLimit && !model.Decided() && model.WaterStarted(); ++i) model.Tick(0);
  out.endTick = model.TickCount();
  out.won = model.Won();
  out.lostLife = model.LostLife();
  out.walls = model.Walls();
  out.dryTotal = model.DryTotal();
  out.score = model.Score();
  // Precedence: the player's failure, then a lost life, then an undecided level.
  if (out.failure.empty()) {
    if (out.lostLife) out.failure = "a life is lost at tick " + std::to_string(out.endTick);
    else if (!out.won) out.failure = "the level is not decided";
  }
}

}  // namespace

Outcome Play(const LevelData& level, const std::vector<Step>& plan, const PlayOptions& options) {
  Outcome out;
  Count(level, out);
  Model model(level, options);
  // Keys are recorded before the tick is played, so after the push the index of this tick in
  // out.keys is keys.size() - 1.
  auto tick = [&](uint8_t keys) {
    out.keys.push_back(keys);
    model.Tick(keys);
  };
  PlanPlayer player(plan);
  uint8_t keys = 0;
  while (player.Next(model.State(), model.Round(), keys)) {
    const int before = model.Walls();
    tick(keys);
    // A wall is recorded only when the wall count rose during a tick of a building step. A build
    // key that adds no wall leaves no entry, and each entry keeps the flood steps at that moment.
    if (const Step* step = player.Building(); step && model.Walls() != before)
      out.built.push_back({static_cast<int>(out.keys.size()) - 1, step->c, step->r, step->side,
                           step->line, model.FloodSteps()});
  }
  out.failure = player.Failure();
  // Taken before Finish, so walkTicks counts only the plan's own ticks and not the idle ones.
  out.walkTicks = model.TickCount();
  Finish(model, out);
  return out;
}

Outcome Replay(const LevelData& level, const std::vector<uint8_t>& keys,
               const PlayOptions& options) {
  Outcome out;
  Count(level, out);
  Model model(level, options);
  for (uint8_t k : keys) {
    // Once the level is decided, no more keys are fed, so out.keys can be shorter than the given
    // keys.
    if (model.Decided()) break;
    out.keys.push_back(k);
    model.Tick(k);
  }
  out.walkTicks = model.TickCount();
  Finish(model, out);
  return out;
}

int Margin(const LevelData& level, const Outcome& played, int limit) {
  auto holds = [&](int headStart) {
    PlayOptions options;
    options.headStart = headStart;
    const Outcome o = Replay(level, played.keys, options);
    // A head start holds only when the plan still wins without a lost life and keeps exactly the
    // same dry total. A win with less dry land counts as a failure.
    return o.won && !o.lostLife && o.dryTotal == played.dryTotal;
  };
  if (!played.won || played.lostLife) return -1;
  // Every head start up to 10 must hold; beyond, the first that fails is found by halving.
  for (int h = 1; h <= std::min(10, limit); ++h)
    if (!holds(h)) return h - 1;
  // With limit at most 10 the loop has already tried every head start. Otherwise, if limit itself
  // holds, the answer is limit.
  if (limit <= 10 || holds(limit)) return limit;
  // Halving keeps good holding and bad failing. For limit 300, with 10 holding and 300 failing,
  // the first try is mid 155, and the search ends when bad is good + 1, returning good.
  int good = 10, bad = limit;
  while (bad - good > 1) {
    const int mid = (good + bad) / 2;
    (holds(mid) ? good : bad) = mid;
  }
  return good;
}

std::string Script(const Outcome& outcome, const std::string& code, int level,
                   const std::string& name) {
  std::ostringstream s;
  // The header's waits and the click position are fixed values that the game's title screen and
  // opening banner are played against.
  s << "# Level " << level << " (" << name
    << "), played from the title by its plan: " << outcome.walls << " walls, score "
    << outcome.score << ".\n"
    << "# Each tick of play is " << kTickMs
    << " ms (difficulty 0); keys are held for whole ticks.\n"
    << "wait 1000\n"
    << "# Start\n"
    << "click 80 445\n"
    << "wait 500\n"
    << "type " << code << "\n"
    << "key Return\n"
    << "# the opening banner\n"
    << "wait 6000\n";
  // The order of this table is the order in which keys are released and pressed within one tick.
  static const std::pair<uint8_t, const char*> kNames[] = {{PlayRound::kBuild, "Space"},
                                                           {PlayRound::kUp, "Up"},
                                                           {PlayRound::kDown, "Down"},
                                                           {PlayRound::kLeft, "Left"},
                                                           {PlayRound::kRight, "Right"}};
  uint8_t held = 0;
  size_t i = 0;
  // Runs of equal key sets are merged into one wait. For example, keys Right, Right, Right, 0 give
  // "down Right", a wait of 3 * kTickMs, "up Right", and a wait of 1 * kTickMs.
  while (i < outcome.keys.size()) {
    const uint8_t keys = outcome.keys[i];
    size_t run = 1;
    while (i + run < outcome.keys.size() && outcome.keys[i + run] == keys) ++run;
    // Released keys are sent before pressed ones, so a change of direction never has both held.
    for (const auto& [key, keyName] : kNames)
      if ((held & key) && !(keys & key)) s << "up " << keyName << "\n";
    for (const auto& [key, keyName] : kNames)
      if (!(held & key) && (keys & key)) s << "down " << keyName << "\n";
    held = keys;
    s << "wait " << run * kTickMs << "\n";
    i += run;
  }
  // Every key still held at the end is released before the water is waited out.
  for (const auto& [key, keyName] : kNames)
    if (held & key) s << "up " << keyName << "\n";
  // The water and the dry fill run out, with room for a clock pause that ends a tick late.
  const int rest = std::max(0, outcome.endTick - static_cast<int>(outcome.keys.size())) + 40;
  s << "# the water settles\n"
    << "wait " << rest * kTickMs << "\n"
    << "# ok: on to the next level\n"
    << "key Space\n"
    << "wait 500\n";
  return s.str();
}

bool WinsWithoutWalls(const LevelData& level, const Outcome& played) {
  std::vector<uint8_t> walk;
  // The build bit is cleared in every tick while the directions stay, so the walk is unchanged and
  // no wall goes up.
  for (uint8_t k : played.keys) walk.push_back((k & PlayRound::kBuild) ? 0 : k);
  const Outcome o = Replay(level, walk);
  return o.won && !o.lostLife;
}

bool WinsWithoutClocks(const LevelData& level, const Outcome& played) {
  // Only ClockItem is cleared from each cell; every other bit stays, and the same keys are
  // replayed.
  LevelData bare = level;
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r)
      bare.Set(c, r, bare.Get(c, r) & ~uint32_t(ClockItem));
  const Outcome o = Replay(bare, played.keys);
  return o.won && !o.lostLife;
}

std::vector<int> Arrivals(const LevelData& level, const std::vector<std::pair<int, int>>& pixels) {
  Model model(level, PlayOptions{});
  GameState& state = model.State();
  std::vector<int> at(pixels.size(), -1);
  // The water is started directly and stepped one flood step at a time without ticking the round,
  // so no player acts. Steps count from 1, are capped at 10000, and stop when the water stops
  // flowing or its front is empty.
  state.StartWater();
  for (int step = 1; step < 10000 && state.waterPhase == GameState::Flowing && !state.FrontEmpty();
       ++step) {
    state.FloodStep(1);
    for (size_t i = 0; i < pixels.size(); ++i)
      if (at[i] < 0 && state.MaskAt(pixels[i].first, pixels[i].second)) at[i] = step;
  }
  return at;
}

std::vector<Built> SpareWalls(const LevelData& level, const Outcome& played) {
  std::vector<Built> spare;
  for (const Built& wall : played.built) {
    std::vector<uint8_t> keys = played.keys;
    // That wall's tick is zeroed entirely, direction keys included. The wall counts as spare when
    // the replay wins without a lost life, whatever the dry total.
    keys[wall.tick] = 0;
    const Outcome o = Replay(level, keys);
    if (o.won && !o.lostLife) spare.push_back(wall);
  }
  return spare;
}

std::vector<std::string> LookProblems(const LevelData& level) {
  std::vector<std::string> problems;
  auto cell = [](int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; };
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      // Dead trees are checked like trees.
      if (!(level.Get(c, r) & (Tree | DeadTree))) continue;
      // A tree in the top row gets only this message, since there is no cell above it to check.
      if (r == 0) {
        problems.push_back("tree " + cell(c, r) + " in the top row: its picture would be cut off");
        continue;
      }
      const uint32_t above = level.Get(c, r - 1);
      if (above & (Faucet | PlayerStart | Tree | DeadTree | ClockItem))
        problems.push_back("the crown of tree " + cell(c, r) + " hides what stands in " +
                           cell(c, r - 1));
      // The wall between the tree and the cell above counts whether it is set as the tree's top or
      // the upper cell's bottom.
      if ((level.Get(c, r) & WallTop) || (above & WallBottom))
        problems.push_back("the crown of tree " + cell(c, r) + " hides the wall above it");
    }
  }
  return problems;
}

}  // namespace levelplan
