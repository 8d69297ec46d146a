#pragma once
// Logging and the two error faces of the MXF layer.
//
// Function tier: calls return a bool or int result (0/false is failure) and log why, through
// MXF_CHECK, with the message "'<condition>' failed, in <file>:<line>".
// Object tier: classes built on the functions throw MxfException, through MXF_REQUIRE, with
// "'<condition>' failed, at <file>:<line>". Engine entry points catch it: no exception leaves
// a subsystem.
//
// The messages go to the program's log (DbgPrint).

#include "base/TessarayDbg.h"

#include <stdexcept>
#include <string>

namespace mxf {

enum class LogLevel { Debug, Info, Warning, Error };

void mxfLog(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same, with the caller's source place on the log line.
void mxfLogAt(LogLevel level, const char* srcFile, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

class MxfException : public std::runtime_error {
public:
    explicit MxfException(const std::string& message) : std::runtime_error(message) {}
    // printf-style message.
    static MxfException format(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

} // namespace mxf

// Logs "'cond' failed, in file:line" and returns 0 (false, 0 or a null pointer) from the caller.
#define MXF_CHECK(cond)                                                                            \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ::mxf::mxfLogAt(::mxf::LogLevel::Error, tsySourcePath(__FILE__), __LINE__,             \
                            "'%s' failed, in %s:%d\n", #cond, tsySourcePath(__FILE__), __LINE__); \
            return 0;                                                                              \
        }                                                                                          \
    } while (false)

// Throws MxfException("'cond' failed, at file:line").
#define MXF_REQUIRE(cond)                                                                          \
    do {                                                                                           \
        if (!(cond))                                                                               \
            throw ::mxf::MxfException::format("'%s' failed, at %s:%d", #cond,                      \
                                              tsySourcePath(__FILE__), __LINE__);                  \
    } while (false)
