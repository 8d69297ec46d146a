#pragma once
// The drives the settings offer for recording, as the drive manager lists them: every drive
// with a bay position except the system drive, each shown to the interface by a DriveInfo.

#include "settings/DriveList.h"

class TessarayDriveMgr;

class TessarayDriveList : public DriveList {
    Q_OBJECT

public:
    // `driveMgr` (not owned) must outlive the list and every status object it made.
    explicit TessarayDriveList(TessarayDriveMgr* driveMgr, QObject* parent = nullptr);

    std::vector<DrivePosition> drivePositions() const override;
    std::optional<DriveRecord> driveAt(DrivePosition position) const override;
    int32_t driveLetterAt(DrivePosition position) const override;
    DrivePosition drivePositionForPath(const std::string& path) const override;
    QObject* createDriveStatus(DrivePosition position, QObject* parent) override;
    void showDriveStatus(QObject* status, DrivePosition position) override;

private:
    TessarayDriveMgr* m_driveMgr;
};
