// ShareCode: every shipped level through a code and back byte for byte, within the length a chat
// message allows; a changed character, a cut code and hostile codes refused with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"

namespace {

using Error = ShareCode::Error;
const std::string kBin = RIVULON_BIN_DIR;
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int SymbolValue(char c) { return int(std::string(kAlphabet).find(c)); }

// The CRC-16 (CCITT, initial value 0xFFFF) of the symbol values, written as a code's last four
// symbols: lets a test state a payload of its own that passes the checksum.
std::string WithChecksum(const std::string& symbols) {
  uint16_t crc = 0xFFFF;
  for (char c : symbols) {
    crc ^= uint16_t(SymbolValue(c) << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  std::string code = symbols;
  for (int i = 3; i >= 0; --i) code.push_back(kAlphabet[(crc >> (5 * i)) & 31]);
  return code;
}

std::string SavedBytes(const LevelData& level) { return level.SaveToBytes(); }

}  // namespace

TEST(ShareCodeShipped, EveryLevelRoundTripsWithinTwoHundredCharacters) {
  size_t longest = 0;
  int levels = 0;
  for (int n = 1; std::filesystem::exists(kBin + "/level/level" + std::to_string(n) + ".dat");
       ++n) {
    SCOPED_TRACE(n);
    const std::string path = kBin + "/level/level" + std::to_string(n) + ".dat";
    LevelData level;
    ASSERT_TRUE(level.Load(path));
    const std::string code = ShareCode::Encode(level);
    EXPECT_LE(code.size(), 200u);
    longest = std::max(longest, code.size());
    LevelData back;
    ASSERT_EQ(ShareCode::Decode(code, back), Error::kNone) << code;
    EXPECT_EQ(SavedBytes(back), ReadFile(path));
    ++levels;

    // Any one symbol changed, in any place, is refused.
    for (size_t i = 0; i < code.size(); ++i) {
      for (int shift : {1, 16}) {
        std::string changed = code;
        changed[i] = kAlphabet[(SymbolValue(code[i]) + shift) % 32];
        LevelData damaged;
        EXPECT_NE(ShareCode::Decode(changed, damaged), Error::kNone) << changed;
      }
    }
  }
  EXPECT_EQ(levels, LevelData::kLastLevel);
  std::printf("longest share code of a shipped level: %zu characters\n", longest);
}

TEST(ShareCodeLevels, UnusualLevelsKeepEveryByte) {
  LevelData plain;
  LevelData odd;  // walls on one side only, unknown bits, combined items, bytes outside the table
  odd.Set(0, 0, WallTop | WallLeft | PlayerStart | Faucet);
  odd.Set(5, 5, WallRight);  // its neighbour (6, 5) has no left wall
  odd.Set(19, 14, 0xDEADBEEF);
  odd.Set(10, 7, DeadTree | ClockItem);
  odd.SetDescription(std::string("Tr\xE4ume \\ \x01 und 100%", 20));
  odd.SetAuthor("");
  odd.SetFillLimit(-7);
  LevelData full;  // every edge walled, every cell a tree
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r) full.Set(c, r, 0xF | Tree);
  full.SetFillLimit(100);
  for (const LevelData* level : {&plain, &odd, &full}) {
    const std::string code = ShareCode::Encode(*level);
    ASSERT_FALSE(code.empty());
    LevelData back;
    ASSERT_EQ(ShareCode::Decode(code, back), Error::kNone) << code;
    EXPECT_EQ(SavedBytes(back), SavedBytes(*level));
  }
  // Typed by hand: lower case, dashes and blanks, O for 0 and l or I for 1 read the same.
  std::string code = ShareCode::Encode(odd), typed;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i] == '0' ? 'O' : code[i] == '1' ? 'l' : char(std::tolower(code[i]));
    typed += c;
    if (i % 5 == 4) typed += i % 10 == 9 ? " " : "-";
  }
  LevelData back;
  ASSERT_EQ(ShareCode::Decode(typed, back), Error::kNone) << typed;
  EXPECT_EQ(SavedBytes(back), SavedBytes(odd));

  LevelData huge;  // a description of thousands of characters makes no code
  huge.SetDescription(std::string(5000, '#'));
  EXPECT_EQ(ShareCode::Encode(huge), "");
}

TEST(ShareCodeRefusal, BadCodesNameTheirFault) {
  const std::string good = ShareCode::Encode(LevelData());
  std::string newer = good;
  newer[0] = '2';
  const struct {
    std::string code;
    Error error;
  } cases[] = {
      {"", Error::kEmpty},
      {" - \n", Error::kEmpty},
      {good + "!", Error::kBadCharacter},
      {good.substr(0, 10) + "\xC3\xA4" + good.substr(10), Error::kBadCharacter},
      {"8LSD", Error::kTooShort},
      {good.substr(0, good.size() - 1), Error::kDamaged},
      {good.substr(0, good.size() / 2), Error::kDamaged},
      {good + "0", Error::kDamaged},
      {newer, Error::kNewerVersion},
      {std::string(ShareCode::kMaxLength + 1, 'Z'), Error::kTooLong},
      // Checksums right, contents hostile: version 0, a run of zeros longer than any number,
      // a text longer than the code, all ones (bits left over at the end).
      {WithChecksum("0" + good.substr(1, good.size() - 5)), Error::kDamaged},
      {WithChecksum("1" + std::string(40, '0')), Error::kDamaged},
      {WithChecksum("10" + std::string(2, '0') + "1" + std::string(10, 'Z')), Error::kDamaged},
      {WithChecksum("1" + std::string(300, 'Z')), Error::kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    LevelData level;
    level.SetDescription("left over");
    EXPECT_EQ(ShareCode::Decode(c.code, level), c.error);
    EXPECT_EQ(SavedBytes(level).substr(0, 1200), SavedBytes(LevelData()).substr(0, 1200));
    EXPECT_EQ(level.Description(), "no desc");
  }
  EXPECT_FALSE(ShareCode::LooksLikeCode("8LSD"));
  EXPECT_FALSE(ShareCode::LooksLikeCode(" 8l-sd "));
  EXPECT_TRUE(ShareCode::LooksLikeCode(good));
  EXPECT_TRUE(ShareCode::LooksLikeCode("not a code at all"));
}
