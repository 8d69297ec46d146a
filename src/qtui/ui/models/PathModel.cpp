#include "qtui/ui/models/PathModel.h"

#include "base/TessarayResult.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PathBrowser.h"

#include <algorithm>

PathModel::PathModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &PathModel::currentIndexChanged, this, &PathModel::onCurrentIndexChanged);
}

void PathModel::reload(const PathBrowser& browser, const std::function<void(std::vector<PathEntry>&)>& fill)
{
    const TYInt64 current = browser.currentPathId();
    beginResetModel();
    m_entries.clear();
    fill(m_entries);
    endResetModel();
    m_currentPathId = idAt(rowOfId(current));
    emit currentIndexChanged();
}

int PathModel::rowOfId(TYInt64 id) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [id](const PathEntry& e) { return e.id == id; });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

TYInt64 PathModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_entries[size_t(row)].id : 0;
}

int32_t PathModel::currentPathInfo(const PathBrowser& browser, PathEntry& out) const
{
    const int row = currentIndex();
    if (row >= 0) {
        out = m_entries[size_t(row)];
        return 0;
    }
    if (!browser.isCurrentPathDriveRoot())
        return TSY_E_FAIL;
    out.name.assign(1, '\\');
    out.id = browser.currentPathId();
    return 0;
}

void PathModel::addPath(const PathEntry& entry)
{
    if (rowOfId(entry.id) >= 0)
        return;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back(entry);
    endInsertRows();
}

void PathModel::renamePath(TYInt64 id, const std::string& name)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_entries[size_t(row)].name = name;
    emit dataChanged(index(row), index(row), {ListRole::Name});
}

void PathModel::removePath(TYInt64 id)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    if (id == m_currentPathId) {
        m_currentPathId = 0;
        emit currentIndexChanged();
    }
}

int PathModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PathModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PathEntry& entry = m_entries[size_t(index.row())];
    switch (role) {
    case ListRole::Name:
        return QString::fromStdString(entry.name);
    case ListRole::DateCreated:
        return entry.dateCreated;
    case ListRole::DateModified:
        return entry.dateModified;
    case ListRole::Selected:
        return entry.id == m_currentPathId;
    default:
        return {};
    }
}

QHash<int, QByteArray> PathModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{ListRole::Name, "name"}, {ListRole::Selected, "selected"}};
    return names;
}

void PathModel::handleClickByIndex(int index)
{
    m_currentPathId = idAt(index);
    emit currentIndexChanged();
}

QString PathModel::currentText() const
{
    const int row = currentIndex();
    return row < 0 ? QString() : QString::fromStdString(m_entries[size_t(row)].name);
}

void PathModel::onCurrentIndexChanged()
{
    // An empty column has no index to name (Qt's model contract), and nothing to refresh.
    if (rowCount() == 0)
        return;
    emit dataChanged(index(0), index(rowCount() - 1), {ListRole::Selected});
}
