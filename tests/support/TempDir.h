// Test helpers: a fresh temporary folder per test (removed afterwards, kept when the test failed so
// that its files can be looked at), file contents as bytes, and a private debug channel so that
// reports from tests never reach a viewer the developer is running.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/debugchannel.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rivulon-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("RIVULON_DEBUG_SOCKET", (dir_ + "/debug.sock").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("RIVULON_DEBUG_SOCKET");
    if (dir_.empty()) return;
    if (HasFailure()) {
      std::printf("test files kept in %s\n", dir_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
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
  std::string dir_;
};
