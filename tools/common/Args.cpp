// Args: command-line splitting for the data tools.
#include "Args.h"

#include <algorithm>
#include <cstdlib>

// Only a word longer than two characters that starts with "--" is an option, so a bare "--" and
// any single-dash word other than "-h" are kept as positional words.
bool Args::Parse(int argc, char** argv, const std::vector<std::string>& flags, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      const std::string name = word.substr(2);
      if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        // Flags are stored as "1", so Has() finds them and Get() returns "1"; repeating an option
        // keeps its last value.
        options_[name] = "1";
      } else if (i + 1 < argc) {
        // The next word is taken as the value even when it begins with "--" itself.
        options_[name] = argv[++i];
      } else {
        error = "option --" + name + " needs a value";
        return false;
      }
    } else if (word == "-h") {
      options_["help"] = "1";
    } else {
      words_.push_back(word);
    }
  }
  return true;
}

std::string Args::Get(const std::string& name, const std::string& fallback) const {
  auto it = options_.find(name);
  return it == options_.end() ? fallback : it->second;
}

bool Args::GetInt(const std::string& name, long& value) const {
  auto it = options_.find(name);
  // A missing option counts as success and leaves `value` at whatever default the caller set.
  if (it == options_.end()) return true;
  char* end = nullptr;
  // Base 0 accepts prefixes: "0x1F" reads as 31, "010" as 8.
  const long v = std::strtol(it->second.c_str(), &end, 0);
  // Empty text or trailing characters such as "12px" return false and leave `value` unchanged.
  if (it->second.empty() || *end != '\0') return false;
  value = v;
  return true;
}

bool ParseHexColour(const std::string& text, uint32_t& rgb) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  if (t.size() != 6) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(t.c_str(), &end, 16);
  if (*end != '\0') return false;
  rgb = static_cast<uint32_t>(v);
  return true;
}
