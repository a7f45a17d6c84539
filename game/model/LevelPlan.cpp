// LevelPlan: the plan's text, the walk planner and the step-by-step player.
#include "game/model/LevelPlan.h"

#include <algorithm>
#include <deque>
#include <sstream>

#include "game/model/GameState.h"
#include "game/model/LevelData.h"
#include "game/model/PlayRound.h"

namespace {

constexpr int kStep = PlayRound::kStep;
constexpr int kMaxX = GameState::kWidth - 32, kMaxY = GameState::kHeight - 32;

uint8_t KeyFor(uint32_t side) {
  for (const PlayRound::Way& w : PlayRound::kWays)
    if (w.wall == side) return w.action;
  return 0;
}

// Keys per tick that take the player from (x, y) to one of `goals` on the shortest walk, moves
// tested with CanMove on a copy of the board as it stands. False when no goal can be reached.
bool Walk(const LevelData& board, int x, int y, const std::vector<std::pair<int, int>>& goals,
          std::vector<uint8_t>& keys, int& endX, int& endY) {
  // The search runs on a grid of kStep-pixel positions of the box's corner: node (y / kStep) * kW
  // + x / kStep, with kW positions per row from 0 to kMaxX.
  constexpr int kW = kMaxX / kStep + 1, kH = kMaxY / kStep + 1;
  std::vector<char> goal(kW * kH, 0);
  for (const auto& g : goals) goal[(g.second / kStep) * kW + g.first / kStep] = 1;
  GameState scratch;
  // Moves are tested on a scratch copy of the board, because PlayRound::Walk needs a GameState it
  // can use.
  scratch.Level() = board;
  std::vector<int> from(kW * kH, -1);
  std::vector<uint8_t> via(kW * kH, 0);
  const int start = (y / kStep) * kW + x / kStep;
  // A start that is its own parent marks it as visited and ends the trace back in the goal branch.
  from[start] = start;
  static const uint8_t kMoves[] = {PlayRound::kUp,
                                   PlayRound::kDown,
                                   PlayRound::kLeft,
                                   PlayRound::kRight,
                                   PlayRound::kUp | PlayRound::kLeft,
                                   PlayRound::kUp | PlayRound::kRight,
                                   PlayRound::kDown | PlayRound::kLeft,
                                   PlayRound::kDown | PlayRound::kRight};
  // This is a breadth-first search in which every move, diagonal or straight, costs one tick, so
  // the first goal taken from the queue is reached in the fewest ticks. When the start is already
  // a goal, `keys` comes back empty.
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    if (goal[at]) {
      keys.clear();
      // Following the parents from the goal gives the keys last to first, so they are reversed
      // into tick order.
      for (int p = at; p != start; p = from[p]) keys.push_back(via[p]);
      std::reverse(keys.begin(), keys.end());
      endX = (at % kW) * kStep, endY = (at / kW) * kStep;
      return true;
    }
    for (uint8_t move : kMoves) {
      int px = (at % kW) * kStep, py = (at / kW) * kStep;
      // This is the tick's own movement. A blocked move leaves the position where it was, so its
      // node is already visited and skipped. A diagonal move blocked on one axis becomes a
      // straight step.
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
  // These are the ranges of the box's corner in which the wall point of that side (see
  // PlayRound::kWays) lands in the cell. For example, wall 2 3 top needs x in 48..79 and y in
  // 96..127.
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
  // The places are clamped to the board and kept only on the step grid, since Walk can reach no
  // others.
  for (int y = std::max(0, y0); y <= std::min(kMaxY, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(kMaxX, x1); ++x)
      if (x % kStep == 0 && y % kStep == 0) places.push_back({x, y});
  return places;
}

}  // namespace

const char* PlanSideName(uint32_t side) {
  switch (side) {
    case WallTop: return "top";
    case WallRight: return "right";
    case WallBottom: return "bottom";
    default: return "left";
  }
}

bool ParsePlan(const std::string& text, std::vector<PlanStep>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::string word, extra;
    // `word` is not empty here, so word[0] can be read; blank lines and '#' lines are skipped.
    if (!(words >> word) || word[0] == '#') continue;
    PlanStep step;
    step.line = lineNo;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (word == "wall" || word == "go") {
      step.kind = word == "wall" ? PlanStep::Wall : PlanStep::Go;
      if (!(words >> step.c >> step.r) || step.c < 0 || step.c >= LevelData::kColumns ||
          step.r < 0 || step.r >= LevelData::kRows)
        return fail(word + " needs a column 0..19 and a row 0..14");
      if (step.kind == PlanStep::Wall) {
        std::string side;
        // A missing side leaves `side` empty, and that line fails.
        words >> side;
        if (side == "top") step.side = WallTop;
        else if (side == "right") step.side = WallRight;
        else if (side == "bottom") step.side = WallBottom;
        else if (side == "left") step.side = WallLeft;
        else return fail("a wall's side is top, right, bottom or left");
      }
    } else if (word == "wait") {
      step.kind = PlanStep::Wait;
      if (!(words >> step.ticks) || step.ticks < 1 || step.ticks > 10000)
        return fail("wait needs ticks 1..10000");
    } else {
      return fail("unknown step \"" + word + "\" (wall, go, wait)");
    }
    // Any trailing word fails the line, so "go 1 2 3" is rejected.
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    // On a failure, `out` keeps the steps parsed before the bad line.
    out.push_back(step);
  }
  return true;
}

// Once `failure_` is set, every later call to Next returns false at once.
bool PlanPlayer::Fail(const PlanStep& step, const std::string& why) {
  failure_ = "line " + std::to_string(step.line) + ": " + why;
  building_ = nullptr;
  return false;
}

bool PlanPlayer::Next(const GameState& state, const PlayRound& round, uint8_t& actions) {
  building_ = nullptr;
  actions = 0;
  // Phases that give no action pass straight on within the same call, and each `return true` is
  // exactly one tick's actions.
  for (;;) {
    if (!failure_.empty() || index_ >= plan_.size()) return false;
    const PlanStep& step = plan_[index_];
    switch (phase_) {
      case Begin: {
        if (round.IsDecided())
          return Fail(step, "the level was decided before this step (tick " +
                                std::to_string(round.Ticks()) + ")");
        if (step.kind == PlanStep::Wait) {
          // For example, wait 3 gives three ticks without actions, and the fourth call moves on.
          waitLeft_ = step.ticks;
          phase_ = Waiting;
          continue;
        }
        const std::vector<std::pair<int, int>> goals =
            step.kind == PlanStep::Go ? std::vector<std::pair<int, int>>{{32 * step.c, 32 * step.r}}
                                      : BuildPlaces(step.c, step.r, step.side);
        walked_ = 0;
        if (!Walk(state.Level(), round.PlayerX(), round.PlayerY(), goals, walk_, goalX_, goalY_))
          return Fail(step, "the player cannot get there");
        phase_ = Walking;
        continue;
      }
      case Waiting:
        // A round decided during a wait ends it without failing. The next step's Begin then fails,
        // so a level may end only in a wait that is the plan's last step.
        if (waitLeft_ == 0 || round.IsDecided()) {
          ++index_;
          phase_ = Begin;
          continue;
        }
        --waitLeft_;
        return true;
      case Walking:
        if (round.IsDecided()) {
          phase_ = End;
          continue;
        }
        if (walked_ < walk_.size()) {
          actions = walk_[walked_++];
          return true;
        }
        // Once every key has been given, the player must stand where the search ended.
        if (round.PlayerX() != goalX_ || round.PlayerY() != goalY_)
          return Fail(step, "the walk went astray");
        phase_ = step.kind == PlanStep::Wall ? Build : End;
        // A held action builds once: let it go for a tick.
        if (phase_ == Build && !round.IsWallArmed()) return true;
        continue;
      case Build:
        actions = PlayRound::kBuild | KeyFor(step.side);
        building_ = &step;
        phase_ = Check;
        return true;
      case Check:
        // This runs on the call after the build tick, so the board already shows whether the wall
        // stands.
        if (!(state.Level().Get(step.c, step.r) & step.side))
          return Fail(step, "the wall " + std::to_string(step.c) + " " + std::to_string(step.r) +
                                " " + PlanSideName(step.side) + " was not built");
        phase_ = End;
        continue;
      case End:
        // A decided round fails here even when the level was won.
        if (round.IsDecided())
          return Fail(step, std::string(round.IsLost() ? "a life is lost at tick "
                                                       : "the level ends at tick ") +
                                std::to_string(round.Ticks()) + ", before the step is done");
        ++index_;
        phase_ = Begin;
        continue;
    }
  }
}
