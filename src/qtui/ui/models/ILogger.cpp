#include "qtui/ui/models/ILogger.h"

void ILogger::logError(const QString& text)
{
    logNew(LogEntry::Error, text);
}

void ILogger::logWarning(const QString& text)
{
    logNew(LogEntry::Warning, text);
}

void ILogger::logInfoMessage(const QString& text)
{
    logNew(LogEntry::InfoMessage, text);
}

void ILogger::logNew(LogEntry::LogType type, const QString& text)
{
    log(LogEntryPtr::create(type, QDateTime::currentDateTime(), text));
}
