// LevelSet: mirrored boards, groups of ten and the rules of the set.
#include "LevelSet.h"

#include <algorithm>

#include "game/model/LevelData.h"

namespace levelplan {
namespace {

double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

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
      out.Set(leftRight ? LevelData::kColumns - 1 - c : c, topBottom ? LevelData::kRows - 1 - r : r,
              w);
    }
  }
  return out;
}

bool SameBoard(const LevelData& a, const LevelData& b) {
  constexpr uint32_t kBoard = 0x1FF;
  for (int m = 0; m < 4; ++m) {
    const LevelData mirrored = Mirror(b, m & 1, m & 2);
    bool same = true;
    for (int c = 0; c < LevelData::kColumns && same; ++c)
      for (int r = 0; r < LevelData::kRows && same; ++r)
        same = (a.Get(c, r) & kBoard) == (mirrored.Get(c, r) & kBoard);
    if (same) return true;
  }
  return false;
}

std::vector<Group> Groups(const std::vector<LevelFacts>& levels) {
  std::vector<Group> groups;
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

std::vector<std::string> SetProblems(const std::vector<LevelFacts>& levels, int lastWalls,
                                     int lastMargin) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelFacts& l = levels[i];
    if (l.idea.empty()) problems.push_back("level " + std::to_string(l.number) + " names no idea");
    else if (i >= 2 && levels[i - 1].idea == l.idea && levels[i - 2].idea == l.idea)
      problems.push_back("levels " + std::to_string(levels[i - 2].number) + " to " +
                         std::to_string(l.number) + " are all on the idea " + l.idea);
  }
  const std::vector<Group> groups = Groups(levels);
  auto name = [](const Group& g) {
    return "levels " + std::to_string(g.first) + "-" + std::to_string(g.last);
  };
  for (size_t i = 1; i < groups.size(); ++i)
    if (groups[i].walls < groups[i - 1].walls && groups[i].margin > groups[i - 1].margin)
      problems.push_back(name(groups[i]) + " are easier than " + name(groups[i - 1]) +
                         ": fewer walls and more margin");
  if (!groups.empty()) {
    const Group& g = groups.back();
    if (g.walls < lastWalls)
      problems.push_back(name(g) + " need a median of " + std::to_string(lastWalls) +
                         " walls or more");
    if (g.margin > lastMargin)
      problems.push_back(name(g) + " leave a median margin above " + std::to_string(lastMargin) +
                         " ticks");
  }
  return problems;
}

}  // namespace levelplan
