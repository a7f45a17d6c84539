// QELGfxPalette: 768 bytes of red, green, blue, allocated zero-filled (all black).
// Relies on the graphics message outlet for its "Keine Palette da." log lines.
#include "engine/graphics/GfxPalette.h"

#include <cstring>
#include <new>

#include "engine/graphics/SurfaceMessages.h"

namespace {

uint8_t* NewBlack() {
  // Allocation uses nothrow, so failure yields null; every accessor checks m_data before use.
  uint8_t* data = new (std::nothrow) uint8_t[QELGfxPalette::kBytes];
  if (data) std::memset(data, 0, QELGfxPalette::kBytes);
  return data;
}

uint8_t* NewCopy(const uint8_t* from) {
  if (!from) return nullptr;
  uint8_t* data = new (std::nothrow) uint8_t[QELGfxPalette::kBytes];
  if (data) std::memcpy(data, from, QELGfxPalette::kBytes);
  return data;
}

// The index is masked. For example, index 257, channel 2 gives slot 5, and index -1 gives entry
// 255.
int Slot(int index, int channel) { return (index & 0xFF) * 3 + channel; }

}  // namespace

QELGfxPalette::QELGfxPalette() : m_data(NewBlack()) {}

QELGfxPalette::QELGfxPalette(const QELGfxPalette& other) : m_data(NewCopy(other.m_data)) {}

QELGfxPalette& QELGfxPalette::operator=(const QELGfxPalette& other) {
  if (this != &other) {
    // The copy is made before the old block is freed. If the copy fails, the palette ends up
    // holding no memory.
    uint8_t* data = NewCopy(other.m_data);
    delete[] m_data;
    m_data = data;
  }
  return *this;
}

QELGfxPalette::~QELGfxPalette() { delete[] m_data; }

int QELGfxPalette::SetColor(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (!m_data) {
    surfmsg::Report(surfmsg::Outlet::LogFile, "%s", surfmsg::kPaletteSetColor);
    return 0;
  }
  // Writes to this palette's own block only; copies made earlier keep their entries.
  m_data[Slot(index, 0)] = red;
  m_data[Slot(index, 1)] = green;
  m_data[Slot(index, 2)] = blue;
  return 1;
}

uint8_t QELGfxPalette::GetRed(int index) const {
  if (!m_data) {
    surfmsg::Report(surfmsg::Outlet::LogFile, "%s", surfmsg::kPaletteGetRed);
    return 0;
  }
  return m_data[Slot(index, 0)];
}

uint8_t QELGfxPalette::GetGreen(int index) const {
  if (!m_data) {
    surfmsg::Report(surfmsg::Outlet::LogFile, "%s", surfmsg::kPaletteGetGreen);
    return 0;
  }
  return m_data[Slot(index, 1)];
}

uint8_t QELGfxPalette::GetBlue(int index) const {
  if (!m_data) {
    surfmsg::Report(surfmsg::Outlet::LogFile, "%s", surfmsg::kPaletteGetBlue);
    return 0;
  }
  return m_data[Slot(index, 2)];
}

int QELGfxPalette::Reset() {
  delete[] m_data;
  // The old block is freed first, so a failed allocation leaves the palette without memory and
  // later calls log and return 0.
  m_data = NewBlack();
  return m_data ? 1 : 0;
}
