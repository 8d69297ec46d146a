/*
 * Adds the takes of the current folder to the explorer it derives from. The base class decides
 * which folder is current and emits firstLevelPathUpdated, on which the takes are read anew
 * through folder(); single additions, renames and removals are patched into the model instead. QML
 * sees the takes through the proxy, which is sorted again after a refill, an addition or a rename.
 */
#include "qtui/ui/clips/ClipsView.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "qtui/ui/models/TakeModel.h"
#include "utils/Prefs.h"

namespace {

constexpr const char* kListViewKey = "clips_listview";

} // namespace

ClipsView::ClipsView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr,
                     DriveModel::RecordingDrive recordingDrive, QObject* parent)
    : DBExplorerView(db, drives, driveMgr, std::move(recordingDrive), parent)
    , m_takes(new TakeModel(this))
    , m_takeProxy(new SortControllerProxyModel(this))
{
    m_takeProxy->setSourceModel(m_takes);
    connect(this, &DBExplorerView::firstLevelPathUpdated, this, &ClipsView::updateTakeModel);
    connect(m_takes, &TakeModel::selectedChanged, this, &ClipsView::selectedTakesChanged);
}

void ClipsView::registerQmlType(const QmlModule& module) { module.uncreatable<ClipsView>("ClipsView"); }

QObject* ClipsView::takeModel() const { return m_takeProxy; }

bool ClipsView::isListView() const { return readPrefsBool(kListViewKey, false); }

void ClipsView::setIsListView(bool listView)
{
    writePrefsValue(kListViewKey, listView);
    emit isListViewChanged();
}

void ClipsView::selectTake(TYInt64 takeId) { m_takes->select(takeId); }

std::vector<TYDbTakeInfo> ClipsView::selectedTakes() const
{
    std::vector<TYDbTakeInfo> takes;
    m_takes->getSelectedTakes(takes);
    return takes;
}

std::vector<TYDbTakeInfo> ClipsView::allTakes() const
{
    std::vector<TYDbTakeInfo> takes;
    m_takes->getAllTakes(takes);
    return takes;
}

QStringList ClipsView::journalNames() const { return m_takes->journalNames(); }

void ClipsView::selectOnlyTake(TYInt64 takeId)
{
    // Cleared first, because with multi-selection a select need not replace the takes already
    // selected.
    m_takes->selectNone();
    selectTake(takeId);
}

void ClipsView::takeRenamed(TYInt64 takeId, const std::string& name)
{
    m_takes->renameTake(takeId, name);
    sortTakes();
}

void ClipsView::update()
{
    // The base goes first: it may fall back to the drive's root, and updateTakeModel reads
    // whatever folder is current by then.
    DBExplorerView::update();
    updateTakeModel();
}

void ClipsView::selectAll() { m_takes->selectAll(); }

void ClipsView::selectNone() { m_takes->selectNone(); }

void ClipsView::updateTakeModelLayout()
{
    // A recovery changes the rows' durations and removes journals: the rows are read anew.
    updateTakeModel();
}

void ClipsView::onTakeAdded(const TYDbTakeInfo& info)
{
    QDateTime modified;
    // The folder is compared first, so a take added elsewhere costs no database query; a take
    // whose modification time cannot be read is not listed either.
    if (info.path_id != currentPathId() || !folder().takeModified(info.id, modified))
        return;
    m_takes->addTake({info, modified, folder().hasThumbnail(info.id)});
    sortTakes();
}

void ClipsView::onTakeRenamed(const TYDbTakeInfo& info)
{
    if (info.path_id == currentPathId())
        takeRenamed(info.id, info.name);
}

void ClipsView::onTakeDeleted(TYInt64 takeId) { m_takes->removeTake(takeId); }

void ClipsView::updateTakeModel()
{
    m_takes->updateModel(folder());
    sortTakes();
}

// Passes back the order the proxy already holds, so a refill does not change the sort direction.
void ClipsView::sortTakes() { m_takeProxy->sort(0, m_takeProxy->sortOrder()); }
