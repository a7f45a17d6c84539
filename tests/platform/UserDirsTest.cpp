// The user's data folder: where XDG_DATA_HOME and HOME put it, and that it is created private
// (0700) with its missing parents, whatever the umask, while an existing folder stays as it is.
#include "platform/userdirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  // name_ keeps the pointer, not a copy, so the name must outlive the object; every use here
  // passes a string literal.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Objects are destroyed in reverse order, so stacked ScopedEnvs on the same variable unwind
  // correctly: the innermost restores the value the next one set.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A path that cannot be examined gives 0, which fails any mode comparison instead of passing
// silently.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

class UserDirsTest : public TempDirTest {};

TEST_F(UserDirsTest, PathFollowsXdgDataHomeElseHome) {
  const std::string home = Path("home");
  // With HOME unset or relative, the expected base is the home folder from the password entry of
  // the effective user.
  const std::string passwdHome = [] {
    const passwd* entry = getpwuid(geteuid());
    return entry ? std::string(entry->pw_dir) : std::string();
  }();
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  } cases[] = {
      {Path("xdg"), home, Path("xdg") + "/rivulon/"},
      {Path("xdg") + "/", home, Path("xdg") + "/rivulon/"},
      {std::nullopt, home, home + "/.local/share/rivulon/"},
      {std::string(), home, home + "/.local/share/rivulon/"},
      // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored, as is a relative HOME.
      {std::string("relative/data"), home, home + "/.local/share/rivulon/"},
      {std::nullopt, std::nullopt, passwdHome + "/.local/share/rivulon/"},
      {std::nullopt, std::string("not/absolute"), passwdHome + "/.local/share/rivulon/"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeEnv("HOME", c.home);
    EXPECT_EQ(plat::UserDataPath(), c.expected)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST_F(UserDirsTest, EnsureCreatesPrivateFolderAndParentsWhateverTheUmask) {
  for (mode_t mask : {mode_t(0), mode_t(022), mode_t(077), mode_t(0700)}) {
    // std::to_string prints the mask in decimal, so the homes are home0, home18, home63 and
    // home448; each mask gets a fresh tree.
    const std::string home = Path("home" + std::to_string(mask));
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", home);
    // The umask is restored right after the call, so a failed check cannot leak it into other
    // tests.
    const mode_t old = umask(mask);
    const std::string made = plat::EnsureUserDataDirectory();
    umask(old);
    EXPECT_EQ(made, home + "/.local/share/rivulon/") << "umask " << std::oct << mask;
    // A mask of 0700 would strip every owner bit from a plain mkdir, yet each created level must
    // still end up 0700, parents included.
    for (const char* sub : {"/.local", "/.local/share", "/.local/share/rivulon"}) {
      EXPECT_EQ(ModeOf(home + sub), 0700u) << sub << " with umask " << std::oct << mask;
    }
    EXPECT_EQ(ModeOf(home), 0755u) << "the home folder itself must not change";
  }
}

TEST_F(UserDirsTest, EnsureLeavesExistingFolderAndFailsOnAFileInTheWay) {
  ScopedEnv xdg("XDG_DATA_HOME", Path("data"));
  ASSERT_EQ(mkdir(Path("data").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Path("data/rivulon").c_str(), 0750), 0);
  // The explicit chmod sets 0750 whatever umask mkdir applied, so the check below compares against
  // a known mode.
  ASSERT_EQ(chmod(Path("data/rivulon").c_str(), 0750), 0);
  EXPECT_EQ(plat::EnsureUserDataDirectory(), Path("data/rivulon/"));
  EXPECT_EQ(ModeOf(Path("data/rivulon")), 0750u);

  ScopedEnv other("XDG_DATA_HOME", Path("blocked"));
  ASSERT_EQ(mkdir(Path("blocked").c_str(), 0755), 0);
  WriteBytes(Path("blocked/rivulon"), "a file, not a folder");
  // A regular file named rivulon where the folder belongs makes the call return an empty string.
  EXPECT_EQ(plat::EnsureUserDataDirectory(), "");
  // Here the file sits in the middle of the path, so the parents cannot be created either and the
  // result is again empty.
  ScopedEnv parentIsFile("XDG_DATA_HOME", Path("blocked/rivulon/deeper"));
  EXPECT_EQ(plat::EnsureUserDataDirectory(), "");
}
