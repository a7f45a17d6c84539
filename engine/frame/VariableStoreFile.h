// VariableStoreFile: the file VariableStore::Save writes, read as bytes: a u32 count followed by
// that many (name, value) pairs of sized strings (u32 length, bytes), all little-endian, and
// nothing after them. VariableStore::Load reads any file it can open and keeps what a cut file
// holds; a reader that wants only whole files (the game's settings, tests reading what the game
// saved) asks here first.
#pragma once
#include <optional>
#include <string>

#include "engine/frame/VariableStore.h"

// True when the bytes are exactly a count and that many name/value pairs.
bool VariableStoreFileIsWhole(const std::string& bytes);
// The pairs of whole file bytes (a name written twice keeps its last value, as Load does);
// nullopt when the bytes are not whole.
std::optional<VariableStore::Map> ParseVariableStoreFile(const std::string& bytes);
// The pairs of the file at `path`; nullopt when it cannot be read or is not whole.
std::optional<VariableStore::Map> ReadVariableStoreFile(const std::string& path);
