/*
 * Checks the bytes the log system writes: plain lines on standard output while no log file is
 * open, and HTML once InitDebugSystem has been given a folder and a file name. Messages are sent
 * by the macros or built step by step between LockDebugLog and UnlockDebugLog, and a channel
 * string selects the log. The logs outlive a single test, so the fixture stops them all after each
 * one.
 */
#include "core/DebugLog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

using namespace zelcore;
using moru_test::CScratchDir;
using moru_test::ReadFile;

namespace {

// The opening tags are compared byte for byte, so a change of font or colour in the logger must be
// repeated here.
const std::string kInfoTag = "<font face=\"Arial\" size=\"2\" color=\"#000000\"><b>";
const std::string kWarnTag = "<font face=\"Arial\" size=\"2\" color=\"#E7651A\"><b>";
const std::string kErrorTag = "<font face=\"Arial\" size=\"2\" color=\"#FF0000\"><b>";
const std::string kFileTag = "<font face=\"Arial\" size=\"2\" color=\"#00FF00\"><b>";

// The bytes after the head of a log: everything the messages wrote.
std::string Body(const std::string& log) {
  const std::string marker = "Local time: ";
  size_t p = log.find(marker);
  if (p == std::string::npos) return "";
  p = log.find("</font><br>\n", p);
  // 12 is the length of the line ending searched for above, newline included, so the result starts
  // with the first message.
  return log.substr(p + 12);
}

class DebugLogTest : public ::testing::Test {
 protected:
  void TearDown() override { StopAllDebugLogs(); }
};

}  // namespace

TEST_F(DebugLogTest, WritesToStandardOutputBeforeInit) {
  ::testing::internal::CaptureStdout();
  ZEL_LOG_ERROR("", L"..\\Test\\Source", L"Broken %ls %d", L"thing", 7);
  ZEL_LOG_INFO("", L"..\\Test\\Source", L"plain");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // On standard output a message has its label but no source name or line number.
  EXPECT_EQ(out, "ERROR: Broken thing 7\nINFO: plain\n");
}

TEST_F(DebugLogTest, HtmlHeadAndMessageLines) {
  CScratchDir dir("debuglog_lines");
  InitDebugSystem("", moru_test::Wide(dir.Path()).c_str(), L"log.html");
  const std::string head = ReadFile(dir / "log.html");
  // Searching backwards from position 0 tests for a prefix. The comparison stops before the time,
  // which differs from run to run.
  EXPECT_EQ(head.rfind(
                "<html><head>\n<meta http-equiv=\"Content-Type\" "
                "content=\"text/html;charset=utf-8\">\n<title>Log File</title></head><body>\n"
                "<font face=\"Arial\" size=\"4\" color=\"#000000\"><b><u>Log File</u></b></font><br>\n" +
                    kInfoTag + "GMT: ",
                0),
            0u);
  EXPECT_NE(head.find("</font><br>\n" + kInfoTag + "Local time: "), std::string::npos);

  // Channel X has no log of its own, and its message lands in the default one.
  ZEL_LOG_ERROR("X", L"..\\FileSystem\\Source\\BaseFileSystem", L"Bad %d", 1);
  ZEL_LOG_WARNING("", L"..\\W", L"careful");
  // The percent sign comes in through an argument and must appear unchanged, which shows that the
  // finished text is not formatted a second time.
  ZEL_LOG_INFO("", L"..\\I", L"%ls", L"100%s done");
  LockDebugLog("");
  // This message is prepared but not added, and the expected bytes hold nothing of it.
  InitError("", L"%ls", L"");
  ErrorAddFileAndLine("", L"f", 9);
  UnlockDebugLog("");
  GetDebugSystem("").LogMemoryUsage();

  const std::string body = Body(ReadFile(dir / "log.html"));
  // The error macro must stay exactly ten lines above this one and the warning directly below it,
  // or the expected line numbers no longer fit.
  const int line = __LINE__ - 10;  // the ZEL_LOG_ERROR line above
  // Line endings differ by kind: the warning and its source line end without a newline, while the
  // error lines have one.
  const std::string expected =
      kErrorTag + "ERROR: Bad 1</font><br>\n" + kFileTag +
      "  File: ..\\FileSystem\\Source\\BaseFileSystem Line: " + std::to_string(line) +
      "</font><br>\n" + kWarnTag + "WARNING: careful</font><br>" + kFileTag +
      "  File: ..\\W Line: " + std::to_string(line + 1) + "</font><br>" + kInfoTag +
      "100%s done</font><br>\n" + kInfoTag + "INFO: <li>Memory Usage: 0 Bytes\n</font><br>\n";
  EXPECT_EQ(body, expected);
}

TEST_F(DebugLogTest, LongCyrillicMessageIsCutOnACharacter) {
  CScratchDir dir("debuglog_cut");
  InitDebugSystem("", moru_test::Wide(dir.Path()).c_str(), L"log.html");
  // Each of these letters takes two bytes in UTF-8, so the text needs 1200. The 998 bytes kept are
  // 499 whole letters; an odd length would split one.
  std::wstring text(600, L'\x0416');
  ZEL_LOG_INFO("", L"..\\I", L"%ls", text.c_str());
  const std::string body = Body(ReadFile(dir / "log.html"));
  ASSERT_EQ(body.rfind(kInfoTag, 0), 0u);
  const std::string message = body.substr(kInfoTag.size(), body.size() - kInfoTag.size() - 12);
  EXPECT_EQ(message.size(), 998u);
  EXPECT_EQ(message, moru_test::Narrow(std::wstring(499, L'\x0416')));
}

TEST_F(DebugLogTest, NarrowFormKeepsBytesAndChannelsSelect) {
  CScratchDir dir("debuglog_channels");
  const std::wstring wdir = moru_test::Wide(dir.Path());
  InitDebugSystem("Sound", wdir.c_str(), L"soundlog.html");
  InitDebugSystem("V", wdir.c_str(), L"videolog.html");
  InitDebugSystem("X", wdir.c_str(), L"other.html");  // strict selection: ignored
  EXPECT_FALSE(moru_test::FileExists(dir / "other.html"));

  // Sound and V were set up, yet S and Video reach them: names with the same first letter select
  // the same log here.
  LockDebugLog("S");
  // These two bytes are not valid UTF-8 and must reach the file as they are, without conversion.
  InitErrorA("S", "raw \xE9\xFF");
  ErrorAddFileAndLineA("S", "src", 3);
  AddDebugErrorA("S");
  UnlockDebugLog("S");
  ZEL_LOG_INFO("Video", L"v", L"frame");

  EXPECT_EQ(Body(ReadFile(dir / "soundlog.html")),
            kErrorTag + "ERROR: raw \xE9\xFF</font><br>\n" + kFileTag + "  File: src Line: 3</font><br>\n");
  EXPECT_EQ(Body(ReadFile(dir / "videolog.html")), kInfoTag + "frame</font><br>\n");
}

TEST_F(DebugLogTest, StopWritesEndingOnceThenConsole) {
  CScratchDir dir("debuglog_stop");
  InitDebugSystem("", moru_test::Wide(dir.Path()).c_str(), L"log.html");
  CDebugSystem& log = GetDebugSystem("");
  log.StopLogging();
  log.StopLogging();
  const std::string text = ReadFile(dir / "log.html");
  // 14 is the length of the closing tags, so they are the very last bytes. Equal first and last
  // positions then prove that the second stop added nothing.
  EXPECT_EQ(text.size() - text.rfind("</body></html>"), 14u);
  EXPECT_EQ(text.find("</body></html>"), text.rfind("</body></html>"));
  ::testing::internal::CaptureStdout();
  ZEL_LOG_WARNING("", L"w", L"after");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: after\n");
}

TEST_F(DebugLogTest, LogIsClosedWhenTheProcessExits) {
  CScratchDir dir("debuglog_exit");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InitDebugSystem("", moru_test::Wide(dir.Path()).c_str(), L"log.html");
    ZEL_LOG_INFO("", L"c", L"child");
    // exit runs the handlers and static destructors that end the log, but not the destructors of
    // locals, so the child does not destroy its copy of the scratch directory object before the
    // parent reads the file.
    exit(0);
  }
  int status = 0;
  // Waiting first ensures that the child has finished writing before its log is read.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  const std::string text = ReadFile(dir / "log.html");
  ASSERT_GE(text.size(), 14u);
  EXPECT_EQ(text.substr(text.size() - 14), "</body></html>");
  EXPECT_NE(text.find("child</font><br>\n"), std::string::npos);
}
