// The one way the tests start the game inside their own process. PrepareGame readies a frame (the
// game's own or a test's subclass of it) for a folder of the test's own: the player's folders made
// there, a private debug channel, the backend chosen and everything the game writes (and the levels
// it reads first) redirected there; the caller then starts it with OnInit (and steps it) or Run
// (the whole loop). GameHarness is the started frame shared by the tests of one process (a process
// holds one frame window), on the headless backend with the shipped archive. Header only.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/GameFrame.h"
#include "platform/platform.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Readies `frame` (not started yet) to start with its files in `dir` on `backend`.
inline void PrepareGame(GameFrame& frame, std::string dir,
                        plat::Backend backend = plat::Backend::Headless) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::filesystem::create_directories(dir + "data");
  std::filesystem::create_directories(dir + "level");
  setenv("RIVULON_DEBUG_SOCKET", (dir + "debug.sock").c_str(), 1);
  plat::SetBackend(backend);
  frame.SetUserDirectory(dir);
}

}  // namespace testsupport

class GameHarness {
 public:
  // The started frame; start-up failing fails the calling test.
  static GameFrame& Frame() {
    static GameHarness harness;
    EXPECT_TRUE(harness.started_) << "the game frame did not start";
    return harness.frame_;
  }
  static const std::string& Dir() { return Instance().dir_; }

 private:
  static GameHarness& Instance() {
    Frame();
    return *instance_;
  }
  GameHarness() {
    instance_ = this;
    dir_ = folder_.Dir() + "/";
    testsupport::PrepareGame(frame_, dir_);
    started_ = frame_.OnInit() != 0;
  }

  static inline GameHarness* instance_ = nullptr;
  TempDir folder_{"rivulon-game"};  // declared before the frame, so removed after it
  GameFrame frame_;
  std::string dir_;
  bool started_ = false;
};
