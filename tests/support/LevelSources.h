// The shipped levels' sources: assets/levels/levelN.txt, the files the build compiles (plans,
// recipes and the README lie beside them).
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

inline bool IsLevelSource(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return path.extension() == ".txt" && name.rfind("level", 0) == 0;
}

}  // namespace testsupport
