// The tools given what they cannot use: a folder where a file belongs, a file of another kind,
// option values out of range, unknown options, damaged archives. Each must say in one line what
// is wrong and exit non-zero, never abort and never report success.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/files/WADFileSystem.h"
#include "tests/e2e_tools/ToolRun.h"

namespace {

// Gives each test a folder named "folder" and a short text file "junk.txt" to pass where the tools
// expect other inputs. Archive builds archive bytes in memory, and ExpectRefused checks how a tool
// turns an input down.
class ToolErrors : public ToolTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so that the per-test folder that Path names is ready before
    // anything is written into it.
    ToolTest::SetUp();
    std::filesystem::create_directory(Path("folder"));
    WriteBytes(Path("junk.txt"), "just some words\n");
  }
  // A well-formed archive of one member in the given format.
  std::string Archive(WADFormat format, const std::string& name = "a.txt",
                      const std::string& data = "hello") {
    CWADWriter writer;
    writer.AddMember(name, data);
    std::string bytes;
    // EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions returning
    // void, and this one returns the bytes.
    EXPECT_TRUE(writer.Build(format, bytes));
    return bytes;
  }
  // Exit status and the one line of output for `tool arguments`; fails the test otherwise.
  void ExpectRefused(const std::string& tool, const std::string& arguments,
                     const std::string& said) {
    SCOPED_TRACE(tool + " " + arguments);
    const int status = Run(tool, arguments);
    const std::string out = Output();
    EXPECT_NE(status, 0) << out;
    // Run turns any status of 128 or more into -1, so this check catches signals and aborts as
    // well as other abnormal exits.
    EXPECT_NE(status, -1) << "did not exit normally: " << out;
    EXPECT_NE(status, 134) << "aborted: " << out;
    // Exactly one newline means one message line: empty output fails, and so does a message spread
    // over several lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find(said), std::string::npos) << out;
  }
};

TEST_F(ToolErrors, FoldersAndFilesOfAnotherKindAreNamedAsSuch) {
  const std::string folder = Path("folder"), junk = Path("junk.txt"), out = Path("out.bin");
  const struct {
    const char* tool;
    std::string arguments;
    const char* said;
  } cases[] = {
      {"image", "info " + folder, "is a folder"},
      {"image", "topng " + folder + " " + out, "is a folder"},
      {"leveltext", "compile " + folder + " " + out, "is a folder"},
      {"leveltext", "decompile " + folder, "is a folder"},
      {"texts", "compile " + folder + " " + out, "is a folder"},
      {"texts", "dump " + folder, "is a folder"},
      {"wad", "list " + folder, "is a folder"},
      {"contactsheet", folder + " " + out, "is a folder"},
      {"image", "info " + junk, "is not an IGF image"},
      {"image", "topng " + junk + " " + out, "is not an IGF image"},
      {"image", "info " + Path("missing.igf"), "does not exist"},
  };
  // Every case must be refused on its own, and the shared out path must stay unwritten by all of
  // them.
  for (const auto& c : cases) ExpectRefused(c.tool, c.arguments, c.said);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ToolErrors, OptionsOutOfRangeAndUnknownOptionsAreRefused) {
  const std::string in = Path("junk.txt"), out = Path("out.bin");
  const struct {
    const char* tool;
    std::string arguments;
    const char* said;
  } cases[] = {
      {"image", "toigf " + in + " " + out + " --threshold 999", "--threshold"},
      {"image", "toigf " + in + " " + out + " --depth 12", "--depth"},
      {"image", "toigf " + in + " " + out + " --key 12345g", "--key"},
      {"image", "toigf " + in + " " + out + " --channel blue", "--channel"},
      {"image", "topng " + in + " " + out + " --frame -1", "--frame"},
      {"font", in + " " + out + " --size 2", "--size"},
      {"sound", "rain " + out, "rain"},
      {"sound", "water " + out + " --rate abc", "--rate"},
      {"wad", "pack --format c " + Path("folder") + " " + out, "--format"},
      {"wad", "pack --bogus " + Path("folder") + " " + out, "--bogus"},
      {"contactsheet", in + " " + out + " --width 5", "--width"},
      {"debughost", "--count 0", "--count"},
      {"leveltext", "compile " + in, "OUT.dat"},
      {"texts", "translate " + in, "unknown command translate"},
  };
  for (const auto& c : cases) ExpectRefused(c.tool, c.arguments, c.said);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ToolErrors, DamagedArchivesAreNotListedOrUnpackedAsSound) {
  const std::string good = Archive(WADFormat::NameFields);
  // kName is the first directory entry's name field, and kOffset is the four-byte field that comes
  // straight after it.
  constexpr size_t kName = kWADDirectoryStart, kOffset = kWADDirectoryStart + kWADNameField;
  std::string hugeCount = good, pastEnd = good, unterminated = good,
              cut = Archive(WADFormat::SizedNames);
  // The four bytes at kWADHeaderSize become all ones while the rest of the archive stays well
  // formed.
  hugeCount.replace(kWADHeaderSize, 4, "\xFF\xFF\xFF\xFF");
  pastEnd.replace(kOffset, 4, std::string("\x00\x00\x00\x70", 4));
  // The whole name field is filled with 'x', so no zero byte ends the name inside its field.
  unterminated.replace(kName, kWADNameField, std::string(kWADNameField, 'x'));
  // SizedNames is cut six bytes past the directory start, so the sized name is cut short.
  cut.resize(kWADDirectoryStart + 6);  // a sized name cut short
  const struct {
    const char* name;
    // A reference to the strings above, which live until the end of the test, so nothing is copied
    // per case.
    const std::string& bytes;
  } cases[] = {{"count", hugeCount}, {"offset", pastEnd}, {"name", unterminated}, {"cut", cut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("bad.wad"), c.bytes);
    // Both list and unpack must refuse each damaged form with the same wording.
    ExpectRefused("wad", "list " + Path("bad.wad"), "is damaged");
    ExpectRefused("wad", "unpack " + Path("bad.wad") + " " + Path("out"), "is damaged");
  }
  WriteBytes(Path("good.wad"), good);
  // The unchanged archive still lists, so each refusal comes from its one damaged field alone.
  EXPECT_EQ(Run("wad", "list " + Path("good.wad")), 0) << Output();
}

TEST_F(ToolErrors, ContactSheetFailsWhenAMemberCannotBeRead) {
  WriteBytes(Path("bad.wad"),
             Archive(WADFormat::NameFields, "images\\broken.igf", "not a picture"));
  // The exit status must be exactly 1, and the message names the member that failed.
  EXPECT_EQ(Run("contactsheet", Path("bad.wad") + " " + Path("sheet.png")), 1) << Output();
  EXPECT_NE(Output().find("cannot read images\\broken.igf"), std::string::npos) << Output();
}

}  // namespace
