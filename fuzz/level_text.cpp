// Fuzz target for the level text parser: any bytes are parsed without a crash, and whatever parses
// prints to a text that parses back to the same level. Compiles the tool's LevelText unit in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tools/leveltext/LevelText.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  leveltext::Level level;
  std::string error;
  if (!leveltext::Parse(text, level, error)) return 0;
  const std::string printed = leveltext::Print(level);
  leveltext::Level back;
  if (!leveltext::Parse(printed, back, error) || back.description != level.description ||
      back.author != level.author || back.fill != level.fill ||
      std::memcmp(back.cells, level.cells, sizeof level.cells) != 0) {
    std::abort();
  }
  return 0;
}
