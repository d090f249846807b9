/*
 * Writes log messages as coloured HTML, or to standard output while a log is not open. Three
 * channels, picked by the first letter of a name, each hold a log, a message record, a mutex and a
 * timer. A channel message takes two steps: the InitError and ErrorAddFileAndLine functions fill
 * the channel's record, then an AddDebug function writes it out. VLogMessage runs both steps under
 * the channel's mutex, and the platform layer's messages come in through it as well.
 * InitDebugSystem has to run before a channel writes to a file, and StopAllDebugLogs ends the
 * files and sends later messages back to standard output.
 */
#include "core/DebugLog.h"

#include "platform/os/LogHook.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Mutex.h"
#include "core/Timer.h"
#include "platform/os/Utf8.h"
#include "core/WideFormat.h"

namespace zelcore {

namespace {

const char* const kColourInfo = "#000000";
const char* const kColourWarning = "#E7651A";
const char* const kColourError = "#FF0000";
const char* const kColourFileLine = "#00FF00";

const int kLineSize = 1000;  // composed line, in units or bytes, with the terminator

// Opens the font and bold tags; each caller writes the closing font tag itself.
void WriteTag(FILE* f, const char* colour) {
  fprintf(f, "<font face=\"Arial\" size=\"2\" color=\"%s\"><b>", colour);
}

// Text of the C library's asctime with its trailing line end removed.
void TimeText(const struct tm* t, char* out, size_t size) {
  char buffer[64];
  // A failed gmtime_r or localtime_r arrives here as null and gives an empty text, so the log
  // header is still written, just without the time.
  if (!t || !asctime_r(t, buffer)) buffer[0] = 0;
  size_t n = strlen(buffer);
  while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = 0;
  zel::CopyA(out, size, buffer);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CError

CError::CError() : m_line(0), m_lineA(0), m_lineW(0) {
  // The record keeps three separate sets of message, file and line (plain, A and W). A text stored
  // in one set is seen only by the functions that read that same set.
  m_file[0] = m_message[0] = 0;
  m_fileA[0] = m_messageA[0] = 0;
  m_fileW[0] = m_messageW[0] = 0;
}

void CError::operator()(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  zel::VFormatW(m_message, kTextSize, format, ap);
  va_end(ap);
}

void CError::AddFileAndLine(const wchar_t* file, int line) {
  zel::CopyW(m_file, kTextSize, file);
  m_line = line;
}

void CError::AddFileAndLineA(const char* file, int line) {
  zel::CopyA(m_fileA, kTextSize, file);
  m_lineA = line;
}

void CError::AddFileAndLineW(const wchar_t* file, int line) {
  zel::CopyW(m_fileW, kTextSize, file);
  m_lineW = line;
}

// ---------------------------------------------------------------------------------------------
// CDebugSystem

CDebugSystem::CDebugSystem() : m_open(0) {
  m_path[0] = 0;
  m_saveDirectory[0] = 0;
}

CDebugSystem::CDebugSystem(const wchar_t* fileName) : CDebugSystem() { InitLog(fileName); }

CDebugSystem::~CDebugSystem() { StopLogging(); }

void CDebugSystem::SetSaveDirectory(const wchar_t* directory) {
  zel::CopyW(m_saveDirectory, kPathSize, directory);
}

// m_open is set whether or not the file can be created, so after a failed fopen later messages
// keep trying the path instead of going to standard output.
void CDebugSystem::InitLog(const wchar_t* fileName) {
  m_open = 1;
  InitHtmlLog(fileName);
}

void CDebugSystem::InitHtmlLog(const wchar_t* fileName) {
  // The path is fixed here, so SetSaveDirectory must be called first; a later change of directory
  // does not move an open log. Directory "logs" and file "main.html" give "logs/main.html".
  zel::FormatW(m_path, kPathSize, L"%ls/%ls", m_saveDirectory, fileName ? fileName : L"");
  char path[kLineSize * 3];
  zel::WideToUtf8(m_path, path, sizeof(path));
  // Mode "w+" empties an earlier log of the same name. The message writers reopen the file with
  // "a+", which keeps this header and adds after it.
  FILE* f = fopen(path, "w+");
  if (!f) return;
  m_open = 1;
  fputs("<html><head>\n", f);
  fputs("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\">\n", f);
  fputs("<title>Log File</title></head><body>\n", f);
  fputs("<font face=\"Arial\" size=\"4\" color=\"#000000\"><b><u>Log File</u></b></font><br>\n", f);
  const time_t now = time(nullptr);
  struct tm gmt, local;
  char text[128];
  TimeText(gmtime_r(&now, &gmt), text, sizeof(text));
  WriteTag(f, kColourInfo);
  fprintf(f, "GMT: %s</font><br>\n", text);
  TimeText(localtime_r(&now, &local), text, sizeof(text));
  WriteTag(f, kColourInfo);
  fprintf(f, "Local time: %s</font><br>\n", text);
  fclose(f);
}

// Writes the closing HTML once: m_open is cleared afterwards, so a second call does nothing. If
// the file cannot be opened, m_open stays set and a later call tries again.
void CDebugSystem::StopLogging() {
  if (!m_open) return;
  char path[kLineSize * 3];
  zel::WideToUtf8(m_path, path, sizeof(path));
  FILE* f = fopen(path, "a+");
  if (!f) return;
  fputs("</body></html>", f);
  fclose(f);
  m_open = 0;
}

void CDebugSystem::LogMemoryUsage() { Info(L"<li>Memory Usage: %d Bytes", 0); }

namespace {
// The kind arrives as an EKind turned into an int, so 1 and 2 in these three helpers must stay in
// step with KIND_WARNING and KIND_ERROR. Any other value is treated as info.
const char* Colour(int kind) {
  return kind == 2 ? kColourError : kind == 1 ? kColourWarning : kColourInfo;
}
const char* Ending(int kind) { return kind == 1 ? "</font><br>" : "</font><br>\n"; }
const char* ConsolePrefix(int kind) {
  return kind == 2 ? "ERROR: " : kind == 1 ? "WARNING: " : "INFO: ";
}
}  // namespace

// lineText goes to the file with its prefix already in it, while consoleMessage is the bare text,
// because ConsolePrefix adds the prefix on standard output. fileLine may be null, and it is not
// shown on the console.
void CDebugSystem::WriteWide(EKind kind, const wchar_t* lineText, const wchar_t* consoleMessage,
                             const wchar_t* fileLine) {
  if (!m_open) {
    char text[kLineSize];
    zel::WideToUtf8(consoleMessage, text, kLineSize);
    fprintf(stdout, "%s%s\n", ConsolePrefix(kind), text);
    fflush(stdout);
    return;
  }
  char path[kLineSize * 3];
  zel::WideToUtf8(m_path, path, sizeof(path));
  // The file is opened and closed for each message, so a line already logged is not left in a
  // stdio buffer if the process dies later.
  FILE* f = fopen(path, "a+");
  if (!f) return;
  char text[kLineSize];
  WriteTag(f, Colour(kind));
  zel::WideToUtf8(lineText, text, kLineSize);
  fputs(text, f);
  fputs(Ending(kind), f);
  if (fileLine) {
    WriteTag(f, kColourFileLine);
    zel::WideToUtf8(fileLine, text, kLineSize);
    fputs(text, f);
    fputs(Ending(kind), f);
  }
  fclose(f);
}

// Byte version of WriteWide. The text is written unconverted into a page declared as UTF-8, so
// characters beyond ASCII show correctly only if they are already UTF-8. lineText must not be null
// when the log is open; only consoleMessage is checked.
void CDebugSystem::WriteNarrow(EKind kind, const char* lineText, const char* consoleMessage,
                               const char* fileLine) {
  if (!m_open) {
    fprintf(stdout, "%s%s\n", ConsolePrefix(kind), consoleMessage ? consoleMessage : "");
    fflush(stdout);
    return;
  }
  char path[kLineSize * 3];
  zel::WideToUtf8(m_path, path, sizeof(path));
  FILE* f = fopen(path, "a+");
  if (!f) return;
  WriteTag(f, Colour(kind));
  fputs(lineText, f);
  fputs(Ending(kind), f);
  if (fileLine) {
    WriteTag(f, kColourFileLine);
    fputs(fileLine, f);
    fputs(Ending(kind), f);
  }
  fclose(f);
}

void CDebugSystem::WriteRecordWide(EKind kind, const wchar_t* message, const wchar_t* file,
                                   int line) {
  wchar_t text[kLineSize];
  if (kind == KIND_INFO) {
    WriteWide(kind, message, message, nullptr);
    return;
  }
  zel::FormatW(text, kLineSize, kind == KIND_ERROR ? L"ERROR: %ls" : L"WARNING: %ls", message);
  wchar_t fileLine[kLineSize];
  zel::FormatW(fileLine, kLineSize, L"  File: %ls Line: %i", file, line);
  WriteWide(kind, text, message, fileLine);
}

// Unlike an info record, formatted info text does get the "INFO: " prefix in the file. The
// arguments are expanded once into message, which is then passed on as a %ls argument, so percent
// signs in the result are not read as formats again.
void CDebugSystem::WriteFormatWide(EKind kind, const wchar_t* format, va_list args) {
  wchar_t message[kLineSize];
  zel::VFormatW(message, kLineSize, format, args);
  wchar_t text[kLineSize];
  zel::FormatW(text, kLineSize,
               kind == KIND_ERROR ? L"ERROR: %ls" : kind == KIND_WARNING ? L"WARNING: %ls"
                                                                         : L"INFO: %ls\n",
               message);
  WriteWide(kind, text, message, nullptr);
}

void CDebugSystem::WriteFormatNarrow(EKind kind, const char* format, va_list args) {
  char message[kLineSize];
  zel::VFormatA(message, kLineSize, format, args);
  char text[kLineSize];
  zel::FormatA(text, kLineSize, "%s%s%s", ConsolePrefix(kind), message,
               kind == KIND_INFO ? "\n" : "");
  WriteNarrow(kind, text, message, nullptr);
}

void CDebugSystem::Info(const CError& r) { WriteRecordWide(KIND_INFO, r.m_message, r.m_file, r.m_line); }
void CDebugSystem::InfoW(const CError& r) { WriteRecordWide(KIND_INFO, r.m_messageW, r.m_fileW, r.m_lineW); }
void CDebugSystem::InfoA(const CError& r) {
  char text[kLineSize];
  zel::CopyA(text, kLineSize, r.m_messageA);
  WriteNarrow(KIND_INFO, text, r.m_messageA, nullptr);
}
void CDebugSystem::Message(const CError& r) { Info(r); }
void CDebugSystem::MessageA(const CError& r) { InfoA(r); }
void CDebugSystem::MessageW(const CError& r) { InfoW(r); }
void CDebugSystem::Warning(const CError& r) { WriteRecordWide(KIND_WARNING, r.m_message, r.m_file, r.m_line); }
void CDebugSystem::WarningW(const CError& r) { WriteRecordWide(KIND_WARNING, r.m_messageW, r.m_fileW, r.m_lineW); }
void CDebugSystem::Error(const CError& r) { WriteRecordWide(KIND_ERROR, r.m_message, r.m_file, r.m_line); }
void CDebugSystem::ErrorW(const CError& r) { WriteRecordWide(KIND_ERROR, r.m_messageW, r.m_fileW, r.m_lineW); }

void CDebugSystem::WarningA(const CError& r) {
  char text[kLineSize], fileLine[kLineSize];
  zel::FormatA(text, kLineSize, "WARNING: %s", r.m_messageA);
  zel::FormatA(fileLine, kLineSize, "  File: %s Line: %i", r.m_fileA, r.m_lineA);
  WriteNarrow(KIND_WARNING, text, r.m_messageA, fileLine);
}

void CDebugSystem::ErrorA(const CError& r) {
  char text[kLineSize], fileLine[kLineSize];
  zel::FormatA(text, kLineSize, "ERROR: %s", r.m_messageA);
  zel::FormatA(fileLine, kLineSize, "  File: %s Line: %i", r.m_fileA, r.m_lineA);
  WriteNarrow(KIND_ERROR, text, r.m_messageA, fileLine);
}

// A variadic function cannot hand its arguments straight to another one, so each generated method
// opens its own va_list and passes that to the shared writer.
#define ZEL_FORMAT_WRITER(Name, Kind, Type, Writer)  \
  void CDebugSystem::Name(const Type* format, ...) { \
    va_list ap;                                      \
    va_start(ap, format);                            \
    Writer(Kind, format, ap);                        \
    va_end(ap);                                      \
  }
ZEL_FORMAT_WRITER(Info, KIND_INFO, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(InfoW, KIND_INFO, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(InfoA, KIND_INFO, char, WriteFormatNarrow)
ZEL_FORMAT_WRITER(Warning, KIND_WARNING, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(WarningW, KIND_WARNING, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(WarningA, KIND_WARNING, char, WriteFormatNarrow)
ZEL_FORMAT_WRITER(Error, KIND_ERROR, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(ErrorW, KIND_ERROR, wchar_t, WriteFormatWide)
ZEL_FORMAT_WRITER(ErrorA, KIND_ERROR, char, WriteFormatNarrow)
#undef ZEL_FORMAT_WRITER

void CDebugSystem::Message(const wchar_t* text) { WriteWide(KIND_INFO, text, text, nullptr); }
// The Message overloads that take a text do not treat it as a format, so percent signs print as
// they are. In the file the text has no "INFO: " prefix.
void CDebugSystem::MessageW(const wchar_t* text) { Message(text); }
void CDebugSystem::MessageA(const char* text) {
  char line[kLineSize];
  zel::CopyA(line, kLineSize, text);
  WriteNarrow(KIND_INFO, line, line, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Channels

namespace {

// record is shared by all users of the channel between filling and writing, so threads must hold
// lock across both steps or their messages can mix.
struct SChannel {
  CDebugSystem log;
  CError record;
  CMutex lock;
  CTimerWinPC timer;
};

// The channels live until the process ends; they are never destroyed, so a message written
// during static destruction still has somewhere to go. The closer below ends each open file
// when the library is unloaded.
SChannel* Channels() {
  // Built on the first call, so static initialisers elsewhere can log before this file's own
  // globals are set up. Index 0 is the main channel, 1 is "S" and 2 is "V"; Loose, Strict and the
  // loop in StopAllDebugLogs depend on this size and order.
  static SChannel* channels = new SChannel[3];
  return channels;
}

struct SCloser {
  ~SCloser() { StopAllDebugLogs(); }
} g_closer;

// Only the first letter counts, and case matters: "S1" gives 1, while "s1", an empty name and null
// give 0. An unknown name falls back to the main channel here, where Strict returns -1.
int Loose(const char* channel) {
  if (channel && channel[0] == 'S') return 1;
  if (channel && channel[0] == 'V') return 2;
  return 0;
}

// -1 for a channel that the strict functions ignore.
int Strict(const char* channel) {
  if (!channel || !channel[0]) return 0;
  if (channel[0] == 'S') return 1;
  if (channel[0] == 'V') return 2;
  return -1;
}

SChannel& Of(const char* channel) { return Channels()[Loose(channel)]; }

}  // namespace

// The log is returned without taking the channel's lock; callers that share it between threads
// should hold LockDebugLog while they write.
CDebugSystem& GetDebugSystem(const char* channel) { return Of(channel).log; }

// Waits without a time limit. Unlock with a name that maps to the same channel; an unknown name
// and "" share the main channel's lock.
void LockDebugLog(const char* channel) { Of(channel).lock.Lock(INFINITE); }
void UnlockDebugLog(const char* channel) { Of(channel).lock.Unlock(); }

// Only stores the text; nothing is logged yet. The file and line of the previous message stay in
// the record until ErrorAddFileAndLine replaces them, so set them before writing a warning or
// error.
void VInitError(const char* channel, const wchar_t* format, va_list args) {
  zel::VFormatW(Of(channel).record.m_message, CError::kTextSize, format, args);
}

void InitError(const char* channel, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  VInitError(channel, format, ap);
  va_end(ap);
}

void InitErrorA(const char* channel, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  zel::VFormatA(Of(channel).record.m_messageA, CError::kTextSize, format, ap);
  va_end(ap);
}

void InitErrorW(const char* channel, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  zel::VFormatW(Of(channel).record.m_messageW, CError::kTextSize, format, ap);
  va_end(ap);
}

void ErrorAddFileAndLine(const char* channel, const wchar_t* file, int line) {
  Of(channel).record.AddFileAndLine(file, line);
}
void ErrorAddFileAndLineA(const char* channel, const char* file, int line) {
  Of(channel).record.AddFileAndLineA(file, line);
}
void ErrorAddFileAndLineW(const char* channel, const wchar_t* file, int line) {
  Of(channel).record.AddFileAndLineW(file, line);
}

// The AddDebug functions neither lock nor clear the record, so a second call logs the same message
// again. The suffix must match the InitError function used: a text from InitErrorA is read only by
// the A versions.
void AddDebugInfo(const char* c) { Of(c).log.Info(Of(c).record); }
void AddDebugInfoA(const char* c) { Of(c).log.InfoA(Of(c).record); }
void AddDebugInfoW(const char* c) { Of(c).log.InfoW(Of(c).record); }
void AddDebugWarning(const char* c) { Of(c).log.Warning(Of(c).record); }
void AddDebugWarningA(const char* c) { Of(c).log.WarningA(Of(c).record); }
void AddDebugWarningW(const char* c) { Of(c).log.WarningW(Of(c).record); }
void AddDebugError(const char* c) { Of(c).log.Error(Of(c).record); }
void AddDebugErrorA(const char* c) { Of(c).log.ErrorA(Of(c).record); }
void AddDebugErrorW(const char* c) { Of(c).log.ErrorW(Of(c).record); }

void InitDebugSystem(const char* channel, const wchar_t* directory, const wchar_t* fileName) {
  const int index = Strict(channel);
  // An unknown channel is ignored rather than sent to the main one, where InitLog would switch the
  // main log to another file.
  if (index < 0) return;
  CDebugSystem& log = Channels()[index].log;
  log.SetSaveDirectory(directory);
  log.InitLog(fileName);
}

// Reading accepts any name and falls back to the main timer, but ZeroDebugTimer ignores unknown
// names, so a mistyped name cannot reset the main timer.
float GetDebugTimer(const char* channel) {
  return static_cast<float>(Of(channel).timer.GetElapsedTime());
}

void ZeroDebugTimer(const char* channel) {
  const int index = Strict(channel);
  if (index >= 0) Channels()[index].timer.ZeroTimer();
}

void StopAllDebugLogs() {
  for (int i = 0; i < 3; ++i) Channels()[i].log.StopLogging();
}

void VLogMessage(const char* channel, int level, const wchar_t* sourceFile, int line,
                 const wchar_t* format, va_list args) {
  // The lock covers filling and writing, since both use the channel's one record. The functions
  // called in between do not take it themselves.
  LockDebugLog(channel);
  VInitError(channel, format, args);
  ErrorAddFileAndLine(channel, sourceFile, line);
  // A level other than LOG_ERROR and LOG_WARNING is logged as info, and then the stored source
  // file and line are not printed.
  if (level == LOG_ERROR)
    AddDebugError(channel);
  else if (level == LOG_WARNING)
    AddDebugWarning(channel);
  else
    AddDebugInfo(channel);
  UnlockDebugLog(channel);
}

void LogMessage(const char* channel, int level, const wchar_t* sourceFile, int line,
                const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  VLogMessage(channel, level, sourceFile, line, format, ap);
  va_end(ap);
}

namespace {

// The platform layer's messages reach the main log through this sink, installed as soon as the
// engine library is loaded (no file is touched until a message arrives).
void PlatformLogSink(int level, const wchar_t* sourceFile, int line, const wchar_t* format,
                     va_list args) {
  // The empty name selects the main channel.
  VLogMessage("", level, sourceFile, line, format, args);
}

// Defined after g_closer, so it is destroyed first: the platform layer's sink is removed before
// the logs are closed.
struct CPlatformLogSinkInstaller {
  CPlatformLogSinkInstaller() { zelos::SetLogSink(&PlatformLogSink); }
  ~CPlatformLogSinkInstaller() { zelos::SetLogSink(nullptr); }
} gPlatformLogSinkInstaller;

}  // namespace

}  // namespace zelcore
