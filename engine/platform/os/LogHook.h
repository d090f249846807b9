// How the platform layer reports a problem without knowing the engine's logs: the engine's
// core installs a sink when it is first used, and every message of the layer goes through it.
// Before a sink is installed, messages go to standard error.
#pragma once

#include <cstdarg>

namespace zelos {

enum ELogLevel { LOG_INFO = 0, LOG_WARNING = 1, LOG_ERROR = 2 };

// Receives one message: its level, the source the log names, the line, and a format in the
// engine's wide printf conventions (%ls or %s wide, %hs narrow) with its arguments.
using LogSink = void (*)(int level, const wchar_t* sourceFile, int line, const wchar_t* format,
                         va_list args);

void SetLogSink(LogSink sink);
void Log(int level, const wchar_t* sourceFile, int line, const wchar_t* format, ...);
void VLog(int level, const wchar_t* sourceFile, int line, const wchar_t* format, va_list args);

// Writes one message and hands back result (ZELOS_FAIL below).
template <typename T>
T LogFailure(T result, int level, const wchar_t* sourceFile, int line, const wchar_t* format,
             ...) {
  va_list args;
  va_start(args, format);
  VLog(level, sourceFile, line, format, args);
  va_end(args);
  return result;
}

}  // namespace zelos

#define ZELOS_LOG_INFO(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_INFO, sourceFile, __LINE__, __VA_ARGS__)
#define ZELOS_LOG_WARNING(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_WARNING, sourceFile, __LINE__, __VA_ARGS__)
#define ZELOS_LOG_ERROR(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_ERROR, sourceFile, __LINE__, __VA_ARGS__)

// The one way to log and fail in the layer: logs an error (or a warning) and yields result.
//   if (!made) return ZELOS_FAIL(D3DERR_NOTAVAILABLE, kSource, L"no device (%hs)", why);
#define ZELOS_FAIL(result, sourceFile, ...) \
  ::zelos::LogFailure(result, ::zelos::LOG_ERROR, sourceFile, __LINE__, __VA_ARGS__)
#define ZELOS_FAIL_WARNING(result, sourceFile, ...) \
  ::zelos::LogFailure(result, ::zelos::LOG_WARNING, sourceFile, __LINE__, __VA_ARGS__)
