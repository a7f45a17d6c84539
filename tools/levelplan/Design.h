// Design: the search that drafts levels for the set. A draft is a board built from parts (springs
// in pens with doors, a bank with gaps across the board, tree pens, a decoy ring around a pen, a
// pen shared by a spring and trees, clocks, a start inside a pen) and a plan that shuts every door.
// The search rolls boards from a seed, orders the doors by when the water reaches them, improves
// the order by playing it in the model, and keeps the first draft whose plan wins with every wall
// needed, the wanted number of walls and a margin in the wanted range.
// Relies on LevelPlan (play, margin, spare walls) and LevelData.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "game/model/LevelData.h"

namespace levelplan {

// What one level of the set should be: its kind of board, how many walls and how much margin.
struct Recipe {
  int number = 0;
  std::string kind;  // pens, bank, orchard, clocks, greedy, inside, split
  uint32_t seed = 1;
  int wallsMin = 1, wallsMax = 1;
  int marginMin = 10, marginMax = 300;
  std::string name;
};

// A level found by the search: the board, the plan's text and what the level is about.
struct Draft {
  LevelData level;
  std::vector<Step> plan;
  std::string planText;
  std::string note;  // what the level teaches or tests, one sentence
  int margin = -1;
  int walls = 0;
  int tries = 0;
};

// Parses a recipe line "N KIND SEED WALLS-WALLS MARGIN-MARGIN NAME..."; false when malformed.
bool ParseRecipe(const std::string& line, Recipe& out);

// Searches up to `tries` boards from the recipe's seed on; false when none fits. `log` gets one
// line per rejected draft when set.
bool Search(const Recipe& recipe, int tries, Draft& out, std::FILE* log = nullptr);

}  // namespace levelplan
