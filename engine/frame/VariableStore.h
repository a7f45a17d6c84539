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

  // One variable read without a name lookup (settings a loop reads every step). It finds the
  // variable again only after variables were created or removed; reads 0 or "" while missing.
  // Valid as long as the store lives.
  class Handle {
   public:
    Handle() = default;
    Handle(const VariableStore& store, std::string name) : store_(&store), name_(std::move(name)) {}
    int32_t GetInt() const {
      const std::string* v = Find();
      return v ? ParseInt(*v) : 0;
    }
    std::string GetValue() const {
      const std::string* v = Find();
      return v ? *v : std::string();
    }

   private:
    const std::string* Find() const {
      if (!store_) return nullptr;
      if (generation_ != store_->generation_) {
        auto it = store_->values_.find(name_);
        value_ = it == store_->values_.end() ? nullptr : &it->second;
        generation_ = store_->generation_;
      }
      return value_;
    }
    const VariableStore* store_ = nullptr;
    std::string name_;
    mutable const std::string* value_ = nullptr;
    mutable uint64_t generation_ = ~uint64_t(0);
  };
  Handle HandleOf(const std::string& name) const { return Handle(*this, name); }

  VariableStore() = default;
  // A copied or assigned store has new map nodes: handles on it must look their variable up again.
  VariableStore(const VariableStore& other)
      : values_(other.values_), generation_(NextGeneration()) {}
  VariableStore& operator=(const VariableStore& other) {
    values_ = other.values_;
    generation_ = NextGeneration();
    return *this;
  }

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
  void Clear() {
    values_.clear();
    generation_ = NextGeneration();
  }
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
  // Generations are unique across all stores, so no handle mistakes one store's state for
  // another's.
  static uint64_t NextGeneration();
  Map values_;
  uint64_t generation_ = NextGeneration();  // renewed on every creation and removal of a variable
};
