#pragma once
// A drive list the tests fill by hand: drives come and go with add and remove, each of which
// announces drivesChanged as the drive manager does. The status object it hands out records
// the position it shows.

#include "settings/DriveList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FakeDriveStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    DrivePosition shown;

signals:
    void infoChanged();
    void lowSpace(std::string rootPath);
};

class FakeDriveList : public DriveList {
public:
    struct Drive {
        DrivePosition position;
        DriveRecord record;
    };

    void add(DrivePosition position, DriveRecord record = {});
    void remove(int32_t positionCode);
    // The drive's record goes, but its position stays listed until the next rebuild.
    void vanish(int32_t positionCode) { m_vanished.push_back(positionCode); }

    std::vector<DrivePosition> drivePositions() const override;
    std::optional<DriveRecord> driveAt(DrivePosition position) const override;
    int32_t driveLetterAt(DrivePosition position) const override;
    DrivePosition drivePositionForPath(const std::string& path) const override;
    QObject* createDriveStatus(DrivePosition position, QObject* parent) override;
    void showDriveStatus(QObject* status, DrivePosition position) override;

private:
    const Drive* find(int32_t positionCode) const;

    std::vector<Drive> m_drives;
    std::vector<int32_t> m_vanished;
};
