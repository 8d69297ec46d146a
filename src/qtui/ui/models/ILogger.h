#pragma once
// Where interface code posts operator messages. Loggers belong to the GUI thread: a worker
// thread hands its message over with a queued call.

#include "qtui/ui/models/LogEntry.h"

#include <QObject>
#include <QString>

class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void log(const LogEntryPtr& entry) = 0;

    // A new entry of that type, stamped with the current local date and time.
    void logError(const QString& text);
    void logWarning(const QString& text);
    void logInfoMessage(const QString& text);

private:
    void logNew(LogEntry::LogType type, const QString& text);
};

Q_DECLARE_INTERFACE(ILogger, "ILogger")
