// Qt's diagnostics in the log: one line per message by its type, with the message's own source
// file and line, except the warnings that end in "87".

#include "startup/QtMessageHandler.h"

#include "../support/LogCapture.h"
#include "../support/TextPattern.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(QtMessageHandler, EachTypeHasItsLineAndWarningsEndingIn87AreDropped)
{
    // The rows with 87 pin the rule to the end of the text: "setGeometry failed 87" logs nothing,
    // while "87 pixels short" and "code 871" are kept.
    const struct {
        QtMsgType type;
        const char* message;
        std::vector<std::string> lines;
    } rows[] = {
        {QtDebugMsg, "ready", {"Qt Debug: ready"}},
        {QtWarningMsg, "setGeometry failed 87", {}},
        {QtWarningMsg, "87 pixels short", {"Qt Warning: 87 pixels short"}},
        {QtWarningMsg, "code 871", {"Qt Warning: code 871"}},
        {QtWarningMsg, "error 8", {"Qt Warning: error 8"}},
        {QtCriticalMsg, "no context", {"Qt Critical: no context"}},
        {QtFatalMsg, "gone", {"Qt Fatal: gone", strerror(ENOENT)}},
        {QtInfoMsg, "note", {"error: note"}},
    };
    // The log is expected to show this path from qtui on, with the line number in brackets.
    const QMessageLogContext context("/home/build/tessaray/src/qtui/ui/Probe.cpp", 42, "probe()", "default");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        LogCapture log;
        // The fatal row's second line is the text of errno, so it is set right before the call,
        // after the log capture, whose own work could change it.
        errno = ENOENT;
        qtMessageHandler(row.type, context, QString::fromUtf8(row.message));
        EXPECT_EQ(loggedTexts(log.text(), R"(qtui/ui/Probe\.cpp\(42\))"), row.lines);
    }
}

TEST(QtMessageHandler, MessageWithoutSourceFileIsStillLogged)
{
    LogCapture log;
    // With no file name the line number is still written, as "(42)".
    qtMessageHandler(QtWarningMsg, QMessageLogContext(nullptr, 42, nullptr, nullptr), QStringLiteral("plain"));
    EXPECT_EQ(loggedTexts(log.text(), R"(\(42\))"), std::vector<std::string>{"Qt Warning: plain"});
}

} // namespace
