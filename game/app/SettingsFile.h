// The settings file's shape check: "data\config.dat" holds a u32 count followed by that many
// pairs of sized strings (u32 length, bytes), and nothing after them. The variable store reads
// any file it can open; the game asks first whether the file is whole.
#pragma once
#include <string>

// True when the bytes are exactly a count and that many name/value pairs.
bool SettingsFileIsWhole(const std::string& bytes);
// The whole file, or "" when it cannot be read.
std::string ReadSettingsFile(const std::string& path);
