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
#include "tests/support/LevelSources.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A shell command line (installs and validators); its exit code and output.
testsupport::ProgramRun RunShell(const std::string& command) {
  return testsupport::RunCapturing({"sh", "-c", command}, {}, 600);
}

bool HaveProgram(const char* name) {
  return RunShell(std::string("command -v ") + name + " >/dev/null").code == 0;
}

// Width and height from a PNG's header, or (0, 0) when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::string bytes = TempDirTest::ReadBytes(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

}  // namespace

class InstallTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    prefix_ = Path("prefix");
    testsupport::ProgramRun r =
        RunShell("cmake --install '" RIVULON_BIN_DIR "/..' --prefix '" + prefix_ + "'");
    ASSERT_EQ(r.code, 0) << r.output;
  }
  std::string Installed(const std::string& relative) const { return prefix_ + "/" + relative; }

  std::string prefix_;
};

TEST_F(InstallTest, PutsProgramDataAndDesktopFilesUnderThePrefix) {
  struct stat st;
  ASSERT_EQ(stat(Installed("bin/rivulon").c_str(), &st), 0) << "the program is not installed";
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(ReadBytes(Installed("share/rivulon/Rivulon.wad")),
            ReadBytes(RIVULON_BIN_DIR "/Rivulon.wad"));
  for (const auto& entry : fs::directory_iterator(RIVULON_SOURCE_DIR "/assets/levels")) {
    if (!testsupport::IsLevelSource(entry.path())) continue;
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
    EXPECT_EQ(w, size) << dir;
    EXPECT_EQ(h, size) << dir;
  }
}

TEST_F(InstallTest, DesktopEntryValidatesAndStartsTheInstalledProgram) {
  if (!HaveProgram("desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed";
  const std::string entry = Installed("share/applications/rivulon.desktop");
  testsupport::ProgramRun r = RunShell("desktop-file-validate '" + entry + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output, "");
  const std::string text = ReadBytes(entry);
  EXPECT_NE(text.find("\nExec=rivulon\n"), std::string::npos);
  EXPECT_NE(text.find("\nIcon=rivulon\n"), std::string::npos);
  EXPECT_NE(text.find("Categories=Game;"), std::string::npos);
  for (const char* german : {"\nName[de]=", "\nComment[de]=", "\nKeywords[de]="})
    EXPECT_NE(text.find(german), std::string::npos) << german;
}

TEST_F(InstallTest, MetainfoValidatesAndNamesTheDesktopEntry) {
  if (!HaveProgram("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  const std::string metainfo = Installed("share/metainfo/org.rivulon.rivulon.metainfo.xml");
  testsupport::ProgramRun r = RunShell("appstreamcli validate --no-net '" + metainfo + "'");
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
    testsupport::ProgramRun r = RunShell("groff -man -ww -z -Tutf8 '" + page + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const std::string text = ReadBytes(page);
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was not filled in";
    for (const char* option :
         {"\\-f", "\\-scale=", "\\-\\-backend=", "\\-\\-script=", "\\-\\-record=", "XDG_DATA_HOME",
          "RIVULON_BACKEND", "RIVULON_SCRIPT", "LC_MESSAGES"}) {
      EXPECT_NE(text.find(option), std::string::npos) << option;
    }
  }
}

// Both pages are a player's manual first: the section after the synopsis tells how to play, with
// level 1's code, the keys, the pad and where the files are, all before the developer options.
TEST_F(InstallTest, ManualPagesBeginWithHowToPlay) {
  const struct {
    const char* page;
    const char* play;
    const char* keys;
    const char* pad;
    const char* files;
    const char* developer;
  } kPages[] = {
      {"share/man/man6/rivulon.6", ".SH HOW TO PLAY", ".SS Keys", ".SS Pad", ".SH FILES",
       ".SH DEVELOPER OPTIONS"},
      {"share/man/de/man6/rivulon.6", ".SH SO WIRD GESPIELT", ".SS Tasten", ".SS Gamepad",
       ".SH DATEIEN", ".SH ENTWICKLER-OPTIONEN"},
  };
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.page);
    const std::string text = ReadBytes(Installed(p.page));
    // The third section, after the name and the synopsis.
    size_t play = text.find(".SH ");
    for (int i = 0; i < 2 && play != std::string::npos; ++i) play = text.find(".SH ", play + 1);
    ASSERT_NE(play, std::string::npos);
    EXPECT_EQ(text.compare(play, std::string(p.play).size(), p.play), 0)
        << "the section after the synopsis is " << text.substr(play, 30);
    const size_t developer = text.find(p.developer);
    ASSERT_NE(developer, std::string::npos);
    for (const char* part : {"8LSD", p.keys, p.pad, p.files, "config.dat"}) {
      const size_t at = text.find(part);
      EXPECT_NE(at, std::string::npos) << part;
      EXPECT_LT(at, developer) << part << " comes after the developer options";
    }
    const size_t backend = text.find("\\-\\-backend=");
    EXPECT_NE(backend, std::string::npos);
    EXPECT_GT(backend, developer);
  }
  EXPECT_EQ(ReadBytes(Installed("share/man/de/man6/rivulon.6")).find("\\(sss"), std::string::npos)
      << "vergr\\(:o\\(sssert";
}

// Every file below `root` with its size and change time.
std::map<std::string, std::pair<uintmax_t, int64_t>> Snapshot(const std::string& root) {
  std::map<std::string, std::pair<uintmax_t, int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    files[entry.path().string()] = {S_ISDIR(st.st_mode) ? 0 : st.st_size,
                                    int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return files;
}

// Two players start the installed game from a folder of their own: each gets their own private
// data folder with settings and highscores, and nothing is written anywhere else.
TEST_F(InstallTest, InstalledGameRunsFromAnotherFolderAndWritesOnlyTheUsersFolder) {
  const std::string program = Installed("bin/rivulon");
  ASSERT_TRUE(fs::exists(program));
  const auto prefixBefore = Snapshot(prefix_);
  struct Player {
    std::string name;
    std::vector<std::string> env;
    std::string folder;  // where the player's data must end up
  } players[] = {
      {"alice", {"HOME=" + Path("alice"), "XDG_DATA_HOME="}, Path("alice/.local/share/rivulon")},
      {"bob",
       {"HOME=" + Path("bob"), "XDG_DATA_HOME=" + Path("bob-data")},
       Path("bob-data/rivulon")},
  };
  for (Player& p : players) {
    const std::string cwd = Path("cwd-" + p.name);
    fs::create_directories(cwd);
    fs::create_directories(Path(p.name));
    WriteBytes(Path(p.name + ".txt"), "wait 300\nkey F11\ntype set Player " + p.name +
                                          "\nkey Return\nkey F11\nwait 100\nclose\n");
    p.env.insert(p.env.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    testsupport::ProcessSetup setup;
    setup.env = p.env;
    setup.cwd = cwd;
    const testsupport::ProgramRun run = testsupport::RunCapturing(
        {program, "--backend=headless", "--script=" + Path(p.name + ".txt")}, setup, 60);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(fs::is_empty(cwd)) << "the game wrote into its working folder";

    struct stat st;
    ASSERT_EQ(stat(p.folder.c_str(), &st), 0) << p.folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    VariableStore settings;
    ASSERT_TRUE(settings.Load((p.folder + "/data/config.dat").c_str()));
    EXPECT_EQ(settings.GetValue("Player"), p.name);
    EXPECT_TRUE(fs::is_regular_file(p.folder + "/data/high.hsc"));
    for (const auto& entry : fs::recursive_directory_iterator(Path(p.name))) {
      const std::string path = entry.path().string();
      EXPECT_TRUE(p.folder.rfind(path, 0) == 0 || path.rfind(p.folder, 0) == 0)
          << "written outside the data folder: " << path;
    }
  }
  EXPECT_EQ(Snapshot(prefix_), prefixBefore) << "the game changed its installed files";
}
