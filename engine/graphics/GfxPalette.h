// QELGfxPalette: the 256-colour palette passed between images, pages and drawing views.
// Owns one block of 768 bytes (red, green, blue per entry). Relies on the log for its messages.
#pragma once
#include <cstdint>
#include <memory>

class QELGfxPalette {
public:
  static constexpr int kEntries = 256;
  static constexpr int kBytes = kEntries * 3;

  // All 256 entries black. If the block cannot be allocated the palette holds none.
  QELGfxPalette();
  QELGfxPalette(const QELGfxPalette& other);
  QELGfxPalette& operator=(const QELGfxPalette& other);
  ~QELGfxPalette();

  // Sets entry index (taken modulo 256). Returns 1; 0 with a log line when there is no block.
  int SetColor(int index, uint8_t red, uint8_t green, uint8_t blue);
  // Channel of entry index (modulo 256); 0 with a log line when there is no block.
  uint8_t GetRed(int index) const;
  uint8_t GetGreen(int index) const;
  uint8_t GetBlue(int index) const;
  // The 768-byte block (red, green, blue per entry), or null when there is none.
  uint8_t* GetData() { return data_.get(); }
  const uint8_t* GetData() const { return data_.get(); }
  // Frees the block and allocates a new all-black one. Returns 0 if that allocation fails.
  int Reset();

private:
  std::unique_ptr<uint8_t[]> data_;
};
