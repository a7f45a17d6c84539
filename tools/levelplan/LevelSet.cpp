// LevelSet: mirrored boards, groups of ten and the rules of the set.
#include "LevelSet.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "game/model/LevelData.h"

namespace levelplan {
namespace {

// Works on a copy, so the caller's order is kept. An even count averages the middle two: {2, 5, 7,
// 9} gives 6. Empty gives 0.
double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

// Each cell moves to its mirrored place and its wall bits are swapped to match; every other bit is
// kept. Both flips together turn the board half round.
LevelData Mirror(const LevelData& level, bool leftRight, bool topBottom) {
  LevelData out = level;
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      uint32_t w = level.Get(c, r);
      if (leftRight) {
        const uint32_t l = w & WallLeft, rt = w & WallRight;
        w = (w & ~uint32_t(WallLeft | WallRight)) | (l ? uint32_t(WallRight) : 0u) |
            (rt ? uint32_t(WallLeft) : 0u);
      }
      if (topBottom) {
        const uint32_t t = w & WallTop, b = w & WallBottom;
        w = (w & ~uint32_t(WallTop | WallBottom)) | (t ? uint32_t(WallBottom) : 0u) |
            (b ? uint32_t(WallTop) : 0u);
      }
      // Column c goes to kColumns - 1 - c and row r to kRows - 1 - r, so the first and last
      // columns trade places.
      out.Set(leftRight ? LevelData::kColumns - 1 - c : c, topBottom ? LevelData::kRows - 1 - r : r,
              w);
    }
  }
  return out;
}

// The fewest differing cells over b's four mirrorings: bit 0 of m flips left-right and bit 1 flips
// top-bottom. Only the bits in kBoard are compared. fewest starts at kCells, the most cells that
// can differ.
int CellsApart(const LevelData& a, const LevelData& b) {
  constexpr uint32_t kBoard = 0x1FF;
  int fewest = LevelData::kCells;
  for (int m = 0; m < 4; ++m) {
    const LevelData mirrored = Mirror(b, m & 1, m & 2);
    int apart = 0;
    for (int c = 0; c < LevelData::kColumns; ++c)
      for (int r = 0; r < LevelData::kRows; ++r)
        apart += (a.Get(c, r) & kBoard) != (mirrored.Get(c, r) & kBoard);
    fewest = std::min(fewest, apart);
  }
  return fewest;
}

// True when a equals b or one of its mirrorings in the kBoard bits.
bool SameBoard(const LevelData& a, const LevelData& b) { return CellsApart(a, b) == 0; }

bool Alike(const LevelData& a, const LevelData& b) {
  const int apart = CellsApart(a, b);
  // Alike means not the same board but differing in under a fifth of the cells: apart * 5 <
  // kCells.
  return apart > 0 && apart * 5 < LevelData::kCells;
}

// Counts each inner edge once, whether its wall is set on one cell or on both. Edges on the
// board's border are never counted.
int StartWalls(const LevelData& level) {
  int walls = 0;
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      const uint32_t w = level.Get(c, r);
      // The edge to the right and the one below, set from either side.
      if (c + 1 < LevelData::kColumns && ((w & WallRight) || (level.Get(c + 1, r) & WallLeft)))
        ++walls;
      if (r + 1 < LevelData::kRows && ((w & WallBottom) || (level.Get(c, r + 1) & WallTop)))
        ++walls;
    }
  }
  return walls;
}

std::vector<Group> Groups(const std::vector<LevelFacts>& levels) {
  std::vector<Group> groups;
  // Groups are ten levels each in the given order, with the last one possibly shorter. first and
  // last are the level numbers at the group's ends.
  for (size_t i = 0; i < levels.size(); i += 10) {
    const size_t end = std::min(levels.size(), i + 10);
    std::vector<int> walls, margins;
    for (size_t j = i; j < end; ++j) {
      walls.push_back(levels[j].walls);
      margins.push_back(levels[j].margin);
    }
    groups.push_back({levels[i].number, levels[end - 1].number, Median(walls), Median(margins)});
  }
  return groups;
}

namespace {

// %g drops trailing zeros, so a median of 6 prints as "6" and 6.5 as "6.5".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Levels(int first, int last) {
  return "levels " + std::to_string(first) + "-" + std::to_string(last);
}

// The rules on the late levels (those from `rules.lateFirst` on), when the set reaches them.
void LateProblems(const std::vector<LevelFacts>& levels, const SetRules& rules,
                  std::vector<std::string>& problems) {
  // Late levels are chosen by number, not by position; the range names the first and last chosen
  // in the vector's order.
  std::vector<const LevelFacts*> late;
  for (const LevelFacts& l : levels)
    if (l.number >= rules.lateFirst) late.push_back(&l);
  if (late.empty()) return;
  const std::string range = Levels(late.front()->number, late.back()->number);
  const int count = static_cast<int>(late.size());
  if (rules.boards) {
    std::vector<int> walls;
    for (const LevelFacts* l : late) {
      walls.push_back(l->startWalls);
      // Each late level has its own floor, and the late levels' median has a separate one.
      if (l->startWalls < rules.boardLeast)
        problems.push_back("level " + std::to_string(l->number) + " starts with " +
                           std::to_string(l->startWalls) + " walls, fewer than " +
                           std::to_string(rules.boardLeast));
    }
    if (Median(walls) < rules.boardMedian)
      problems.push_back(range + " start with a median of " + Number(Median(walls)) +
                         " walls, fewer than " + std::to_string(rules.boardMedian));
  }
  if (rules.ideas) {
    std::map<std::string, int> uses;
    for (size_t i = 0; i < late.size(); ++i) {
      if (!late[i]->idea.empty()) ++uses[late[i]->idea];
      // Two late levels in a row on the same idea are reported; levels with no idea are neither
      // counted nor compared.
      if (i > 0 && !late[i]->idea.empty() && late[i]->idea == late[i - 1]->idea)
        problems.push_back("levels " + std::to_string(late[i - 1]->number) + " and " +
                           std::to_string(late[i]->number) + " are both on the idea " +
                           late[i]->idea);
    }
    // uses.size() is the number of distinct ideas among the late levels.
    if (static_cast<int>(uses.size()) < rules.ideaKinds)
      problems.push_back(range + " have " + std::to_string(uses.size()) + " ideas, fewer than " +
                         std::to_string(rules.ideaKinds));
    for (const auto& [idea, n] : uses)
      if (n > rules.ideaMost)
        problems.push_back("the idea " + idea + " is in " + std::to_string(n) + " of " + range +
                           ", more than " + std::to_string(rules.ideaMost));
  }
  if (rules.elements) {
    int clocks = 0, trees = 0, faucets = 0;
    for (const LevelFacts* l : late) {
      // A level counts once if it has any clock or any tree; for faucets it counts only with three
      // or more.
      clocks += l->clocks > 0;
      trees += l->trees > 0;
      faucets += l->faucets >= 3;
    }
    // A third or more: 3 * n >= count.
    if (3 * clocks < count)
      problems.push_back(range + " have clocks in " + std::to_string(clocks) +
                         " levels, fewer than a third");
    if (3 * trees < count)
      problems.push_back(range + " have trees in " + std::to_string(trees) +
                         " levels, fewer than a third");
    if (faucets < rules.manyFaucetLevels)
      problems.push_back(range + " have " + std::to_string(faucets) +
                         " levels with three faucets or more, fewer than " +
                         std::to_string(rules.manyFaucetLevels));
  }
}

}  // namespace

std::vector<std::string> SetProblems(const std::vector<LevelFacts>& levels, const SetRules& rules) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelFacts& l = levels[i];
    // A level with no idea is reported; otherwise three levels in a row on one idea are reported,
    // once for each further level that continues the run.
    if (l.idea.empty()) problems.push_back("level " + std::to_string(l.number) + " names no idea");
    else if (i >= 2 && levels[i - 1].idea == l.idea && levels[i - 2].idea == l.idea)
      problems.push_back("levels " + std::to_string(levels[i - 2].number) + " to " +
                         std::to_string(l.number) + " are all on the idea " + l.idea);
  }
  const std::vector<Group> groups = Groups(levels);
  auto name = [](const Group& g) { return Levels(g.first, g.last); };
  // A group is called easier only when its median walls drop and its median margin rises, both
  // against the group before.
  for (size_t i = 1; i < groups.size(); ++i)
    if (groups[i].walls < groups[i - 1].walls && groups[i].margin > groups[i - 1].margin)
      problems.push_back(name(groups[i]) + " are easier than " + name(groups[i - 1]) +
                         ": fewer walls and more margin");
  // Only the last group is held to the final thresholds on walls and margin.
  if (!groups.empty()) {
    const Group& g = groups.back();
    if (g.walls < rules.lastWalls)
      problems.push_back(name(g) + " need a median of " + std::to_string(rules.lastWalls) +
                         " walls or more");
    if (g.margin > rules.lastMargin)
      problems.push_back(name(g) + " leave a median margin above " +
                         std::to_string(rules.lastMargin) + " ticks");
  }
  if (rules.clocksNeeded)
    for (const LevelFacts& l : levels)
      if (l.clocks > 0 && l.winsWithoutClocks)
        problems.push_back("level " + std::to_string(l.number) +
                           " is won with its clocks taken off the board");
  // The late-level rules are appended after all the other problems.
  LateProblems(levels, rules, problems);
  return problems;
}

}  // namespace levelplan
