// Args: a small command-line reader shared by the data tools: positional words and --name value options.
// Relies on the standard library only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Args {
 public:
  // Splits argv; `flags` names the options that take no value. False with a message for an option without its value.
  bool Parse(int argc, char** argv, const std::vector<std::string>& flags, std::string& error);
  const std::vector<std::string>& Words() const { return words_; }
  bool Has(const std::string& name) const { return options_.count(name) != 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  // Integer option; false when present but not a number.
  bool GetInt(const std::string& name, long& value) const;

 private:
  std::vector<std::string> words_;
  std::map<std::string, std::string> options_;
};

// Parses "RRGGBB" or "#RRGGBB" as a colour; false when malformed.
bool ParseHexColour(const std::string& text, uint32_t& rgb);
