#pragma once
// The rows of a list model of clip-database records, each known by its record id: the row
// lookups the selection base needs, the whole-list selection, and a row appended, renamed or
// removed in place. A row type is known by its id through `recordId(const Row&)`, which is
// declared before the model that lists it. GUI thread only.

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/MultiSelectableModel.h"

#include <algorithm>
#include <vector>

template <class Row>
class RecordListModel : public MultiSelectableModel {
public:
    using MultiSelectableModel::MultiSelectableModel;

    int rowOfId(TYInt64 id) const override
    {
        const auto found = std::find_if(m_rows.begin(), m_rows.end(), [id](const Row& row) { return recordId(row) == id; });
        return found == m_rows.end() ? -1 : int(found - m_rows.begin());
    }
    TYInt64 idAt(int row) const override { return row >= 0 && row < rowCount() ? recordId(m_rows[size_t(row)]) : 0; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    // Every row's id in row order; nothing with single selection.
    void selectAll() override
    {
        if (!multiSelect())
            return;
        QList<TYInt64> all;
        for (const Row& row : m_rows)
            all.append(recordId(row));
        setSelectedIds(std::move(all));
        emit selectedChanged();
    }

protected:
    // Appended unless a row has its id.
    void addRow(const Row& row)
    {
        if (rowOfId(recordId(row)) >= 0)
            return;
        const int at = rowCount();
        beginInsertRows(QModelIndex(), at, at);
        m_rows.push_back(row);
        endInsertRows();
    }
    // `rename` changes the row's record; only its "name" role is announced.
    template <class Rename>
    void renameRow(TYInt64 id, Rename&& rename)
    {
        const int row = rowOfId(id);
        if (row < 0)
            return;
        rename(m_rows[size_t(row)]);
        emit dataChanged(index(row), index(row), {ListRole::Name});
    }
    // The row the record had, -1 when none; its id leaves the selection without selectedChanged.
    int removeRow(TYInt64 id)
    {
        const int row = rowOfId(id);
        if (row < 0)
            return -1;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        forget(id);
        endRemoveRows();
        return row;
    }
    // The first selected row, null when none is selected or its id has no row.
    const Row* firstSelected() const
    {
        if (selectedIds().isEmpty())
            return nullptr;
        const int row = rowOfId(selectedIds().front());
        return row < 0 ? nullptr : &m_rows[size_t(row)];
    }

    std::vector<Row> m_rows;
};
