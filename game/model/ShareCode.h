// ShareCode: a level as a short printable code that a player can paste into a chat, and back.
// The code keeps everything the level file holds (cell words, description, author, fill limit),
// so that a level written from a decoded code is byte for byte the file it was made from.
//
// Alphabet: the 32 symbols 0-9 and A-Z without I, L, O and U, so that no two look alike; reading
// ignores case, blanks and dashes, and takes O as 0 and I or L as 1.
// Layout: one symbol of version, the payload bits (5 per symbol, high bit first, the last symbol
// padded with zero bits), then four symbols of a CRC-16 (CCITT) over the symbol values before it
// (the top 4 of their 20 bits zero).
// Payload: the fill limit, the two texts, the 635 wall edges of the board as alternating run
// lengths, the cells holding items, and the rare cell words that edges and items do not describe
// (a wall recorded on one side only, unknown bits).
// Relies on LevelData only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LevelData;

class ShareCode {
 public:
  static constexpr int kVersion = 1;
  // Codes longer than this (in symbols) are refused unread; Encode never makes one.
  static constexpr size_t kMaxLength = 1024;

  enum class Error {
    kNone,
    kEmpty,         // nothing but blanks
    kBadCharacter,  // a character outside the alphabet
    kTooLong,       // more than kMaxLength symbols
    kTooShort,      // fewer symbols than any code has
    kNewerVersion,  // made by a newer game
    kDamaged,       // checksum or contents wrong: changed or cut
  };

  // The code of the level, its fill limit taken from level.FillLimit(). Empty when the code would
  // be longer than kMaxLength (texts of thousands of characters).
  static std::string Encode(const LevelData& level);

  // Reads a code into `out` (reset first; on failure `out` holds the reset level). Survives any
  // bytes; allocates nothing from a length the code states.
  static Error Decode(std::string_view code, LevelData& out);

  // The fault in English words for the command line and the tools ("the share code is damaged or
  // incomplete"); the game's screens take theirs from the texts.
  static const char* Reason(Error error);

  // True when the text, read as a code, has more symbols than a level code (four): the level-code
  // screen and the command line take it for a share code.
  static bool LooksLikeCode(std::string_view text);
};
