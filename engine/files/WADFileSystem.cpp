// CWADArchive, CWADFileSystem and CWADWriter of engine/files/WADFileSystem.h.
#include "engine/files/WADFileSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/LittleEndian.h"
#include "engine/core/Log.h"
#include "platform/files.h"

namespace {

// The name as the C library's case-insensitive compare sees it: up to a zero byte, A-Z folded.
std::string FoldName(const char* name) {
  // Every byte other than A-Z passes through unchanged, so only ASCII letters compare without
  // regard to case.
  std::string out;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// A format A record is a u32 name length, the name, then offset, second and a skipped u32, so 16
// bytes is the least any record takes (an empty name).
constexpr uint32_t kMinRecordA = 16;  // length, offset, second and dropped u32
// A format B record is the 128-byte name field plus offset and second, 136 bytes.
constexpr uint32_t kRecordB = kWADNameField + 8;

}  // namespace

// ---- CWADArchive ----

void CWADArchive::Reset() {
  file_.Close();
  entries_.clear();
  byName_.clear();
  declared_ = 0;
  path_.clear();
}

bool CWADArchive::Open(const char* path) {
  // Reset first so that a failed open leaves no entries from an earlier archive behind.
  Reset();
  path_ = path;
  if (!file_.Open(path, RawFile::kModeRead)) return false;
  unsigned char header[kWADHeaderSize];
  if (file_.Read(header, kWADHeaderSize) < kWADHeaderSize) {
    file_.Close();
    return false;
  }
  if (std::memcmp(header, "Vandrel", 7) != 0) {
    Reset();
    return false;
  }
  // The count follows the 23-byte header, so the first record starts at kWADDirectoryStart (27).
  declared_ = file_.ReadU32();
  // Only the pair "Re" at bytes 14 and 15 selects name fields; any other pair means sized names.
  format_ =
      (header[14] == 'R' && header[15] == 'e') ? WADFormat::NameFields : WADFormat::SizedNames;
  uint32_t minRecord = format_ == WADFormat::NameFields ? kRecordB : kMinRecordA;
  // Reserve no more than the rest of the file could hold at the smallest record size: with
  // 1,000,000 declared and 1,360 bytes left in format B, 1360 / 136 + 1 = 11 slots.
  entries_.reserve(std::min(declared_, file_.Remaining() / minRecord + 1));
  // Records past the end of the file would read as empty entries with zero values; they are
  // counted in declared_ and answered by Find and OffsetOf without being stored.
  for (uint32_t i = 0; i < declared_ && !file_.AtEnd(); ++i) {
    entries_.emplace_back();
    ReadRecord(entries_.back());
  }
  IndexNames();
  return true;
}

void CWADArchive::ReadRecord(WADDirectoryEntry& entry) {
  if (format_ == WADFormat::NameFields) {
    char field[kWADNameField] = {};
    file_.Read(field, kWADNameField);
    // strnlen stops at the first zero byte or at 128, so a field with no terminator still yields
    // at most 128 characters.
    entry.name.assign(field, strnlen(field, kWADNameField));
    entry.offset = file_.ReadU32();
    entry.second = file_.ReadU32();
  } else {
    file_.ReadString(entry.name);
    entry.offset = file_.ReadU32();
    entry.second = file_.ReadU32();
    file_.ReadU32();
  }
}

void CWADArchive::IndexNames() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // emplace leaves an existing key alone, so among names that fold alike the earliest index
    // wins.
    byName_.emplace(FoldName(entries_[i].name.c_str()), static_cast<int32_t>(i));
  }
  // The records the file does not hold are empty names; the first of them answers "".
  if (declared_ > entries_.size())
    byName_.emplace(std::string(), static_cast<int32_t>(entries_.size()));
}

int32_t CWADArchive::Find(const char* name) const {
  auto it = byName_.find(FoldName(name));
  return it == byName_.end() ? -1 : it->second;
}

uint32_t CWADArchive::OffsetOf(int32_t index) const {
  // The index IndexNames gives "" for unstored records equals entries_.size(), so it lands here
  // and answers 0.
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return 0;
  return entries_[static_cast<size_t>(index)].offset;
}

// ---- CWADFileSystem ----

bool CWADFileSystem::AddArchive(const char* path) {
  for (const auto& archive : archives_) {
    // The exact path string is compared, so another spelling of the same file registers it again.
    if (archive->RegistrationName() == path) return true;
  }
  auto archive = std::make_unique<CWADArchive>();
  if (!archive->Open(path)) return false;
  // The name is set only after a successful Open; OpenFile reopens the archive file by this name.
  archive->SetRegistrationName(path);
  archives_.push_back(std::move(archive));
  return true;
}

FileStream CWADFileSystem::OpenFile(const char* name) {
  if (archives_.empty() && directories_.empty()) {
    DebugReport("CWADFileSystem::OpenFile  No Source given when trying to open %s\n", name);
    return FileStream();
  }
  for (const std::string& dir : directories_) {
    std::string path = dir;
    // The backslash is added only when the directory lacks one; an empty directory string leaves
    // the name as given.
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    FileStream stream(path.c_str(), FileStream::kModeRead);
    if (stream.IsOpen()) return stream;
  }
  for (const auto& archive : archives_) {
    int32_t index = archive->Find(name);
    if (index < 0) continue;
    // A fresh stream on the archive file is opened per call rather than using the archive's own
    // file_.
    FileStream stream(archive->RegistrationName().c_str(), FileStream::kModeRead);
    uint32_t offset = archive->OffsetOf(index);
    // Seek takes a signed 32-bit distance, so 0x90000000 is reached as 0x7FFFFFFF from the start
    // plus 0x10000001 from there.
    if (offset > 0x7FFFFFFFu) {
      stream.Seek(0x7FFFFFFF, plat::kFileBegin);
      stream.Seek(static_cast<int32_t>(offset - 0x7FFFFFFFu), plat::kFileCurrent);
    } else {
      stream.Seek(static_cast<int32_t>(offset), plat::kFileBegin);
    }
    // Nothing limits the stream to the member: its end is the archive file's end.
    return stream;
  }
  DebugReport("CWADFileSystem::OpenFile  File not found %s\n", name);
  return FileStream();
}

// ---- CWADWriter ----

bool CWADWriter::AddMember(const std::string& name, std::string data) {
  // A zero byte would cut the name when read back through strnlen or FoldName, so it could never
  // be found.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  members_.emplace_back(name, std::move(data));
  return true;
}

bool CWADWriter::Build(WADFormat format, std::string& out) const {
  uint64_t directory = 0;
  for (const auto& [name, data] : members_) {
    // A name of 128 characters or more leaves no zero byte in the field, so such archives are
    // refused.
    if (format == WADFormat::NameFields && name.size() >= kWADNameField) return false;
    directory += format == WADFormat::NameFields ? kRecordB : kMinRecordA + name.size();
  }
  uint64_t total = kWADDirectoryStart + directory;
  for (const auto& member : members_) total += member.second.size();
  // Offsets are u32, so an archive past 4 GiB could not address its members.
  if (total > 0xFFFFFFFFull) return false;

  out.clear();
  out.reserve(static_cast<size_t>(total));
  out += "Vandrel";
  out.append(7, '\0');
  out += format == WADFormat::NameFields ? "Re" : "Na";
  out.append(7, '\0');
  PutU32(out, static_cast<uint32_t>(members_.size()));
  // Data follows the whole directory in member order: in format A a member "a" with 5 bytes has a
  // 17-byte record, its data starts at 27 + 17 = 44 and the archive is 49 bytes.
  uint64_t offset = kWADDirectoryStart + directory;
  for (const auto& [name, data] : members_) {
    if (format == WADFormat::NameFields) {
      std::string field = name;
      field.resize(kWADNameField, '\0');
      out += field;
    } else {
      PutU32(out, static_cast<uint32_t>(name.size()));
      out += name;
    }
    PutU32(out, static_cast<uint32_t>(offset));
    PutU32(out, static_cast<uint32_t>(data.size()));
    // The fourth u32 of a format A record, which the reader skips.
    if (format == WADFormat::SizedNames) PutU32(out, 0);
    offset += data.size();
  }
  for (const auto& member : members_) out += member.second;
  return true;
}

bool CWADWriter::Write(const char* path, WADFormat format) const {
  std::string bytes;
  // The whole archive is built in memory first, so a refused name or size writes nothing.
  if (!Build(format, bytes)) return false;
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size());
}
