#include "mxf/MxfLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mxf {

namespace {

// DbgPrint's levels: 0 information, 1 ordinary, 2 error (its console colour).
int32_t dbgLevel(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info:
        return 0;
    case LogLevel::Warning:
        return 1;
    case LogLevel::Error:
        break;
    }
    return 2;
}

const char* prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "MXF debug: ";
    case LogLevel::Info:
        return "MXF: ";
    case LogLevel::Warning:
        return "MXF warning: ";
    case LogLevel::Error:
        break;
    }
    return "MXF error: ";
}

void logText(LogLevel level, const char* srcFile, int line, const char* format, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    // The log adds its own line end.
    for (size_t end = strlen(text); end > 0 && text[end - 1] == '\n'; --end)
        text[end - 1] = '\0';
    DbgPrint("%s%s", dbgLevel(level), 0, srcFile, line, prefix(level), text);
}

} // namespace

void mxfLog(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logText(level, tsySourcePath(__FILE__), __LINE__, format, args);
    va_end(args);
}

void mxfLogAt(LogLevel level, const char* srcFile, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logText(level, srcFile, line, format, args);
    va_end(args);
}

MxfException MxfException::format(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return MxfException(text);
}

} // namespace mxf
