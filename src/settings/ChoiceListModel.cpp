#include "settings/ChoiceListModel.h"

ChoiceListModel::ChoiceListModel(ChoiceListAccess access, QObject* parent)
    : QAbstractListModel(parent), m_access(std::move(access))
{
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_access.list().size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const
{
    const std::vector<int32_t>& codes = m_access.list();
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= codes.size())
        return {};
    const int32_t code = codes[size_t(index.row())];
    if (role == NameRole)
        return QString::fromStdString(m_access.text(code));
    if (role == CurrentRole)
        return code == m_access.active();
    return {};
}

QHash<int, QByteArray> ChoiceListModel::roleNames() const
{
    return {{NameRole, "name"}, {CurrentRole, "current"}};
}

void ChoiceListModel::handleClickByIndex(int index)
{
    const std::vector<int32_t>& codes = m_access.list();
    if (index < 0 || size_t(index) >= codes.size())
        return;
    m_access.apply(codes[size_t(index)]);
}

void ChoiceListModel::update()
{
    beginResetModel();
    endResetModel();
}

void ChoiceListModel::onDataUpdated()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {CurrentRole});
}
