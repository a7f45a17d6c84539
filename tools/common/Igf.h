// Igf: the data tools' view of IGF picture files: pixel conversion between RGBA and the IGF depths,
// run lists, and whole files with one or more image records. Decoding checks every length against
// the bytes present. Relies on Png.h for the RGBA picture type.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Png.h"

struct IgfRecord {
  int width = 0;
  int height = 0;
  uint32_t colourKey = 0;
  std::vector<uint8_t> pixels;  // height * RowBytes(depth, width)
};

struct IgfFile {
  int kind = 1;   // 1 pixels, 5 with run list, 6 with palette, 7 both
  int depth = 15;
  std::vector<IgfRecord> records;
  std::vector<uint8_t> compressList;  // run list of the first record (kinds 5 and 7)
  std::vector<uint8_t> palette;       // 768 bytes (kinds 6 and 7)
};

// Bytes per row for a depth; 0 for a depth the format does not know.
size_t IgfRowBytes(int depth, int width);
// Encodes one RGBA colour as a pixel value of `depth` (8 takes the grey level).
uint32_t IgfEncodeColour(int depth, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0);
// Decodes a pixel value of `depth` to red, green, blue (8 is grey); alpha is the fourth byte at depth 32, else 255.
void IgfDecodeColour(int depth, uint32_t value, uint8_t rgba[4]);
uint32_t IgfReadPixel(const IgfRecord& record, int depth, int x, int y);
void IgfWritePixel(IgfRecord& record, int depth, int x, int y, uint32_t value);
// Builds the run list of a record: per row a u16 count and run bytes (bit 7 transparent, 0 = whole row).
std::vector<uint8_t> IgfBuildCompressList(const IgfRecord& record, int depth);

// Serialises a file: header, records, then list and palette as the kind asks.
std::vector<uint8_t> IgfEncode(const IgfFile& file);
// Parses a file; false with a message when a header, record or trailer is cut short or invalid.
bool IgfDecode(const std::vector<uint8_t>& bytes, IgfFile& out, std::string& error);

// Reads or writes a whole file; false with a message on failure. Writing goes through a temporary file.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Converts a record to RGBA; with `keyTransparent`, pixels equal to the key get alpha 0.
RgbaPicture IgfToRgba(const IgfRecord& record, int depth, bool keyTransparent);
