// The three HTML debug logs (main, sound, video) and the free functions every message goes
// through. A message is staged in the channel's CError record and written as one coloured
// line; the file is reopened and closed for every message, so it is always complete on disk.
// Until a channel's log is opened, its messages go to standard output.
//
// The channel string's first character selects the log: 'S' sound, 'V' video, anything else
// (also null or "") the main log. A whole message is made between LockDebugLog and
// UnlockDebugLog of its channel, because the staging record is shared. ZEL_LOG_INFO,
// ZEL_LOG_WARNING and ZEL_LOG_ERROR make that whole sequence in one statement.
#pragma once

#include <cstdarg>

namespace zelcore {

// The staging record: three independent sets of file, line and message.
class CError {
 public:
  static const int kTextSize = 1000;

  CError();

  // Formats into the plain message.
  void operator()(const wchar_t* format, ...);
  void AddFileAndLine(const wchar_t* file, int line);
  void AddFileAndLineA(const char* file, int line);
  void AddFileAndLineW(const wchar_t* file, int line);

  wchar_t m_file[kTextSize];
  int m_line;
  wchar_t m_message[kTextSize];

  char m_fileA[kTextSize];
  int m_lineA;
  char m_messageA[kTextSize];

  wchar_t m_fileW[kTextSize];
  int m_lineW;
  wchar_t m_messageW[kTextSize];
};

// One log file.
class CDebugSystem {
 public:
  static const int kPathSize = 260;

  CDebugSystem();
  explicit CDebugSystem(const wchar_t* fileName);
  virtual ~CDebugSystem();

  CDebugSystem(const CDebugSystem&) = delete;
  CDebugSystem& operator=(const CDebugSystem&) = delete;

  void SetSaveDirectory(const wchar_t* directory);
  // Creates (replaces) the log file "<save directory>/<name>" and writes its head.
  void InitHtmlLog(const wchar_t* fileName);
  void InitLog(const wchar_t* fileName);
  // Writes the closing "</body></html>"; later messages go to standard output.
  void StopLogging();
  void LogMemoryUsage();

  // From a record: information lines carry the bare message; warnings and errors add a
  // file-and-line line.
  void Info(const CError& record);
  void InfoA(const CError& record);
  void InfoW(const CError& record);
  void Message(const CError& record);
  void MessageA(const CError& record);
  void MessageW(const CError& record);
  void Warning(const CError& record);
  void WarningA(const CError& record);
  void WarningW(const CError& record);
  void Error(const CError& record);
  void ErrorA(const CError& record);
  void ErrorW(const CError& record);

  // From a format: one prefixed line, no file-and-line line.
  void Info(const wchar_t* format, ...);
  void InfoA(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void InfoW(const wchar_t* format, ...);
  void Warning(const wchar_t* format, ...);
  void WarningA(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void WarningW(const wchar_t* format, ...);
  void Error(const wchar_t* format, ...);
  void ErrorA(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ErrorW(const wchar_t* format, ...);

  // A plain text as an information line.
  void Message(const wchar_t* text);
  void MessageA(const char* text);
  void MessageW(const wchar_t* text);

  const wchar_t* GetPath() const { return m_path; }
  const wchar_t* GetSaveDirectory() const { return m_saveDirectory; }
  bool IsOpen() const { return m_open != 0; }

 private:
  enum EKind { KIND_INFO, KIND_WARNING, KIND_ERROR };
  void WriteWide(EKind kind, const wchar_t* lineText, const wchar_t* consoleMessage,
                 const wchar_t* fileLine);
  void WriteNarrow(EKind kind, const char* lineText, const char* consoleMessage,
                   const char* fileLine);
  void WriteRecordWide(EKind kind, const wchar_t* message, const wchar_t* file, int line);
  void WriteFormatWide(EKind kind, const wchar_t* format, va_list args);
  void WriteFormatNarrow(EKind kind, const char* format, va_list args);

  wchar_t m_path[kPathSize];
  wchar_t m_saveDirectory[kPathSize];
  int m_open;
};

// Channel functions.
void LockDebugLog(const char* channel);
void UnlockDebugLog(const char* channel);
void InitError(const char* channel, const wchar_t* format, ...);
void InitErrorA(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void InitErrorW(const char* channel, const wchar_t* format, ...);
void VInitError(const char* channel, const wchar_t* format, va_list args);
void ErrorAddFileAndLine(const char* channel, const wchar_t* file, int line);
void ErrorAddFileAndLineA(const char* channel, const char* file, int line);
void ErrorAddFileAndLineW(const char* channel, const wchar_t* file, int line);
void AddDebugInfo(const char* channel);
void AddDebugInfoA(const char* channel);
void AddDebugInfoW(const char* channel);
void AddDebugWarning(const char* channel);
void AddDebugWarningA(const char* channel);
void AddDebugWarningW(const char* channel);
void AddDebugError(const char* channel);
void AddDebugErrorA(const char* channel);
void AddDebugErrorW(const char* channel);
void InitDebugSystem(const char* channel, const wchar_t* directory, const wchar_t* fileName);
float GetDebugTimer(const char* channel);
void ZeroDebugTimer(const char* channel);
// Writes the closing tag of every open log (also done when the library is unloaded).
void StopAllDebugLogs();
// The channel's log object (for tests and tools).
CDebugSystem& GetDebugSystem(const char* channel);

enum ELogLevel { LOG_INFO = 0, LOG_WARNING = 1, LOG_ERROR = 2 };
// The whole lock, stage, file-and-line, write, unlock sequence of one message.
void LogMessage(const char* channel, int level, const wchar_t* sourceFile, int line,
                const wchar_t* format, ...);
void VLogMessage(const char* channel, int level, const wchar_t* sourceFile, int line,
                 const wchar_t* format, va_list args);

// Writes one message and hands back result, so that logging a failure and returning its code
// is one statement (ZEL_FAIL below).
template <typename T>
T LogFailure(T result, const char* channel, int level, const wchar_t* sourceFile, int line,
             const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  VLogMessage(channel, level, sourceFile, line, format, ap);
  va_end(ap);
  return result;
}

}  // namespace zelcore

// sourceFile is the caller's source path as the logs show it, e.g. L"..\\FileSystem\\Source\\BaseFileSystem".
#define ZEL_LOG_INFO(channel, sourceFile, ...) \
  ::zelcore::LogMessage(channel, ::zelcore::LOG_INFO, sourceFile, __LINE__, __VA_ARGS__)
#define ZEL_LOG_WARNING(channel, sourceFile, ...) \
  ::zelcore::LogMessage(channel, ::zelcore::LOG_WARNING, sourceFile, __LINE__, __VA_ARGS__)
#define ZEL_LOG_ERROR(channel, sourceFile, ...) \
  ::zelcore::LogMessage(channel, ::zelcore::LOG_ERROR, sourceFile, __LINE__, __VA_ARGS__)

// The one way to log and fail: logs an error (or a warning) and yields result.
//   if (!file) return ZEL_FAIL(E_FAIL, "", kSource, L"No file %ls", name);
// A function that returns nothing logs and leaves in the same way: return ZEL_LOG_ERROR(...);
#define ZEL_FAIL(result, channel, sourceFile, ...) \
  ::zelcore::LogFailure(result, channel, ::zelcore::LOG_ERROR, sourceFile, __LINE__, __VA_ARGS__)
#define ZEL_FAIL_WARNING(result, channel, sourceFile, ...) \
  ::zelcore::LogFailure(result, channel, ::zelcore::LOG_WARNING, sourceFile, __LINE__, __VA_ARGS__)
