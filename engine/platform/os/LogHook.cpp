#include "platform/os/LogHook.h"

#include <atomic>
#include <cstdio>
#include <cwchar>

namespace zelos {
namespace {

std::atomic<LogSink> gSink{nullptr};

}  // namespace

void SetLogSink(LogSink sink) { gSink.store(sink); }

void Log(int level, const wchar_t* sourceFile, int line, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  VLog(level, sourceFile, line, format, args);
  va_end(args);
}

void VLog(int level, const wchar_t* sourceFile, int line, const wchar_t* format, va_list args) {
  if (LogSink sink = gSink.load()) {
    sink(level, sourceFile, line, format, args);
  } else {
    // No engine log yet: the bare format is enough to tell what went wrong.
    std::fprintf(stderr, "platform (%ls:%d): %ls\n", sourceFile ? sourceFile : L"", line,
                 format ? format : L"");
  }
}

}  // namespace zelos
