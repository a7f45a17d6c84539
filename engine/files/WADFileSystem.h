// The archive file system: CWADArchive reads the directory of one archive file ("Vandrel" header,
// entry count at 23, records with sized names (format A) or 128-byte name fields (format B, "Re"
// at 14)); CWADFileSystem registers archives and opens a data file by name as a FileStream
// positioned at the member's first byte in the archive file. Names compare without regard to
// ASCII letter case. Made-up counts and lengths never make the reader allocate beyond what the
// file holds. CWADWriter builds archives in either format for the tools and tests. Relies on
// RawFile, FileStream and DebugReport.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/files/RawFile.h"
#include "engine/files/Stream.h"

struct WADDirectoryEntry {
  std::string name;
  uint32_t offset = 0;
  uint32_t second = 0;  // kept with the entry; our writer stores the member's size here
};

// Directory formats.
enum class WADFormat { SizedNames /* A */, NameFields /* B */ };

constexpr uint32_t kWADHeaderSize = 23;
constexpr uint32_t kWADDirectoryStart = 27;
constexpr uint32_t kWADNameField = 128;

class CWADArchive {
 public:
  CWADArchive() = default;
  virtual ~CWADArchive() = default;
  CWADArchive(const CWADArchive&) = delete;
  CWADArchive& operator=(const CWADArchive&) = delete;

  // Reads the directory of the archive at `path`; the file stays open. False (archive empty) when
  // the file cannot be opened, is shorter than the header or lacks the magic.
  virtual bool Open(const char* path);
  // Closes the file, empties the entries and the path.
  void Reset();
  // Index of the first entry named `name` (ASCII case ignored), or -1.
  int32_t Find(const char* name) const;
  // The entry's offset, 0 when the index is out of range.
  uint32_t OffsetOf(int32_t index) const;

  // The number of entries the directory declares. Records the file does not hold are empty
  // entries with zero values and are not stored.
  uint32_t DeclaredCount() const { return declared_; }
  // The entries read from the file, in file order.
  const std::vector<WADDirectoryEntry>& Entries() const { return entries_; }
  WADFormat Format() const { return format_; }
  // Size of the archive file (0 when not open).
  uint32_t FileSize() const { return file_.GetSize(); }
  const std::string& Path() const { return path_; }
  const std::string& RegistrationName() const { return registration_; }
  void SetRegistrationName(const std::string& name) { registration_ = name; }

 private:
  void ReadRecord(WADDirectoryEntry& entry);
  void IndexNames();

  RawFile file_;
  std::string path_;
  std::vector<WADDirectoryEntry> entries_;
  std::string registration_;
  uint32_t declared_ = 0;
  WADFormat format_ = WADFormat::SizedNames;
  std::unordered_map<std::string, int32_t> byName_;  // folded name -> first index
};

class CWADFileSystem {
 public:
  CWADFileSystem() = default;
  CWADFileSystem(const CWADFileSystem&) = delete;
  CWADFileSystem& operator=(const CWADFileSystem&) = delete;

  // Registers the archive file at `path` (again: true, nothing re-read). False when it cannot be
  // read as an archive; it is then not registered.
  bool AddArchive(const char* path);
  // Adds a directory searched before the archives.
  void AddDirectory(const char* path) { directories_.emplace_back(path); }
  // Opens the data file `name`: from the directories, else from the first archive holding it
  // (positioned at its first byte). A closed stream, with a debug report, when nobody has it.
  FileStream OpenFile(const char* name);

  size_t ArchiveCount() const { return archives_.size(); }
  const CWADArchive& Archive(size_t i) const { return *archives_[i]; }

 private:
  std::vector<std::unique_ptr<CWADArchive>> archives_;
  std::vector<std::string> directories_;
};

// Builds an archive: members are added with their data and written in the order added.
class CWADWriter {
 public:
  // Adds a member. False when the name holds a zero byte or is empty.
  bool AddMember(const std::string& name, std::string data);
  // Writes the archive to `path` (atomically). False when a name does not fit the format (format
  // B holds 127 characters), the archive would exceed 4 GiB, or writing fails.
  bool Write(const char* path, WADFormat format) const;
  // The archive's bytes; false as Write for names or sizes that do not fit.
  bool Build(WADFormat format, std::string& out) const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};
