// Test helpers: a fresh temporary folder (removed afterwards, kept when the test failed so that its
// files can be looked at), file contents as bytes, and a private debug channel so that reports
// from tests never reach a viewer the developer is running.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/debugchannel.h"

// A folder of its own under /tmp (or another parent folder, such as /dev/shm) for as long as this
// lives. It is removed at the end unless Keep() was called or the running test has failed; then its
// path is printed.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "rivulon-test", const std::string& parent = "/tmp") {
    std::string pattern = parent + "/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    if (dir_.empty()) return;
    if (keep_ || ::testing::Test::HasFailure()) {
      std::printf("test files kept in %s\n", dir_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Empty when the folder could not be made.
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Keep() { keep_ = true; }
  // Removes the folder at once, whatever the test's outcome (for a helper's own scratch files).
  void Remove() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }

 private:
  std::string dir_;
  bool keep_ = false;
};

// The fixture for tests that need files: a TempDir per test, and the debug channel inside it.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<TempDir>();
    ASSERT_FALSE(folder_->Dir().empty()) << "cannot make a temporary folder";
    dir_ = folder_->Dir();
    setenv("RIVULON_DEBUG_SOCKET", (dir_ + "/debug.sock").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("RIVULON_DEBUG_SOCKET");
    folder_.reset();
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 public:
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Little-endian u32 as four bytes.
  static std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  }
  static std::string Sized(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
  }

 protected:
  std::unique_ptr<TempDir> folder_;
  std::string dir_;
};
