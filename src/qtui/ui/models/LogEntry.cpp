#include "qtui/ui/models/LogEntry.h"

#include "qtui/ui/QmlModule.h"

#include <QLocale>
#include <QQmlEngine>

LogEntry::LogEntry(LogType type, const QDateTime& time, const QString& message)
    : m_type(type), m_time(time), m_message(message)
{
    // The models' shared pointers own the entry; QML only borrows it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString LogEntry::timeString() const
{
    return QLocale().toString(m_time, QLocale::ShortFormat);
}

QString LogEntry::timeStringShort() const
{
    return QLocale().toString(m_time.time(), QLocale::ShortFormat);
}

void LogEntry::markRead()
{
    m_read = true;
    emit readChanged();
}

void LogEntry::registerQmlType(const QmlModule& module) { module.uncreatable<LogEntry>("LogEntry"); }
