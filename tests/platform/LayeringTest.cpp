// The layering rules the build does not enforce by itself: only platform/sdl2 includes SDL (or
// the SDL backend's headers), only platform/web includes emscripten, nothing above the backends
// asks which backend runs, and the engine's modules include each other only downwards (the order
// of engine/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every "file:line" under the folders whose line matches `pattern`, skipping `exempt`.
std::vector<std::string> Matches(const std::vector<std::string>& folders, const std::regex& pattern,
                                 const std::string& exempt = "") {
  std::vector<std::string> found;
  const fs::path root = RIVULON_SOURCE_DIR;
  for (const std::string& folder : folders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string relative = fs::relative(entry.path(), root).string();
      if (!exempt.empty() && relative.rfind(exempt, 0) == 0) continue;
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (std::regex_search(line, pattern))
          found.push_back(relative + ":" + std::to_string(number));
      }
    }
  }
  return found;
}

const std::vector<std::string> kAllCode = {"platform", "engine", "game",  "samples",
                                           "tools",    "tests",  "bench", "fuzz"};

TEST(Layering, OnlyTheSdlBackendIncludesSdl) {
  const std::regex sdlInclude(R"(^\s*#\s*include\s*[<"](SDL2?/|SDL[_.a-z]*\.h|platform/sdl2/))");
  EXPECT_EQ(Matches(kAllCode, sdlInclude, "platform/sdl2/"), std::vector<std::string>{});
}

TEST(Layering, OnlyTheWebHostIncludesEmscripten) {
  const std::regex emscriptenInclude(R"(^\s*#\s*include\s*[<"]emscripten)");
  EXPECT_EQ(Matches(kAllCode, emscriptenInclude, "platform/web/"), std::vector<std::string>{});
}

TEST(Layering, NoCodeAboveTheBackendsAsksWhichOneRuns) {
  EXPECT_EQ(Matches({"platform/common", "engine", "game"}, std::regex(R"(\bIsHeadless\b)")),
            std::vector<std::string>{});
  EXPECT_EQ(Matches({"engine", "game"}, std::regex(R"(\bCurrentBackend\b|\bBackend::)")),
            std::vector<std::string>{});
}

// Each engine module and the modules it may include besides itself (platform/ is open to all).
// Keep in step with the table in engine/README.md.
const std::map<std::string, std::vector<std::string>> kEngineModuleUses = {
    {"core", {}},
    {"files", {"core"}},
    {"graphics", {"core", "files"}},
    {"input", {"core"}},
    {"sound", {"core", "files"}},
    {"frame", {"core", "files", "graphics", "input", "sound"}},
    {"gui", {"core", "files", "graphics", "input", "sound"}},
};

TEST(Layering, EngineModulesIncludeOnlyTheModulesBelowThem) {
  for (const auto& [module, uses] : kEngineModuleUses) {
    std::string allowed = module;
    for (const std::string& use : uses) allowed += "|" + use;
    const std::regex upward("^\\s*#\\s*include\\s*\"engine/(?!(" + allowed + ")/)");
    EXPECT_EQ(Matches({"engine/" + module}, upward), std::vector<std::string>{})
        << "engine/" << module << " may include only engine/{" << allowed << "}";
  }
}

TEST(Layering, EveryEngineModuleHasAPlaceInTheOrder) {
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(fs::path(RIVULON_SOURCE_DIR) / "engine")) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  std::set<std::string> ordered;
  for (const auto& [module, uses] : kEngineModuleUses) ordered.insert(module);
  EXPECT_EQ(folders, ordered);
}

TEST(Layering, TheEngineIncludesOnlyItselfAndThePlatform) {
  const std::regex outside(R"(^\s*#\s*include\s*"(?!(engine|platform)/))");
  EXPECT_EQ(Matches({"engine"}, outside), std::vector<std::string>{});
}

}  // namespace
