#pragma once
// One message of a channel's operator log. An entry is shared by every model that shows it
// (a message to the whole system sits in each channel's log as the same entry), so reading
// it on one channel marks it read on all of them.

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <cstdint>

struct QmlModule;

class LogEntry : public QObject {
    Q_OBJECT
public:
    enum LogType : int32_t {
        Error = 0,
        Warning = 1,
        InfoMessage = 2,
    };
    Q_ENUM(LogType)

    static void registerQmlType(const QmlModule& module);

private:
    Q_PROPERTY(LogType type READ type CONSTANT)
    Q_PROPERTY(QDateTime time READ time CONSTANT)
    Q_PROPERTY(QString timeString READ timeString CONSTANT)
    Q_PROPERTY(QString timeStringShort READ timeStringShort CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool read READ isRead NOTIFY readChanged)

public:
    LogEntry(LogType type, const QDateTime& time, const QString& message);

    LogType type() const { return m_type; }
    const QDateTime& time() const { return m_time; }
    // Date and time in the default locale's short format.
    QString timeString() const;
    // The time of day only, in the default locale's short format.
    QString timeStringShort() const;
    const QString& message() const { return m_message; }
    bool isRead() const { return m_read; }

    // The operator dismissed the entry. readChanged() comes every time, also for an entry
    // read before: the models follow it to find their newest unread entry again.
    Q_INVOKABLE void markRead();

signals:
    void readChanged();

private:
    const LogType m_type;
    bool m_read = false;
    const QDateTime m_time;
    const QString m_message;
};

using LogEntryPtr = QSharedPointer<LogEntry>;
