// levelplan: proves levels winnable. Plays each level's plan (levelN.plan beside levelN.txt) in
// the game model at difficulty 0, measures how many ticks the walls have to spare, and writes the
// input script that plays the same attempt through the real game, the expected outcome of every
// replay and the difficulty table of the set.
// Relies on LevelPlan, the level text form (tools/leveltext) and LevelData.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "../leveltext/LevelText.h"
#include "Design.h"
#include "LevelPlan.h"
#include "LevelSet.h"
#include "game/model/LevelData.h"

namespace {

constexpr int kMinMargin = 10;
constexpr int kMarginLimit = 300;

// Reads the whole file unchanged, in binary so that CRLF line ends stay in the text; false only
// when the file cannot be opened.
bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Truncates and rewrites the file; the result is the stream's state after the write, so a failed
// open or a short write both give false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The entries "N: CODE" of the section [Codes] of the text source.
std::map<int, std::string> ReadCodes(const std::string& texts) {
  // A later entry with the same number replaces an earlier one; a line without ": " is skipped,
  // and one whose start is not a number lands under 0.
  std::map<int, std::string> codes;
  std::istringstream in(texts);
  std::string line;
  bool inCodes = false;
  while (std::getline(in, line)) {
    // Stripped so that files with CRLF ends still match "[Codes]" exactly and their codes carry no
    // trailing return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Any line starting with '[' ends the current section, so only lines between "[Codes]" and the
    // next header count.
    if (!line.empty() && line[0] == '[') inCodes = line == "[Codes]";
    else if (inCodes && !line.empty() && line[0] != '#') {
      const size_t colon = line.find(": ");
      // atoi reads only the leading number: "12: ABCD" gives codes[12] = "ABCD".
      if (colon != std::string::npos) codes[std::atoi(line.c_str())] = line.substr(colon + 2);
    }
  }
  return codes;
}

// One level's result: name, idea and note come from the two files; outcome and margin from playing
// the plan; problems gathers every reason the level is not proven.
struct Proof {
  std::string name;
  std::string idea;  // the plan's "# idea: WORD" line
  std::string note;  // the level's first line, "# Level N: what it teaches"
  LevelData level;
  levelplan::Outcome outcome;
  // Stays -1 when the level or plan cannot be read or the plan does not win, so tables show -1 for
  // such levels.
  int margin = -1;
  bool winsWithoutClocks = false;     // the plan wins with the clocks taken off
  std::vector<std::string> problems;  // empty when proven
};

// Checks run in order and stop early: an unreadable level returns before the plan is read, and a
// failed play skips the margin, clock-pause, clock and wall checks; the look and name checks then
// still run.
Proof Prove(const std::string& levelPath, const std::string& planPath, std::FILE* trace = nullptr) {
  Proof proof;
  std::string text, error;
  leveltext::Level parsed;
  if (!ReadText(levelPath, text) || !leveltext::Parse(text, parsed, error)) {
    proof.problems.push_back(levelPath + ": " + (error.empty() ? "cannot be read" : error));
    return proof;
  }
  proof.name = parsed.description;
  // The note is kept only when the file starts with "# Level "; with no newline the whole text is
  // taken.
  if (text.rfind("# Level ", 0) == 0) proof.note = text.substr(0, text.find('\n'));
  LevelData& level = proof.level;
  leveltext::ToLevelData(parsed, level);
  std::vector<levelplan::Step> plan;
  // `text` is reused for the plan, so the level text is gone from here on.
  if (!ReadText(planPath, text) || !levelplan::ParsePlan(text, plan, error)) {
    proof.problems.push_back(planPath + ": " + (error.empty() ? "cannot be read" : error));
    return proof;
  }
  // When the idea line is the file's last without a newline, the length wraps to a huge value and
  // substr takes the rest of the text.
  if (const size_t at = text.find("# idea: "); at != std::string::npos)
    proof.idea = text.substr(at + 8, text.find('\n', at) - at - 8);
  levelplan::PlayOptions options;
  options.trace = trace;
  proof.outcome = levelplan::Play(level, plan, options);
  if (!proof.outcome.failure.empty()) {
    proof.problems.push_back(planPath + ": " + proof.outcome.failure);
  } else {
    // Only measured for a won play; kMarginLimit is handed to Margin as its bound.
    proof.margin = levelplan::Margin(level, proof.outcome, kMarginLimit);
    // The clock pause runs on drawn frames and may end a tick early: the score must not care.
    levelplan::PlayOptions early;
    // The same keys are replayed with only this option changed, so any change of win or score
    // comes from the clock pause alone.
    early.clockTicks = 99;
    const levelplan::Outcome other = levelplan::Replay(level, proof.outcome.keys, early);
    if (!other.won || other.score != proof.outcome.score)
      proof.problems.push_back(planPath +
                               ": the outcome depends on the exact end of a clock pause");
    // For example a margin of 7 gives "only 7 ticks of margin (needs 10)".
    if (proof.margin < kMinMargin)
      proof.problems.push_back(planPath + ": only " + std::to_string(proof.margin) +
                               " ticks of margin (needs " + std::to_string(kMinMargin) + ")");
    // False without any clock, so levels without clocks never count as winning without them.
    proof.winsWithoutClocks =
        proof.outcome.clocks > 0 && levelplan::WinsWithoutClocks(level, proof.outcome);
    if (levelplan::WinsWithoutWalls(level, proof.outcome))
      proof.problems.push_back(levelPath + ": the level is won without building a wall");
    // One problem per built wall the level can be won without, each pointing at that wall's plan
    // line.
    for (const levelplan::Built& w : levelplan::SpareWalls(level, proof.outcome))
      proof.problems.push_back(planPath + ":" + std::to_string(w.line) + ": the wall " +
                               std::to_string(w.c) + " " + std::to_string(w.r) + " " +
                               levelplan::SideName(w.side) +
                               " is not needed: the level is won without it");
  }
  for (const std::string& p : levelplan::LookProblems(level))
    proof.problems.push_back(levelPath + ": " + p);
  // "no desc" counts as no name as well as an empty description.
  if (level.Description().empty() || level.Description() == "no desc")
    proof.problems.push_back(levelPath + ": the level has no name");
  return proof;
}

// Percentages use integer division, so they round down.
void PrintProof(const Proof& p) {
  const levelplan::Outcome& o = p.outcome;
  std::printf(
      "%s: %s, %d walls, walk %d ticks, decided at tick %d, dry %u pixels (%u%%), score %d, margin "
      "%d\n",
      p.name.c_str(), o.won ? "won" : "not won", o.walls, o.walkTicks, o.endTick, o.dryTotal,
      o.dryTotal * 100 / 307200, o.score, p.margin);
  for (const std::string& problem : p.problems) std::printf("  %s\n", problem.c_str());
}

// Trace goes to stdout so it interleaves with the printed outcome.
int Check(const std::string& levelPath, const std::string& planPath, bool trace,
          const std::string& script, const std::string& code, int number) {
  const Proof proof = Prove(levelPath, planPath, trace ? stdout : nullptr);
  PrintProof(proof);
  // The script is written even for a level that is not proven; only a failed write changes the
  // exit status to 1 before the problems are looked at.
  if (!script.empty() &&
      !WriteText(script, levelplan::Script(proof.outcome, code, number, proof.name)))
    return std::fprintf(stderr, "levelplan: cannot write %s\n", script.c_str()), 1;
  return proof.problems.empty() ? 0 : 1;
}

// `number` is the position plus one, so proofs must be in level order from level 1.
std::vector<levelplan::LevelFacts> Facts(const std::vector<Proof>& proofs) {
  std::vector<levelplan::LevelFacts> facts;
  for (size_t i = 0; i < proofs.size(); ++i) {
    const Proof& p = proofs[i];
    const levelplan::Outcome& o = p.outcome;
    // Aggregate order follows the fields of LevelFacts: reordering that struct silently swaps
    // values here.
    facts.push_back({static_cast<int>(i) + 1, p.idea, o.walls, p.margin,
                     levelplan::StartWalls(p.level), o.faucets, o.trees, o.clocks,
                     p.winsWithoutClocks});
  }
  return facts;
}

// The difficulty table: the curve over groups of ten, then every level.
std::string Table(const std::vector<Proof>& proofs) {
  std::ostringstream t;
  t << "# Difficulty of the levels\n\n"
    << "Written by `levelplan set assets/levels --write`; the test "
       "`level_set`\nfails when it is not current. Walls: walls the plan builds, every one "
       "needed. Margin: flood\nsteps the water may be given ahead at difficulty 0 (50 ms a tick) "
       "and the plan still wins.\n\n"
    << "| levels | median walls | median margin | fewest walls | least margin |\n"
    << "|---|---:|---:|---:|---:|\n";
  // CheckSet compares this text byte for byte with difficulty.md, so any change in format makes
  // the file out of date until it is written again.
  const std::vector<levelplan::LevelFacts> facts = Facts(proofs);
  for (const levelplan::Group& g : levelplan::Groups(facts)) {
    // 1000 is above any wall count or margin seen here, so the first level of the group sets both;
    // an unproven level's margin of -1 becomes the group's least.
    int fewest = 1000, least = 1000;
    // Group numbers are 1-based level numbers, hence n - 1 into facts.
    for (int n = g.first; n <= g.last; ++n)
      fewest = std::min(fewest, facts[n - 1].walls), least = std::min(least, facts[n - 1].margin);
    char line[160];
    // %g prints a median such as 12 or 10.5 without trailing zeros; snprintf cuts a longer line at
    // the buffer size.
    std::snprintf(line, sizeof line, "| %d-%d | %g | %g | %d | %d |\n", g.first, g.last, g.walls,
                  g.margin, fewest, least);
    t << line;
  }
  t << "\n| level | name | idea | faucets | trees | clocks | fill % | walls | dry % | margin | "
       "ticks | score |\n"
    << "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (size_t i = 0; i < proofs.size(); ++i) {
    const Proof& p = proofs[i];
    const levelplan::Outcome& o = p.outcome;
    // The fill limit shows "-" on levels with trees, as it is not given for them.
    t << "| " << i + 1 << " | " << p.name << " | " << p.idea << " | " << o.faucets << " | "
      << o.trees << " | " << o.clocks << " | "
      << (o.trees ? std::string("-") : std::to_string(o.fillLimit)) << " | " << o.walls << " | "
      << o.dryTotal * 100 / 307200 << " | " << p.margin << " | " << o.endTick << " | " << o.score
      << " |\n";
  }
  return t.str();
}

// Level n is at index n - 1; a missing file yields a Proof with a problem, never a gap.
std::vector<Proof> ProveAll(const std::string& levels, int count) {
  std::vector<Proof> proofs;
  for (int n = 1; n <= count; ++n) {
    const std::string stem = levels + "/level" + std::to_string(n);
    proofs.push_back(Prove(stem + ".txt", stem + ".plan"));
  }
  return proofs;
}

int Build(const std::string& levels, const std::string& textsPath, const std::string& out,
          int count) {
  std::string texts;
  // Fails before any level is played, so nothing is written.
  if (!ReadText(textsPath, texts))
    return std::fprintf(stderr, "levelplan: cannot read %s\n", textsPath.c_str()), 1;
  const std::map<int, std::string> codes = ReadCodes(texts);
  std::ostringstream expected;
  // All levels are proven first so that Table can see them together after the loop.
  std::vector<Proof> proofs = ProveAll(levels, count);
  int failed = 0;
  for (int n = 1; n <= count; ++n) {
    Proof& proof = proofs[n - 1];
    const auto code = codes.find(n);
    // A level without a code is reported as not proven but still gets a script, with an empty
    // code.
    if (code == codes.end())
      proof.problems.push_back("no level code for level " + std::to_string(n));
    std::printf("%2d ", n);
    PrintProof(proof);
    // Unproven levels are only counted and printed; the exit status stays 0 for them.
    if (!proof.problems.empty()) ++failed;
    const levelplan::Outcome& o = proof.outcome;
    const std::string script = out + "/level" + std::to_string(n) + ".script";
    // A failed write stops the run, leaving the scripts of earlier levels already written.
    if (!WriteText(script,
                   levelplan::Script(o, code == codes.end() ? "" : code->second, n, proof.name)))
      return std::fprintf(stderr, "levelplan: cannot write %s\n", script.c_str()), 1;
    // The next level wraps after 99: level 98 is followed by 99, level 99 by 1.
    expected << n << " " << (n < 99 ? n + 1 : 1) << " " << o.score << "\n";
  }
  // Both files are written only after every script, and only if all scripts were written.
  if (!WriteText(out + "/expected.txt", expected.str()) ||
      !WriteText(out + "/difficulty.md", Table(proofs)))
    return std::fprintf(stderr, "levelplan: cannot write into %s\n", out.c_str()), 1;
  std::printf("%d levels, %d not proven\n", count, failed);
  return 0;
}

// The rules the set is held to. The shipped levels are held to those they pass; `pending` adds the
// ones they do not pass yet (and the last group's stricter medians), to see what is left.
levelplan::SetRules Rules(bool pending) {
  levelplan::SetRules rules;
  // With `pending` the defaults of SetRules hold: every rule on, last group at least 12 walls and
  // at most 10 ticks of margin.
  if (pending) return rules;
  // The shipped levels are held to looser last-group medians, 10 walls and 12 ticks, and the
  // late-level and alike rules are off; the clock rule stays on.
  rules.lastWalls = 10;
  rules.lastMargin = 12;
  rules.boards = rules.ideas = rules.elements = rules.alike = false;
  return rules;
}

// The rules of the whole set; with `write`, difficulty.md in the folder is rewritten first.
int CheckSet(const std::string& levels, bool write, bool pending) {
  const levelplan::SetRules rules = Rules(pending);
  // The set check always reads 99 levels, unlike build's --count.
  constexpr int kCount = 99;
  const std::vector<Proof> proofs = ProveAll(levels, kCount);
  std::vector<std::string> problems;
  for (int n = 1; n <= kCount; ++n) {
    const Proof& p = proofs[n - 1];
    for (const std::string& problem : p.problems) problems.push_back(problem);
    const std::string prefix = "# Level " + std::to_string(n) + ": ";
    // The note must be "# Level N: " for its own number followed by at least 10 more characters,
    // e.g. "# Level 7: " plus a short text of ten characters.
    if (p.note.rfind(prefix, 0) != 0 || p.note.size() < prefix.size() + 10)
      problems.push_back("level " + std::to_string(n) + " has no note \"" + prefix + "...\"");
    // Every earlier level is compared with this one, each pair once; a pair with the same board is
    // not also tested for being alike, so it gets one message.
    for (int m = 1; m < n; ++m)
      if (levelplan::SameBoard(proofs[m - 1].level, p.level))
        problems.push_back("levels " + std::to_string(m) + " and " + std::to_string(n) +
                           " have the same board (mirrored or not)");
      else if (rules.alike && levelplan::Alike(proofs[m - 1].level, p.level))
        problems.push_back("levels " + std::to_string(m) + " and " + std::to_string(n) +
                           " differ in only " +
                           std::to_string(levelplan::CellsApart(proofs[m - 1].level, p.level)) +
                           " cells (mirrored or not), fewer than a fifth");
  }
  // Set rules look at the whole sequence of facts, after every level's own problems.
  for (const std::string& problem : levelplan::SetProblems(Facts(proofs), rules))
    problems.push_back(problem);
  const std::string table = Table(proofs), path = levels + "/difficulty.md";
  std::string current;
  // With --write the file is written first, then read back below, so a written file always passes
  // the comparison.
  if (write && !WriteText(path, table))
    return std::fprintf(stderr, "levelplan: cannot write %s\n", path.c_str()), 1;
  // A file that cannot be read counts as not current.
  if (!ReadText(path, current) || current != table)
    problems.push_back(path + " is not current: levelplan set LEVELDIR --write writes it afresh");
  // The group medians are printed whether or not there are problems, to show the curve.
  for (const levelplan::Group& g : levelplan::Groups(Facts(proofs)))
    std::printf("levels %d-%d: median walls %g, median margin %g\n", g.first, g.last, g.walls,
                g.margin);
  for (const std::string& problem : problems) std::printf("  %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

// Drafts the levels of a recipe file into LEVELDIR (levelN.txt and levelN.plan).
int Design(const std::string& recipes, const std::string& levels, int only, int tries,
           bool verbose) {
  std::string text;
  if (!ReadText(recipes, text))
    return std::fprintf(stderr, "levelplan: cannot read %s\n", recipes.c_str()), 1;
  std::istringstream in(text);
  std::string line;
  int failed = 0;
  // Recipe lines are handled one by one; earlier levels are written before a later line is found
  // bad.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    levelplan::Recipe recipe;
    // A bad recipe ends the run with 1 at once, since the remaining lines are not trusted.
    if (!levelplan::ParseRecipe(line, recipe)) {
      std::fprintf(stderr, "levelplan: bad recipe \"%s\"\n", line.c_str());
      return 1;
    }
    // `only` of 0 means every recipe is drafted.
    if (only != 0 && recipe.number != only) continue;
    levelplan::Draft draft;
    // A level the search finds nothing for is counted and skipped; the others are still drafted.
    if (!levelplan::Search(recipe, tries, draft, verbose ? stdout : nullptr)) {
      std::printf("%2d %s: nothing found in %d tries\n", recipe.number, recipe.kind.c_str(), tries);
      ++failed;
      continue;
    }
    const std::string stem = levels + "/level" + std::to_string(recipe.number);
    // The note line is put before the board text so that `set` finds "# Level N: " on the first
    // line.
    const std::string note = "# Level " + std::to_string(recipe.number) + ": " + draft.note + "\n";
    if (!WriteText(stem + ".txt", note + leveltext::Print(leveltext::FromLevelData(draft.level))) ||
        !WriteText(stem + ".plan", draft.planText))
      return std::fprintf(stderr, "levelplan: cannot write %s\n", stem.c_str()), 1;
    std::printf("%2d %s: %d walls, margin %d, try %d\n", recipe.number, recipe.kind.c_str(),
                draft.walls, draft.margin, draft.tries);
  }
  // Exit 1 when any recipe produced no draft, even though the others were written.
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering shows each level's line as soon as it is printed during long runs and keeps it
  // in order with stderr messages.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{
      "Proves levels winnable: plays each level's plan (levelN.plan beside levelN.txt) in the game "
      "model at difficulty 0 and writes the input script that replays it through the game.",
      "levelplan"};
  // Exactly one subcommand must be given, so one of the branches at the end always runs.
  app.require_subcommand(1);
  std::string level, plan, script, code;
  bool trace = false;
  int number = 0;
  CLI::App* check = app.add_subcommand(
      "check",
      "play one plan and print the outcome; exit 1 when the level is not proven (lost, won without "
      "walls, less than 10 ticks of margin, or a board that reads badly)");
  check->add_option("LEVEL.txt", level, "the level text")->required()->check(kInputFile);
  check->add_option("PLAN", plan, "the plan")->required()->check(kInputFile);
  check->add_flag("--trace", trace,
                  "print every tick of the play (keys, position, water phase, clock)");
  check->add_option("--script", script, "write the input script for the game to this file");
  check->add_option("--code", code, "the level code the script types");
  check->add_option("--number", number, "the level number the script names")
      ->check(CLI::Range(1, 99));
  // `levels` is shared by build, set and design; only the chosen subcommand fills it.
  std::string levels, texts, out;
  int count = 99;
  CLI::App* build = app.add_subcommand("build",
                                       "prove levels 1..N of a folder and write into OUTDIR "
                                       "levelN.script, expected.txt (\"N NEXTLEVEL "
                                       "SCORE\" a line) and difficulty.md; lists the levels that "
                                       "are not proven, fails only when it cannot "
                                       "read or write");
  build->add_option("LEVELDIR", levels, "the folder of levelN.txt and levelN.plan")
      ->required()
      ->check(CLI::ExistingDirectory);
  build->add_option("TEXTS.txt", texts, "the text source with the level codes")
      ->required()
      ->check(kInputFile);
  build->add_option("OUTDIR", out, "the folder to write into")
      ->required()
      ->check(CLI::ExistingDirectory);
  build->add_option("--count", count, "how many levels")
      ->check(CLI::Range(1, 99))
      ->capture_default_str();
  bool write = false;
  CLI::App* set = app.add_subcommand(
      "set",
      "prove levels 1..99 of a folder and check them as a set: every level proven and with a note, "
      "no board twice (mirrored or not), no three levels in a row on one idea, every clock needed, "
      "the difficulty "
      "curve, and LEVELDIR/difficulty.md current; exit 1 when anything is wrong");
  set->add_option("LEVELDIR", levels, "the folder of levelN.txt and levelN.plan")
      ->required()
      ->check(CLI::ExistingDirectory);
  set->add_flag("--write", write, "write LEVELDIR/difficulty.md afresh first");
  bool pending = false;
  set->add_flag("--pending", pending,
                "also the rules the shipped levels do not pass yet: levels 61-99 on built boards "
                "(median 35 starting walls, none under 15), with 10 ideas or more (none in more "
                "than 5 levels, never two in a row), clocks and trees in a third of them and 10 "
                "with three faucets; no two boards alike in four fifths of "
                "their cells; 91-99 at a median of 12 walls and 10 ticks of margin");
  std::string recipes;
  int only = 0, tries = 400;
  bool verbose = false;
  CLI::App* design = app.add_subcommand(
      "design",
      "search boards and plans for the levels of a recipe file (\"N KIND SEED WALLS-WALLS "
      "MARGIN-MARGIN NAME\" a line) and write levelN.txt and levelN.plan into LEVELDIR");
  design->add_option("RECIPES", recipes, "the recipe file")->required()->check(kInputFile);
  design->add_option("LEVELDIR", levels, "the folder to write into")
      ->required()
      ->check(CLI::ExistingDirectory);
  design->add_option("--only", only, "draft only this level")->check(CLI::Range(1, 99));
  design->add_option("--tries", tries, "boards to roll per level")->capture_default_str();
  design->add_flag("--verbose", verbose, "print every draft that is rolled");
  // A status of zero or more ends the run with it, before any subcommand runs.
  if (const int status = ParseToolLine(app, argc, argv); status >= 0) return status;
  if (*check) return Check(level, plan, trace, script, code, number);
  if (*set) return CheckSet(levels, write, pending);
  if (*design) return Design(recipes, levels, only, tries, verbose);
  // Reached only when build was the subcommand given, as one is required and the others return
  // above.
  return Build(levels, texts, out, count);
}
