/*
 * Keeps one current folder in m_folder and shows it through two linked lists. showPath sets the
 * folder and refills the first level; when that list's current row changes,
 * onFirstLevelPathChanged takes the folder from the row, refills the second level and emits
 * firstLevelPathUpdated, which is passed on as pathChanged. A row picked in the second level goes
 * back through showPath, and a change of drive enters the same path at the new drive's root.
 */
#include "qtui/ui/clips/DBExplorerView.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ui/DriveBayImage.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/PathModelPrimary.h"
#include "qtui/ui/models/PathModelSecondary.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "system/TessarayDriveMgr.h"

DBExplorerView::DBExplorerView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr,
                               DriveModel::RecordingDrive recordingDrive, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_driveModel(new DriveModel(drives, db, std::move(recordingDrive),
                                  [](DrivePosition position) { return driveBayImagePath(position.position, false); },
                                  this))
    , m_firstLevel(new PathModelPrimary(this))
    , m_secondLevel(new PathModelSecondary(this))
    , m_firstLevelProxy(new SortControllerProxyModel(this))
    , m_secondLevelProxy(new SortControllerProxyModel(this))
    , m_folder(db)
{
    m_firstLevelProxy->setSourceModel(m_firstLevel);
    m_secondLevelProxy->setSourceModel(m_secondLevel);
    // update is virtual and the connection honours that, so in a derived view a new drive list
    // runs the derived update.
    if (driveMgr)
        connect(driveMgr, &TessarayDriveMgr::drivesChanged, this, &DBExplorerView::update);
    // These connections must stand before the update at the end of the constructor, or the first
    // drive and folder to become current would go unnoticed.
    connect(m_driveModel, &DriveModel::currentDriveChanged, this, &DBExplorerView::setCurrentPathToDrivesRoot);
    connect(m_firstLevel, &PathModel::currentIndexChanged, this, &DBExplorerView::onFirstLevelPathChanged);
    connect(m_secondLevel, &PathModel::currentIndexChanged, this, &DBExplorerView::onSecondLevelPathChanged);
    connect(this, &DBExplorerView::firstLevelPathUpdated, this, &DBExplorerView::pathChanged);
    // The drive manager may have announced the drives attached now before this view existed.
    DBExplorerView::update();
}

void DBExplorerView::registerQmlType(const QmlModule& module)
{
    module.uncreatable<DBExplorerView>("DBExplorerView");
}

QObject* DBExplorerView::driveModel() const { return m_driveModel; }
QObject* DBExplorerView::pathModel() const { return m_firstLevelProxy; }
QObject* DBExplorerView::pathModelSecondary() const { return m_secondLevelProxy; }

void DBExplorerView::showPath(TYInt64 pathId)
{
    setCurrentPathId(pathId);
    fillFirstLevel();
}

TYInt64 DBExplorerView::currentDriveId() const { return m_driveModel->currentDriveId(); }

void DBExplorerView::selectDrive(TYInt64 driveId)
{
    if (const int row = m_driveModel->indexOfDriveId(driveId); row >= 0)
        m_driveModel->handleClickByIndex(row);
}

QString DBExplorerView::path() const
{
    std::string fullName;
    return m_db.getPathFullName(currentPathId(), fullName) ? QString::fromStdString(fullName) : QString();
}

const ClipDatabaseFolder& DBExplorerView::folder() const
{
    // The drive list's current row can change at any time, so the drive is copied in on each
    // access. Reads that depend on the drive must therefore go through folder() and not m_folder;
    // this write is also why m_folder is mutable.
    m_folder.setDriveId(currentDriveId());
    return m_folder;
}

void DBExplorerView::update()
{
    // The drives are read before the folder is looked up, because a change of the current drive
    // can itself move the view to another folder.
    m_driveModel->updateModel();
    TYDbPathInfo current;
    if (!m_db.getPath(currentPathId(), current))
        setCurrentPathToDrivesRoot();
    else
        fillFirstLevel();
}

void DBExplorerView::upOneLevel()
{
    TYDbPathInfo current;
    // A folder with parent id 0 has nothing above it: it stays current and is merely listed again.
    if (m_db.getPath(currentPathId(), current) && current.parent_path_id != 0)
        setCurrentPathId(current.parent_path_id);
    update();
}

void DBExplorerView::setCurrentPathToDrivesRoot()
{
    const TYInt64 driveId = currentDriveId();
    // Without a current drive the path id becomes 0, which stands for no folder. Every root is
    // looked up under the same name, so the drive id tells them apart.
    showPath(driveId == 0 ? 0 : m_db.getPathId("\\", driveId));
}

void DBExplorerView::onFirstLevelPathChanged()
{
    // At the drive's root the first level shows the root's own children and none of them need be
    // current, so the root is kept. Anywhere else, having no current row means having no current
    // folder.
    if (const int row = m_firstLevel->currentIndex(); row >= 0)
        setCurrentPathId(m_firstLevel->idAt(row));
    else if (!isCurrentPathDriveRoot())
        setCurrentPathId(0);
    fillSecondLevel();
    emit firstLevelPathUpdated();
}

void DBExplorerView::onSecondLevelPathChanged()
{
    const int row = m_secondLevel->currentIndex();
    // A refill can leave the second level without a current row, which must not move the view.
    if (row < 0)
        return;
    showPath(m_secondLevel->idAt(row));
}

void DBExplorerView::onPathAdded(const TYDbPathInfo& info)
{
    PathEntry entry;
    PathModel* list = listOfChildrenOf(info.parent_path_id);
    if (!list || !folder().pathEntry(info, entry))
        return;
    list->addPath(entry);
    sort(proxyOf(list));
}

void DBExplorerView::onPathRenamed(const TYDbPathInfo& info)
{
    // The folder may be the current one or hold it, whichever list shows it.
    emit pathChanged();
    PathEntry entry;
    PathModel* list = listOfChildrenOf(info.parent_path_id);
    if (!list || !folder().pathEntry(info, entry))
        return;
    list->renamePath(entry.id, entry.name);
    sort(proxyOf(list));
}

void DBExplorerView::onPathDeleted(TYInt64 pathId, TYInt64 parentPathId)
{
    // Losing the current folder moves the view to its parent, and showPath lists the folders
    // again, so no row is taken out by hand.
    if (pathId == currentPathId()) {
        showPath(parentPathId);
        return;
    }
    if (PathModel* list = listOfChildrenOf(parentPathId)) {
        list->removePath(pathId);
        sort(proxyOf(list));
    }
}

void DBExplorerView::fillFirstLevel()
{
    m_firstLevel->updateModel(folder());
    sort(m_firstLevelProxy);
}

void DBExplorerView::fillSecondLevel()
{
    m_secondLevel->updateModel(folder());
    sort(m_secondLevelProxy);
}

// Standing in folder 5, whose parent is the root 1, a folder with parent 5 belongs to the second
// level, one with parent 1 to the first, and one with parent 9 to neither. Standing in the root
// itself, its children are the first level.
PathModel* DBExplorerView::listOfChildrenOf(TYInt64 parentPathId) const
{
    // Needed before the comparison below: with no current folder, a parent id of 0 would otherwise
    // match it.
    if (currentPathId() == 0)
        return nullptr;
    if (parentPathId == currentPathId())
        return isCurrentPathDriveRoot() ? static_cast<PathModel*>(m_firstLevel) : m_secondLevel;
    TYDbPathInfo current;
    if (m_db.getPath(currentPathId(), current) && current.parent_path_id == parentPathId)
        return m_firstLevel;
    return nullptr;
}

SortControllerProxyModel* DBExplorerView::proxyOf(const PathModel* list) const
{
    // Whatever is not the first level is taken for the second, so callers rule out null
    // beforehand.
    return list == m_firstLevel ? m_firstLevelProxy : m_secondLevelProxy;
}

void DBExplorerView::sort(SortControllerProxyModel* proxy) const
{
    proxy->sort(0, proxy->sortOrder());
}
