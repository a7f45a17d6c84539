// QELGfxPalette: 256 entries of red, green, blue in one owned block. Messages go to the log file.
#include "engine/graphics/GfxPalette.h"

#include <cstring>
#include <new>

#include "engine/graphics/GfxLog.h"

namespace {
std::unique_ptr<uint8_t[]> NewBlock() {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[QELGfxPalette::kBytes]());
}
}  // namespace

QELGfxPalette::QELGfxPalette() : data_(NewBlock()) {}

QELGfxPalette::QELGfxPalette(const QELGfxPalette& other) : data_(NewBlock()) {
  if (data_ && other.data_) std::memcpy(data_.get(), other.data_.get(), kBytes);
}

QELGfxPalette& QELGfxPalette::operator=(const QELGfxPalette& other) {
  if (this == &other) return *this;
  if (!other.data_) {
    data_.reset();
    return *this;
  }
  if (!data_) data_ = NewBlock();
  if (data_) std::memcpy(data_.get(), other.data_.get(), kBytes);
  return *this;
}

QELGfxPalette::~QELGfxPalette() = default;

int QELGfxPalette::SetColor(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (!data_) {
    GfxLogLine("Fehler: QELGfxPalette.SetColor Keine Palette da.");
    return 0;
  }
  uint8_t* entry = data_.get() + (index & 0xFF) * 3;
  entry[0] = red;
  entry[1] = green;
  entry[2] = blue;
  return 1;
}

uint8_t QELGfxPalette::GetRed(int index) const {
  if (!data_) {
    GfxLogLine("Fehler: QELGfxPalette.GetRed Keine Palette da.");
    return 0;
  }
  return data_[(index & 0xFF) * 3];
}

uint8_t QELGfxPalette::GetGreen(int index) const {
  if (!data_) {
    GfxLogLine("Fehler: QELGfxPalette.GetGreen Keine Palette da.");
    return 0;
  }
  return data_[(index & 0xFF) * 3 + 1];
}

uint8_t QELGfxPalette::GetBlue(int index) const {
  if (!data_) {
    GfxLogLine("Fehler: QELGfxPalette.GetBlue Keine Palette da.");
    return 0;
  }
  return data_[(index & 0xFF) * 3 + 2];
}

int QELGfxPalette::Reset() {
  data_.reset();
  data_ = NewBlock();
  return data_ ? 1 : 0;
}
