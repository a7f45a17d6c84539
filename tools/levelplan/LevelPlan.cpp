// LevelPlan: plan parsing, the walk planner, plays through the game's round of play, and the
// script.
#include "LevelPlan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>

#include "engine/frame/VariableStore.h"
#include "game/model/GameState.h"
#include "game/model/LevelData.h"
#include "game/model/PlayRound.h"

namespace levelplan {
namespace {

constexpr int kStep = PlayRound::kStep;
constexpr int kMaxX = GameState::kWidth - 32, kMaxY = GameState::kHeight - 32;
const int kTickMs = PlayRound::TickMilliseconds(0);
constexpr int kDecideLimit = 20000;  // ticks after the walk before a level counts as undecided

uint8_t KeyFor(uint32_t side) {
  for (const PlayRound::Way& w : PlayRound::kWays)
    if (w.wall == side) return w.action;
  return 0;
}

// A round of play at difficulty 0 on a GameState of its own, without the opening. The clock
// pause, which the game counts down by drawn time, is counted here in ticks.
class Model {
 public:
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
  bool Armed() const { return round_.IsWallArmed(); }
  bool WaterStarted() const { return state_.waterPhase != GameState::Idle; }
  int32_t Score() const { return variables_.GetInt(GameState::kScore); }
  uint32_t DryTotal() const { return round_.DryTotal(); }
  int PlayerX() const { return round_.PlayerX(); }
  int PlayerY() const { return round_.PlayerY(); }
  GameState& State() { return state_; }

 private:
  PlayOptions options_;
  VariableStore variables_;
  GameState state_;
  PlayRound round_{state_};
  int clockLeft_ = 0;
};

// Keys per tick that take the player from (x, y) to one of `goals` on the shortest walk, moves
// tested with CanMove on a copy of the board as it stands. False when no goal can be reached.
bool Walk(const LevelData& board, int x, int y, const std::vector<std::pair<int, int>>& goals,
          std::vector<uint8_t>& keys, int& endX, int& endY) {
  constexpr int kW = kMaxX / kStep + 1, kH = kMaxY / kStep + 1;
  std::vector<char> goal(kW * kH, 0);
  for (const auto& g : goals) goal[(g.second / kStep) * kW + g.first / kStep] = 1;
  GameState scratch;
  scratch.Level() = board;
  std::vector<int> from(kW * kH, -1);
  std::vector<uint8_t> via(kW * kH, 0);
  const int start = (y / kStep) * kW + x / kStep;
  from[start] = start;
  static const uint8_t kMoves[] = {PlayRound::kUp,
                                   PlayRound::kDown,
                                   PlayRound::kLeft,
                                   PlayRound::kRight,
                                   PlayRound::kUp | PlayRound::kLeft,
                                   PlayRound::kUp | PlayRound::kRight,
                                   PlayRound::kDown | PlayRound::kLeft,
                                   PlayRound::kDown | PlayRound::kRight};
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    if (goal[at]) {
      keys.clear();
      for (int p = at; p != start; p = from[p]) keys.push_back(via[p]);
      std::reverse(keys.begin(), keys.end());
      endX = (at % kW) * kStep, endY = (at / kW) * kStep;
      return true;
    }
    for (uint8_t move : kMoves) {
      int px = (at % kW) * kStep, py = (at / kW) * kStep;
      PlayRound::Walk(scratch, px, py, move);
      const int next = (py / kStep) * kW + px / kStep;
      if (from[next] != -1) continue;
      from[next] = at;
      via[next] = move;
      queue.push_back(next);
    }
  }
  return false;
}

// Places of the player's box from which building `side` lands on cell (c, r).
std::vector<std::pair<int, int>> BuildPlaces(int c, int r, uint32_t side) {
  int x0, x1, y0, y1;
  if (side == WallTop || side == WallBottom) {
    x0 = 32 * c - 16, x1 = 32 * c + 15;
    y0 = side == WallTop ? 32 * r : 32 * r - 31;
    y1 = side == WallTop ? 32 * r + 31 : 32 * r;
  } else {
    y0 = 32 * r - 16, y1 = 32 * r + 15;
    x0 = side == WallLeft ? 32 * c : 32 * c - 31;
    x1 = side == WallLeft ? 32 * c + 31 : 32 * c;
  }
  std::vector<std::pair<int, int>> places;
  for (int y = std::max(0, y0); y <= std::min(kMaxY, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(kMaxX, x1); ++x)
      if (x % kStep == 0 && y % kStep == 0) places.push_back({x, y});
  return places;
}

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
  if (!model.WaterStarted() && out.failure.empty())
    out.failure = "the plan never moves, so the water never starts";
  for (int i = 0; i < kDecideLimit && !model.Decided() && model.WaterStarted(); ++i) model.Tick(0);
  out.endTick = model.TickCount();
  out.won = model.Won();
  out.lostLife = model.LostLife();
  out.walls = model.Walls();
  out.dryTotal = model.DryTotal();
  out.score = model.Score();
  if (out.failure.empty()) {
    if (out.lostLife) out.failure = "a life is lost at tick " + std::to_string(out.endTick);
    else if (!out.won) out.failure = "the level is not decided";
  }
}

}  // namespace

const char* SideName(uint32_t side) {
  switch (side) {
    case WallTop: return "top";
    case WallRight: return "right";
    case WallBottom: return "bottom";
    default: return "left";
  }
}

bool ParsePlan(const std::string& text, std::vector<Step>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::string word, extra;
    if (!(words >> word) || word[0] == '#') continue;
    Step step;
    step.line = lineNo;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (word == "wall" || word == "go") {
      step.kind = word == "wall" ? Step::Wall : Step::Go;
      if (!(words >> step.c >> step.r) || step.c < 0 || step.c >= LevelData::kColumns ||
          step.r < 0 || step.r >= LevelData::kRows)
        return fail(word + " needs a column 0..19 and a row 0..14");
      if (step.kind == Step::Wall) {
        std::string side;
        words >> side;
        if (side == "top") step.side = WallTop;
        else if (side == "right") step.side = WallRight;
        else if (side == "bottom") step.side = WallBottom;
        else if (side == "left") step.side = WallLeft;
        else return fail("a wall's side is top, right, bottom or left");
      }
    } else if (word == "wait") {
      step.kind = Step::Wait;
      if (!(words >> step.ticks) || step.ticks < 1 || step.ticks > 10000)
        return fail("wait needs ticks 1..10000");
    } else {
      return fail("unknown step \"" + word + "\" (wall, go, wait)");
    }
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    out.push_back(step);
  }
  return true;
}

Outcome Play(const LevelData& level, const std::vector<Step>& plan, const PlayOptions& options) {
  Outcome out;
  Count(level, out);
  Model model(level, options);
  auto tick = [&](uint8_t keys) {
    out.keys.push_back(keys);
    model.Tick(keys);
  };
  for (const Step& step : plan) {
    const std::string where = "line " + std::to_string(step.line) + ": ";
    if (model.Decided()) {
      out.failure = where + "the level was decided before this step (tick " +
                    std::to_string(model.TickCount()) + ")";
      break;
    }
    if (step.kind == Step::Wait) {
      for (int i = 0; i < step.ticks && !model.Decided(); ++i) tick(0);
      continue;
    }
    const std::vector<std::pair<int, int>> goals =
        step.kind == Step::Go ? std::vector<std::pair<int, int>>{{32 * step.c, 32 * step.r}}
                              : BuildPlaces(step.c, step.r, step.side);
    std::vector<uint8_t> walk;
    int gx = 0, gy = 0;
    if (!Walk(model.State().Level(), model.PlayerX(), model.PlayerY(), goals, walk, gx, gy)) {
      out.failure = where + "the player cannot get there";
      break;
    }
    for (uint8_t keys : walk) {
      if (model.Decided()) break;
      tick(keys);
    }
    if (!model.Decided() && (model.PlayerX() != gx || model.PlayerY() != gy)) {
      out.failure = where + "the walk went astray";
      break;
    }
    if (step.kind == Step::Wall && !model.Decided()) {
      if (!model.Armed()) tick(0);  // a held action builds once: let go for a tick
      const int before = model.Walls();
      tick(PlayRound::kBuild | KeyFor(step.side));
      if (model.Walls() != before)
        out.built.push_back({static_cast<int>(out.keys.size()) - 1, step.c, step.r, step.side,
                             step.line, model.FloodSteps()});
      if (!(model.State().Level().Get(step.c, step.r) & step.side)) {
        out.failure = where + "the wall " + std::to_string(step.c) + " " + std::to_string(step.r) +
                      " " + SideName(step.side) + " was not built";
        break;
      }
    }
    if (model.Decided()) {
      out.failure = where +
                    (model.LostLife() ? "a life is lost at tick " : "the level ends at tick ") +
                    std::to_string(model.TickCount()) + ", before the step is done";
      break;
    }
  }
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
    return o.won && !o.lostLife && o.dryTotal == played.dryTotal;
  };
  if (!played.won || played.lostLife) return -1;
  // Every head start up to 10 must hold; beyond, the first that fails is found by halving.
  for (int h = 1; h <= std::min(10, limit); ++h)
    if (!holds(h)) return h - 1;
  if (limit <= 10 || holds(limit)) return limit;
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
  static const std::pair<uint8_t, const char*> kNames[] = {{PlayRound::kBuild, "Space"},
                                                           {PlayRound::kUp, "Up"},
                                                           {PlayRound::kDown, "Down"},
                                                           {PlayRound::kLeft, "Left"},
                                                           {PlayRound::kRight, "Right"}};
  uint8_t held = 0;
  size_t i = 0;
  while (i < outcome.keys.size()) {
    const uint8_t keys = outcome.keys[i];
    size_t run = 1;
    while (i + run < outcome.keys.size() && outcome.keys[i + run] == keys) ++run;
    for (const auto& [key, keyName] : kNames)
      if ((held & key) && !(keys & key)) s << "up " << keyName << "\n";
    for (const auto& [key, keyName] : kNames)
      if (!(held & key) && (keys & key)) s << "down " << keyName << "\n";
    held = keys;
    s << "wait " << run * kTickMs << "\n";
    i += run;
  }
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
  for (uint8_t k : played.keys) walk.push_back((k & PlayRound::kBuild) ? 0 : k);
  const Outcome o = Replay(level, walk);
  return o.won && !o.lostLife;
}

bool WinsWithoutClocks(const LevelData& level, const Outcome& played) {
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
      if (!(level.Get(c, r) & (Tree | DeadTree))) continue;
      if (r == 0) {
        problems.push_back("tree " + cell(c, r) + " in the top row: its picture would be cut off");
        continue;
      }
      const uint32_t above = level.Get(c, r - 1);
      if (above & (Faucet | PlayerStart | Tree | DeadTree | ClockItem))
        problems.push_back("the crown of tree " + cell(c, r) + " hides what stands in " +
                           cell(c, r - 1));
      if ((level.Get(c, r) & WallTop) || (above & WallBottom))
        problems.push_back("the crown of tree " + cell(c, r) + " hides the wall above it");
    }
  }
  return problems;
}

}  // namespace levelplan
