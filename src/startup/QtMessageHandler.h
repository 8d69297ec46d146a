#pragma once
// Qt's own diagnostics go into the program's log. Installed with qInstallMessageHandler before
// the application object exists, so that Qt's start-up messages are logged too. Any thread may
// call it: it only calls the logger.

#include <QString>
#include <QtGlobal>

// Logs "Qt Debug: ", "Qt Warning: ", "Qt Critical: " (level 2), "Qt Fatal: " (with the
// system's text for errno as a second line) or, for any other type, "error: " followed by
// the text, with the message's own source file and line. Warnings whose text ends in "87" are
// not logged. What Qt does after a fatal message is Qt's own behaviour.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
