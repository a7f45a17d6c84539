// Running the Windows game from the Windows test program: a sandbox folder per run holding hard
// links to Rivulon.exe, Rivulon.wad and the levels (the portable layout, so the game writes its
// data\ there), the game started with CreateProcessW on the headless backend, several at a time.
// The game's folder comes from RIVULON_WIN_GAME (the unpacked zip); wine-tests.sh sets it.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/windows/WinTempDir.h"

namespace wintest {

inline std::string EnvPath(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? Utf8(std::filesystem::path(value)) : std::string();
}

// Makes `dir` a portable game folder linked to the game in `game`. False with the reason.
inline bool MakeSandbox(const std::string& game, const std::string& dir, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(Fs(dir) / "level", ec);
  auto link = [&](const fs::path& from, const fs::path& to) {
    if (!::CreateHardLinkW(to.wstring().c_str(), from.wstring().c_str(), nullptr)) {
      *why = "cannot link " + Utf8(to) + " (error " + std::to_string(::GetLastError()) + ")";
      return false;
    }
    return true;
  };
  if (!link(Fs(game) / "Rivulon.exe", Fs(dir) / "Rivulon.exe")) return false;
  if (!link(Fs(game) / "Rivulon.wad", Fs(dir) / "Rivulon.wad")) return false;
  for (const auto& entry : fs::directory_iterator(Fs(game) / "level", ec)) {
    if (!link(entry.path(), Fs(dir) / "level" / entry.path().filename())) return false;
  }
  return true;
}

struct GameJob {
  std::string dir;     // the sandbox, also the working folder
  std::string script;  // the input script
  int exitCode = -1;   // -1: did not start or did not end in time
};

// Runs every job's game, up to `parallel` at a time; each gets `limit` before it is ended. The
// game's output goes to output.txt in its sandbox.
inline void RunGames(std::vector<GameJob>& jobs, int parallel, std::chrono::seconds limit) {
  struct Running {
    size_t job;
    HANDLE process;
    std::chrono::steady_clock::time_point start;
  };
  std::vector<Running> running;
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      GameJob& job = jobs[next];
      const std::wstring exe = (Fs(job.dir) / "Rivulon.exe").wstring();
      std::wstring line =
          L"\"" + exe + L"\" --backend=headless \"--script=" + Fs(job.script).wstring() + L"\"";
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      HANDLE out = ::CreateFileW((Fs(job.dir) / "output.txt").wstring().c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
      STARTUPINFOW start{};
      start.cb = sizeof start;
      start.dwFlags = STARTF_USESTDHANDLES;
      start.hStdInput = nullptr;
      start.hStdOutput = out;
      start.hStdError = out;
      PROCESS_INFORMATION child{};
      const bool started =
          ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                           nullptr, Fs(job.dir).wstring().c_str(), &start, &child);
      if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
      if (started) {
        ::CloseHandle(child.hThread);
        running.push_back({next, child.hProcess, std::chrono::steady_clock::now()});
      }
      ++next;
    }
    if (running.empty()) continue;
    std::vector<HANDLE> handles;
    for (const Running& r : running) handles.push_back(r.process);
    ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 1000);
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      DWORD code = STILL_ACTIVE;
      ::GetExitCodeProcess(r.process, &code);
      const bool late = std::chrono::steady_clock::now() - r.start > limit;
      if (code == STILL_ACTIVE && !late) {
        ++i;
        continue;
      }
      if (code == STILL_ACTIVE) {
        ::TerminateProcess(r.process, 1);
        ::WaitForSingleObject(r.process, INFINITE);
      } else {
        jobs[r.job].exitCode = static_cast<int>(code);
      }
      ::CloseHandle(r.process);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

inline int Processors() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

}  // namespace wintest
