/*
 * Keeps the rows as shared entries and wraps each change of the row list in the begin and end
 * calls that Qt views rely on, while changes inside an entry are written first and announced with
 * dataChanged after. Rows given to the editing methods are used unchecked, so the caller must pass
 * valid ones.
 */
#include "qtui/ui/edl/EDLModel.h"

#include "qtui/ui/QmlModule.h"

#include <utility>

EDLModel::EDLModel(QObject* parent) : QAbstractListModel(parent) {}

EDLModel::~EDLModel() = default;

int EDLModel::rowCount(const QModelIndex&) const { return static_cast<int>(m_entries.size()); }

QVariant EDLModel::data(const QModelIndex& index, int role) const
{
    if (role != ItemRole || index.row() < 0 || index.row() >= rowCount() || index.column() < 0)
        return {};
    // The view gets a bare pointer; the shared pointers in the list, not QML, keep the entry
    // alive.
    return QVariant::fromValue(static_cast<QObject*>(m_entries[size_t(index.row())].get()));
}

QHash<int, QByteArray> EDLModel::roleNames() const { return {{ItemRole, "item"}}; }

void EDLModel::insertSegment(int row, const TessarayEDLSegment& segment)
{
    beginInsertRows({}, row, row);
    // A row equal to the count appends: with three entries, row 3 puts the new one last.
    m_entries.insert(m_entries.begin() + row, std::make_shared<EDLEntry>(segment));
    endInsertRows();
}

void EDLModel::removeSegment(int row)
{
    beginRemoveRows({}, row, row);
    // Kept until the views have let go of the row.
    const std::shared_ptr<EDLEntry> removed = std::move(m_entries[size_t(row)]);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

void EDLModel::replaceSegment(int row, const TessarayEDLSegment& segment)
{
    m_entries[size_t(row)]->setSegment(segment);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void EDLModel::setDrop(bool drop)
{
    for (const auto& entry : m_entries)
        entry->setDrop(drop);
    announceAllRows();
}

void EDLModel::setTimebase(uint32_t base)
{
    // Clamping loses the old number: at base 24 a frame of 29 becomes 23, and a later base of 30
    // leaves it at 23.
    for (const auto& entry : m_entries)
        entry->clampFrames(base);
    m_timebase = base;
    announceAllRows();
}

TessarayEDLSegment EDLModel::segmentAt(int row) const { return m_entries[size_t(row)]->segment(); }

void EDLModel::resetSegments(EDLEntryList entries)
{
    beginResetModel();
    // The old entries live until the views have let go of them.
    const EDLEntryList old = std::exchange(m_entries, std::move(entries));
    endResetModel();
}

void EDLModel::announceAllRows()
{
    // Changed or not: a view reads every row again. An empty list has no row to name.
    if (!m_entries.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void EDLModel::registerQmlType(const QmlModule& module) { module.creatable<EDLModel>("EDLModel"); }
