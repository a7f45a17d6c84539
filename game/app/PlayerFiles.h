// PlayerFiles: reading the files that hold what the player earned or set (the settings and the
// highscores) so that none of them is ever lost to a save. A file is found missing, read, damaged
// (the caller could not make sense of its bytes) or unreadable (it exists but may not be read, for
// instance by its permissions). A damaged file is renamed aside ("NAME.damaged") before the
// defaults take its place; an unreadable one must not be saved over, since the player's records
// may still be in it. Relies on platform/files.h.
#pragma once
#include <string>

enum class PlayerFileState { kMissing, kRead, kDamaged, kUnreadable };

// Reads the whole file at `path` into `bytes`: kRead, kMissing (no such file) or kUnreadable (it
// exists but cannot be opened or read).
PlayerFileState ReadPlayerFile(const std::string& path, std::string& bytes);

// Renames a damaged file to `path` + ".damaged" (an older one of that name is replaced). The new
// path, or "" when the file could not be moved (it must then be left alone like an unreadable
// one).
std::string SetDamagedFileAside(const std::string& path);
