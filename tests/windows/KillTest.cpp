// A kill during a save leaves the old or the new settings whole on Windows too: a child process
// (this test program again, running only WinSaveChild) saves the settings over and over and is
// ended with TerminateProcess at random moments; afterwards the file must load as one whole
// version, never older than the one seen before. RIVULON_KILL_ROUNDS sets the number of kills
// (30 by default: each round starts a process, which under Wine takes a good part of a second).
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/support/SettingsVersions.h"
#include "tests/windows/WinTempDir.h"

namespace {

using testsupport::SettingsFileVersion;
using testsupport::SettingsVersion;

std::string Env(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? wintest::Utf8(std::filesystem::path(value)) : std::string();
}

// Only in the child: saves newer and newer versions of the settings until it is killed.
TEST(WinSaveChild, SavesUntilKilled) {
  const std::string path = Env(L"RIVULON_SAVE_CHILD");
  if (path.empty()) GTEST_SKIP() << "runs as the child of WinKill";
  int64_t n = SettingsFileVersion(path);
  ASSERT_GE(n, 1);
  for (;;) ASSERT_TRUE(SettingsVersion(static_cast<uint32_t>(++n)).Save(path.c_str()));
}

// The file's last-write time, read without opening it (an open handle would stop the rename).
uint64_t LastWrite(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(wintest::Fs(path).wstring().c_str(), GetFileExInfoStandard, &data))
    return 0;
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
         data.ftLastWriteTime.dwLowDateTime;
}

class WinKill : public wintest::TempDirTest {};

TEST_F(WinKill, SettingsStayWholeWhenTheSaverIsKilled) {
  const char* roundsText = std::getenv("RIVULON_KILL_ROUNDS");
  const int rounds = roundsText && *roundsText ? std::atoi(roundsText) : 30;
  const std::string settings = Path("config.dat");
  ASSERT_TRUE(SettingsVersion(1).Save(settings.c_str()));
  wintest::SetEnv(L"RIVULON_SAVE_CHILD", settings);

  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=WinSaveChild.*";
  std::mt19937 random(14);
  int64_t seen = 1, advanced = 0;
  for (int round = 0; round < rounds; ++round) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;  // the child's test report is not wanted here
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &start, &child));
    // The child needs a while to start (long on a busy machine): the kill comes once it has
    // replaced the file at least once, somewhere in its saving.
    const uint64_t before = LastWrite(settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (LastWrite(settings) == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
    ::TerminateProcess(child.hProcess, 9);
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    const int64_t now = SettingsFileVersion(settings);
    ASSERT_GE(now, seen) << "round " << round << ": the settings are cut or older";
    advanced += now > seen;
    seen = now;
  }
  wintest::UnsetEnv(L"RIVULON_SAVE_CHILD");
  // The kills came while the child was saving, not before it began.
  EXPECT_GT(advanced, rounds / 2);
  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(wintest::Fs(dir_)))
    temporaries += entry.path().filename() != "config.dat";
  // A kill between creating and renaming leaves a temporary beside the file, never in its place.
  std::printf("%lld versions saved over %d kills, %d temporaries left\n",
              static_cast<long long>(seen), rounds, temporaries);
}

}  // namespace
