// The install rules: `cmake --install` into a temporary prefix puts the program, its read-only
// data, the menu entry, the AppStream description, the icons and the manual page where a Linux
// desktop looks for them, and the validators of those formats accept them. A validator that is
// not installed skips its test with a message.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "tests/program/GameRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Field defaults matter here: code stays -1 when popen fails or when the child did not exit
// normally, so a comparison with 0 treats both as failure.
struct Result {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Appending " 2>&1" merges stderr into the pipe, so output holds everything the command printed.
// The loop reads 4096-byte chunks until fread returns 0, and only then does pclose wait for the
// exit status.
Result RunShell(const std::string& command) {
  Result result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  int status = pclose(pipe);
  // A child ended by a signal has no exit code, so it maps to -1 rather than to a value that could
  // look like success.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// `command -v` exits 0 only when the shell can resolve the name. Its output goes to /dev/null, so
// only the exit code decides.
bool HaveProgram(const char* name) {
  return RunShell(std::string("command -v ") + name + " >/dev/null").code == 0;
}

// Width and height from a PNG's header, or (0, 0) when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::string bytes = TempDirTest::ReadBytes(path);
  // Bytes 1..3 of a PNG signature spell "PNG". At least 24 bytes are needed because the IHDR width
  // and height sit at offsets 16..23, after the 8-byte signature, the 4-byte chunk length and the
  // 4-byte chunk type.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // The bytes are read big-endian, so 00 00 01 00 gives 256.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

}  // namespace

class InstallTest : public TempDirTest {
 protected:
  // Each test installs into its own fresh prefix. The ASSERT_EQ stops the test and prints cmake's
  // output when the install fails.
  void SetUp() override {
    TempDirTest::SetUp();
    prefix_ = Path("prefix");
    // The project directory is the parent of RIVULON_BIN_DIR, joined at compile time by literal
    // concatenation. Both paths are single-quoted for the shell.
    Result r = RunShell("cmake --install '" RIVULON_BIN_DIR "/..' --prefix '" + prefix_ + "'");
    ASSERT_EQ(r.code, 0) << r.output;
  }
  std::string Installed(const std::string& relative) const { return prefix_ + "/" + relative; }

  std::string prefix_;
};

TEST_F(InstallTest, PutsProgramDataAndDesktopFilesUnderThePrefix) {
  struct stat st;
  ASSERT_EQ(stat(Installed("bin/rivulon").c_str(), &st), 0) << "the program is not installed";
  // S_IXUSR is the owner's execute bit.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(ReadBytes(Installed("share/rivulon/Rivulon.wad")),
            ReadBytes(RIVULON_BIN_DIR "/Rivulon.wad"));
  // Every .txt level in the source tree must have its .dat of the same stem installed, byte for
  // byte equal to the build's copy.
  for (const auto& entry : fs::directory_iterator(RIVULON_SOURCE_DIR "/assets/levels")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string stem = entry.path().stem().string();
    EXPECT_EQ(ReadBytes(Installed("share/rivulon/level/" + stem + ".dat")),
              ReadBytes(std::string(RIVULON_BIN_DIR "/level/") + stem + ".dat"))
        << stem;
  }
  for (const char* relative :
       {"share/applications/rivulon.desktop", "share/metainfo/org.rivulon.rivulon.metainfo.xml",
        "share/icons/hicolor/scalable/apps/rivulon.svg", "share/man/man6/rivulon.6",
        "share/man/de/man6/rivulon.6"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(relative))) << relative;
  }
  // Nothing the game writes is shipped: no settings, highscores or logs under the prefix.
  for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "config.dat" && name != "high.hsc" && name != "log.txt") << entry.path();
  }
}

TEST_F(InstallTest, IconsComeInEverySizeAsSquarePngs) {
  for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    auto [w, h] = PngSize(Installed("share/icons/hicolor/" + dir + "/apps/rivulon.png"));
    // PngSize gives (0, 0) for a missing or non-PNG file, so such a file fails both checks.
    EXPECT_EQ(w, size) << dir;
    EXPECT_EQ(h, size) << dir;
  }
}

TEST_F(InstallTest, DesktopEntryValidatesAndStartsTheInstalledProgram) {
  if (!HaveProgram("desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed";
  const std::string entry = Installed("share/applications/rivulon.desktop");
  Result r = RunShell("desktop-file-validate '" + entry + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  // Empty output is required as well, so warnings fail the test even when the exit code is 0.
  EXPECT_EQ(r.output, "");
  const std::string text = ReadBytes(entry);
  // The surrounding newlines make the match a whole line, so "Exec=rivulon %f" would not pass.
  EXPECT_NE(text.find("\nExec=rivulon\n"), std::string::npos);
  EXPECT_NE(text.find("\nIcon=rivulon\n"), std::string::npos);
  EXPECT_NE(text.find("Categories=Game;"), std::string::npos);
  for (const char* german : {"\nName[de]=", "\nComment[de]=", "\nKeywords[de]="})
    EXPECT_NE(text.find(german), std::string::npos) << german;
}

TEST_F(InstallTest, MetainfoValidatesAndNamesTheDesktopEntry) {
  if (!HaveProgram("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  const std::string metainfo = Installed("share/metainfo/org.rivulon.rivulon.metainfo.xml");
  // --no-net keeps the validation offline.
  Result r = RunShell("appstreamcli validate --no-net '" + metainfo + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string text = ReadBytes(metainfo);
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">rivulon.desktop</launchable>"),
            std::string::npos);
  EXPECT_EQ(text.find("@PROJECT_VERSION@"), std::string::npos) << "the version was not filled in";
  EXPECT_NE(text.find("<summary xml:lang=\"de\">"), std::string::npos);
  EXPECT_NE(text.find("<p xml:lang=\"de\">"), std::string::npos);
}

// The English page and the German one (man/de/man6) format without warnings and name every option
// and variable.
TEST_F(InstallTest, ManualPagesFormatWithoutWarnings) {
  if (!HaveProgram("groff")) GTEST_SKIP() << "groff is not installed";
  for (const char* relative : {"share/man/man6/rivulon.6", "share/man/de/man6/rivulon.6"}) {
    SCOPED_TRACE(relative);
    const std::string page = Installed(relative);
    // -ww turns on all warnings and -z discards the formatted page, so only diagnostics reach the
    // pipe.
    Result r = RunShell("groff -man -ww -z -Tutf8 '" + page + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const std::string text = ReadBytes(page);
    // Any '@' at all counts as an unfilled placeholder.
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was not filled in";
    for (const char* option :
         {"\\-f", "\\-scale=", "\\-\\-backend=", "\\-\\-script=", "\\-\\-record=", "XDG_DATA_HOME",
          "RIVULON_BACKEND", "RIVULON_SCRIPT", "LC_MESSAGES"}) {
      EXPECT_NE(text.find(option), std::string::npos) << option;
    }
  }
  EXPECT_NE(ReadBytes(Installed("share/man/de/man6/rivulon.6")).find(".SH BESCHREIBUNG"),
            std::string::npos);
}
