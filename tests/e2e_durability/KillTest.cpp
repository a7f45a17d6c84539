// Nothing the game keeps is lost when it dies: a child process saves the settings (VariableStore),
// the highscores (ScoreTable) and a level (LevelData) over and over and is killed with SIGKILL at
// random moments; afterwards each file must load and hold one whole version, never older than the
// one seen before the kill. And with a full disk (a file size limit) a save fails, reports it and
// leaves the old file as it was.
//
// RIVULON_KILL_ROUNDS sets the number of kills (1000 by default), RIVULON_KILL_SEED the seed of
// the kill moments (printed when a round fails, so the same moments can be tried again).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/model/LevelData.h"
#include "game/model/ScoreTable.h"
#include "tests/support/SettingsVersions.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Pad;
using testsupport::SettingsFileVersion;
using testsupport::SettingsVersion;

// Version n of the highscores and of a level, made like the settings' (tests/support).
ScoreTable ScoresVersion(uint32_t n) {
  ScoreTable t(10, 30, 0, 0);
  for (uint32_t i = 1; i <= 10; ++i) {
    t.Set(i, static_cast<int32_t>(n * 100 + 10 - i),
          "v" + std::to_string(n) + "-" + std::to_string(i));
  }
  return t;
}

LevelData LevelVersion(uint32_t n) {
  LevelData level;
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) level.Set(c, r, (n + 3u * c + 5u * r) & 0x1FF);
  }
  level.SetDescription("version " + std::to_string(n));
  level.SetAuthor(Pad(n).substr(0, 1 + n % 200));
  level.SetFillLimit(static_cast<int32_t>(n % 100));
  return level;
}

// The version a file holds when it is whole, or -1.
int64_t ScoresFileVersion(const std::string& path) {
  ScoreTable t(10, 30, 0, 0);
  if (!t.Load(path)) return -1;
  const uint32_t n = static_cast<uint32_t>(t.ScoreAt(10)) / 100;
  return t.Encode() == ScoresVersion(n).Encode() ? n : -1;
}

int64_t LevelFileVersion(const std::string& path) {
  LevelData level;
  if (!level.Load(path)) return -1;
  const uint32_t n = static_cast<uint32_t>(level.Get(0, 0));  // (n + 0 + 0) & 0x1FF, then checked
  for (uint32_t candidate = n; candidate < 1u << 20; candidate += 0x200) {
    if (level.Description() == "version " + std::to_string(candidate)) {
      return level.SaveToBytes() == LevelVersion(candidate).SaveToBytes() ? candidate : -1;
    }
  }
  return -1;
}

struct Files {
  std::string settings, scores, level;
};

bool SaveAll(const Files& f, uint32_t n) {
  bool ok = SettingsVersion(n).Save(f.settings.c_str());
  ok = ScoresVersion(n).Save(f.scores) && ok;
  return LevelVersion(n).Save(f.level) && ok;
}

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

}  // namespace

// The files live in memory (/dev/shm) when it can be used: a killed process leaves the page
// cache behind either way, so what is tested (the temporary file and the rename) is the same,
// while the flushes that make each pass take tens of milliseconds on a disk cost nothing there.
class KillTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const std::string base = memory_.Dir().empty() ? dir_ : memory_.Dir();
    files_ = {base + "/config.dat", base + "/high.hsc", base + "/level1.dat"};
  }
  TempDir memory_{"rivulon-kill", "/dev/shm"};  // empty when /dev/shm cannot be used
  Files files_;
};

TEST_F(KillTest, EveryFileStaysWholeWhenTheSaverIsKilledAtRandomMoments) {
  const int rounds = EnvInt("RIVULON_KILL_ROUNDS", 1000);
  const unsigned seed = static_cast<unsigned>(EnvInt("RIVULON_KILL_SEED", 14));
  ASSERT_TRUE(SaveAll(files_, 1));

  // How long one pass over the three files takes here: kill moments spread over a few passes.
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t n = 2; n < 12; ++n) ASSERT_TRUE(SaveAll(files_, n));
  const auto pass = (std::chrono::steady_clock::now() - start) / 10;
  const int64_t window = std::max<int64_t>(
      200, 3 * std::chrono::duration_cast<std::chrono::microseconds>(pass).count());

  std::mt19937 random(seed);
  std::uniform_int_distribution<int64_t> delay(0, window);
  int64_t seen[3] = {11, 11, 11};
  uint32_t next = 12;
  int mixed = 0;  // rounds that ended with the files at different versions: killed mid-pass
  for (int round = 0; round < rounds; ++round) {
    const uint32_t first = next;
    const int64_t wait = delay(random);
    const pid_t child = testsupport::SpawnFunction([&] {
      for (uint32_t n = first;; ++n) SaveAll(files_, n);
      return 0;
    });
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    kill(child, SIGKILL);  // the saver this test started, by its id
    ASSERT_EQ(testsupport::WaitFor(child, 10), 128 + SIGKILL) << "the saver ended by itself";

    const int64_t now[3] = {SettingsFileVersion(files_.settings), ScoresFileVersion(files_.scores),
                            LevelFileVersion(files_.level)};
    const char* names[3] = {"settings", "highscores", "level"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_GE(now[i], seen[i]) << names[i] << " file damaged or older after round " << round
                                 << " (seed " << seed << ", kill after " << wait << " us)";
      seen[i] = now[i];
    }
    if (now[0] != now[2]) ++mixed;
    next = static_cast<uint32_t>(std::max({now[0], now[1], now[2]})) + 1;
  }
  std::printf(
      "%d kills within %lld us of the start; %d of them between the saves of one pass; "
      "last versions %lld %lld %lld\n",
      rounds, static_cast<long long>(window), mixed, static_cast<long long>(seen[0]),
      static_cast<long long>(seen[1]), static_cast<long long>(seen[2]));
  // The kills must have landed inside the passes, not only between them or before the first.
  if (rounds >= 100) {
    EXPECT_GT(mixed, 0);
  }
}

TEST_F(KillTest, FullDiskFailsTheSaveAndKeepsTheOldFile) {
  ASSERT_TRUE(SaveAll(files_, 3));
  const std::string before[3] = {ReadBytes(files_.settings), ReadBytes(files_.scores),
                                 ReadBytes(files_.level)};
  // Each new version is larger than the limit; the old files are there already.
  testsupport::ProcessSetup setup;
  setup.fileSizeLimit = 200;
  const pid_t child = testsupport::SpawnFunction(
      [&] {
        int failures = 0;
        failures += !SettingsVersion(4).Save(files_.settings.c_str());
        failures += !ScoresVersion(4).Save(files_.scores);
        failures += !LevelVersion(4).Save(files_.level);
        return failures;
      },
      setup);
  ASSERT_GT(child, 0);
  const int status = testsupport::WaitFor(child, 60);
  ASSERT_LT(status, 128) << "the write limit killed the saver";
  EXPECT_EQ(status, 3) << "a save that could not be written reported success";
  EXPECT_EQ(ReadBytes(files_.settings), before[0]);
  EXPECT_EQ(ReadBytes(files_.scores), before[1]);
  EXPECT_EQ(ReadBytes(files_.level), before[2]);
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(files_.settings).parent_path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a failed save left " << name;
  }
}
