// VariableStore: named text variables with integer access, kept in byte order of their names,
// saved to and loaded from the settings file format (count, then sized name and value pairs, all
// lengths u32 little-endian). Saving replaces the file atomically. Relies on RawFile.
#pragma once
#include <cstdint>
#include <map>
#include <string>

class VariableStore {
 public:
  using Map = std::map<std::string, std::string>;  // std::string orders bytes as unsigned

  // Sets the value, creating the variable when it is missing.
  void SetValue(const std::string& name, const std::string& text);
  // The value, or the empty text when the variable is missing.
  std::string GetValue(const std::string& name) const;
  // Sets the value to the decimal text of n.
  void SetInt(const std::string& name, int32_t n);
  // The value read like atoi (blanks, sign, digits); 0 when missing or not a number.
  int32_t GetInt(const std::string& name) const;
  // Sets the variable to its integer value plus delta (wrapping at 32 bits).
  void AddInt(const std::string& name, int32_t delta);
  // Removes the variable; nothing happens when it is missing.
  void Erase(const std::string& name);
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  void Clear() { values_.clear(); }
  size_t Size() const { return values_.size(); }

  // All (name, value) pairs in order.
  Map::const_iterator begin() const { return values_.begin(); }
  Map::const_iterator end() const { return values_.end(); }
  const Map& Values() const { return values_; }

  // Writes the whole store to `path`. False when the file cannot be written; the previous file
  // then stays as it was.
  bool Save(const char* path) const;
  // Reads the entries of `path` into the store (other variables stay). False, store unchanged,
  // when the file cannot be opened; a file that ends early still loads what it holds.
  bool Load(const char* path);

  // The integer view of a text, as the C library's atoi (wrapping instead of overflowing).
  static int32_t ParseInt(const std::string& text);

 private:
  Map values_;
};
