// StringList of engine/files/StringList.h.
#include "engine/files/StringList.h"

#include <algorithm>
#include <cstdio>

namespace {

// Room for the longest error text, "Invalid Index (-2147483648)", made once so that rewriting
// the text never moves its buffer: a c_str() taken from an earlier bad call stays readable.
std::string& ErrorText() {
  static std::string text = [] {
    std::string t;
    t.reserve(32);
    return t;
  }();
  return text;
}

const std::string& BadIndex(int32_t index) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "Invalid Index (%d)", static_cast<int>(index));
  std::string& text = ErrorText();
  text.assign(buffer, static_cast<size_t>(n));
  return text;
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// Every entry takes at least two u32 lengths in a well-formed stream.
constexpr uint32_t kMinEntryBytes = 8;

}  // namespace

StringList::StringList(uint32_t capacity) : capacity_(capacity) {}

StringList::Run& StringList::OpenRun() {
  if (runs_.empty() || runs_.back().start + runs_.back().first.size() != total_) {
    runs_.push_back(Run{});
    runs_.back().start = total_;
    runs_.back().first.reserve(std::min<uint32_t>(capacity_, 4096));
  }
  return runs_.back();
}

bool StringList::Load(Stream& stream, bool keepSecond) {
  int32_t n = static_cast<int32_t>(stream.ReadU32());
  if (n <= 0) return true;
  // Room only for what the rest of the stream can hold.
  uint32_t size = stream.GetSize();
  int32_t pos = stream.Tell();
  uint32_t remaining =
      (pos >= 0 && size != plat::kInvalidFileSize && static_cast<uint32_t>(pos) < size)
          ? size - static_cast<uint32_t>(pos)
          : 0;
  uint32_t room = std::min<uint32_t>(static_cast<uint32_t>(n), remaining / kMinEntryBytes);
  bool ended = stream.EndReached();
  for (int32_t i = 0; i < n; ++i) {
    if (ended) {
      total_ += static_cast<uint64_t>(n - i);  // declared but missing: read as empty
      break;
    }
    Run& run = OpenRun();
    if (i == 0) {
      run.first.reserve(run.first.size() + room);
      if (keepSecond) run.second.reserve(run.second.size() + room);
    }
    std::string first, second;
    stream.ReadString(first);
    stream.ReadString(second);
    ended = stream.EndReached();
    run.first.push_back(std::move(first));
    if (keepSecond) {
      run.second.resize(run.first.size() - 1);
      run.second.push_back(std::move(second));
    }
    ++total_;
  }
  return true;
}

const StringList::Run* StringList::FindRun(int32_t index) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), static_cast<uint64_t>(index),
                             [](uint64_t i, const Run& run) { return i < run.start; });
  if (it == runs_.begin()) return nullptr;
  --it;
  return static_cast<uint64_t>(index) - it->start < it->first.size() ? &*it : nullptr;
}

const std::string& StringList::Get(int32_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= total_) return BadIndex(index);
  const Run* run = FindRun(index);
  return run ? run->first[static_cast<uint64_t>(index) - run->start] : EmptyText();
}

const std::string& StringList::GetSecond(int32_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= total_) return BadIndex(index);
  const Run* run = FindRun(index);
  if (!run) return EmptyText();
  uint64_t at = static_cast<uint64_t>(index) - run->start;
  return at < run->second.size() ? run->second[at] : EmptyText();
}
