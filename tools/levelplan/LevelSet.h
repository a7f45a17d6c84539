// LevelSet: what makes the 99 levels a set rather than a heap: no board twice (also not mirrored)
// and no two nearly alike, no more than two levels in a row on the same idea, late levels with
// built boards, many ideas and the elements back, and a difficulty curve over groups of ten (more
// walls, less margin), summarised for difficulty.md.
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

// How many cells two boards differ in (walls, springs, start, trees, clocks), under the mirroring
// of `b` that brings it closest to `a`; 0 for the same board.
int CellsApart(const LevelData& a, const LevelData& b);

// Whether two different boards are nearly alike: under their closest mirroring they differ in fewer
// than a fifth of the cells.
bool Alike(const LevelData& a, const LevelData& b);

// The wall edges a board starts with, each edge once (the board's rim is no wall).
int StartWalls(const LevelData& level);

// What the set needs to know of one proven level.
struct LevelFacts {
  int number = 0;
  std::string idea;  // the plan's "# idea: WORD" line
  int walls = 0;     // walls the plan builds
  int margin = 0;
  int startWalls = 0;  // wall edges on the board at the start
  int faucets = 0, trees = 0, clocks = 0;
  bool winsWithoutClocks = false;  // the plan still wins with the clocks taken off the board
};

// The rules the set is held to beyond every level being proven. Each rule on the late levels can
// be switched off, so that a rule the shipped levels do not pass yet can be built and tested
// before it is kept.
struct SetRules {
  int lastWalls = 12;   // the last group's median walls at least this
  int lastMargin = 10;  // the last group's median margin at most this
  int lateFirst = 61;   // the late levels: from this one to the end
  // Built boards: the late levels start with a median of `boardMedian` wall edges, none with fewer
  // than `boardLeast`.
  bool boards = true;
  int boardMedian = 35, boardLeast = 15;
  // Many ideas: at least `ideaKinds` different ones across the late levels, none in more than
  // `ideaMost` of them, never the same idea twice in a row.
  bool ideas = true;
  int ideaKinds = 10, ideaMost = 5;
  // The elements come back: clocks in a third of the late levels or more, trees in a third or
  // more, and at least `manyFaucetLevels` levels with three faucets or more.
  bool elements = true;
  int manyFaucetLevels = 10;
  // Every clock needed, in every level: with the clocks taken off, the same plan loses.
  bool clocksNeeded = true;
  // No two boards nearly alike (see Alike); the caller checks it, as it takes the boards.
  bool alike = true;
};

// A group of ten levels (the last may be shorter) and its medians.
struct Group {
  int first = 0, last = 0;
  double walls = 0, margin = 0;
};
std::vector<Group> Groups(const std::vector<LevelFacts>& levels);

// What is wrong with the set, one message each: three levels in a row on one idea, a level without
// an idea, a group easier than the one before in both walls and margin, the last group below
// `rules.lastWalls` walls or above `rules.lastMargin` ticks of margin (medians), and the rules on
// the late levels and the clocks that are switched on.
std::vector<std::string> SetProblems(const std::vector<LevelFacts>& levels, const SetRules& rules);

}  // namespace levelplan
