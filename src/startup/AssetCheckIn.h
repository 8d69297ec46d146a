#pragma once
// The check-in of finished asset-service clips, as the program installs it for the media
// toolkit's clips: when such a clip is closed (on its writer thread) a copy of its AAF file is
// taken at once, since the writer moves the file beside the media right after; on the GUI
// thread the Interplay settings of the clip's project are looked up and the check-in of the
// copy is started on the thread pool with them; the job's outcome comes back to the GUI
// thread and is told to the operator. The password goes from the settings to the job only.

#include "sdk/amt/write/AmtWriteToolkit.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class InterplaySettings;
class TSYThreadPool;
struct AssetCheckInState;

struct CheckInHost {
    // The settings `request` is checked in with; null when no project has them. GUI thread.
    std::function<const InterplaySettings*(const AmtCheckInRequest& request)> settingsFor;
    // Tells the operator how the check-in of a clip ended. GUI thread.
    std::function<void(bool checkedIn, const QString& message)> tell;
};

// Lives on the GUI thread; installs the check-in when made and takes it away when destroyed.
// Clips closed later, even by writers made before, are no longer checked in: their check-in
// answers kAmtErrorCheckInNotConfigured. Only one may exist at a time; `pool` must outlive it.
class AssetCheckIn : public QObject {
    Q_OBJECT
public:
    AssetCheckIn(TSYThreadPool& pool, CheckInHost host, QObject* parent = nullptr);
    ~AssetCheckIn() override;

private:
    // Shared with the installed check-in and the jobs, which may outlive this object.
    std::shared_ptr<AssetCheckInState> m_state;
};
