/*
 * Lists project records under a single name role and turns a reorder request from QML into a
 * signal carrying project ids. setProjects replaces the rows as a whole; swap leaves m_projects
 * alone, so a new order shows only after setProjects is called again.
 */
#include "qtui/ui/models/ProjectModel.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/ListRoles.h"

#include <algorithm>

ProjectModel::ProjectModel(QObject* parent) : QAbstractListModel(parent) {}

void ProjectModel::setProjects(std::vector<TYDbProjectInfo> projects)
{
    beginResetModel();
    m_projects = std::move(projects);
    endResetModel();
    // Sent after the reset has ended, so handlers find the new rows and count in place.
    emit projectsChanged();
}

int ProjectModel::getIndexByProjectId(TYInt64 projectId) const
{
    const auto found = std::find_if(m_projects.begin(), m_projects.end(),
                                    [projectId](const TYDbProjectInfo& project) { return project.id == projectId; });
    // The distance from the beginning is the row number; -1 means no project has the id.
    return found == m_projects.end() ? -1 : int(found - m_projects.begin());
}

int ProjectModel::projectId(int index) const
{
    return isRow(index) ? int(m_projects[size_t(index)].id) : 0;
}

QString ProjectModel::projectName(int index) const
{
    return isRow(index) ? QString::fromStdString(m_projects[size_t(index)].name) : QString();
}

void ProjectModel::swap(int firstIndex, int secondIndex)
{
    // Ids are sent instead of rows, so the receiver needs no knowledge of this model's order.
    if (isRow(firstIndex) && isRow(secondIndex))
        emit swapped(projectId(firstIndex), projectId(secondIndex));
    // Sent for invalid indexes too, telling views to lay the rows out again from the model's
    // order.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int ProjectModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProjectModel::data(const QModelIndex& index, int role) const
{
    if (role != ListRole::Name || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return projectName(index.row());
}

QHash<int, QByteArray> ProjectModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{ListRole::Name, "name"}};
    return names;
}

void ProjectModel::registerQmlType(const QmlModule& module)
{
    module.creatable<ProjectModel>("ProjectModel");
}
