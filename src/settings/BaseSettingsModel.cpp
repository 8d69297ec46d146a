/*
 * Answers every read by asking the subclass at that moment and keeps no rows itself, so the two
 * refresh slots only tell the view what to read again.
 */
#include "settings/BaseSettingsModel.h"

int BaseSettingsModel::rowCount(const QModelIndex&) const
{
    return count();
}

QVariant BaseSettingsModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= count())
        return {};
    if (role == NameRole)
        return text(row);
    if (role == CurrentRole)
        return isCurrent(row);
    return {};
}

QHash<int, QByteArray> BaseSettingsModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{NameRole, "name"}, {CurrentRole, "current"}};
    return roles;
}

void BaseSettingsModel::update()
{
    beginResetModel();
    endResetModel();
}

void BaseSettingsModel::onDataUpdated()
{
    // With 3 rows the announced range is 0 to 2, both ends included.
    const int rows = count();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {CurrentRole});
}
