#pragma once
// The drive and two-level folder browser over the clip database: one current drive (the drive
// list's current row) and one current folder, shown as the drive list and the first- and
// second-level folder lists, each folder list through a proxy sorted by name. The lists are
// sorted explicitly after every change the view makes. The clips view adds the take list.
// GUI thread only.

#include "qtui/ui/models/ClipDatabaseFolder.h"
#include "qtui/ui/models/DriveModel.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYInt64.h"

#include <QObject>
#include <QString>

class DriveList;
class PathModel;
class PathModelPrimary;
class PathModelSecondary;
class SortControllerProxyModel;
class TessarayDriveDB;
class TessarayDriveMgr;

struct QmlModule;

class DBExplorerView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* driveModel READ driveModel CONSTANT)
    Q_PROPERTY(QObject* pathModel READ pathModel CONSTANT)
    Q_PROPERTY(QObject* pathModelSecondary READ pathModelSecondary CONSTANT)
    Q_PROPERTY(bool inDrivesRoot READ isCurrentPathDriveRoot NOTIFY firstLevelPathUpdated)
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)

public:
    // Shows the drives attached now; `driveMgr` (may be null) announces new drive lists, which the
    // view then shows.
    DBExplorerView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr,
                   DriveModel::RecordingDrive recordingDrive, QObject* parent = nullptr);

    QObject* driveModel() const;
    QObject* pathModel() const;
    QObject* pathModelSecondary() const;

    TYInt64 currentPathId() const { return m_folder.currentPathId(); }
    void setCurrentPathId(TYInt64 pathId) { m_folder.setPathId(pathId); }
    // The folder becomes current and the lists show it among its neighbours.
    void showPath(TYInt64 pathId);
    TYInt64 currentDriveId() const;
    // The drive list's row of the drive becomes current, as a tap on it would; nothing for a
    // drive it does not show.
    void selectDrive(TYInt64 driveId);
    bool isCurrentPathDriveRoot() const { return folder().isCurrentPathDriveRoot(); }
    // The current folder's full name ("E:\Project\"), empty when the database cannot name it.
    QString path() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    // Reads the drives anew, falls back to the drive's root when the current folder is gone,
    // and lists the folders again.
    virtual void update();
    void upOneLevel();
    void onPathAdded(const TYDbPathInfo& info);
    void onPathRenamed(const TYDbPathInfo& info);
    void onPathDeleted(TYInt64 pathId, TYInt64 parentPathId);

signals:
    // The current folder was taken from the first-level list and the second-level list refilled.
    void firstLevelPathUpdated();
    // The current folder's full name may read differently: another folder became current, or a
    // folder was renamed.
    void pathChanged();

protected slots:
    void setCurrentPathToDrivesRoot();
    void onFirstLevelPathChanged();
    void onSecondLevelPathChanged();

protected:
    // The database folder the view stands in, on the drive list's current drive.
    const ClipDatabaseFolder& folder() const;
    TessarayDriveDB& m_db;

private:
    void fillFirstLevel();
    void fillSecondLevel();
    // The list a folder with that parent shows in, with its proxy; null when it is in none.
    PathModel* listOfChildrenOf(TYInt64 parentPathId) const;
    SortControllerProxyModel* proxyOf(const PathModel* list) const;
    void sort(SortControllerProxyModel* proxy) const;

    DriveModel* m_driveModel;
    PathModelPrimary* m_firstLevel;
    PathModelSecondary* m_secondLevel;
    SortControllerProxyModel* m_firstLevelProxy;
    SortControllerProxyModel* m_secondLevelProxy;
    mutable ClipDatabaseFolder m_folder;
};
