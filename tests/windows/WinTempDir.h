// Test helpers of the Windows suite: a fresh folder per test under the system's temporary folder,
// its name holding a non-ASCII letter ("ä") so that every path the tests use crosses the UTF-8 /
// UTF-16 boundary; removed afterwards unless the test failed. Paths are UTF-8 with slashes, as the
// game uses them.
#pragma once
#include <windows.h>
// Our platform functions share these names; the tests call the W functions by name.
#undef CreateDirectory
#undef DeleteFile
#undef GetModuleFileName
#undef GetCommandLine
#undef MessageBox

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace wintest {

inline std::filesystem::path Fs(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string s = path.generic_u8string();
  return std::string(s.begin(), s.end());
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(Fs(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Fs(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void SetEnv(const wchar_t* name, const std::string& utf8) {
  ::SetEnvironmentVariableW(name, Fs(utf8).wstring().c_str());
}

inline void UnsetEnv(const wchar_t* name) { ::SetEnvironmentVariableW(name, nullptr); }

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string name = std::string(ascii_ ? "rivulon-test-" : "rivulon-test-\xC3\xA4-") +
                             std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(counter++);
    dir_ = Utf8(base / Fs(name));
    std::filesystem::remove_all(Fs(dir_));
    ASSERT_TRUE(std::filesystem::create_directories(Fs(dir_)));
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("test files kept in %s\n", dir_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(Fs(dir_), ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
  // Set before SetUp for a folder name of ASCII only (for files that libpng opens by name).
  bool ascii_ = false;
};

}  // namespace wintest
