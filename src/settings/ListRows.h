#pragma once
// Row edits shared by the list models that keep one current entry.

#include <QAbstractListModel>

#include <functional>
#include <utility>

// Exchanges two whole rows when both lie inside `items`; the current entry follows its row
// (`moveCurrent` stores and announces it, also when both rows are one). Always ends with a
// layout change, which views use to lay themselves out again.
template <class Items>
void swapListRows(QAbstractListModel& model, Items& items, int first, int second, int current,
                  const std::function<void(int)>& moveCurrent)
{
    const int count = int(items.size());
    emit model.layoutAboutToBeChanged();
    if (first >= 0 && first < count && second >= 0 && second < count) {
        std::swap(items[first], items[second]);
        if (current == first)
            moveCurrent(second);
        else if (current == second)
            moveCurrent(first);
        emit model.dataChanged(model.index(first), model.index(first), {});
        emit model.dataChanged(model.index(second), model.index(second), {});
    }
    emit model.layoutChanged();
}
