// The folder that holds the files one user's game writes (settings, highscores, edited levels)
// when the game is installed: $XDG_DATA_HOME/rivulon, or ~/.local/share/rivulon when that variable
// is unset, empty or not an absolute path. Every user has their own, root included. On Windows:
// %APPDATA%\Rivulon (posix/UserDirs.cpp, windows/UserDirs.cpp).
#pragma once
#include <string>

namespace plat {

// The user's data folder for the game, host form ending in a slash; nothing is created. Empty when
// neither XDG_DATA_HOME nor a home folder is known.
std::string UserDataPath();

// The same folder, created when missing: missing parents with mode 0700 as the XDG base directory
// rules ask, the folder itself with mode 0700 whatever the umask. An existing folder is left as it
// is. Empty when the folder cannot be created or the path is taken by something else.
std::string EnsureUserDataDirectory();

}  // namespace plat
