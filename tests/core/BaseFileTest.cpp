/*
 * Checks the file object itself: reading, seeking and writing on mapped files and streams,
 * clamping at the ends, empty and missing files, and reopening. Modes 0 and 1 read, and mode 1
 * also offers the contents as a buffer; modes 3 and 4 write. An object goes from Open through
 * Read, Seek or Write to Close, after which its name, size and buffer are empty again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileWinPC.h"
#include "core/PathRules.h"
#include "FileTestSupport.h"

namespace {

class BaseFileTest : public CFileTestBase {
 protected:
  BaseFileTest() : CFileTestBase("basefile") {}
};

const char kTwenty[] = "0123456789abcdefghij";

TEST_F(BaseFileTest, WholeFileReadsAreClampedToTheFile) {
  Write("Twenty.BIN", kTwenty);
  // Both kinds hold the whole file in memory in mode 1 and must give the same answers, so one set
  // of checks runs over each.
  for (int kind : {zelfile::FILE_KIND_MAPPED, zelfile::FILE_KIND_STREAM}) {
    SCOPED_TRACE(kind);
    zelfile::CFileWinPC file;
    ASSERT_TRUE(file.Open(WPath("Twenty.BIN").c_str(), 1, kind));
    EXPECT_EQ(file.Size(), 20u);
    ASSERT_NE(file.GetBuffer(), nullptr);
    EXPECT_EQ(std::memcmp(file.GetBuffer(), kTwenty, 20), 0);
    EXPECT_EQ(std::wstring(file.GetFullName()), Normal("twenty.bin"));

    char out[64] = {0};
    // Three items of 8 want 24 bytes and 20 are there. The result counts whole items, 2, but the
    // position moves over the remaining 4 bytes too, so it ends at 20.
    EXPECT_EQ(file.Read(out, 8, 3), 2u);
    EXPECT_EQ(std::string(out, 16), std::string(kTwenty, 16));
    EXPECT_EQ(file.Tell(), 20u);
    EXPECT_TRUE(file.Eof());

    // Item size times count past 32 bits reads what is there, never past the buffer.
    ASSERT_TRUE(file.Seek(0, 0));
    // The product is 0x100000002, which would wrap to 2 in 32 bits. Clamped to 20 bytes instead,
    // it gives 6 whole items of 3.
    EXPECT_EQ(file.Read(out, 3, 0x55555556u), 6u);
    EXPECT_EQ(file.Tell(), 20u);
    ASSERT_TRUE(file.Seek(0, 0));
    // One item is already larger than the file, so no whole item is read; in 32 bits the product
    // would wrap to 0.
    EXPECT_EQ(file.Read(out, 0x80000000u, 4), 0u);
    ASSERT_TRUE(file.Seek(2, 0));
    EXPECT_EQ(file.Read(out, 1, 0xFFFFFFFFu), 18u);
    EXPECT_EQ(file.Read(out, 0, 7), 7u);  // empty items: the count comes back

    // Seeks clamp to the size; a negative offset is its two's complement.
    ASSERT_TRUE(file.Seek(static_cast<DWORD>(-4), 2));
    // Origin 2 counts from the end: 20 - 4 = 16.
    EXPECT_EQ(file.Tell(), 16u);
    ASSERT_TRUE(file.Seek(1000, 0));
    EXPECT_EQ(file.Tell(), 20u);
    // The offset stands for -16 and origin 1 counts from the current position: 20 - 16 = 4.
    ASSERT_TRUE(file.Seek(0xFFFFFFF0u, 1));
    EXPECT_EQ(file.Tell(), 4u);
    // An unknown origin is refused and leaves the position at 4, where the next read begins.
    EXPECT_FALSE(file.Seek(0, 7));
    EXPECT_EQ(file.Read(out, 4, 1), 1u);
    EXPECT_EQ(std::string(out, 4), "4567");

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_EQ(std::wstring(file.GetFullName()), L"");
    // Closing a closed file is allowed.
    file.Close();
  }
}

TEST_F(BaseFileTest, EmptyFile) {
  Write("empty.dat", "");
  zelfile::CFileWinPC mapped;
  // An empty file cannot be mapped: the open fails and is logged. As a stream the same file opens
  // below, but without a buffer, so a successful open in mode 1 does not promise one.
  EXPECT_FALSE(mapped.Open(WPath("empty.dat").c_str(), 1, zelfile::FILE_KIND_MAPPED));
  EXPECT_FALSE(mapped.IsOpen());
  const std::string logLine =
      "CFileWinPC::OpenMapFile. Null size file : " + moru_test::Narrow(Normal("empty.dat"));
  EXPECT_EQ(LogCount(logLine), 1);
  // Found through the search, mode 1 maps as well.
  EXPECT_FALSE(mapped.OpenFS(WPath("Empty.DAT").c_str(), 1, true, zelfile::RESOURCE_XML));
  EXPECT_EQ(LogCount(logLine), 2);

  zelfile::CFileWinPC streamed;
  ASSERT_TRUE(streamed.Open(WPath("empty.dat").c_str(), 1, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(streamed.GetBuffer(), nullptr);
  EXPECT_EQ(streamed.Size(), 0u);
  char out[4];
  EXPECT_EQ(streamed.Read(out, 1, 4), 0u);
}

TEST_F(BaseFileTest, StreamsWriteAndReadBack) {
  zelfile::CFileWinPC writer;
  ASSERT_TRUE(writer.Open(WPath("Out.TXT").c_str(), 3, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(writer.Write("ab", 1, 2), 2u);
  // Wide text is written as UTF-8, so this one letter takes the two bytes D0 96. With it the whole
  // file has 11 bytes, the size checked further down.
  EXPECT_TRUE(writer.Print(L"%s=%d;", L"\x0416", 5));
  EXPECT_TRUE(writer.Print("%s%%", "n"));
  EXPECT_TRUE(writer.Puts(L"w"));
  EXPECT_TRUE(writer.Putc('x'));
  writer.Close();
  // Created under its normal (lower-case) name.
  EXPECT_EQ(moru_test::ReadFile(Path("out.txt")), "ab\xD0\x96=5;n%wx");

  zelfile::CFileWinPC text;
  ASSERT_TRUE(text.Open(WPath("text.txt").c_str(), 4, zelfile::FILE_KIND_MAPPED));
  // Mode 4 takes text only: Write is refused while Putc works, even though the mapped kind was
  // asked for.
  EXPECT_EQ(text.Write("a", 1, 1), 0u);
  EXPECT_TRUE(text.Putc('x'));
  text.Close();
  EXPECT_EQ(moru_test::ReadFile(Path("text.txt")), "x");

  zelfile::CFileWinPC reader;
  ASSERT_TRUE(reader.Open(WPath("out.txt").c_str(), 0, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(reader.GetBuffer(), nullptr);
  EXPECT_FALSE(reader.Putc('y'));  // text output is allowed on a stream, but this one only reads
  char out[4] = {0};
  EXPECT_EQ(reader.Read(out, 2, 1), 1u);
  EXPECT_EQ(std::string(out, 2), "ab");
  EXPECT_EQ(reader.Size(), 11u);
  // Two before the end of 11 bytes is position 9.
  EXPECT_TRUE(reader.Seek(static_cast<DWORD>(-2), 2));
  EXPECT_EQ(reader.Tell(), 9u);
  EXPECT_EQ(reader.Write("a", 1, 1), 0u);
}

TEST_F(BaseFileTest, MissingFilesAndBadArguments) {
  zelfile::CFileWinPC file;
  EXPECT_FALSE(file.Open(WPath("nothing.bin").c_str(), 1, zelfile::FILE_KIND_MAPPED));
  EXPECT_FALSE(file.Open(WPath("nothing.bin").c_str(), 0, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(std::wstring(file.GetFullName()), L"");
  EXPECT_FALSE(file.Open(static_cast<const wchar_t*>(nullptr), 0, 2));
  EXPECT_FALSE(file.Open("", 0, 2));
  // This form opens the name stored in the object, and the failed calls above have left none.
  EXPECT_FALSE(file.Open(0, 2));  // no stored name
  EXPECT_FALSE(file.OpenFS(L"", 1, true, 32));
  EXPECT_FALSE(file.OpenFS(static_cast<const char*>(nullptr), 1, true, 32));
  Write("x.bin", "x");
  // The file exists here, so it is the unknown mode, and then the unknown kind, that makes the
  // open fail.
  EXPECT_FALSE(file.Open(WPath("x.bin").c_str(), 9, zelfile::FILE_KIND_STREAM));
  EXPECT_FALSE(file.Open(WPath("x.bin").c_str(), 1, 5));
  // A file that is not open counts as being at its end, with position 0, and refuses reads and
  // seeks.
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.Tell(), 0u);
  char out[2];
  EXPECT_EQ(file.Read(out, 1, 1), 0u);
  EXPECT_FALSE(file.Seek(0, 0));
}

TEST_F(BaseFileTest, NamesAndReopening) {
  Write("Name.bin", "abc");
  // The constructor only stores the name; the two-argument Open below uses it.
  zelfile::CFileWinPC file(moru_test::Narrow(WPath("Name.bin")).c_str());
  ASSERT_TRUE(file.Open(0, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(std::string(file.GetFullNameA()), moru_test::Narrow(Normal("name.bin")));
  char out[3];
  // Moves the position to 2, so that the return to 0 after the second open is visible.
  EXPECT_EQ(file.Read(out, 1, 2), 2u);
  // The same name and mode on a stream rewinds instead of reopening.
  ASSERT_TRUE(file.Open(WPath("NAME.BIN").c_str(), 0, zelfile::FILE_KIND_STREAM));
  EXPECT_EQ(file.Tell(), 0u);

  // A relative name is joined to the current folder.
  ASSERT_TRUE(zel::SetCurrentDirectoryW(WPath("").c_str(), true));
  zelfile::CFileWinPC relative;
  ASSERT_TRUE(relative.Open("NAME.bin", 1, zelfile::FILE_KIND_MAPPED));
  EXPECT_EQ(std::wstring(relative.GetFullName()), Normal("name.bin"));
  EXPECT_TRUE(zel::PopCurrentDirectory());
}

}  // namespace
