// wad: packs a folder into a Rivulon archive (either directory format), lists an archive and
// unpacks it into a folder. Member names are the files' relative paths with backslashes, as the
// game spells them. Relies on the engine's CWADArchive and CWADWriter and on std::filesystem.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "engine/files/RawFile.h"
#include "engine/files/WADFileSystem.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode; only a failed open or a hard read error (badbit) counts as
// failure, since reaching the end sets only eof and fail, so an empty file gives an empty member.
bool ReadWholeFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Collects every regular file below the folder, names each by its relative path, sorts by name and
// adds them to CWADWriter in that order; an unreadable file returns 1 before the archive is
// written.
int Pack(const std::string& folder, const std::string& archive, WADFormat format) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "wad: %s is not a folder\n", folder.c_str());
    return 1;
  }
  std::vector<fs::path> files;
  // The error_code overloads keep a failed walk from throwing; the loop stops at the first error
  // and the check below reports it.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "wad: cannot walk %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<std::pair<std::string, fs::path>> named;
  for (const auto& file : files) {
    // Example: folder "data" and file "data/images/faucet.igf" give "images/faucet.igf", then
    // "images\faucet.igf" after the replace.
    std::string name = fs::relative(file, folder).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    named.emplace_back(name, file);
  }
  // Sorting the pairs orders members by name, so the archive does not depend on the order in which
  // the directory walk returns files.
  std::sort(named.begin(), named.end());
  CWADWriter writer;
  for (const auto& [name, file] : named) {
    std::string data;
    if (!ReadWholeFile(file, data)) {
      std::fprintf(stderr, "wad: cannot read %s\n", file.c_str());
      return 1;
    }
    writer.AddMember(name, std::move(data));
  }
  if (!writer.Write(archive.c_str(), format)) {
    std::fprintf(stderr, "wad: cannot write %s (names too long for the format, or too big?)\n",
                 archive.c_str());
    return 1;
  }
  std::printf("%zu members packed into %s\n", named.size(), archive.c_str());
  return 0;
}

// The member's size: the size our writer stores in the second value when it fits the file, else
// the distance to the next member or the end of the file.
uint32_t MemberSize(const CWADArchive& archive, size_t i) {
  const auto& entries = archive.Entries();
  uint32_t end = archive.FileSize();
  uint32_t offset = entries[i].offset;
  // A member starting at or past the end of the file has size 0.
  if (offset >= end) return 0;
  // Example: file size 1000, offset 900: a stored 50 fits the remaining 100 and is returned; a
  // stored 300 does not, so the nearest higher offset, or 1000, bounds it.
  if (entries[i].second <= end - offset) return entries[i].second;
  uint32_t next = end;
  for (const auto& e : entries) {
    if (e.offset > offset && e.offset < next) next = e.offset;
  }
  // Never negative: `next` starts at `end`, which is above `offset` here, and only offsets above
  // `offset` replace it.
  return next - offset;
}

// What is wrong with an archive whose directory the engine read leniently: records the file does
// not hold, a directory that runs past the end, a member that starts past the end, a name field
// without its terminating zero. Empty when the archive is sound.
std::string Damage(const CWADArchive& archive) {
  const auto& entries = archive.Entries();
  const uint64_t size = archive.FileSize();
  if (archive.DeclaredCount() != entries.size()) {
    return "declares " + std::to_string(archive.DeclaredCount()) + " members but holds " +
           std::to_string(entries.size());
  }
  // Summed in 64 bits so a long directory cannot wrap: format b spends the name field plus 8 bytes
  // per record, format a a 4-byte length, the name and 12 bytes.
  uint64_t directoryEnd = kWADDirectoryStart;
  for (const auto& e : entries) {
    directoryEnd +=
        archive.Format() == WADFormat::NameFields ? kWADNameField + 8 : 4 + e.name.size() + 12;
  }
  if (directoryEnd > size) return "the directory is cut short";
  for (const auto& e : entries) {
    // A name that fills the whole field leaves no room for its terminating zero.
    if (archive.Format() == WADFormat::NameFields && e.name.size() >= kWADNameField) {
      return "a member name is not terminated";
    }
    // An offset equal to the file size is accepted, as an empty member at the end.
    if (e.offset > size) return "member " + e.name + " starts past the end of the file";
  }
  return std::string();
}

// Refuses unreadable and damaged archives alike, so List and Unpack only walk directories that
// Damage finds sound.
bool OpenArchive(const std::string& path, CWADArchive& archive) {
  if (!archive.Open(path.c_str())) {
    std::fprintf(stderr, "wad: %s is not a readable archive\n", path.c_str());
    return false;
  }
  const std::string damage = Damage(archive);
  if (damage.empty()) return true;
  std::fprintf(stderr, "wad: %s is damaged: %s\n", path.c_str(), damage.c_str());
  return false;
}

int List(const std::string& path) {
  CWADArchive archive;
  if (!OpenArchive(path, archive)) return 1;
  // The letters match the --format option: NameFields is "b", the other format "a".
  std::printf("format %s, %u entries\n", archive.Format() == WADFormat::NameFields ? "b" : "a",
              archive.DeclaredCount());
  for (size_t i = 0; i < archive.Entries().size(); ++i) {
    const auto& e = archive.Entries()[i];
    std::printf("%10u %10u  %s\n", e.offset, MemberSize(archive, i), e.name.c_str());
  }
  return 0;
}

// The host path for a member below `folder`, or false for a name that could leave the folder.
bool MemberPath(const std::string& folder, const std::string& name, fs::path& out) {
  std::string rel = name;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  // After the backslashes become slashes, an empty name or one with a leading slash would be
  // absolute and is refused.
  if (rel.empty() || rel.front() == '/') return false;
  fs::path p(rel);
  for (const auto& part : p) {
    // Example: "..\x" becomes "../x", whose ".." part could leave the folder, so it is refused.
    if (part.empty() || part == ".." || part == ".") return false;
  }
  out = fs::path(folder) / p;
  return true;
}

int Unpack(const std::string& path, const std::string& folder) {
  CWADArchive archive;
  if (!OpenArchive(path, archive)) return 1;
  RawFile file;
  // The archive is opened again as a plain file to read member bytes at their offsets; a failure
  // here returns 1 without a message.
  if (!file.Open(path.c_str(), RawFile::kModeRead)) return 1;
  int failures = 0;
  for (size_t i = 0; i < archive.Entries().size(); ++i) {
    const auto& e = archive.Entries()[i];
    fs::path target;
    if (!MemberPath(folder, e.name, target)) {
      std::fprintf(stderr, "wad: skipping unsafe member name %s\n", e.name.c_str());
      ++failures;
      continue;
    }
    std::string data(MemberSize(archive, i), '\0');
    file.SeekTo(e.offset);
    // A short read shrinks the buffer to the bytes actually read, so a truncated member is written
    // shorter rather than padded with zeros.
    data.resize(file.Read(data.data(), static_cast<uint32_t>(data.size())));
    std::error_code ec;
    // The error is ignored: a folder that cannot be made makes the write below fail, and that is
    // counted.
    fs::create_directories(target.parent_path(), ec);
    if (!plat::WriteFileAtomic(target.c_str(), data.data(), data.size())) {
      std::fprintf(stderr, "wad: cannot write %s\n", target.c_str());
      ++failures;
    }
  }
  // Skipped and unwritten members are left out of the count; the rest are still written, but any
  // failure makes the exit status 1.
  std::printf("%zu members unpacked into %s\n", archive.Entries().size() - failures,
              folder.c_str());
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Packs a folder into a Rivulon archive, lists an archive and unpacks it into a folder.",
      "wad"};
  app.footer(
      "Format b (the default) stores names in 128-byte fields (names of at most 127 characters);\n"
      "format a as sized strings. Member names use backslashes: images\\faucet.igf.");
  app.require_subcommand(1);
  std::string folder, archive, formatName = "b";
  CLI::App* pack = app.add_subcommand("pack", "pack every file below FOLDER");
  pack->add_option("--format", formatName, "directory format")
      ->check(CLI::IsMember({"a", "b"}, CLI::ignore_case))
      ->capture_default_str();
  pack->add_option("FOLDER", folder, "the folder to pack")
      ->required()
      ->check(CLI::ExistingDirectory);
  pack->add_option("ARCHIVE", archive, "the archive to write")->required();
  CLI::App* list = app.add_subcommand("list", "list name, offset and size of each member");
  list->add_option("ARCHIVE", archive, "the archive")->required()->check(kInputFile);
  CLI::App* unpack = app.add_subcommand("unpack", "write every member below FOLDER");
  unpack->add_option("ARCHIVE", archive, "the archive")->required()->check(kInputFile);
  unpack->add_option("FOLDER", folder, "the folder to write into")->required();
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  if (*pack)
    return Pack(folder, archive, formatName == "a" ? WADFormat::SizedNames : WADFormat::NameFields);
  if (*list) return List(archive);
  // With exactly one subcommand required, neither pack nor list means unpack.
  return Unpack(archive, folder);
}
