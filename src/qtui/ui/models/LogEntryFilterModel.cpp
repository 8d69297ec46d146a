#include "qtui/ui/models/LogEntryFilterModel.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/LogEntryModel.h"

LogEntryFilterModel::LogEntryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void LogEntryFilterModel::setShowErrors(bool show)
{
    if (change(m_showErrors, show))
        emit showErrorsChanged();
}

void LogEntryFilterModel::setShowWarnings(bool show)
{
    if (change(m_showWarnings, show))
        emit showWarningsChanged();
}

void LogEntryFilterModel::setShowInfoMessages(bool show)
{
    if (change(m_showInfoMessages, show))
        emit showInfoMessagesChanged();
}

bool LogEntryFilterModel::change(bool& stored, bool show)
{
    if (stored == show)
        return false;
    stored = show;
    invalidateFilter();
    return true;
}

bool LogEntryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto* entry = qvariant_cast<LogEntry*>(index.data(LogEntryModel::ItemRole));
    if (!entry)
        return false;
    switch (entry->type()) {
    case LogEntry::Error:
        return m_showErrors;
    case LogEntry::Warning:
        return m_showWarnings;
    case LogEntry::InfoMessage:
        return m_showInfoMessages;
    }
    return false;
}

void LogEntryFilterModel::registerQmlType(const QmlModule& module)
{
    module.creatable<LogEntryFilterModel>("LogEntryFilterModel");
}
