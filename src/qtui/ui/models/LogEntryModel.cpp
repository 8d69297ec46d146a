#include "qtui/ui/models/LogEntryModel.h"

#include "qtui/ui/QmlModule.h"

#include <algorithm>
#include <iterator>

LogEntryModel::LogEntryModel(QObject* parent) : QAbstractListModel(parent) {}

void LogEntryModel::append(const LogEntryPtr& entry)
{
    const int row = m_entries.size();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry);
    endInsertRows();
    setUnread(entry.data());
}

int LogEntryModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children: a view that asks a row for its own would repeat the list below it.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant LogEntryModel::data(const QModelIndex& index, int role) const
{
    if (role != ItemRole || !index.isValid() || index.row() >= m_entries.size())
        return {};
    return QVariant::fromValue(m_entries.at(index.row()).data());
}

QHash<int, QByteArray> LogEntryModel::roleNames() const
{
    return {{ItemRole, "item"}};
}

void LogEntryModel::clearAll()
{
    setUnread(nullptr);
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void LogEntryModel::clearErrors()
{
    clearType(LogEntry::Error);
}

void LogEntryModel::clearWarnings()
{
    clearType(LogEntry::Warning);
}

void LogEntryModel::clearInfoMessages()
{
    clearType(LogEntry::InfoMessage);
}

void LogEntryModel::clearType(LogEntry::LogType type)
{
    // Unread entries of the other types may remain; the next appended entry sets it again.
    setUnread(nullptr);
    beginResetModel();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [type](const LogEntryPtr& entry) { return entry->type() == type; }),
                    m_entries.end());
    endResetModel();
}

void LogEntryModel::updateUnread()
{
    const auto newest = std::find_if(m_entries.crbegin(), m_entries.crend(),
                                     [](const LogEntryPtr& entry) { return !entry->isRead(); });
    setUnread(newest == m_entries.crend() ? nullptr : newest->data());
}

void LogEntryModel::setUnread(LogEntry* entry)
{
    if (m_unread == entry)
        return;
    // Only the current unread entry is followed: reading any other changes nothing here.
    if (m_unread)
        disconnect(m_unread, nullptr, this, nullptr);
    m_unread = entry;
    if (m_unread)
        connect(m_unread, &LogEntry::readChanged, this, &LogEntryModel::updateUnread);
    emit unreadChanged();
}

void LogEntryModel::registerQmlType(const QmlModule& module) { module.creatable<LogEntryModel>("LogEntryModel"); }
