// Design: boards rolled from parts, plans searched for them, drafts judged like the shipped levels.
#include "Design.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace levelplan {
namespace {

// A small generator of our own, so that a seed gives the same board on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    for (int i = 0; i < 4; ++i) Next();
  }
  uint32_t Next() {
    s_ ^= s_ << 13, s_ ^= s_ >> 7, s_ ^= s_ << 17;
    return static_cast<uint32_t>(s_ >> 16);
  }
  int In(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % (hi - lo + 1)); }
  bool Chance(int percent) { return In(0, 99) < percent; }

 private:
  uint64_t s_;
};

uint32_t Opposite(uint32_t side) {
  switch (side) {
    case WallTop: return WallBottom;
    case WallBottom: return WallTop;
    case WallLeft: return WallRight;
    default: return WallLeft;
  }
}

void Neighbour(int c, int r, uint32_t side, int& nc, int& nr) {
  nc = c + (side == WallRight) - (side == WallLeft);
  nr = r + (side == WallBottom) - (side == WallTop);
}

// An edge the plan must shut, named from the side the player should build it on first.
struct Door {
  int c = 0, r = 0;
  uint32_t side = 0;
};

// The midpoint of an edge, on the far side of its line from cell (c, r): where the water shows that
// it has reached the edge from either side.
std::pair<int, int> EdgePixel(const Door& d) {
  const int x = 32 * d.c, y = 32 * d.r;
  switch (d.side) {
    case WallTop: return {x + 16, y};
    case WallBottom: return {x + 16, y + 31};
    case WallLeft: return {x, y + 16};
    default: return {x + 31, y + 16};
  }
}

struct Rect {
  int x0, y0, w, h;
  bool Inside(int c, int r) const { return c >= x0 && c < x0 + w && r >= y0 && r < y0 + h; }
};

// A board under construction: walls, items, the cells that parts hold, and the doors.
class Board {
 public:
  Board() {
    for (int c = 0; c < 20; ++c)
      for (int r = 0; r < 15; ++r) level.Set(c, r, 0), held[c][r] = false;
  }

  void Wall(int c, int r, uint32_t side) {
    level.Set(c, r, level.Get(c, r) | side);
    int nc, nr;
    Neighbour(c, r, side, nc, nr);
    if (nc >= 0 && nc < 20 && nr >= 0 && nr < 15)
      level.Set(nc, nr, level.Get(nc, nr) | Opposite(side));
  }

  // Whether a rectangle and a ring of `halo` cells around it is free and off the board's edge.
  bool Free(const Rect& rc, int halo) const {
    if (rc.x0 < 1 || rc.y0 < 1 || rc.x0 + rc.w > 19 || rc.y0 + rc.h > 14) return false;
    for (int c = rc.x0 - halo; c < rc.x0 + rc.w + halo; ++c)
      for (int r = rc.y0 - halo; r < rc.y0 + rc.h + halo; ++r)
        if (c >= 0 && c < 20 && r >= 0 && r < 15 && held[c][r]) return false;
    return true;
  }
  void Hold(const Rect& rc) {
    for (int c = rc.x0; c < rc.x0 + rc.w; ++c)
      for (int r = rc.y0; r < rc.y0 + rc.h; ++r) held[c][r] = true;
  }

  // Walls round a rectangle but for `doors` of its edges, which become doors named from outside.
  // With a spring at (sc, sr) inside, doors are put only where the water needs `far` flood steps
  // or more to get to them, as long as there are enough such edges.
  void Pen(const Rect& rc, int doors, Rng& rng, int sc = -1, int sr = -1, int far = 0) {
    std::vector<Door> edges;  // named from inside
    for (int c = rc.x0; c < rc.x0 + rc.w; ++c) {
      edges.push_back({c, rc.y0, WallTop});
      edges.push_back({c, rc.y0 + rc.h - 1, WallBottom});
    }
    for (int r = rc.y0; r < rc.y0 + rc.h; ++r) {
      edges.push_back({rc.x0, r, WallLeft});
      edges.push_back({rc.x0 + rc.w - 1, r, WallRight});
    }
    for (int i = static_cast<int>(edges.size()) - 1; i > 0; --i)
      std::swap(edges[i], edges[rng.In(0, i)]);
    if (sc >= 0) {
      auto steps = [&](const Door& e) {
        const int dx = std::abs(e.c - sc), dy = std::abs(e.r - sr);
        const bool across = e.side == WallLeft || e.side == WallRight;
        return 16 * dx + 32 * dy + (across ? 16 : 32);
      };
      std::stable_partition(edges.begin(), edges.end(),
                            [&](const Door& e) { return steps(e) >= far; });
    }
    doors = std::min<int>(doors, static_cast<int>(edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
      const Door& e = edges[i];
      if (static_cast<int>(i) < doors) {
        int nc, nr;
        Neighbour(e.c, e.r, e.side, nc, nr);
        this->doors.push_back({nc, nr, Opposite(e.side)});
      } else {
        Wall(e.c, e.r, e.side);
      }
    }
    Hold(rc);
  }

  // A free rectangle of the given size range with `halo` free cells around, or false.
  // Parts after the first are looked for close to it first, so that the walk between them is
  // short.
  bool Place(Rng& rng, int wMin, int wMax, int hMin, int hMax, int halo, Rect& out) {
    for (int attempt = 0; attempt < 300; ++attempt) {
      const int w = rng.In(wMin, wMax), h = rng.In(hMin, hMax);
      Rect rc{rng.In(1, 19 - w), rng.In(1, 14 - h), w, h};
      if (anchorC >= 0 && attempt < 200) {
        rc.x0 = std::clamp(anchorC + rng.In(-5 - w, 5), 1, 19 - w);
        rc.y0 = std::clamp(anchorR + rng.In(-4 - h, 4), 1, 14 - h);
      }
      if (!Free(rc, halo)) continue;
      if (anchorC < 0) anchorC = rc.x0 + w / 2, anchorR = rc.y0 + h / 2;
      out = rc;
      return true;
    }
    return false;
  }
  int anchorC = -1, anchorR = -1;

  // Whether a tree may stand in (c, r): not in the top row, nothing in the cell above it and no
  // wall between them, and nothing in the cell below (whose crown would cover this one).
  bool TreeFits(int c, int r) const {
    if (r < 1 || (level.Get(c, r) & 0x1F0)) return false;
    if ((level.Get(c, r - 1) & 0x1F0) || (level.Get(c, r) & WallTop)) return false;
    if (r < 14 && (level.Get(c, r + 1) & (Tree | DeadTree))) return false;
    return true;
  }
  void Put(int c, int r, uint32_t what) { level.Set(c, r, level.Get(c, r) | what); }

  LevelData level;
  bool held[20][15];
  std::vector<Door> doors;
  std::vector<std::pair<int, int>> clocks;
};

// Parts. Each returns false when it finds no room.
bool SpringPen(Board& b, Rng& rng, int doors, int springs = 1) {
  Rect rc;
  if (!b.Place(rng, 3, 6, 3, 5, 1, rc)) return false;
  const int sc = rc.x0 + rng.In(0, rc.w - 1), sr = rc.y0 + rng.In(0, rc.h - 1);
  b.Pen(rc, doors, rng, sc, sr, rng.In(40, 90));
  b.Put(sc, sr, Faucet);
  for (int i = 1; i < springs; ++i)
    b.Put(rc.x0 + rng.In(0, rc.w - 1), rc.y0 + rng.In(0, rc.h - 1), Faucet);
  return true;
}

bool TreePen(Board& b, Rng& rng, int doors) {
  Rect rc;
  if (!b.Place(rng, 2, 4, 2, 3, 1, rc)) return false;
  b.Pen(rc, doors, rng);
  int planted = 0;
  for (int tries = 0; tries < 20 && planted < 2; ++tries) {
    const int c = rc.x0 + rng.In(0, rc.w - 1), r = rc.y0 + 1 + rng.In(0, rc.h - 2);
    if (b.TreeFits(c, r)) b.Put(c, r, Tree), ++planted;
  }
  return planted > 0;
}

// A row of trees in the open that the player has to walk round.
bool Hedge(Board& b, Rng& rng) {
  Rect rc;
  if (!b.Place(rng, 3, 7, 1, 1, 1, rc)) return false;
  for (int c = rc.x0; c < rc.x0 + rc.w; ++c)
    if (!b.TreeFits(c, rc.y0)) return false;
  for (int c = rc.x0; c < rc.x0 + rc.w; ++c) b.Put(c, rc.y0, Tree);
  b.Hold(rc);
  return true;
}

// A wall across the whole board with `gaps` doors; the springs lie on the first side.
void Bank(Board& b, Rng& rng, int gaps, int springs) {
  const bool vertical = rng.Chance(60);
  const int length = vertical ? 15 : 20;
  const int at = vertical ? rng.In(5, 9) : rng.In(4, 6);  // the first cell beyond the line
  std::vector<int> cells(length);
  for (int i = 0; i < length; ++i) cells[i] = i;
  for (int i = length - 1; i > 0; --i) std::swap(cells[i], cells[rng.In(0, i)]);
  for (int i = 0; i < length; ++i) {
    const int c = vertical ? at : cells[i], r = vertical ? cells[i] : at;
    const uint32_t side = vertical ? WallLeft : WallTop;
    if (i < gaps) b.doors.push_back({c, r, side});
    else b.Wall(c, r, side);
  }
  for (int i = 0; i < length; ++i) {
    for (int d = -1; d <= 0; ++d) {
      const int c = vertical ? at + d : i, r = vertical ? i : at + d;
      b.held[c][r] = true;
    }
  }
  for (int i = 0; i < springs; ++i) {
    for (int tries = 0; tries < 50; ++tries) {
      const int c = vertical ? rng.In(0, at - 2) : rng.In(0, 19);
      const int r = vertical ? rng.In(0, 14) : rng.In(0, at - 2);
      if (!b.held[c][r]) {
        b.Put(c, r, Faucet), b.held[c][r] = true;
        break;
      }
    }
  }
  // Everything on the springs' side is theirs.
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r)
      if (vertical ? c < at : r < at) b.held[c][r] = true;
}

// A spring in a small pen with doors, inside a larger ring with a gap or two that would be the
// cheap fence: the fill limit asks for the small pen.
bool Decoy(Board& b, Rng& rng, int doors) {
  Rect outer;
  if (!b.Place(rng, 8, 10, 7, 8, 1, outer)) return false;
  const Rect inner{outer.x0 + rng.In(2, outer.w - 5), outer.y0 + rng.In(2, outer.h - 5), 3, 3};
  Board ring;  // the ring's own walls and gaps, copied onto the board without its doors
  ring.Pen(outer, rng.In(1, 2), rng);
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r) b.level.Set(c, r, b.level.Get(c, r) | ring.level.Get(c, r));
  const int sc = inner.x0 + 1, sr = inner.y0 + 1;
  b.Pen(inner, doors, rng, sc, sr, 48);
  b.Put(sc, sr, Faucet);
  // The player starts between the ring and the pen.
  for (int tries = 0; tries < 100; ++tries) {
    const int c = outer.x0 + rng.In(0, outer.w - 1), r = outer.y0 + rng.In(0, outer.h - 1);
    if (inner.Inside(c, r)) continue;
    b.Put(c, r, PlayerStart);
    break;
  }
  b.Hold(outer);
  return true;
}

// One pen shared by a spring and trees, parted by a wall with `gaps` missing pieces.
bool Split(Board& b, Rng& rng, int gaps) {
  Rect rc;
  if (!b.Place(rng, 7, 12, std::max(3, gaps), 6, 1, rc)) return false;
  b.Pen(rc, 0, rng);
  const int at = rc.x0 + rng.In(3, rc.w - 3);  // first column of the trees' part
  // The way in, on the trees' side: the water never gets there once the parting wall stands.
  const int way = rng.In(at, rc.x0 + rc.w - 1);
  const bool top = rng.Chance(50);
  const int wr = top ? rc.y0 : rc.y0 + rc.h - 1;
  const uint32_t ws = top ? WallTop : WallBottom;
  b.level.Set(way, wr, b.level.Get(way, wr) & ~ws);
  const int nr = top ? wr - 1 : wr + 1;
  b.level.Set(way, nr, b.level.Get(way, nr) & ~Opposite(ws));
  std::vector<int> rows;
  for (int r = rc.y0; r < rc.y0 + rc.h; ++r) rows.push_back(r);
  for (int i = static_cast<int>(rows.size()) - 1; i > 0; --i)
    std::swap(rows[i], rows[rng.In(0, i)]);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<int>(i) < gaps) b.doors.push_back({at, rows[i], WallLeft});
    else b.Wall(at, rows[i], WallLeft);
  }
  b.Put(rc.x0 + rng.In(0, 1), rc.y0 + rng.In(0, rc.h - 1), Faucet);
  int planted = 0;
  for (int tries = 0; tries < 30 && planted < 3; ++tries) {
    const int c = rng.In(at + 1, rc.x0 + rc.w - 1), r = rc.y0 + 1 + rng.In(0, rc.h - 2);
    if ((c != way || r != wr) && b.TreeFits(c, r)) b.Put(c, r, Tree), ++planted;
  }
  // The player starts in the trees' part.
  for (int tries = 0; tries < 100; ++tries) {
    const int c = rng.In(at, rc.x0 + rc.w - 1), r = rng.In(rc.y0, rc.y0 + rc.h - 1);
    if ((b.level.Get(c, r) & 0x1F0) || (r < 14 && (b.level.Get(c, r + 1) & Tree))) continue;
    b.Put(c, r, PlayerStart);
    return planted > 0;
  }
  return false;
}

bool PutStart(Board& b, Rng& rng, const Rect* inside = nullptr) {
  for (int tries = 0; tries < 300; ++tries) {
    const int c = inside ? inside->x0 + rng.In(0, inside->w - 1) : rng.In(0, 19);
    const int r = inside ? inside->y0 + rng.In(0, inside->h - 1) : rng.In(0, 14);
    if ((b.level.Get(c, r) & 0x1F0) || (!inside && b.held[c][r])) continue;
    if (r < 14 && (b.level.Get(c, r + 1) & Tree)) continue;
    b.Put(c, r, PlayerStart);
    return true;
  }
  return false;
}

void PutClocks(Board& b, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    for (int tries = 0; tries < 100; ++tries) {
      const int c = rng.In(0, 19), r = rng.In(0, 14);
      if (b.held[c][r] || (b.level.Get(c, r) & 0x1F0)) continue;
      if (r < 14 && (b.level.Get(c, r + 1) & Tree)) continue;
      b.Put(c, r, ClockItem), b.held[c][r] = true, b.clocks.push_back({c, r});
      break;
    }
  }
}

// Moves the start to a free cell at most `radius` cells from (c, r); false when the cell it
// picked is taken.
bool MoveStart(LevelData& level, const Board& b, int c, int r, int radius, Rng& rng) {
  const int nc = std::clamp(c + rng.In(-radius, radius), 0, 19);
  const int nr = std::clamp(r + rng.In(-radius, radius), 0, 14);
  if (b.held[nc][nr] || (level.Get(nc, nr) & 0x1F0) || (nr < 14 && (level.Get(nc, nr + 1) & Tree)))
    return false;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 15; ++y) level.Set(x, y, level.Get(x, y) & ~uint32_t(PlayerStart));
  level.Set(nc, nr, level.Get(nc, nr) | PlayerStart);
  return true;
}

// Splits `total` doors over `parts` parts, each at least one.
std::vector<int> Share(Rng& rng, int total, int parts) {
  std::vector<int> share(parts, 1);
  for (int i = parts; i < total; ++i) ++share[rng.In(0, parts - 1)];
  return share;
}

// Rolls a board of the recipe's kind with `walls` doors; false when the parts did not fit.
bool Roll(const std::string& kind, int walls, Rng& rng, Board& b, std::string& note) {
  const bool hedges = walls >= 6 && rng.Chance(35);
  if (kind == "pens" || kind == "inside" || kind == "clocks") {
    const int pens =
        std::min(walls, kind == "inside" ? rng.In(1, 2) : rng.In(1 + (walls > 4), 2 + walls / 5));
    const std::vector<int> share = Share(rng, walls, pens);
    Rect first{};
    for (int i = 0; i < pens; ++i) {
      if (!SpringPen(b, rng, share[i])) return false;
      if (i == 0) {
        // The pen just placed is the last held rectangle with a faucet: find its bounds again.
        first = Rect{20, 15, 0, 0};
        int x1 = -1, y1 = -1;
        for (int c = 0; c < 20; ++c)
          for (int r = 0; r < 15; ++r)
            if (b.held[c][r]) {
              first.x0 = std::min(first.x0, c), first.y0 = std::min(first.y0, r);
              x1 = std::max(x1, c), y1 = std::max(y1, r);
            }
        first.w = x1 - first.x0 + 1, first.h = y1 - first.y0 + 1;
      }
    }
    if (hedges && !Hedge(b, rng)) return false;
    if (kind == "clocks") PutClocks(b, rng, rng.In(2, 3));
    if (!PutStart(b, rng, kind == "inside" ? &first : nullptr)) return false;
    if (kind == "inside")
      note = "You start in a spring's pen: the first door is shut from inside or behind you.";
    else if (kind == "clocks")
      note = std::to_string(pens) +
             " springs and clocks: take the clocks in the order that buys "
             "the most time.";
    else
      note = std::to_string(pens) + " springs in pens with " + std::to_string(walls) +
             " doors: the water reaches them at different times.";
  } else if (kind == "bank") {
    // Every gap: tree pens on the dry side would make the gaps spare (the fill limit plays no
    // part with trees), hedges do not (the water would reach them).
    const int gaps = std::min(walls, 14);
    Bank(b, rng, gaps, rng.In(1, 2));
    if (hedges && !Hedge(b, rng)) return false;
    if (!PutStart(b, rng)) return false;
    note = "A bank with " + std::to_string(gaps) +
           " gaps: close them from the dry side, nearest to the spring first.";
  } else if (kind == "orchard") {
    const int pens = std::min(walls, rng.In(2, 4));
    for (int d : Share(rng, walls, pens))
      if (!TreePen(b, rng, d)) return false;
    for (int i = rng.In(1, 2); i > 0; --i) {
      Rect rc;
      if (!b.Place(rng, 1, 1, 1, 1, 1, rc)) return false;
      b.Put(rc.x0, rc.y0, Faucet), b.Hold(rc);
    }
    if (hedges && !Hedge(b, rng)) return false;
    if (!PutStart(b, rng)) return false;
    note = "Springs in the open and " + std::to_string(pens) +
           " tree pens: shut every pen before the water gets there.";
  } else if (kind == "greedy") {
    const int inner = std::min(rng.In(2, 4), walls);
    if (!Decoy(b, rng, inner)) return false;
    if (walls > inner && !SpringPen(b, rng, walls - inner)) return false;
    note =
        "The ring round the spring is the cheap fence, but it keeps too little dry: shut the "
        "small pen inside it.";
  } else if (kind == "split") {
    const int gaps = std::min(walls, rng.In(2, 4));
    if (!Split(b, rng, gaps)) return false;
    if (walls > gaps && !SpringPen(b, rng, walls - gaps)) return false;
    if (hedges && !Hedge(b, rng)) return false;
    note = "A spring and trees share a pen: finish the wall between them, from inside.";
  } else {
    return false;
  }
  return true;
}

// A step of a plan under search: a door (built from its first cell or from the other side), or a
// clock to walk to.
struct Item {
  bool clock = false;
  Door door;
  bool other = false;
  int deadline = 0;  // flood steps until the water reaches the door, when nothing is built
};

std::vector<Step> ToPlan(const std::vector<Item>& items) {
  std::vector<Step> plan;
  for (const Item& it : items) {
    Step s;
    if (it.clock) {
      s.kind = Step::Go, s.c = it.door.c, s.r = it.door.r;
    } else {
      s.kind = Step::Wall, s.c = it.door.c, s.r = it.door.r, s.side = it.door.side;
      if (it.other) {
        Neighbour(it.door.c, it.door.r, it.door.side, s.c, s.r);
        s.side = Opposite(it.door.side);
      }
    }
    s.line = static_cast<int>(plan.size()) + 1;
    plan.push_back(s);
  }
  return plan;
}

// How well an order does: the least slack of its walls (flood steps the water still needed to
// reach the door when its wall went up), far below zero when the plan fails.
long Score(const LevelData& level, const std::vector<Item>& items, Outcome* keep = nullptr) {
  const Outcome o = Play(level, ToPlan(items));
  if (keep) *keep = o;
  if (!o.won || o.lostLife) return -100000 + 100 * static_cast<long>(o.built.size());
  long slack = 100000;
  size_t w = 0;
  for (const Item& it : items) {
    if (it.clock) continue;
    if (w >= o.built.size()) break;
    slack = std::min<long>(slack, it.deadline - o.built[w].floodSteps);
    ++w;
  }
  return slack * 4 - o.walkTicks / 50;
}

std::string PlanText(const std::vector<Step>& plan, const std::string& kind) {
  std::ostringstream s;
  s << "# idea: " << kind << "\n";
  for (const Step& st : plan) {
    if (st.kind == Step::Go) s << "go " << st.c << " " << st.r << "\n";
    else s << "wall " << st.c << " " << st.r << " " << SideName(st.side) << "\n";
  }
  return s.str();
}

}  // namespace

bool ParseRecipe(const std::string& line, Recipe& out) {
  std::istringstream in(line);
  std::string walls, margin;
  if (!(in >> out.number >> out.kind >> out.seed >> walls >> margin)) return false;
  if (std::sscanf(walls.c_str(), "%d-%d", &out.wallsMin, &out.wallsMax) != 2 ||
      std::sscanf(margin.c_str(), "%d-%d", &out.marginMin, &out.marginMax) != 2)
    return false;
  std::getline(in >> std::ws, out.name);
  return !out.name.empty() && out.wallsMin >= 1 && out.wallsMin <= out.wallsMax;
}

bool Search(const Recipe& recipe, int tries, Draft& out, std::FILE* log) {
  for (int t = 0; t < tries; ++t) {
    Rng rng(recipe.seed * 1000003ull + t);
    const int walls = rng.In(recipe.wallsMin, recipe.wallsMax);
    Board b;
    std::string note;
    if (!Roll(recipe.kind, walls, rng, b, note)) continue;
    b.level.SetDescription(recipe.name);
    b.level.SetAuthor("Rivulon");
    b.level.SetFillLimit(50);
    // Deadlines: when the water reaches each door with nothing built.
    std::vector<std::pair<int, int>> pixels;
    for (const Door& d : b.doors) pixels.push_back(EdgePixel(d));
    const std::vector<int> at = Arrivals(b.level, pixels);
    std::vector<Item> items;
    bool dry = false;
    for (size_t i = 0; i < b.doors.size(); ++i) {
      if (at[i] < 0) dry = true;  // a door the water never reaches is no door
      items.push_back({false, b.doors[i], false, at[i]});
    }
    if (dry || items.empty()) continue;
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.deadline < b.deadline; });
    // Start near the door the water reaches first; the margin is tuned by moving away from it.
    if (recipe.kind != "inside" && recipe.kind != "split" && recipe.kind != "greedy") {
      for (int i = 0; i < 20; ++i)
        if (MoveStart(b.level, b, items[0].door.c, items[0].door.r, 2, rng)) break;
    }
    // Clocks go first in the order; the search moves or drops them.
    for (const auto& c : b.clocks) items.insert(items.begin(), Item{true, {c.first, c.second, 0}});
    // Improve the order until it wins: the margin is tuned afterwards by the start. An order that
    // fails in its first half is not worth the time.
    long best = Score(b.level, items);
    if (best < -100000 + 100 * static_cast<long>(b.doors.size() / 2)) continue;
    for (int i = 0; i < 16 && best < 0; ++i) {
      std::vector<Item> next = items;
      const int n = static_cast<int>(next.size());
      const int move = rng.In(0, 3);
      const int a = rng.In(0, n - 1), c = rng.In(0, n - 1);
      if (move == 0) std::swap(next[a], next[c]);
      else if (move == 1) {
        const Item it = next[a];
        next.erase(next.begin() + a);
        next.insert(next.begin() + std::min(c, n - 1), it);
      } else if (move == 2 && !next[a].clock) next[a].other = !next[a].other;
      else if (move == 3 && next[a].clock && n > 1) next.erase(next.begin() + a);
      else continue;
      const long s = Score(b.level, next);
      if (s >= best) best = s, items = std::move(next);
    }
    Outcome played;
    if (Score(b.level, items, &played) < -1000) {
      if (log) std::fprintf(log, "  try %d: no plan wins (%s)\n", t, played.failure.c_str());
      continue;
    }
    int clocksTaken = 0;
    for (const Item& it : items) clocksTaken += it.clock;
    if (recipe.kind == "clocks" && clocksTaken == 0) continue;
    // The fill limit: a little below what the plan keeps dry, so a leak loses.
    if (played.trees == 0) {
      const int share = static_cast<int>(played.dryTotal * 100 / 307200);
      if (share < 30) continue;
      b.level.SetFillLimit(std::min(95, share - 2));
    }
    const std::vector<Step> plan = ToPlan(items);
    // The board as rolled, then with the start moved: how far the player has to go first is what
    // tunes the margin.
    for (int move = 0; move < 24; ++move) {
      LevelData level = b.level;
      if (move > 0) {
        if (recipe.kind == "inside") break;  // the start is the point of the level
        int sc = 0, sr = 0;
        for (int c = 0; c < 20; ++c)
          for (int r = 0; r < 15; ++r)
            if (b.level.Get(c, r) & PlayerStart) sc = c, sr = r;
        if (!MoveStart(level, b, sc, sr, 1 + move / 3, rng)) continue;
      }
      played = Play(level, plan);
      if (!played.won || played.lostLife) continue;
      if (played.walls < recipe.wallsMin || played.walls > recipe.wallsMax) break;
      // The least slack of a wall is close to the margin and never far above it (walls built
      // earlier only delay the water): measure the margin only when it may fit.
      int slack = 100000;
      for (size_t w = 0, i = 0; i < items.size() && w < played.built.size(); ++i)
        if (!items[i].clock)
          slack = std::min(slack, items[i].deadline - played.built[w++].floodSteps);
      if (slack > recipe.marginMax + 2 || slack < recipe.marginMin - 25) continue;
      const int margin = Margin(level, played);
      if (log)
        std::fprintf(log, "  try %d.%d: %d walls, margin %d\n", t, move, played.walls, margin);
      if (margin < recipe.marginMin || margin > recipe.marginMax) continue;
      if (!SpareWalls(level, played).empty() || WinsWithoutWalls(level, played) ||
          !LookProblems(level).empty())
        break;
      PlayOptions early;
      early.clockTicks = 99;
      const Outcome other = Replay(level, played.keys, early);
      if (!other.won || other.score != played.score) continue;
      out.level = level;
      out.plan = plan;
      out.planText = PlanText(plan, recipe.kind);
      out.note = note;
      out.margin = margin;
      out.walls = played.walls;
      out.tries = t + 1;
      return true;
    }
  }
  return false;
}

}  // namespace levelplan
