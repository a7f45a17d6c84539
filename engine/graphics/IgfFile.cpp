// IGF reading and writing: CQELImage::Load, Save and SaveAt, the multi-image reader and the
// byte encoders used by Save and by the tools. Relies on Stream, ReadBlock, LittleEndian.h,
// platform/files.h.
#include "engine/graphics/IgfFile.h"

#include <cstring>

#include "engine/core/LittleEndian.h"
#include "engine/files/Stream.h"
#include "engine/graphics/GfxLog.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/ReadBlock.h"
#include "platform/files.h"

namespace {
struct RecordHeader {
  uint16_t width;
  uint16_t height;
  uint32_t colourKey;
};

bool ReadRecordHeader(Stream& stream, RecordHeader& header) {
  header.width = stream.ReadU16();
  header.height = stream.ReadU16();
  header.colourKey = stream.ReadU32();
  return !stream.EndReached();
}

// Reads one record's pixels into a fresh image. False (image left empty) when the file is short.
bool ReadRecord(Stream& stream, int depth, const RecordHeader& header, CQELImage& image) {
  size_t size = CQELImage::RowBytes(depth, header.width) * header.height;
  // A file that holds the pixels is read straight into the image, in one read.
  if (size > 0 && size <= UINT32_MAX && StreamHolds(stream, size)) {
    if (!image.Create(header.width, header.height, depth, header.colourKey)) return false;
    if (stream.Read(image.GetData(), static_cast<uint32_t>(size)) == size) return true;
    image.Reset();
    return false;
  }
  std::vector<uint8_t> pixels;
  if (!ReadBlock(stream, size, pixels)) return false;
  if (!image.Create(header.width, header.height, depth, header.colourKey)) return false;
  if (size) std::memcpy(image.GetData(), pixels.data(), size);
  return true;
}

void PutRecord(std::vector<uint8_t>& out, const CQELImage& image) {
  PutU16(out, image.GetWidth());
  PutU16(out, image.GetHeight());
  PutU32(out, image.GetColourKey());
  const uint8_t* data = image.GetData();
  if (data) out.insert(out.end(), data, data + image.GetDataSize());
  else out.resize(out.size() + image.GetDataSize(), 0);
}
}  // namespace

bool CQELImage::Load(Stream& stream) {
  if (!stream.IsOpen()) return false;
  Reset();
  uint8_t kind = stream.ReadU8();
  uint8_t depth = stream.ReadU8();
  stream.ReadU32();  // count: only the first record is read
  RecordHeader header{};
  bool ok = ReadRecordHeader(stream, header) && ReadRecord(stream, depth, header, *this);
  if (ok && kind == 5) {
    // A size of 0 is what Save writes for an image that has no run list: it loads without one.
    uint32_t listSize = stream.ReadU32();
    std::vector<uint8_t> list;
    ok = !stream.EndReached() && (listSize == 0 || (ReadBlock(stream, listSize, list) &&
                                                    SetCompressList(list.data(), listSize)));
  }
  if (!ok) Reset();
  stream.Close();
  return ok;
}

int CQELImage::SaveAt(Stream& stream) const {
  std::vector<uint8_t> record;
  PutRecord(record, *this);
  if (!stream.IsOpen() ||
      stream.Write(record.data(), static_cast<uint32_t>(record.size())) != record.size()) {
    GfxLogLine("Fehler: QELImage.SaveAt Couldn't save Image.");
    return 0;
  }
  return 1;
}

int CQELImage::Save(const char* fileName, bool withList, const QELGfxPalette* palette) const {
  std::vector<uint8_t> bytes = EncodeIgf(*this, withList, palette);
  if (!plat::WriteFileAtomic(fileName, bytes.data(), bytes.size())) {
    GfxLogLine("Fehler: QELImage.Save Couldn't save %s.", fileName);
    return 0;
  }
  return 1;
}

std::vector<uint8_t> EncodeIgf(const CQELImage& image, bool withList,
                               const QELGfxPalette* palette) {
  std::vector<uint8_t> out;
  uint8_t kind = withList ? (palette ? 7 : 5) : (palette ? 6 : 1);
  out.push_back(kind);
  out.push_back(static_cast<uint8_t>(image.GetDepth()));
  PutU32(out, 1);
  PutRecord(out, image);
  if (withList) {
    const uint8_t* list = image.GetCompressList();
    uint32_t size = list ? image.GetListSize() : 0;
    PutU32(out, size);
    if (size) out.insert(out.end(), list, list + size);
  }
  if (palette) {
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
      out.push_back(palette->GetRed(i));
      out.push_back(palette->GetGreen(i));
      out.push_back(palette->GetBlue(i));
    }
  }
  return out;
}

std::vector<uint8_t> EncodeIgfStrip(const std::vector<const CQELImage*>& frames) {
  std::vector<uint8_t> out;
  int depth = frames.empty() ? 0 : frames.front()->GetDepth();
  for (const CQELImage* frame : frames)
    if (frame->GetDepth() != depth) return out;
  out.push_back(1);
  out.push_back(static_cast<uint8_t>(depth));
  PutU32(out, static_cast<uint32_t>(frames.size()));
  for (const CQELImage* frame : frames) PutRecord(out, *frame);
  return out;
}

bool SaveIgfStrip(const char* fileName, const std::vector<const CQELImage*>& frames) {
  std::vector<uint8_t> bytes = EncodeIgfStrip(frames);
  return !bytes.empty() && plat::WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

bool LoadIgfStrip(Stream& stream, std::vector<std::unique_ptr<CQELImage>>& images) {
  stream.ReadU8();  // kind: no list or palette follows the records of a strip
  int depth = stream.ReadU8();
  uint32_t count = stream.ReadU32();
  if (depth == 16) depth = 15;
  images.clear();
  bool complete = !stream.EndReached();
  for (uint32_t i = 0; complete && i < count; ++i) {
    RecordHeader header{};
    auto image = std::make_unique<CQELImage>();
    complete = ReadRecordHeader(stream, header) && ReadRecord(stream, depth, header, *image);
    if (complete) images.push_back(std::move(image));
  }
  stream.Close();
  return complete;
}
