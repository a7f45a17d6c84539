// The archive file system: both directory formats, name lookup without case, the order in which
// duplicates win, registration failures, directories that end early or claim too much, the
// debug reports, and archives made by the wad tool.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "engine/files/WADFileSystem.h"
#include "platform/debugchannel.h"

// Fixture for the archive tests; members are written with CWADWriter, and raw directories are
// built from Header and the size helpers.
class WADTest : public TempDirTest {
 protected:
  // Writes an archive with the members in `format` and returns its path.
  std::string MakeArchive(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& members,
                          WADFormat format) {
    CWADWriter writer;
    // Each call rewrites the file at Path(name), so reusing a name replaces the earlier archive,
    // as the format loop below does with a.wad.
    for (const auto& [member, data] : members) EXPECT_TRUE(writer.AddMember(member, data));
    std::string path = Path(name);
    EXPECT_TRUE(writer.Write(path.c_str(), format));
    return path;
  }
  // The first `n` bytes of the member `name`, or "<closed>".
  static std::string ReadMember(CWADFileSystem& fs, const char* name, uint32_t n) {
    FileStream s = fs.OpenFile(name);
    if (!s.IsOpen()) return "<closed>";
    std::string out(n, '\0');
    // The string is shrunk to the count Read returns, so a short read gives fewer than n bytes
    // instead of trailing zeros.
    out.resize(s.Read(out.data(), n));
    s.Close();
    return out;
  }
  // The header is "Vandrel", seven zero bytes, a two-character format tag and seven more zero
  // bytes: 23 bytes, with the tag at bytes 14 and 15 counted from 0.
  static std::string Header(const char* format) {
    return std::string("Vandrel") + std::string(7, '\0') + format + std::string(7, '\0');
  }
};

TEST_F(WADTest, BothFormatsFindMembersWithoutCase) {
  const std::vector<std::pair<std::string, std::string>> members = {
      {"data\\texts.dat", "TEXTS"}, {"images\\faucet.igf", "FAUCET"}, {"sounds\\water.wav", "WAV"}};
  for (WADFormat format : {WADFormat::SizedNames, WADFormat::NameFields}) {
    CWADFileSystem fs;
    std::string path = MakeArchive("a.wad", members, format);
    ASSERT_TRUE(fs.AddArchive(path.c_str()));
    EXPECT_EQ(fs.Archive(0).Format(), format);
    EXPECT_EQ(ReadMember(fs, "data\\texts.dat", 5), "TEXTS");
    EXPECT_EQ(ReadMember(fs, "IMAGES\\FAUCET.IGF", 6), "FAUCET");
    // Separators are compared as bytes, so '/' does not match '\\' even though letter case is
    // ignored.
    EXPECT_EQ(ReadMember(fs, "images/faucet.igf", 6), "<closed>");
    // Only the full member path matches; a bare file name does not.
    EXPECT_EQ(ReadMember(fs, "faucet.igf", 6), "<closed>");
    // The member's stream is the archive file: positions are archive positions.
    FileStream s = fs.OpenFile("sounds\\water.wav");
    int32_t index = fs.Archive(0).Find("sounds\\water.wav");
    EXPECT_EQ(s.Tell(), static_cast<int32_t>(fs.Archive(0).OffsetOf(index)));
    EXPECT_GT(s.Tell(), 0);
    // GetSize reports the whole archive file, not the member.
    EXPECT_EQ(s.GetSize(), static_cast<uint32_t>(ReadBytes(path).size()));
    s.Close();
  }
}

TEST_F(WADTest, FirstEntryAndFirstArchiveWin) {
  std::string one =
      MakeArchive("one.wad", {{"a.txt", "first"}, {"A.TXT", "second"}}, WADFormat::SizedNames);
  std::string two =
      MakeArchive("two.wad", {{"a.txt", "other"}, {"b.txt", "bee"}}, WADFormat::NameFields);
  CWADFileSystem fs;
  ASSERT_TRUE(fs.AddArchive(one.c_str()));
  ASSERT_TRUE(fs.AddArchive(two.c_str()));
  // Adding the same path again returns true but adds no second archive, so the count stays 2.
  ASSERT_TRUE(fs.AddArchive(one.c_str()));  // again: nothing new
  EXPECT_EQ(fs.ArchiveCount(), 2u);
  // "a.txt" is in both archives and twice in one.wad; the first matching entry of the first
  // archive added wins, giving "first".
  EXPECT_EQ(ReadMember(fs, "a.txt", 5), "first");
  EXPECT_EQ(ReadMember(fs, "B.txt", 3), "bee");
  EXPECT_EQ(fs.Archive(0).Find("a.TXT"), 0);
  EXPECT_EQ(fs.Archive(0).Find("c.txt"), -1);
  // Indices out of range, 5 with two entries or -1, give offset 0, the same value a real entry at
  // offset 0 would give.
  EXPECT_EQ(fs.Archive(0).OffsetOf(5), 0u);
  EXPECT_EQ(fs.Archive(0).OffsetOf(-1), 0u);
}

TEST_F(WADTest, RegistrationFailures) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"22-byte header", Header("Re").substr(0, 22), false},
      {"other magic", "Vandral" + Header("Re").substr(7) + U32(0), false},
      {"no entries", Header("Re") + U32(0), true},
      {"header without count", Header("Na"), true},
  };
  for (const auto& c : cases) {
    WriteBytes(Path("t.wad"), c.bytes);
    CWADFileSystem fs;
    EXPECT_EQ(fs.AddArchive(Path("t.wad").c_str()), c.ok) << c.what;
    // A refused archive is not kept in the list.
    EXPECT_EQ(fs.ArchiveCount(), c.ok ? 1u : 0u) << c.what;
    if (c.ok) {
      EXPECT_EQ(fs.Archive(0).Find("x"), -1) << c.what;
    }
  }
  CWADFileSystem fs;
  EXPECT_FALSE(fs.AddArchive(Path("missing.wad").c_str()));
  EXPECT_EQ(fs.ArchiveCount(), 0u);
}

TEST_F(WADTest, FormatIsChosenByBytes14And15) {
  std::string nameField = std::string("n.dat") + std::string(123, '\0');
  // With tag "Re" each entry is a 128-byte name field (5 characters plus 123 zeros) followed by
  // offset and size.
  std::string formatB = Header("Re") + U32(1) + nameField + U32(200) + U32(9);
  // With tag "RE" each entry is a sized name followed by offset, size and a third 32-bit field,
  // here 0.
  std::string formatA = Header("RE") + U32(1) + Sized("n.dat") + U32(300) + U32(9) + U32(0);
  for (const auto& [bytes, offset] : {std::pair{formatB, 200u}, std::pair{formatA, 300u}}) {
    WriteBytes(Path("f.wad"), bytes);
    CWADArchive archive;
    ASSERT_TRUE(archive.Open(Path("f.wad").c_str()));
    EXPECT_EQ(archive.Find("N.DAT"), 0);
    EXPECT_EQ(archive.OffsetOf(0), offset);
  }
}

TEST_F(WADTest, DirectoriesThatEndEarlyOrClaimTooMuch) {
  // Three declared, one present: the others are empty names at offset 0.
  WriteBytes(Path("short.wad"), Header("Na") + U32(3) + Sized("a") + U32(40) + U32(1) + U32(0));
  CWADArchive archive;
  ASSERT_TRUE(archive.Open(Path("short.wad").c_str()));
  // The filler entries make Find("") return 1, the first of them, while DeclaredCount keeps the
  // header's 3.
  EXPECT_EQ(archive.Find("a"), 0);
  EXPECT_EQ(archive.Find(""), 1);
  EXPECT_EQ(archive.OffsetOf(1), 0u);
  EXPECT_EQ(archive.DeclaredCount(), 3u);

  // Four billion entries and a name claiming four gigabytes, on a file of a few bytes.
  WriteBytes(Path("huge.wad"), Header("Na") + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + "name");
  // Open on the same object replaces the earlier directory: the new first entry is at index 0.
  ASSERT_TRUE(archive.Open(Path("huge.wad").c_str()));
  EXPECT_EQ(archive.Find("name"), 0);
  // The reader stops at end of file instead of building the declared four billion entries.
  EXPECT_LE(archive.Entries().size(), 1u);
  WriteBytes(Path("hugeB.wad"), Header("Re") + U32(0xFFFFFFFF) + "abc");
  ASSERT_TRUE(archive.Open(Path("hugeB.wad").c_str()));
  // The 128-byte name field is cut short by end of file and holds "abc"; an entry with an empty
  // name follows it, which Find("") reports as index 1.
  EXPECT_EQ(archive.Find("abc"), 0);
  EXPECT_EQ(archive.Find(""), 1);

  // A name field without a zero byte keeps its 128 characters.
  WriteBytes(Path("full.wad"), Header("Re") + U32(1) + std::string(128, 'n') + U32(7) + U32(0));
  ASSERT_TRUE(archive.Open(Path("full.wad").c_str()));
  // Lookup ignores case, so 128 uppercase N's find the lowercase name.
  EXPECT_EQ(archive.Find(std::string(128, 'N').c_str()), 0);
}

TEST_F(WADTest, DebugReportsForMissingSourcesAndNames) {
  plat::DebugListener viewer;
  ASSERT_TRUE(viewer.Open());
  CWADFileSystem fs;
  std::string got;
  EXPECT_FALSE(fs.OpenFile("images\\faucet.igf").IsOpen());
  ASSERT_TRUE(viewer.Receive(got, 2000));
  // With no archive or directory added, OpenFile reports that no source was given, naming the
  // path.
  EXPECT_EQ(got,
            "--luadh:log_style(1,[[CWADFileSystem::OpenFile  No Source given when trying to open "
            "images\\faucet.igf\n]])");

  ASSERT_TRUE(fs.AddArchive(MakeArchive("a.wad", {{"x", "y"}}, WADFormat::SizedNames).c_str()));
  EXPECT_FALSE(fs.OpenFile("Images/Faucet.igf").IsOpen());
  ASSERT_TRUE(viewer.Receive(got, 2000));
  // Once a source exists, a miss is reported as "File not found" with the path as asked, slashes
  // and case kept.
  EXPECT_EQ(
      got, "--luadh:log_style(1,[[CWADFileSystem::OpenFile  File not found Images/Faucet.igf\n]])");
}

TEST_F(WADTest, DirectoriesAreSearchedBeforeArchives) {
  std::filesystem::create_directories(Path("loose/data"));
  WriteBytes(Path("loose/data/t.dat"), "loose");
  CWADFileSystem fs;
  ASSERT_TRUE(fs.AddArchive(
      MakeArchive("a.wad", {{"data\\t.dat", "packed"}, {"only", "inwad"}}, WADFormat::NameFields)
          .c_str()));
  // The directory is added after the archive yet is searched first, so search order does not
  // follow the order of registration.
  fs.AddDirectory(Path("loose").c_str());
  // The backslash name finds loose/data/t.dat on disk.
  EXPECT_EQ(ReadMember(fs, "data\\t.dat", 6), "loose");
  // Names missing from the directory still fall through to the archive.
  EXPECT_EQ(ReadMember(fs, "only", 5), "inwad");
}

TEST_F(WADTest, WriterRefusesNamesTheFormatCannotHold) {
  CWADWriter writer;
  EXPECT_FALSE(writer.AddMember("", "x"));
  EXPECT_FALSE(writer.AddMember(std::string("a\0b", 3), "x"));
  ASSERT_TRUE(writer.AddMember(std::string(128, 'n'), "x"));
  // A 128-character name passes AddMember but is refused by Write in the name-field format, where
  // the format is known; the sized format writes it.
  EXPECT_FALSE(writer.Write(Path("long.wad").c_str(), WADFormat::NameFields));
  EXPECT_TRUE(writer.Write(Path("long.wad").c_str(), WADFormat::SizedNames));
}

TEST_F(WADTest, ToolPacksListsAndUnpacksInBothFormats) {
  const std::string tool = std::string(RIVULON_BIN_DIR) + "/wad";
  ASSERT_TRUE(plat::PathExists(tool.c_str())) << "build the wad tool first";
  std::filesystem::create_directories(Path("src/images"));
  WriteBytes(Path("src/images/faucet.igf"), "IGF-bytes");
  WriteBytes(Path("src/top.txt"), std::string("bin\0ary", 7));
  for (const char* format : {"a", "b"}) {
    std::string archive = Path(std::string("t") + format + ".wad");
    std::string out = Path(std::string("out") + format);
    // The three steps are joined with && so a failing pack or list stops the chain and the whole
    // command returns nonzero.
    std::string cmd = tool + " pack --format " + format + " " + Path("src") + " " + archive +
                      " >/dev/null && " + tool + " list " + archive + " >/dev/null && " + tool +
                      " unpack " + archive + " " + out + " >/dev/null";
    ASSERT_EQ(testsupport::RunProgram({"sh", "-c", cmd}, {}, 60), 0) << cmd;
    CWADFileSystem fs;
    ASSERT_TRUE(fs.AddArchive(archive.c_str()));
    EXPECT_EQ(fs.Archive(0).Format(),
              *format == 'a' ? WADFormat::SizedNames : WADFormat::NameFields)
        << format;
    // The tool stores images/faucet.igf under a backslash path, which lookup finds regardless of
    // case.
    EXPECT_EQ(ReadMember(fs, "Images\\Faucet.IGF", 9), "IGF-bytes") << format;
    // A top-level file with a zero byte inside survives packing byte for byte.
    EXPECT_EQ(ReadMember(fs, "top.txt", 7), std::string("bin\0ary", 7)) << format;
    EXPECT_EQ(ReadBytes(out + "/images/faucet.igf"), "IGF-bytes");
    EXPECT_EQ(ReadBytes(out + "/top.txt"), std::string("bin\0ary", 7));
  }
  // Unpacking never writes outside the target folder.
  std::string evil =
      MakeArchive("evil.wad", {{"..\\escaped.txt", "x"}, {"ok.txt", "y"}}, WADFormat::SizedNames);
  std::string cmd = tool + " unpack " + evil + " " + Path("safe") + " >/dev/null 2>&1";
  // Unpack fails on the archive holding a "..\\" member.
  EXPECT_NE(testsupport::RunProgram({"sh", "-c", cmd}, {}, 60), 0);
  EXPECT_FALSE(plat::PathExists(Path("escaped.txt").c_str()));
  // The harmless member is still unpacked into the target folder.
  EXPECT_EQ(ReadBytes(Path("safe/ok.txt")), "y");
}
