#pragma once
// The base of the list models whose rows are clip-database records: the operator's selection
// is kept as record ids in the order they were chosen, never as row numbers, so it outlives a
// reload of the rows and any sorting a proxy does over them. The first selected id is the
// current row. GUI thread only.

#include "utils/TYInt64.h"

#include <QAbstractListModel>
#include <QList>

class MultiSelectableModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit MultiSelectableModel(QObject* parent = nullptr);

    // Off: every addition replaces the selection; turning it off keeps only the newest id.
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    // Adds the id when a row holds it.
    void select(TYInt64 id);
    // A reload of the rows goes between these two: the ids whose rows are still there come
    // back in their order.
    void saveSelection();
    void restoreSelection();

    const QList<TYInt64>& selectedIds() const { return m_selected; }

    // The row whose record has the id, -1 when none; the id of a row, 0 outside the rows.
    virtual int rowOfId(TYInt64 id) const = 0;
    virtual TYInt64 idAt(int row) const = 0;

public slots:
    int numSelected() const { return int(m_selected.size()); }
    int currentIndex() const;
    // Toggles the row's id.
    void handleClickByIndex(int index);
    // The row's id becomes the whole selection.
    void handleDoubleClickByIndex(int index);
    virtual void selectAll() = 0;
    void selectNone();

signals:
    void selectedChanged();

protected slots:
    // Announces the "selected" role of every row.
    void onSelectedChanged();

protected:
    bool isSelected(TYInt64 id) const { return m_selected.contains(id); }
    // Replaces the selection without a signal (the caller emits).
    void setSelectedIds(QList<TYInt64> ids) { m_selected = std::move(ids); }
    // Drops the id's first occurrence without a signal, for a row that goes.
    void forget(TYInt64 id) { m_selected.removeOne(id); }

private:
    void add(TYInt64 id);

    QList<TYInt64> m_selected;
    QList<TYInt64> m_savedSelection;
    bool m_multiSelect = true;
};
