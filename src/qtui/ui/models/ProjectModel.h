#pragma once
// The projects of the current hardware mode, as the project pages show and reorder them. The
// UI manager fills it from the clip database and answers `swapped` by exchanging the two
// projects' places there and filling it again; the model never reorders its own rows.

#include "utils/TYDbProjectInfo.h"
#include "utils/TYInt64.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

struct QmlModule;

class ProjectModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ProjectModel(QObject* parent = nullptr);

    // Replaces every row (in the order given: the database's display order).
    void setProjects(std::vector<TYDbProjectInfo> projects);

    Q_INVOKABLE int getIndexByProjectId(TYInt64 projectId) const;
    // 0 outside the rows; the id as QML's int.
    Q_INVOKABLE int projectId(int index) const;
    Q_INVOKABLE QString projectName(int index) const;
    Q_INVOKABLE int count() const { return int(m_projects.size()); }
    // Asks for the two rows' places to be exchanged (`swapped`, when both are rows).
    Q_INVOKABLE void swap(int firstIndex, int secondIndex);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static void registerQmlType(const QmlModule& module);

signals:
    void projectsChanged();
    void swapped(int firstProjectID, int secondProjectID);

private:
    bool isRow(int index) const { return index >= 0 && index < count(); }

    std::vector<TYDbProjectInfo> m_projects;
};
