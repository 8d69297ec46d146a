#include "qtui/ui/models/MultiSelectableModel.h"

#include "qtui/ui/models/ListRoles.h"

MultiSelectableModel::MultiSelectableModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &MultiSelectableModel::selectedChanged, this, &MultiSelectableModel::onSelectedChanged);
}

void MultiSelectableModel::setMultiSelect(bool on)
{
    m_multiSelect = on;
    if (on || m_selected.size() < 2)
        return;
    m_selected = {m_selected.back()};
    emit selectedChanged();
}

void MultiSelectableModel::add(TYInt64 id)
{
    if (!m_multiSelect)
        m_selected.clear();
    m_selected.append(id);
    emit selectedChanged();
}

void MultiSelectableModel::select(TYInt64 id)
{
    if (rowOfId(id) >= 0)
        add(id);
}

void MultiSelectableModel::saveSelection()
{
    m_savedSelection = m_selected;
    selectNone();
}

void MultiSelectableModel::restoreSelection()
{
    const QList<TYInt64> saved = std::exchange(m_savedSelection, {});
    for (TYInt64 id : saved)
        select(id);
}

int MultiSelectableModel::currentIndex() const
{
    return m_selected.isEmpty() ? -1 : rowOfId(m_selected.front());
}

void MultiSelectableModel::handleClickByIndex(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    const TYInt64 id = idAt(index);
    if (m_selected.removeOne(id))
        emit selectedChanged();
    else
        add(id);
}

void MultiSelectableModel::handleDoubleClickByIndex(int index)
{
    selectNone();
    select(idAt(index));
}

void MultiSelectableModel::selectNone()
{
    m_selected.clear();
    emit selectedChanged();
}

void MultiSelectableModel::onSelectedChanged()
{
    // Without rows there is nothing to refresh, and Qt's model contract has no index to name.
    if (rowCount() == 0)
        return;
    emit dataChanged(index(0), index(rowCount() - 1), {ListRole::Selected});
}
