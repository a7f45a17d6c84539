// End-to-end runs of the real Rivulon program on the headless backend: each run gets a fresh
// folder of its own beside the build's programs, holding a copy of the program (the game finds
// its files beside its executable), links to the archive and the shipped levels, an empty data
// folder and any files a test puts there first. Input scripts live in tests/e2e_game/scripts;
// their captures land in the run's folder. Captures are compared with reference PNGs in
// tests/e2e_game/data; a differing capture is written beside its reference as NAME.actual.png,
// and RIVULON_UPDATE_REFERENCE=1 rewrites the references.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/presenter.h"

namespace e2e {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  fs::path dir;
  std::string output;  // stdout and stderr of the program

  std::string Read(const std::string& relative) const {
    std::ifstream in(dir / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

inline fs::path Bin() { return RIVULON_BIN_DIR; }
inline fs::path Source() { return fs::path(RIVULON_SOURCE_DIR) / "tests" / "e2e_game"; }

// Prepares the folder for run `name` with `files` (relative path -> bytes) in it.
inline fs::path PrepareRun(const std::string& name,
                           const std::map<std::string, std::string>& files = {}) {
  const fs::path dir = Bin() / "e2e_game" / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::error_code ec;
  fs::create_hard_link(Bin() / "Rivulon", dir / "Rivulon", ec);
  if (ec) fs::copy_file(Bin() / "Rivulon", dir / "Rivulon");
  fs::create_symlink(Bin() / "Rivulon.wad", dir / "Rivulon.wad");
  fs::create_directory_symlink(Bin() / "level", dir / "level");
  for (const auto& [path, bytes] : files) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }
  return dir;
}

// Runs the program in `dir` with the script `script` of tests/e2e_game/scripts.
// A script given with an absolute path is taken as it is. `locale` is the LANG the program finds
// (the other locale variables are unset): "C" gives English.
inline GameRun RunIn(const fs::path& dir, const std::string& script,
                     const std::string& extraArgs = "", const std::string& locale = "C") {
  GameRun run;
  run.dir = dir;
  const std::string cmd =
      "cd '" + dir.string() + "' && unset LANGUAGE LC_ALL LC_MESSAGES && LANG='" + locale +
      "' RIVULON_DEBUG_SOCKET='" + (dir / "debug.sock").string() +
      "' ./Rivulon --backend=headless --script='" + (Source() / "scripts" / script).string() +
      "' " + extraArgs + " > output.txt 2>&1";
  const int status = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = run.Read("output.txt");
  return run;
}

inline GameRun Run(const std::string& name, const std::string& script,
                   const std::map<std::string, std::string>& files = {}) {
  return RunIn(PrepareRun(name, files), script);
}

// Compares the run's capture `file` with the reference of the same name in data/`folder` (the
// German pictures are in data/de), pixel for pixel.
inline void ExpectCapture(const GameRun& run, const std::string& file,
                          const std::string& folder = "") {
  SCOPED_TRACE(file);
  plat::RgbFrame actual, expected;
  ASSERT_TRUE(plat::ReadPng((run.dir / file).string(), actual)) << "no capture " << file;
  const fs::path data = Source() / "data" / folder;
  const fs::path reference = data / file;
  const fs::path beside = data / (fs::path(file).stem().string() + ".actual.png");
  if (std::getenv("RIVULON_UPDATE_REFERENCE")) {
    ASSERT_TRUE(plat::WritePng(reference.string(), actual));
  }
  ASSERT_TRUE(plat::ReadPng(reference.string(), expected)) << "no reference " << reference;
  int differing = -1;
  if (expected.width == actual.width && expected.height == actual.height) {
    differing = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i)
      differing += (actual.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF);
  }
  if (differing != 0) {
    plat::WritePng(beside.string(), actual);
  } else {
    std::error_code ec;
    fs::remove(beside, ec);
  }
  EXPECT_EQ(differing, 0) << file << " differs from " << reference << "; the capture is at "
                          << beside;
}

// Bytes of a settings file: a count and (name, value) pairs of sized strings.
inline std::string SettingsFile(const std::map<std::string, std::string>& values) {
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(v >> (8 * i));
    return s;
  };
  std::string bytes = u32(uint32_t(values.size()));
  for (const auto& [name, value] : values)
    bytes += u32(uint32_t(name.size())) + name + u32(uint32_t(value.size())) + value;
  return bytes;
}

// A settings file read back as name -> value; empty when it does not have the file's shape.
inline std::map<std::string, std::string> ParseSettings(const std::string& bytes) {
  std::map<std::string, std::string> values;
  size_t pos = 0;
  auto u32 = [&](uint32_t& v) {
    if (bytes.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[pos + size_t(i)])) << (8 * i);
    pos += 4;
    return true;
  };
  auto text = [&](std::string& s) {
    uint32_t n = 0;
    if (!u32(n) || bytes.size() - pos < n) return false;
    s = bytes.substr(pos, n);
    pos += n;
    return true;
  };
  uint32_t count = 0;
  if (!u32(count)) return {};
  for (uint32_t i = 0; i < count; ++i) {
    std::string name, value;
    if (!text(name) || !text(value)) return {};
    values[name] = value;
  }
  return values;
}

// The highscore file unscrambled: every byte XOR-ed with the low 8 bits of its offset.
inline std::string Unscramble(std::string bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(i));
  return bytes;
}

// Record `place` (1..10) of an unscrambled table: a little-endian score and a 30-byte name.
struct Record {
  int32_t score;
  std::string name;
};
inline Record RecordAt(const std::string& table, int place) {
  const size_t at = size_t(place - 1) * 34;
  int32_t score = 0;
  for (int i = 0; i < 4; ++i) score |= int32_t(uint8_t(table[at + size_t(i)])) << (8 * i);
  const std::string field = table.substr(at + 4, 30);
  return {score, field.substr(0, field.find('\0'))};
}

}  // namespace e2e
