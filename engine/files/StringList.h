// StringList: an indexed list of texts loaded from a stream as n pairs of sized strings. An index
// out of range yields the visible error text "Invalid Index (n)" instead of failing. Entries a
// stream declares but does not hold read as empty texts; they take no memory, so a made-up count
// cannot exhaust it. Relies on Stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/Stream.h"

class StringList {
 public:
  // `capacity`: room made for that many entries up front.
  explicit StringList(uint32_t capacity = 0);
  virtual ~StringList() = default;

  // Reads a u32 count n (signed; n <= 0 reads nothing more) and n pairs of sized strings,
  // appending the first texts (and the second ones when `keepSecond`) to what the list holds.
  // Always true; a stream that ends early leaves the missing entries empty.
  bool Load(Stream& stream, bool keepSecond);
  // The first text at `index`, or the shared error text "Invalid Index (index)", which the next
  // bad call overwrites in place (earlier c_str() pointers stay valid and show the newest text).
  const std::string& Get(int32_t index) const;
  // The second text at `index` (empty when it was not kept), or the error text as Get.
  const std::string& GetSecond(int32_t index) const;
  // Number of entries, the declared but missing ones included.
  uint64_t Count() const { return total_; }

 private:
  // A run of entries read from the stream, starting at index `start`; between runs lie entries
  // that were declared but missing, which read as empty.
  struct Run {
    uint64_t start = 0;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  const Run* FindRun(int32_t index) const;
  Run& OpenRun();

  std::vector<Run> runs_;
  uint64_t total_ = 0;
  uint32_t capacity_ = 0;
};
