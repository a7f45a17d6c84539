// LevelSet: what makes the 99 levels a set rather than a heap: no board twice (also not mirrored),
// no more than two levels in a row on the same idea, and a difficulty curve over groups of ten
// (more walls, less margin), summarised for difficulty.md.
// Relies on LevelData only.
#pragma once

#include <string>
#include <vector>

class LevelData;

namespace levelplan {

// The board mirrored left to right and/or top to bottom, walls turned with it.
LevelData Mirror(const LevelData& level, bool leftRight, bool topBottom);

// Whether two boards are the same under one of the four mirrorings (walls, springs, start, trees,
// clocks; names and fill limits do not count).
bool SameBoard(const LevelData& a, const LevelData& b);

// What the set needs to know of one proven level.
struct LevelFacts {
  int number = 0;
  std::string idea;  // the plan's "# idea: WORD" line
  int walls = 0;
  int margin = 0;
};

// A group of ten levels (the last may be shorter) and its medians.
struct Group {
  int first = 0, last = 0;
  double walls = 0, margin = 0;
};
std::vector<Group> Groups(const std::vector<LevelFacts>& levels);

// What is wrong with the set, one message each: three levels in a row on one idea, a level without
// an idea, a group easier than the one before in both walls and margin, and the last group below
// `lastWalls` walls or above `lastMargin` ticks of margin (medians).
std::vector<std::string> SetProblems(const std::vector<LevelFacts>& levels, int lastWalls,
                                     int lastMargin);

}  // namespace levelplan
