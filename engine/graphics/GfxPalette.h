// QELGfxPalette: the 256-colour palette passed between images, pages and drawing descriptors.
// Owns its 768 bytes (256 entries of red, green, blue). Relies on the graphics message outlet.
#pragma once

#include <cstdint>

class QELGfxPalette {
 public:
  static constexpr int kEntries = 256;
  static constexpr int kBytes = kEntries * 3;

  // All entries black; holds no memory when the allocation fails.
  QELGfxPalette();
  // Copies the other palette's entries (no memory when the other has none or allocation fails).
  QELGfxPalette(const QELGfxPalette& other);
  QELGfxPalette& operator=(const QELGfxPalette& other);
  ~QELGfxPalette();

  // Sets entry index (modulo 256); 0 and a log line when the palette holds no memory.
  int SetColor(int index, uint8_t red, uint8_t green, uint8_t blue);
  // One channel of entry index (modulo 256); 0 and a log line when the palette holds no memory.
  uint8_t GetRed(int index) const;
  uint8_t GetGreen(int index) const;
  uint8_t GetBlue(int index) const;
  // The 768 bytes red, green, blue per entry, or null.
  uint8_t* GetData() { return m_data; }
  const uint8_t* GetData() const { return m_data; }
  // Replaces the entries with a fresh all-black block; 0 when that allocation fails.
  int Reset();

 private:
  uint8_t* m_data = nullptr;
};
