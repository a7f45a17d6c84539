// The real Rivulon program in a folder of its own: the game keeps its settings, highscores and log
// beside its binary, so every sandbox gets its own copy of the build's runtime layout (the program,
// its archive, the levels, an empty data/ folder) in a TempDir, and runs happen there on the
// headless backend with an input script, so that a script's `capture NAME.png` lands in it. The
// folder is removed afterwards, and kept (its path printed) when the test failed or Keep() was
// called. Every run goes through Process.h. Header only; needs RIVULON_BIN_DIR and
// RIVULON_SOURCE_DIR.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "engine/frame/VariableStoreFile.h"
#include "tests/support/LevelSources.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// How the sandbox holds the build's archive and levels.
enum class GameFiles {
  kLinked,  // linked to the build's: for runs that only read them
  kCopied,  // copies (the shipped levels only): for tests that damage the archive or edit levels
};

// How a run is made besides its arguments.
struct GameRunSetup {
  std::vector<std::string> env;  // as ProcessSetup::env, after the sandbox's own
  // The locale of the run, e.g. Locale("de_DE.UTF-8"): the desktop's language for the game.
  static GameRunSetup Locale(const std::string& locale) { return {{"LANG=" + locale}}; }
  // The time limit, past which the program is stopped: a guard against a hang, well above the
  // longest script run sanitized on a busy machine (about 60 s alone).
  double seconds = 300;
  uint64_t fileSizeLimit = 0;  // as ProcessSetup::fileSizeLimit
};

class GameSandbox {
 public:
  explicit GameSandbox(GameFiles files = GameFiles::kLinked) : files_(files) {}
  GameSandbox(const GameSandbox&) = delete;
  GameSandbox& operator=(const GameSandbox&) = delete;

  // Fills the folder; false with the reason when something is missing.
  bool Create(std::string* error = nullptr) {
    namespace fs = std::filesystem;
    if (folder_.Dir().empty()) return Fail(error, "cannot make a temporary folder");
    const fs::path bin = RIVULON_BIN_DIR;
    std::error_code ec;
    // The program finds its files beside the path it was started by: a hard link will do.
    fs::create_hard_link(bin / "Rivulon", Path("Rivulon"), ec);
    if (ec) fs::copy_file(bin / "Rivulon", Path("Rivulon"), ec);
    if (ec) return Fail(error, "cannot copy " + (bin / "Rivulon").string() + ": " + ec.message());
    if (files_ == GameFiles::kLinked) {
      fs::create_symlink(bin / "Rivulon.wad", Path("Rivulon.wad"), ec);
      if (!ec) fs::create_directory_symlink(bin / "level", Path("level"), ec);
    } else {
      fs::copy_file(bin / "Rivulon.wad", Path("Rivulon.wad"), ec);
      if (!ec) fs::create_directory(Path("level"), ec);
      // The shipped levels are those with a source in assets/levels (plans lie beside them).
      for (const auto& entry : fs::directory_iterator(RIVULON_SOURCE_DIR "/assets/levels", ec)) {
        if (ec || !IsLevelSource(entry.path())) continue;
        const std::string name = entry.path().stem().string() + ".dat";
        fs::copy_file(bin / "level" / name, Path("level/" + name), ec);
        if (ec) break;
      }
    }
    if (!ec) fs::create_directory(Path("data"), ec);
    if (ec) return Fail(error, "cannot fill the sandbox " + Dir() + ": " + ec.message());
    return true;
  }

  // The program with `args`, and how the sandbox runs it: in the sandbox, with stdout and stderr
  // in output.txt, on a debug channel of its own, without sound or window, in English unless the
  // setup names another language ("LANG=de_DE").
  std::vector<std::string> Command(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {Path("Rivulon")};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  ProcessSetup Setup(const GameRunSetup& setup = {}) const {
    ProcessSetup process;
    process.env = {"RIVULON_DEBUG_SOCKET=" + Path("debug.sock"),
                   "SDL_VIDEODRIVER=dummy",
                   "SDL_AUDIODRIVER=dummy",
                   "LANG=C",
                   "LANGUAGE=",
                   "LC_ALL=",
                   "LC_MESSAGES="};
    process.env.insert(process.env.end(), setup.env.begin(), setup.env.end());
    process.output = Path("output.txt");
    process.cwd = Dir();
    process.fileSizeLimit = setup.fileSizeLimit;
    return process;
  }
  // Runs the sandbox's program with `args` to its end. Its exit code, 128 + a signal, or -1 when
  // it overran the limit and was stopped.
  int Run(const std::vector<std::string>& args, const GameRunSetup& setup = {}) const {
    return RunProgram(Command(args), Setup(setup), setup.seconds);
  }
  // Starts the program with `args` as `game`, which stops it when it goes out of scope (for runs
  // the test acts on while they last; the time limit of the setup does not apply).
  bool Start(Child& game, const std::vector<std::string>& args,
             const GameRunSetup& setup = {}) const {
    return game.Start(Command(args), Setup(setup));
  }
  // Runs the input script (a path) on the headless backend, with extra arguments.
  int RunScript(const std::string& script, const std::vector<std::string>& args = {},
                const GameRunSetup& setup = {}) const {
    std::vector<std::string> all = {"--backend=headless", "--script=" + script};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all, setup);
  }
  // Writes a script of these lines into the sandbox and returns its path.
  std::string WriteScript(const std::string& name, const std::string& text) const {
    WriteFile(name, text);
    return Path(name);
  }
  // What the last run printed.
  std::string Output() const { return ReadFile("output.txt"); }

  // The settings file (data/config.dat) through the engine's whole-file reader; false (settings
  // untouched) when it cannot be read or is cut short.
  bool LoadSettings(VariableStore& settings) const {
    const auto values = ReadVariableStoreFile(Path("data/config.dat"));
    if (!values) return false;
    settings.Clear();
    for (const auto& [name, value] : *values) settings.SetValue(name, value);
    return true;
  }
  // Writes the settings file through the engine's writer.
  bool SaveSettings(const VariableStore& settings) const {
    return settings.Save(Path("data/config.dat").c_str());
  }

  std::string Path(const std::string& relative) const { return folder_.Path(relative); }
  const std::string& Dir() const { return folder_.Dir(); }
  void Keep() { folder_.Keep(); }

  std::string ReadFile(const std::string& relative) const { return ReadText(Path(relative)); }
  // Writes the bytes to the file (its folders made first).
  void WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = Path(relative);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
  }

  TempDir folder_{"rivulon-game"};
  GameFiles files_;
};

}  // namespace testsupport
