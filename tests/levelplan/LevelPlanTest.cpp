// levelplan: a plan is played with the game's rules and judged honestly. A pen with a near and a
// far door shows that the order of the walls decides, a wall that cannot be reached or a walk into
// the water is reported, a clock holds the water, the margin is the last head start that still
// wins, and the script holds the keys for whole ticks. Compiles the tool's LevelPlan unit in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../../tools/levelplan/LevelPlan.cpp"
#include "../../tools/levelplan/LevelSet.cpp"

namespace {

using levelplan::Outcome;
using levelplan::Step;

std::vector<Step> Plan(const std::string& text) {
  std::vector<Step> plan;
  std::string error;
  EXPECT_TRUE(levelplan::ParsePlan(text, plan, error)) << error;
  return plan;
}

void AddWall(LevelData& level, int c, int r, uint32_t side) {
  level.Set(c, r, level.Get(c, r) | side);
  if (side == WallTop && r > 0) level.Set(c, r - 1, level.Get(c, r - 1) | WallBottom);
  if (side == WallBottom && r < 14) level.Set(c, r + 1, level.Get(c, r + 1) | WallTop);
  if (side == WallLeft && c > 0) level.Set(c - 1, r, level.Get(c - 1, r) | WallRight);
  if (side == WallRight && c < 19) level.Set(c + 1, r, level.Get(c + 1, r) | WallLeft);
}

// A spring at (9, 7) in a pen of columns 8..11 and rows 5..9 with two doors: the left side of
// (8, 8), which the water reaches early, and the top of (10, 5), which it reaches late. The player
// starts above the pen at (7, 4).
LevelData Pen() {
  LevelData level;
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r) level.Set(c, r, 0);
  for (int c = 8; c <= 11; ++c) {
    if (c != 10) AddWall(level, c, 5, WallTop);
    AddWall(level, c, 9, WallBottom);
  }
  for (int r = 5; r <= 9; ++r) {
    if (r != 8) AddWall(level, 8, r, WallLeft);
    AddWall(level, 11, r, WallRight);
  }
  level.Set(9, 7, Faucet);
  level.Set(7, 4, PlayerStart);
  level.SetFillLimit(60);
  level.SetDescription("Pen");
  return level;
}

TEST(LevelPlan, TheNearDoorFirstWinsAndTheFarDoorFirstLosesALife) {
  const LevelData level = Pen();
  const Outcome good = levelplan::Play(level, Plan("wall 7 8 right\nwall 10 4 bottom\n"));
  EXPECT_TRUE(good.won) << good.failure;
  EXPECT_FALSE(good.lostLife);
  EXPECT_EQ(good.walls, 2);
  // Everything is dry but the pen's 4 x 5 cells and the outer lines of its 18 walls (a wall is a
  // line in each of its two cells), and the score is a point per 20 dry pixels (a little less:
  // each tick's remainder is dropped).
  EXPECT_EQ(good.dryTotal, 307200u - 20 * 1024 - 18 * 32);
  EXPECT_LE(good.score, int32_t(good.dryTotal / 20));
  EXPECT_GT(good.score, int32_t(good.dryTotal / 20) - good.endTick);

  const Outcome late = levelplan::Play(level, Plan("wall 10 4 bottom\nwall 7 8 right\n"));
  EXPECT_FALSE(late.won);
  EXPECT_TRUE(late.lostLife);
  EXPECT_NE(late.failure.find("line 2"), std::string::npos) << late.failure;
  EXPECT_EQ(levelplan::Margin(level, late), -1);
}

TEST(LevelPlan, MarginIsTheLastHeadStartThatKeepsTheLandDry) {
  const LevelData level = Pen();
  const Outcome good = levelplan::Play(level, Plan("wall 7 8 right\nwall 10 4 bottom\n"));
  const int margin = levelplan::Margin(level, good);
  ASSERT_GT(margin, 0);
  ASSERT_LT(margin, 300);
  levelplan::PlayOptions options;
  options.headStart = margin;
  const Outcome held = levelplan::Replay(level, good.keys, options);
  EXPECT_TRUE(held.won);
  EXPECT_EQ(held.dryTotal, good.dryTotal);
  options.headStart = margin + 1;
  const Outcome through = levelplan::Replay(level, good.keys, options);
  EXPECT_FALSE(through.won && through.dryTotal == good.dryTotal);
}

TEST(LevelPlan, ReportsWhatCannotBePlayed) {
  LevelData level = Pen();
  // The player walled in at (0, 0): no wall elsewhere can be reached.
  AddWall(level, 0, 0, WallRight);
  AddWall(level, 0, 0, WallBottom);
  level.Set(7, 4, 0);
  level.Set(0, 0, level.Get(0, 0) | PlayerStart);
  const Outcome stuck = levelplan::Play(level, Plan("wall 7 8 right\n"));
  EXPECT_FALSE(stuck.won);
  EXPECT_NE(stuck.failure.find("cannot get there"), std::string::npos) << stuck.failure;

  // A plan that never moves never starts the water.
  const Outcome idle = levelplan::Play(Pen(), Plan("wait 5\n"));
  EXPECT_FALSE(idle.won);
  EXPECT_NE(idle.failure.find("never starts"), std::string::npos) << idle.failure;

  // A walk through the pen while the water runs costs a life.
  const Outcome wet = levelplan::Play(Pen(), Plan("wall 7 8 right\ngo 9 9\n"));
  EXPECT_FALSE(wet.won);
  EXPECT_TRUE(wet.lostLife);
}

TEST(LevelPlan, AClockHoldsTheWaterLongEnoughForTheFarDoor) {
  LevelData level = Pen();
  level.Set(10, 3, ClockItem);
  // The far door first loses without the clock (see above) and wins when the clock is taken first.
  const Outcome withClock =
      levelplan::Play(level, Plan("go 10 3\nwall 10 4 bottom\nwall 7 8 right\n"));
  EXPECT_TRUE(withClock.won) << withClock.failure;
  EXPECT_EQ(withClock.clocks, 1);
  // The pause is 100 ticks: the water must not care whether it ends a tick early.
  levelplan::PlayOptions early;
  early.clockTicks = 99;
  EXPECT_EQ(levelplan::Replay(level, withClock.keys, early).score, withClock.score);
  // Taken off the board, the clock is missed: the same keys lose. A clock the near door first does
  // not need is found out.
  EXPECT_FALSE(levelplan::WinsWithoutClocks(level, withClock));
  const Outcome nearFirst = levelplan::Play(level, Plan("wall 7 8 right\nwall 10 4 bottom\n"));
  ASSERT_TRUE(nearFirst.won) << nearFirst.failure;
  EXPECT_TRUE(levelplan::WinsWithoutClocks(level, nearFirst));
}

TEST(LevelPlan, TellsWhenTheWallsAreNotNeeded) {
  LevelData closed = Pen();
  AddWall(closed, 8, 8, WallLeft);
  AddWall(closed, 10, 5, WallTop);
  const Outcome played = levelplan::Play(closed, Plan("wall 3 3 top\n"));
  ASSERT_TRUE(played.won) << played.failure;
  EXPECT_TRUE(levelplan::WinsWithoutWalls(closed, played));

  const LevelData open = Pen();
  EXPECT_FALSE(levelplan::WinsWithoutWalls(
      open, levelplan::Play(open, Plan("wall 7 8 right\nwall 10 4 bottom\n"))));
}

TEST(LevelPlan, NamesEveryWallTheLevelIsWonWithout) {
  const LevelData level = Pen();
  // Both doors are needed; a wall beside the start (line 1) is not.
  const Outcome played =
      levelplan::Play(level, Plan("wall 7 4 right\nwall 7 8 right\nwall 10 4 bottom\n"));
  ASSERT_TRUE(played.won) << played.failure;
  ASSERT_EQ(played.built.size(), 3u);
  const std::vector<levelplan::Built> spare = levelplan::SpareWalls(level, played);
  ASSERT_EQ(spare.size(), 1u);
  EXPECT_EQ(spare[0].line, 1);
  EXPECT_EQ(spare[0].side, uint32_t(WallRight));
  EXPECT_TRUE(levelplan::SpareWalls(
                  level, levelplan::Play(level, Plan("wall 7 8 right\nwall 10 4 bottom\n")))
                  .empty());
  // A wall that keeps the fill limit is needed: the spring in a corner pocket of two cells whose
  // last side is built; without it the water takes the board, far below the limit.
  LevelData corner;
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r) corner.Set(c, r, 0);
  corner.Set(0, 0, Faucet);
  corner.Set(2, 1, PlayerStart);
  AddWall(corner, 0, 1, WallBottom);
  AddWall(corner, 0, 1, WallRight);
  corner.SetFillLimit(90);
  const Outcome fenced = levelplan::Play(corner, Plan("wall 1 0 left\n"));
  ASSERT_TRUE(fenced.won) << fenced.failure;
  EXPECT_TRUE(levelplan::SpareWalls(corner, fenced).empty());
}

TEST(LevelPlan, BoardsAreTheSameUnderEveryMirroring) {
  const LevelData pen = Pen();
  for (int m = 0; m < 4; ++m) {
    const LevelData mirrored = levelplan::Mirror(pen, m & 1, m & 2);
    EXPECT_TRUE(levelplan::SameBoard(pen, mirrored)) << m;
    EXPECT_TRUE(levelplan::SameBoard(mirrored, pen)) << m;
  }
  // The near door on the left of (8, 8) is on the right of (11, 8) once mirrored left to right,
  // and the wall pairs stay whole.
  const LevelData flipped = levelplan::Mirror(pen, true, false);
  EXPECT_FALSE(flipped.Get(11, 8) & WallRight);
  EXPECT_TRUE(flipped.Get(11, 7) & WallRight);
  EXPECT_TRUE(flipped.Get(12, 7) & WallLeft);
  EXPECT_TRUE(flipped.Get(10, 7) & Faucet);
  // One wall more, or the spring in another cell, is another board; names do not count.
  LevelData other = Pen();
  AddWall(other, 0, 0, WallRight);
  EXPECT_FALSE(levelplan::SameBoard(pen, other));
  other = Pen();
  other.Set(9, 7, 0);
  other.Set(9, 6, Faucet);
  EXPECT_FALSE(levelplan::SameBoard(pen, other));
  other = Pen();
  other.SetDescription("Another name");
  EXPECT_TRUE(levelplan::SameBoard(pen, other));
}

TEST(LevelPlan, TheSetRisesAndVaries) {
  // Groups of ten: 1-10 with 2 walls and 40 ticks, 11-20 with 3 walls and 30 ticks, 21-25 last.
  std::vector<levelplan::LevelFacts> levels;
  for (int n = 1; n <= 25; ++n)
    levels.push_back({n, n % 2 ? "pens" : "bank",
                      n <= 10   ? 2
                      : n <= 20 ? 3
                                : 12,
                      n <= 10   ? 40
                      : n <= 20 ? 30
                                : 11});
  const std::vector<levelplan::Group> groups = levelplan::Groups(levels);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].first, 21);
  EXPECT_EQ(groups[2].last, 25);
  EXPECT_EQ(groups[1].walls, 3);
  levelplan::SetRules rules;
  rules.lastWalls = 10;
  rules.lastMargin = 12;
  EXPECT_TRUE(levelplan::SetProblems(levels, rules).empty());

  auto problems = [&rules](const std::vector<levelplan::LevelFacts>& set) {
    const std::vector<std::string> all = levelplan::SetProblems(set, rules);
    std::string joined;
    for (const std::string& p : all) joined += p + "\n";
    return joined;
  };
  std::vector<levelplan::LevelFacts> same = levels;
  same[4].idea = same[5].idea = same[6].idea = "orchard";
  EXPECT_EQ(problems(same), "levels 5 to 7 are all on the idea orchard\n");
  same = levels;
  same[3].idea.clear();
  EXPECT_EQ(problems(same), "level 4 names no idea\n");
  // 11-20 easier than 1-10 on both counts; an even group's median is the mean of its middle two.
  std::vector<levelplan::LevelFacts> easier = levels;
  for (int i = 10; i < 20; ++i) easier[i].walls = 1, easier[i].margin = i < 15 ? 50 : 60;
  EXPECT_EQ(levelplan::Groups(easier)[1].margin, 55);
  EXPECT_EQ(problems(easier),
            "levels 11-20 are easier than levels 1-10: fewer walls and more margin\n");
  // Only fewer walls, or only more margin, is a change of pace and allowed.
  for (int i = 10; i < 20; ++i) easier[i].margin = 20;
  EXPECT_EQ(problems(easier), "");
  std::vector<levelplan::LevelFacts> soft = levels;
  for (int i = 20; i < 25; ++i) soft[i].walls = 9, soft[i].margin = 13;
  EXPECT_EQ(problems(soft),
            "levels 21-25 need a median of 10 walls or more\n"
            "levels 21-25 leave a median margin above 12 ticks\n");
}

// The rules of the late levels on a small set: levels 4-9 are late, need 3 ideas (none in more than
// 2 levels), clocks and trees in a third, 2 levels with three faucets and built boards.
TEST(LevelPlan, TheLateLevelsAreBuiltVariedAndFull) {
  levelplan::SetRules rules;
  rules.lastWalls = 0;
  rules.lastMargin = 100;
  rules.lateFirst = 4;
  rules.ideaKinds = 3;
  rules.ideaMost = 2;
  rules.manyFaucetLevels = 2;
  const char* ideas[] = {"pens",  "bank",    "pens", "rooms",  "maze",
                         "rooms", "islands", "maze", "islands"};
  std::vector<levelplan::LevelFacts> good;
  for (int n = 1; n <= 9; ++n) {
    levelplan::LevelFacts l;
    l.number = n;
    l.idea = ideas[n - 1];
    l.walls = 5;
    l.margin = 20;
    l.startWalls = n < 4 ? 0 : 30 + n;  // 34..39 late: median 36.5
    l.faucets = n == 5 || n == 8 ? 3 : 1;
    l.clocks = n == 4 || n == 7 ? 2 : 0;
    l.trees = n == 6 || n == 9 ? 4 : 0;
    good.push_back(l);
  }
  auto problems = [&rules](const std::vector<levelplan::LevelFacts>& set) {
    std::string joined;
    for (const std::string& p : levelplan::SetProblems(set, rules)) joined += p + "\n";
    return joined;
  };
  ASSERT_EQ(problems(good), "");
  using Change = void (*)(std::vector<levelplan::LevelFacts>&);
  const struct {
    Change change;
    const char* expected;
  } cases[] = {
      // An early level's empty board and repeated ideas do not count.
      {[](auto& s) { s[0].idea = s[1].idea = "rooms"; }, ""},
      {[](auto& s) { s[5].startWalls = 14; }, "level 6 starts with 14 walls, fewer than 15\n"},
      {[](auto& s) { s[3].startWalls = s[4].startWalls = s[6].startWalls = 20; },
       "levels 4-9 start with a median of 28 walls, fewer than 35\n"},
      {[](auto& s) { s[5].idea = "maze", s[7].idea = "rooms"; },
       "levels 5 and 6 are both on the idea maze\n"},
      {[](auto& s) { s[7].idea = "rooms"; }, "the idea rooms is in 3 of levels 4-9, more than 2\n"},
      {[](auto& s) { s[6].idea = s[8].idea = "maze", s[7].idea = "rooms"; },
       "levels 4-9 have 2 ideas, fewer than 3\nthe idea maze is in 3 of levels 4-9, more than "
       "2\nthe idea rooms is in 3 of levels 4-9, more than 2\n"},
      {[](auto& s) { s[6].clocks = 0; },
       "levels 4-9 have clocks in 1 levels, fewer than a third\n"},
      {[](auto& s) { s[8].trees = 0; }, "levels 4-9 have trees in 1 levels, fewer than a third\n"},
      {[](auto& s) { s[7].faucets = 2; },
       "levels 4-9 have 1 levels with three faucets or more, fewer than 2\n"},
      // Clocks count in every level, early ones too.
      {[](auto& s) { s[1].clocks = 1, s[1].winsWithoutClocks = true; },
       "level 2 is won with its clocks taken off the board\n"},
      {[](auto& s) { s[1].winsWithoutClocks = true; }, ""},
  };
  for (const auto& c : cases) {
    std::vector<levelplan::LevelFacts> set = good;
    c.change(set);
    EXPECT_EQ(problems(set), c.expected);
  }
  // Switched off, a rule says nothing.
  std::vector<levelplan::LevelFacts> bare = good;
  for (levelplan::LevelFacts& l : bare) l.startWalls = 0, l.clocks = l.trees = 0, l.faucets = 1;
  bare[5].idea = "maze";
  bare[1].clocks = 1, bare[1].winsWithoutClocks = true;
  rules.boards = rules.ideas = rules.elements = rules.clocksNeeded = false;
  EXPECT_EQ(problems(bare), "");
}

TEST(LevelPlan, CountsStartingWallsAndFindsAlikeBoards) {
  const LevelData pen = Pen();
  // The pen of 4 by 5 cells with its two doors open: 3 + 4 walls across, 4 + 5 down.
  EXPECT_EQ(levelplan::StartWalls(pen), 16);
  EXPECT_EQ(levelplan::StartWalls(levelplan::Mirror(pen, true, true)), 16);
  LevelData rim = pen;
  AddWall(rim, 0, 0, WallLeft);                 // the board's rim is no wall
  rim.Set(19, 14, rim.Get(19, 14) | WallLeft);  // one side set is one wall
  EXPECT_EQ(levelplan::StartWalls(rim), 17);

  // One wall more, mirrored or not, is a board alike; the same board is a twin, not alike.
  LevelData near = levelplan::Mirror(pen, true, false);
  AddWall(near, 3, 12, WallRight);
  EXPECT_EQ(levelplan::CellsApart(pen, near), 2);
  EXPECT_TRUE(levelplan::Alike(pen, near));
  EXPECT_FALSE(levelplan::Alike(pen, levelplan::Mirror(pen, false, true)));
  // Two walls across the board touch 2 x 2 x 20 cells: 80 of 300, more than a fifth. One wall
  // across touches 40 cells, and with 19 more cells it is still alike; 20 more, not.
  LevelData far = pen;
  for (int c = 0; c < 20; ++c) AddWall(far, c, 1, WallBottom), AddWall(far, c, 12, WallBottom);
  EXPECT_EQ(levelplan::CellsApart(pen, far), 80);
  EXPECT_FALSE(levelplan::Alike(pen, far));
  LevelData edge = pen;
  for (int c = 0; c < 20; ++c) AddWall(edge, c, 1, WallBottom);
  for (int c = 0; c < 19; ++c) edge.Set(c, 13, ClockItem);
  EXPECT_EQ(levelplan::CellsApart(pen, edge), 59);
  EXPECT_TRUE(levelplan::Alike(pen, edge));
  edge.Set(19, 13, ClockItem);
  EXPECT_FALSE(levelplan::Alike(pen, edge));
}

TEST(LevelPlan, RefusesMalformedPlansNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"wall 20 0 top\n", "line 1: wall needs a column 0..19 and a row 0..14"},
      {"# c\nwall 1 1 up\n", "line 2: a wall's side is top, right, bottom or left"},
      {"go 1\n", "line 1: go needs a column 0..19 and a row 0..14"},
      {"wait 0\n", "line 1: wait needs ticks 1..10000"},
      {"go 1 2 3\n", "line 1: unexpected \"3\""},
      {"\njump 1 2\n", "line 2: unknown step \"jump\" (wall, go, wait)"},
  };
  for (const auto& c : cases) {
    std::vector<Step> plan;
    std::string error;
    EXPECT_FALSE(levelplan::ParsePlan(c.text, plan, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(LevelPlan, ScriptHoldsTheKeysForWholeTicksAfterTheCode) {
  const Outcome good = levelplan::Play(Pen(), Plan("wall 7 8 right\nwall 10 4 bottom\n"));
  const std::string script = levelplan::Script(good, "D7V4", 2, "Pen");
  EXPECT_NE(script.find("click 80 445\n"), std::string::npos);
  EXPECT_NE(script.find("type D7V4\nkey Return\n"), std::string::npos);
  // From the first key down to the settling water, every key goes up again and the waits add up
  // to the ticks of the walk.
  const size_t first = script.find("\ndown ") + 1, settle = script.find("# the water settles");
  ASSERT_LT(first, settle);
  std::istringstream in(script.substr(first, settle - first));
  std::string word;
  long waited = 0;
  int downs = 0, ups = 0;
  while (in >> word) {
    if (word == "wait") {
      long ms;
      in >> ms;
      waited += ms;
    } else {
      (word == "down" ? downs : ups)++;
      in >> word;
    }
  }
  EXPECT_EQ(downs, ups);
  EXPECT_EQ(waited, 50L * long(good.keys.size()));
  EXPECT_NE(script.find("key Space\n"), std::string::npos);
}

TEST(LevelPlan, LookProblemsFindCutOffTreesAndHiddenThings) {
  LevelData level = Pen();
  EXPECT_TRUE(levelplan::LookProblems(level).empty());
  level.Set(2, 0, Tree);  // top row
  level.Set(4, 3, Tree);
  level.Set(4, 2, ClockItem);  // under the crown
  level.Set(6, 3, Tree);
  AddWall(level, 6, 3, WallTop);  // a wall under the crown
  const std::vector<std::string> problems = levelplan::LookProblems(level);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("(2, 0) in the top row"), std::string::npos);
  EXPECT_NE(problems[1].find("hides what stands in (4, 2)"), std::string::npos);
  EXPECT_NE(problems[2].find("(6, 3) hides the wall"), std::string::npos);
}

}  // namespace
