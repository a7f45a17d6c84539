// LevelText: parsing and printing of the level text form, and the level file's bytes.
#include "LevelText.h"

#include "game/model/LevelData.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace leveltext {
namespace {

constexpr int kLineWidth = 3 * kColumns + 1;  // "+--+--+ ... +" and "|  |  | ... |"

struct Content {
  char letter;
  uint32_t bits;
};
// Saved tree first: it is both tree bits.
const Content kContents[] = {{'V', kTree | kDeadTree}, {'S', kPlayerStart},
                             {'F', kFaucet},           {'T', kTree},
                             {'D', kDeadTree},         {'C', kClock}};

// Control bytes (below 0x20 and 0x7F) become "\xHH" with upper-case hex and a backslash is
// doubled, so the text stays on one line; bytes 0x80 and up pass through unchanged. Example: byte
// 0x0A becomes "\x0A".
std::string Escape(const std::string& s) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F) out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    else out.push_back(static_cast<char>(c));
  }
  return out;
}

// Undoes Escape: "\\" gives one backslash and "\xHH" gives that byte. Any other backslash, or one
// at the end, returns false and leaves `out` partly filled.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
    } else if (i + 3 < s.size() && s[i + 1] == 'x' &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
      out.push_back(static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16)));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& s, long long& v, int base = 10) {
  // Rejects empty text, and text longer than 20 characters, which is the length of the most
  // negative long long with its sign.
  if (s.empty() || s.size() > 20) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, base);
  // The whole text must be consumed, so "12x" or "12 " fails. With base 0, "0x1F" and "017" are
  // read as hex and octal.
  return *end == '\0';
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Applies one row of the ASCII board to the cells. Corner lines carry the horizontal walls above
// row `index / 2`; cell lines the vertical walls and the contents of row `index / 2`.
bool ApplyBoardLine(std::string line, int index, Level& level, std::string& why) {
  // Removes a CR left over from CRLF files before the length check.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (static_cast<int>(line.size()) > kLineWidth)
    return why = "board line longer than 61 characters", false;
  // Pads short lines with blanks, so trailing blanks that Print strips read as no wall and no
  // content.
  line.resize(kLineWidth, ' ');
  if (index % 2 == 0) {
    // Corner lines have even indices 0, 2 .. 30. Segment c of a corner line sits at columns 3c+1
    // and 3c+2; the corner characters at 3c are never read.
    const int edge = index / 2;  // 0 .. 15
    for (int c = 0; c < kColumns; ++c) {
      const std::string seg = line.substr(3 * c + 1, 2);
      if (seg == "  ") continue;
      if (seg.find_first_not_of("- ") != std::string::npos)
        return why = "wall segments are \"--\" or blank", false;
      // A wall on an edge is stored on both cells that share it. Edge 0 only sets the top of row
      // 0, and edge 15 only sets the bottom of row 14.
      if (edge > 0) level.At(c, edge - 1) |= kWallBottom;
      if (edge < kRows) level.At(c, edge) |= kWallTop;
    }
    return true;
  }
  const int r = index / 2;
  for (int c = 0; c <= kColumns; ++c) {
    // Vertical walls sit at 3c for c = 0..20. The outer ones, at c = 0 and c = 20, touch only one
    // cell.
    const char wall = line[3 * c];
    if (wall == ' ') continue;
    if (wall != '|') return why = "vertical walls are \"|\" or blank", false;
    if (c > 0) level.At(c - 1, r) |= kWallRight;
    if (c < kColumns) level.At(c, r) |= kWallLeft;
  }
  for (int c = 0; c < kColumns; ++c) {
    for (int k = 1; k <= 2; ++k) {
      const char ch = line[3 * c + k];
      // Each cell has two letter slots; a blank or '.' means nothing there. Repeated letters just
      // OR the same bits again.
      if (ch == ' ' || ch == '.') continue;
      bool known = false;
      for (const Content& content : kContents) {
        if (content.letter == ch) level.At(c, r) |= content.bits, known = true;
      }
      if (!known) return why = std::string("unknown cell letter '") + ch + "' (S F T D V C)", false;
    }
  }
  return true;
}

// Keeps only the content bits and tries the letters in kContents order, removing the bits it has
// used. Example: kTree|kDeadTree|kPlayerStart gives "VS", not "TD" plus "S".
std::string ContentLetters(uint32_t word) {
  std::string letters;
  uint32_t rest = word & (kFaucet | kPlayerStart | kTree | kDeadTree | kClock);
  for (const Content& content : kContents) {
    if ((rest & content.bits) == content.bits) {
      letters.push_back(content.letter);
      rest &= ~content.bits;
    }
  }
  return letters;
}

}  // namespace

bool Parse(const std::string& text, Level& out, std::string& error) {
  Level level;
  // Starts from all-zero cells and empty texts, so a file without description or author lines
  // yields empty strings rather than the Level defaults.
  for (uint32_t& w : level.cells) w = 0;
  level.description.clear();
  level.author.clear();
  bool sawBoard = false;
  int boardLine = -1;  // index of the next board line, -1 outside the board
  // Each entry is (column, (row, word)), taken from the cell lines.
  std::vector<std::pair<int, std::pair<int, uint32_t>>> overrides;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Inside the board, every line is board data, even a blank one or one starting with '#'.
    if (boardLine >= 0) {
      std::string why;
      if (!ApplyBoardLine(line, boardLine, level, why)) return fail(why);
      // The board takes 2 * 15 + 1 = 31 lines: 16 corner lines and 15 cell lines.
      if (++boardLine == 2 * kRows + 1) boardLine = -1;
      continue;
    }
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const size_t colon = trimmed.find(':');
    // Without a colon, the key is the first word, so "cell 3 4 0x10" has the key "cell".
    const std::string key = colon == std::string::npos ? trimmed.substr(0, trimmed.find(' '))
                                                       : trimmed.substr(0, colon);
    std::string value = colon == std::string::npos ? "" : trimmed.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (key == "description" || key == "author") {
      // Keep trailing blanks of the raw line: they belong to the text.
      std::string raw = line.substr(line.find(':') + 1);
      if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      std::string& field = key == "description" ? level.description : level.author;
      if (!Unescape(raw, field)) return fail("bad escape (use \\\\ or \\xHH)");
      if (field.size() > 65535) return fail("text longer than 65535 bytes");
    } else if (key == "fill") {
      long long v;
      if (!ParseNumber(value, v) || v < INT32_MIN || v > INT32_MAX)
        return fail("fill is a whole number");
      level.fill = static_cast<int32_t>(v);
    } else if (key == "board") {
      if (sawBoard) return fail("second board");
      sawBoard = true;
      boardLine = 0;
    } else if (key == "cell") {
      // Skips the 4 characters of "cell" and reads the column, row and word.
      std::istringstream words(trimmed.substr(4));
      std::string cs, rs, ws, more;
      long long c, r, w;
      words >> cs >> rs >> ws;
      // The word may be decimal, 0x-hex or 0-octal and must fit in 32 bits. A fourth word is an
      // error.
      if (words >> more || !ParseNumber(cs, c) || !ParseNumber(rs, r) || !ParseNumber(ws, w, 0) ||
          c < 0 || c >= kColumns || r < 0 || r >= kRows || w < 0 || w > 0xFFFFFFFFLL) {
        return fail("cell lines are \"cell COLUMN ROW WORD\" inside the board");
      }
      overrides.push_back({static_cast<int>(c), {static_cast<int>(r), static_cast<uint32_t>(w)}});
    } else {
      return fail("unknown line (description, author, fill, board, cell)");
    }
  }
  // The input ended before all 31 board lines were read.
  if (boardLine >= 0) return error = "board cut short", false;
  if (!sawBoard) return error = "no board", false;
  // Applied after the whole board, so a cell line replaces the cell's entire word wherever it
  // appears in the file. For a cell that has several cell lines, the last one wins.
  for (const auto& o : overrides) level.At(o.first, o.second.first) = o.second.second;
  // `out` is only written on success, so a failed parse leaves the caller's level untouched.
  out = level;
  return true;
}

std::string Print(const Level& level) {
  std::string s;
  s += "description: " + Escape(level.description) + "\n";
  s += "author: " + Escape(level.author) + "\n";
  s += "fill: " + std::to_string(level.fill) + "\n";
  s += "board:\n";
  auto hasBit = [&](int c, int r, uint32_t bit) {
    return c >= 0 && c < kColumns && r >= 0 && r < kRows && (level.Get(c, r) & bit);
  };
  // Rebuilds what Parse would read from the board alone. Any cell where this differs from the
  // level gets a cell line below.
  Level drawn;  // what the drawing alone will give back
  for (uint32_t& w : drawn.cells) w = 0;
  for (int edge = 0; edge <= kRows; ++edge) {
    std::string corners(kLineWidth, ' ');
    for (int c = 0; c < kColumns; ++c) {
      // The segment is drawn if either neighbouring cell has the wall. The drawing then counts it
      // on both cells, so a wall stored on one side only makes both cells differ.
      const bool wall = hasBit(c, edge - 1, kWallBottom) || hasBit(c, edge, kWallTop);
      if (wall) {
        corners[3 * c + 1] = corners[3 * c + 2] = '-';
        if (edge > 0) drawn.At(c, edge - 1) |= kWallBottom;
        if (edge < kRows) drawn.At(c, edge) |= kWallTop;
      }
    }
    for (int c = 0; c <= kColumns; ++c) {
      // The corner gets '+' when a horizontal segment meets it or a vertical wall runs above or
      // below it; otherwise it gets '.'.
      const bool touched = (c > 0 && corners[3 * c - 1] == '-') ||
                           (c < kColumns && corners[3 * c + 1] == '-') ||
                           hasBit(c - 1, edge - 1, kWallRight) || hasBit(c, edge - 1, kWallLeft) ||
                           hasBit(c - 1, edge, kWallRight) || hasBit(c, edge, kWallLeft);
      corners[3 * c] = touched ? '+' : '.';
    }
    s += corners + "\n";
    if (edge == kRows) break;
    std::string cells(kLineWidth, ' ');
    for (int c = 0; c <= kColumns; ++c) {
      if (hasBit(c - 1, edge, kWallRight) || hasBit(c, edge, kWallLeft)) {
        cells[3 * c] = '|';
        if (c > 0) drawn.At(c - 1, edge) |= kWallRight;
        if (c < kColumns) drawn.At(c, edge) |= kWallLeft;
      }
    }
    for (int c = 0; c < kColumns; ++c) {
      std::string letters = ContentLetters(level.Get(c, edge));
      // Three or more letters don't fit the two slots, so none are drawn and the cell line carries
      // the whole word. Example: start, faucet and clock give "SFC".
      if (letters.size() > 2) letters.clear();  // written exactly by a cell line below
      for (char ch : letters) {
        for (const Content& content : kContents)
          if (content.letter == ch) drawn.At(c, edge) |= content.bits;
      }
      letters.resize(2, ' ');
      cells[3 * c + 1] = letters[0];
      cells[3 * c + 2] = letters[1];
    }
    while (!cells.empty() && cells.back() == ' ') cells.pop_back();
    s += cells + "\n";
  }
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      // Also catches bits outside the walls and contents, which the board can't show.
      if (drawn.Get(c, r) != level.Get(c, r)) {
        char word[16];
        // The word is written as upper-case hex such as "0x1A3". Parse reads it back with base 0.
        std::snprintf(word, sizeof word, "0x%X", level.Get(c, r));
        s += "cell " + std::to_string(c) + " " + std::to_string(r) + " " + word + "\n";
      }
    }
  }
  return s;
}

void ToLevelData(const Level& level, LevelData& out) {
  out.Reset();
  out.SetDescription(level.description);
  out.SetAuthor(level.author);
  out.SetFillLimit(level.fill);
  // Copies each of the 20 × 15 cells one by one, column by column.
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) out.Set(c, r, level.Get(c, r));
}

Level FromLevelData(const LevelData& data) {
  Level level;
  level.description = data.Description();
  level.author = data.Author();
  level.fill = data.FillLimit();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) level.At(c, r) = data.Get(c, r);
  return level;
}

std::vector<uint8_t> Encode(const Level& level) {
  LevelData data;
  ToLevelData(level, data);
  // The byte layout is whatever LevelData writes.
  const std::string bytes = data.SaveToBytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

Level Decode(const std::vector<uint8_t>& bytes) {
  LevelData data;
  // Bytes are read as LevelData reads them, from any input, and then converted back to a Level.
  data.LoadFromBytes(bytes.data(), bytes.size());
  return FromLevelData(data);
}

}  // namespace leveltext
