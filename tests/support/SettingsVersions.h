// Numbered versions of a settings file for the kill tests: the contents and the size change with
// the number, so a file mixed from two versions, cut short or left empty does not pass for a
// whole one.
#pragma once
#include <cstdint>
#include <string>

#include "engine/frame/VariableStore.h"
#include "game/model/GameState.h"

namespace testsupport {

inline std::string Pad(uint32_t n) {
  return std::string(64 + (n * 37) % 1500, static_cast<char>('a' + n % 26));
}

inline VariableStore SettingsVersion(uint32_t n) {
  VariableStore v;
  v.SetValue("Pad", Pad(n));
  v.SetInt(GameState::kScore, static_cast<int32_t>(n * 7));
  v.SetInt("Version", static_cast<int32_t>(n));  // last in name order: a cut file loses it
  return v;
}

// The version the settings file at `path` holds when it is whole, or -1.
inline int64_t SettingsFileVersion(const std::string& path) {
  VariableStore v;
  if (!v.Load(path.c_str()) || !v.Has("Version")) return -1;
  const uint32_t n = static_cast<uint32_t>(v.GetInt("Version"));
  return v.Values() == SettingsVersion(n).Values() ? n : -1;
}

}  // namespace testsupport
