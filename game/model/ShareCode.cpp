// ShareCode: the bit layout of share codes and their symbols. See ShareCode.h for the format.
#include "game/model/ShareCode.h"

#include <array>
#include <bit>
#include <vector>

#include "game/model/LevelData.h"

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kColumns = LevelData::kColumns;
constexpr int kRows = LevelData::kRows;
// Edges between cells and on the border: 16 lines of 20 horizontal edges, then 21 lines of 15
// vertical ones, so that straight walls are runs of set edges.
constexpr int kHorizontalEdges = kColumns * (kRows + 1);
constexpr int kEdges = kHorizontalEdges + (kColumns + 1) * kRows;
constexpr uint32_t kItemBits = 0x1F0;
constexpr int kCrcSymbols = 4;
// Texts: 6-bit symbols for the common characters, the last one escapes a raw byte.
constexpr char kTextChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
constexpr uint32_t kTextEscape = 63;

// The symbol value of a character, or -1; blanks and dashes are -2 (skipped).
int SymbolOf(char c) {
  if (c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n') return -2;
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  for (int i = 0; i < 32; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

uint16_t Crc16(const uint8_t* data, size_t size) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint16_t(data[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

class BitWriter {
 public:
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back(uint8_t((value >> i) & 1));
  }
  // Exponential-Golomb code of order k: short for small values, any 32-bit value possible.
  void PutGolomb(uint32_t value, int k) {
    const uint64_t x = uint64_t(value) + (uint64_t(1) << k);
    const int width = int(std::bit_width(x));
    Put(0, width - 1 - k);
    Put(x, width);
  }
  size_t Size() const { return bits_.size(); }
  const std::vector<uint8_t>& Bits() const { return bits_; }

 private:
  std::vector<uint8_t> bits_;
};

// Reads bits from the symbols; any read past the end or out of range marks the reader failed and
// delivers 0, so that parsing runs on to its end without ever leaving the input.
class BitReader {
 public:
  BitReader(const uint8_t* symbols, size_t count) : symbols_(symbols), bits_(count * 5) {}
  uint64_t Get(int bits) {
    uint64_t value = 0;
    for (int i = 0; i < bits; ++i) {
      if (pos_ >= bits_) return failed_ = true, 0;
      value = value << 1 | ((symbols_[pos_ / 5] >> (4 - pos_ % 5)) & 1);
      ++pos_;
    }
    return value;
  }
  uint32_t GetGolomb(int k) {
    int zeros = 0;
    while (!failed_ && Get(1) == 0) {
      if (++zeros > 32) return failed_ = true, 0;
    }
    const uint64_t x = (uint64_t(1) << (zeros + k)) | Get(zeros + k);
    const uint64_t value = x - (uint64_t(1) << k);
    if (value > 0xFFFFFFFFu) return failed_ = true, 0;
    return uint32_t(value);
  }
  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }
  size_t Remaining() const { return bits_ - pos_; }

 private:
  const uint8_t* symbols_;
  size_t bits_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// The cell words on each side of edge e: (index of the cell, its wall bit) for up to two cells.
struct EdgeSide {
  int cell;
  uint32_t bit;
};
int EdgeSides(int e, EdgeSide sides[2]) {
  int n = 0;
  if (e < kHorizontalEdges) {
    const int y = e / kColumns, x = e % kColumns;
    if (y < kRows) sides[n++] = {kRows * x + y, WallTop};
    if (y > 0) sides[n++] = {kRows * x + y - 1, WallBottom};
  } else {
    const int x = (e - kHorizontalEdges) / kRows, y = (e - kHorizontalEdges) % kRows;
    if (x < kColumns) sides[n++] = {kRows * x + y, WallLeft};
    if (x > 0) sides[n++] = {kRows * (x - 1) + y, WallRight};
  }
  return n;
}

// Words of the cells as the edges and items give them.
std::array<uint32_t, LevelData::kCells> WallWords(const std::array<bool, kEdges>& edges) {
  std::array<uint32_t, LevelData::kCells> words{};
  EdgeSide sides[2];
  for (int e = 0; e < kEdges; ++e) {
    if (!edges[e]) continue;
    const int n = EdgeSides(e, sides);
    for (int i = 0; i < n; ++i) words[sides[i].cell] |= sides[i].bit;
  }
  return words;
}

void PutText(BitWriter& out, const std::string& text) {
  out.PutGolomb(uint32_t(text.size()), 3);
  for (char c : text) {
    uint32_t symbol = kTextEscape;
    for (uint32_t i = 0; i < kTextEscape; ++i)
      if (kTextChars[i] == c) symbol = i;
    out.Put(symbol, 6);
    if (symbol == kTextEscape) out.Put(uint8_t(c), 8);
  }
}

std::string GetText(BitReader& in) {
  const uint32_t length = in.GetGolomb(3);
  // Every character takes at least six bits: a longer stated length is a damaged code, and the
  // text never grows beyond what the code holds.
  if (in.Failed() || length > in.Remaining() / 6) return in.Fail(), std::string();
  std::string text;
  for (uint32_t i = 0; i < length && !in.Failed(); ++i) {
    const uint32_t symbol = uint32_t(in.Get(6));
    text.push_back(symbol == kTextEscape ? char(in.Get(8)) : kTextChars[symbol]);
  }
  return text;
}

// Item kinds: the three common ones in two bits, anything else as its five item bits.
void PutItem(BitWriter& out, uint32_t items) {
  if (items == Faucet) return out.Put(0, 2);
  if (items == Tree) return out.Put(1, 2);
  if (items == ClockItem) return out.Put(2, 2);
  out.Put(3, 2);
  out.Put(items >> 4, 5);
}

uint32_t GetItem(BitReader& in) {
  switch (in.Get(2)) {
    case 0: return Faucet;
    case 1: return Tree;
    case 2: return ClockItem;
    default: {
      const uint32_t items = uint32_t(in.Get(5)) << 4;
      if (items == 0) in.Fail();
      return items;
    }
  }
}

void PutRuns(BitWriter& out, const std::array<bool, kEdges>& edges, int k) {
  out.Put(uint32_t(k), 2);
  bool value = false;
  int run = 0;
  bool first = true;
  for (int e = 0; e <= kEdges; ++e) {
    if (e < kEdges && edges[e] == value) {
      ++run;
      continue;
    }
    // Only the first run (of open edges) may be empty; later runs are stored less one.
    out.PutGolomb(uint32_t(first ? run : run - 1), k);
    first = false;
    if (e == kEdges) break;
    value = !value;
    run = 1;
  }
}

void PutBoard(BitWriter& out, const LevelData& level) {
  std::array<bool, kEdges> edges{};
  EdgeSide sides[2];
  for (int e = 0; e < kEdges; ++e) {
    const int n = EdgeSides(e, sides);
    for (int i = 0; i < n; ++i) {
      const int cell = sides[i].cell;
      if (level.Get(cell / kRows, cell % kRows) & sides[i].bit) edges[e] = true;
    }
  }
  int bestK = 0;
  size_t bestSize = SIZE_MAX;
  for (int k = 0; k < 4; ++k) {
    BitWriter trial;
    PutRuns(trial, edges, k);
    if (trial.Size() < bestSize) bestSize = trial.Size(), bestK = k;
  }
  PutRuns(out, edges, bestK);

  const auto walls = WallWords(edges);
  std::vector<int> items, exceptions;
  for (int i = 0; i < LevelData::kCells; ++i) {
    const uint32_t word = level.Get(i / kRows, i % kRows);
    if (word & kItemBits) items.push_back(i);
    if (word != (walls[i] | (word & kItemBits))) exceptions.push_back(i);
  }
  out.PutGolomb(uint32_t(items.size()), 2);
  int next = 0;
  for (int i : items) {
    out.PutGolomb(uint32_t(i - next), 3);
    PutItem(out, level.Get(i / kRows, i % kRows) & kItemBits);
    next = i + 1;
  }
  out.PutGolomb(uint32_t(exceptions.size()), 0);
  next = 0;
  for (int i : exceptions) {
    out.PutGolomb(uint32_t(i - next), 4);
    out.Put(level.Get(i / kRows, i % kRows), 32);
    next = i + 1;
  }
}

void GetBoard(BitReader& in, LevelData& out) {
  const int k = int(in.Get(2));
  std::array<bool, kEdges> edges{};
  bool value = false, first = true;
  int e = 0;
  while (e < kEdges && !in.Failed()) {
    const uint32_t stored = in.GetGolomb(k);
    const uint64_t run = first ? uint64_t(stored) : uint64_t(stored) + 1;
    if (run > uint64_t(kEdges - e)) return in.Fail();
    for (uint64_t i = 0; i < run; ++i) edges[e++] = value;
    value = !value;
    first = false;
  }
  std::array<uint32_t, LevelData::kCells> words = WallWords(edges);

  const uint32_t itemCount = in.GetGolomb(2);
  if (itemCount > uint32_t(LevelData::kCells)) return in.Fail();
  uint32_t next = 0;
  for (uint32_t n = 0; n < itemCount && !in.Failed(); ++n) {
    const uint32_t cell = next + in.GetGolomb(3);
    if (cell >= uint32_t(LevelData::kCells)) return in.Fail();
    words[cell] |= GetItem(in);
    next = cell + 1;
  }
  const uint32_t exceptionCount = in.GetGolomb(0);
  if (exceptionCount > uint32_t(LevelData::kCells)) return in.Fail();
  next = 0;
  for (uint32_t n = 0; n < exceptionCount && !in.Failed(); ++n) {
    const uint32_t cell = next + in.GetGolomb(4);
    if (cell >= uint32_t(LevelData::kCells)) return in.Fail();
    words[cell] = uint32_t(in.Get(32));
    next = cell + 1;
  }
  for (int i = 0; i < LevelData::kCells; ++i) out.Set(i / kRows, i % kRows, words[i]);
}

}  // namespace

std::string ShareCode::Encode(const LevelData& level) {
  BitWriter payload;
  const int32_t fill = level.FillLimit();
  if (fill >= 0 && fill <= 100) {
    payload.Put(0, 1);
    payload.Put(uint32_t(fill), 7);
  } else {
    payload.Put(1, 1);
    payload.Put(uint32_t(fill), 32);
  }
  PutText(payload, level.Description());
  PutText(payload, level.Author());
  PutBoard(payload, level);

  const size_t payloadSymbols = (payload.Size() + 4) / 5;
  if (1 + payloadSymbols + kCrcSymbols > kMaxLength) return std::string();
  std::vector<uint8_t> symbols{uint8_t(kVersion)};
  const auto& bits = payload.Bits();
  for (size_t s = 0; s < payloadSymbols; ++s) {
    uint8_t value = 0;
    for (size_t b = 0; b < 5; ++b) {
      const size_t at = s * 5 + b;
      value = uint8_t(value << 1 | (at < bits.size() ? bits[at] : 0));
    }
    symbols.push_back(value);
  }
  const uint16_t crc = Crc16(symbols.data(), symbols.size());
  for (int i = kCrcSymbols - 1; i >= 0; --i) symbols.push_back(uint8_t((crc >> (5 * i)) & 31));
  std::string code;
  for (uint8_t s : symbols) code.push_back(kAlphabet[s]);
  return code;
}

bool ShareCode::LooksLikeCode(std::string_view text) {
  // A level code has four symbols; anything longer is meant as a share code, even a bad one, so
  // that its refusal names the fault.
  int count = 0;
  for (char c : text) {
    if (c != ' ' && c != '-' && c != '\t' && c != '\r' && c != '\n') ++count;
    if (count > 8) return true;
  }
  return false;
}

ShareCode::Error ShareCode::Decode(std::string_view code, LevelData& out) {
  out.Reset();
  std::array<uint8_t, kMaxLength> symbols{};
  size_t count = 0;
  for (char c : code) {
    const int s = SymbolOf(c);
    if (s == -1) return Error::kBadCharacter;
    if (s < 0) continue;
    if (count == kMaxLength) return Error::kTooLong;
    symbols[count++] = uint8_t(s);
  }
  if (count == 0) return Error::kEmpty;
  if (count < 1 + 2 + kCrcSymbols) return Error::kTooShort;
  if (symbols[0] > kVersion) return Error::kNewerVersion;
  const size_t body = count - kCrcSymbols;
  uint32_t stated = 0;
  for (size_t i = body; i < count; ++i) stated = stated << 5 | symbols[i];
  if (symbols[0] == 0 || stated != Crc16(symbols.data(), body)) return Error::kDamaged;

  BitReader in(symbols.data() + 1, body - 1);
  LevelData level;
  const int32_t fill = in.Get(1) ? int32_t(uint32_t(in.Get(32))) : int32_t(in.Get(7));
  level.SetDescription(GetText(in));
  level.SetAuthor(GetText(in));
  GetBoard(in, level);
  // What follows the payload is the padding of its last symbol: fewer than five zero bits.
  if (in.Failed() || in.Remaining() >= 5 || in.Get(int(in.Remaining())) != 0)
    return Error::kDamaged;
  out.SetDescription(level.Description());
  out.SetAuthor(level.Author());
  out.SetFillLimit(fill);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) out.Set(c, r, level.Get(c, r));
  return Error::kNone;
}

const char* ShareCode::Reason(Error error) {
  switch (error) {
    case Error::kNone: return "the share code reads";
    case Error::kEmpty: return "the share code is empty";
    case Error::kBadCharacter: return "the share code holds a character that no code has";
    case Error::kTooLong: return "the share code is too long";
    case Error::kTooShort: return "the share code is too short";
    case Error::kNewerVersion: return "the share code comes from a newer version of Rivulon";
    case Error::kDamaged: break;
  }
  return "the share code is damaged or incomplete";
}
