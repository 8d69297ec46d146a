#pragma once
// The clip manager's browser: the database explorer with the takes of the current folder,
// their multi-selection, sorted by name through a proxy, and the operator's choice between a
// list and a grid of thumbnails (prefs.ini "clips_listview"). The clip manager reads and
// changes what it shows through its ClipBrowser face. GUI thread only.

#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/DBExplorerView.h"
#include "utils/TYDbTakeInfo.h"

#include <QObject>

class SortControllerProxyModel;
class TakeModel;

struct QmlModule;

class ClipsView final : public DBExplorerView, public ClipBrowser {
    Q_OBJECT
    Q_PROPERTY(QObject* takeModel READ takeModel CONSTANT)
    Q_PROPERTY(bool isListView READ isListView WRITE setIsListView NOTIFY isListViewChanged)

public:
    ClipsView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr,
              DriveModel::RecordingDrive recordingDrive, QObject* parent = nullptr);

    // The sorting proxy QML shows, not the take model itself.
    QObject* takeModel() const;
    // Read from prefs.ini on every call; every write is stored and announced.
    bool isListView() const;
    void setIsListView(bool listView);

    // Nothing for a take the list does not show; with single selection it replaces the selection.
    void selectTake(TYInt64 takeId);

    static void registerQmlType(const QmlModule& module);

    TYInt64 currentPathId() const override { return DBExplorerView::currentPathId(); }
    TYInt64 currentDriveId() const override { return DBExplorerView::currentDriveId(); }
    std::vector<TYDbTakeInfo> selectedTakes() const override;
    std::vector<TYDbTakeInfo> allTakes() const override;
    QStringList journalNames() const override;
    void selectDrive(TYInt64 driveId) override { DBExplorerView::selectDrive(driveId); }
    // Shown at once, so that a take then added to it joins the folder's own takes.
    void setCurrentPath(TYInt64 pathId) override { showPath(pathId); }
    void selectOnlyTake(TYInt64 takeId) override;
    void takeRenamed(TYInt64 takeId, const std::string& name) override;
    void onPathAdded(const TYDbPathInfo& path) override { DBExplorerView::onPathAdded(path); }
    void onPathRenamed(const TYDbPathInfo& path) override { DBExplorerView::onPathRenamed(path); }
    void onPathDeleted(TYInt64 pathId, TYInt64 parentPathId) override
    {
        DBExplorerView::onPathDeleted(pathId, parentPathId);
    }

public slots:
    // The explorer's update, then the takes of the current folder anew.
    void update() override;
    void selectAll();
    void selectNone();
    // The rows' texts changed in place (a recovery ended).
    void updateTakeModelLayout() override;
    // Listed when it lies in the current folder and is not listed yet.
    void onTakeAdded(const TYDbTakeInfo& info) override;
    void onTakeRenamed(const TYDbTakeInfo& info);
    void onTakeDeleted(TYInt64 takeId) override;

signals:
    void isListViewChanged();
    void selectedTakesChanged();

private slots:
    void updateTakeModel();

private:
    void sortTakes();

    TakeModel* m_takes;
    SortControllerProxyModel* m_takeProxy;
};
