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
#include "LevelPlan.h"
#include "game/LevelData.h"

namespace {

constexpr int kMinMargin = 10;
constexpr int kMarginLimit = 300;

bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The entries "N: CODE" of the section [Codes] of the text source.
std::map<int, std::string> ReadCodes(const std::string& texts) {
  std::map<int, std::string> codes;
  std::istringstream in(texts);
  std::string line;
  bool inCodes = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inCodes = line == "[Codes]";
    else if (inCodes && !line.empty() && line[0] != '#') {
      const size_t colon = line.find(": ");
      if (colon != std::string::npos) codes[std::atoi(line.c_str())] = line.substr(colon + 2);
    }
  }
  return codes;
}

struct Proof {
  std::string name;
  levelplan::Outcome outcome;
  int margin = -1;
  std::vector<std::string> problems;  // empty when proven
};

Proof Prove(const std::string& levelPath, const std::string& planPath, std::FILE* trace = nullptr) {
  Proof proof;
  std::string text, error;
  leveltext::Level parsed;
  if (!ReadText(levelPath, text) || !leveltext::Parse(text, parsed, error)) {
    proof.problems.push_back(levelPath + ": " + (error.empty() ? "cannot be read" : error));
    return proof;
  }
  proof.name = parsed.description;
  LevelData level;
  leveltext::ToLevelData(parsed, level);
  std::vector<levelplan::Step> plan;
  if (!ReadText(planPath, text) || !levelplan::ParsePlan(text, plan, error)) {
    proof.problems.push_back(planPath + ": " + (error.empty() ? "cannot be read" : error));
    return proof;
  }
  levelplan::PlayOptions options;
  options.trace = trace;
  proof.outcome = levelplan::Play(level, plan, options);
  if (!proof.outcome.failure.empty()) {
    proof.problems.push_back(planPath + ": " + proof.outcome.failure);
  } else {
    proof.margin = levelplan::Margin(level, proof.outcome, kMarginLimit);
    // The clock pause runs on drawn frames and may end a tick early: the score must not care.
    levelplan::PlayOptions early;
    early.clockTicks = 99;
    const levelplan::Outcome other = levelplan::Replay(level, proof.outcome.keys, early);
    if (!other.won || other.score != proof.outcome.score)
      proof.problems.push_back(planPath +
                               ": the outcome depends on the exact end of a clock pause");
    if (proof.margin < kMinMargin)
      proof.problems.push_back(planPath + ": only " + std::to_string(proof.margin) +
                               " ticks of margin (needs " + std::to_string(kMinMargin) + ")");
    if (levelplan::WinsWithoutWalls(level, proof.outcome))
      proof.problems.push_back(levelPath + ": the level is won without building a wall");
    for (const levelplan::Built& w : levelplan::SpareWalls(level, proof.outcome))
      proof.problems.push_back(planPath + ":" + std::to_string(w.line) + ": the wall " +
                               std::to_string(w.c) + " " + std::to_string(w.r) + " " +
                               levelplan::SideName(w.side) +
                               " is not needed: the level is won without it");
  }
  for (const std::string& p : levelplan::LookProblems(level))
    proof.problems.push_back(levelPath + ": " + p);
  if (level.Description().empty() || level.Description() == "no desc")
    proof.problems.push_back(levelPath + ": the level has no name");
  return proof;
}

void PrintProof(const Proof& p) {
  const levelplan::Outcome& o = p.outcome;
  std::printf(
      "%s: %s, %d walls, walk %d ticks, decided at tick %d, dry %u pixels (%u%%), score %d, margin "
      "%d\n",
      p.name.c_str(), o.won ? "won" : "not won", o.walls, o.walkTicks, o.endTick, o.dryTotal,
      o.dryTotal * 100 / 307200, o.score, p.margin);
  for (const std::string& problem : p.problems) std::printf("  %s\n", problem.c_str());
}

int Check(const std::string& levelPath, const std::string& planPath, bool trace,
          const std::string& script, const std::string& code, int number) {
  const Proof proof = Prove(levelPath, planPath, trace ? stdout : nullptr);
  PrintProof(proof);
  if (!script.empty() &&
      !WriteText(script, levelplan::Script(proof.outcome, code, number, proof.name)))
    return std::fprintf(stderr, "levelplan: cannot write %s\n", script.c_str()), 1;
  return proof.problems.empty() ? 0 : 1;
}

int Build(const std::string& levels, const std::string& textsPath, const std::string& out,
          int count) {
  std::string texts;
  if (!ReadText(textsPath, texts))
    return std::fprintf(stderr, "levelplan: cannot read %s\n", textsPath.c_str()), 1;
  const std::map<int, std::string> codes = ReadCodes(texts);
  std::ostringstream expected, table;
  table << "| level | name | faucets | trees | clocks | fill % | walls | dry % | margin | ticks | "
           "score |\n"
        << "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  int failed = 0;
  for (int n = 1; n <= count; ++n) {
    const std::string stem = levels + "/level" + std::to_string(n);
    Proof proof = Prove(stem + ".txt", stem + ".plan");
    const auto code = codes.find(n);
    if (code == codes.end())
      proof.problems.push_back("no level code for level " + std::to_string(n));
    std::printf("%2d ", n);
    PrintProof(proof);
    if (!proof.problems.empty()) ++failed;
    const levelplan::Outcome& o = proof.outcome;
    const std::string script = out + "/level" + std::to_string(n) + ".script";
    if (!WriteText(script,
                   levelplan::Script(o, code == codes.end() ? "" : code->second, n, proof.name)))
      return std::fprintf(stderr, "levelplan: cannot write %s\n", script.c_str()), 1;
    expected << n << " " << (n < 99 ? n + 1 : 1) << " " << o.score << "\n";
    table << "| " << n << " | " << proof.name << " | " << o.faucets << " | " << o.trees << " | "
          << o.clocks << " | " << (o.trees ? std::string("-") : std::to_string(o.fillLimit))
          << " | " << o.walls << " | " << o.dryTotal * 100 / 307200 << " | " << proof.margin
          << " | " << o.endTick << " | " << o.score << " |\n";
  }
  if (!WriteText(out + "/expected.txt", expected.str()) ||
      !WriteText(out + "/difficulty.md", table.str()))
    return std::fprintf(stderr, "levelplan: cannot write into %s\n", out.c_str()), 1;
  std::printf("%d levels, %d not proven\n", count, failed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Proves levels winnable: plays each level's plan (levelN.plan beside levelN.txt) in the game "
      "model at difficulty 0 and writes the input script that replays it through the game.",
      "levelplan"};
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
  if (const int status = ParseToolLine(app, argc, argv); status >= 0) return status;
  if (*check) return Check(level, plan, trace, script, code, number);
  return Build(levels, texts, out, count);
}
