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

}  // namespace zelos

#define ZELOS_LOG_INFO(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_INFO, sourceFile, __LINE__, __VA_ARGS__)
#define ZELOS_LOG_WARNING(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_WARNING, sourceFile, __LINE__, __VA_ARGS__)
#define ZELOS_LOG_ERROR(sourceFile, ...) \
  ::zelos::Log(::zelos::LOG_ERROR, sourceFile, __LINE__, __VA_ARGS__)
