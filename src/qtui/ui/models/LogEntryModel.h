#pragma once
// A channel's operator log as a list model, oldest first, with the newest entry the operator
// has not dismissed. Entries accumulate until a clear operation removes them.

#include "qtui/ui/models/LogEntry.h"

#include <QAbstractListModel>
#include <QList>

struct QmlModule;

class LogEntryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(LogEntry* unread READ unread NOTIFY unreadChanged)

public:
    // The one role: the entry object of a row.
    static constexpr int ItemRole = Qt::UserRole + 36;

    explicit LogEntryModel(QObject* parent = nullptr);

    // Appends the entry; it becomes the unread one.
    void append(const LogEntryPtr& entry);

    // The newest unread entry as last worked out, or null. It is worked out again when an
    // entry is appended and when the current one is read; a clear operation sets it to null.
    LogEntry* unread() const { return m_unread; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void clearErrors();
    Q_INVOKABLE void clearWarnings();
    Q_INVOKABLE void clearInfoMessages();

    static void registerQmlType(const QmlModule& module);

signals:
    void unreadChanged();

private slots:
    void updateUnread();

private:
    void setUnread(LogEntry* entry);
    void clearType(LogEntry::LogType type);

    QList<LogEntryPtr> m_entries;
    LogEntry* m_unread = nullptr;
};
