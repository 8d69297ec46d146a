#pragma once
// What the drive choice of the settings needs of the present drives: the offered positions,
// a drive's record and letter, the drive that holds a stored path, and the status object the
// interface shows for the chosen drive. The system's drive manager provides it; the settings
// sit below the manager and see the drives only through this face.

#include "utils/DrivePosition.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One present drive as the drive choice lists it.
struct DriveRecord {
    std::string icon;       // the bay picture in its encoder form
    std::string label;      // volume label
    std::string rootPath;   // stored form ("E:\")
    std::string fileSystem; // file system name as the system reports it
    uint64_t totalFreeBytes = 0;
};

class DriveList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~DriveList() override;

    // The positions of the drives that may be recorded to, in the manager's order; never
    // position 0 nor the system drive.
    virtual std::vector<DrivePosition> drivePositions() const = 0;
    // The drive at the position code of `position`, its free space measured afresh; none when
    // no drive is there.
    virtual std::optional<DriveRecord> driveAt(DrivePosition position) const = 0;
    // The letter (character code) of the drive at that position code; 0 when there is none.
    virtual int32_t driveLetterAt(DrivePosition position) const = 0;
    // The position of the drive named by a stored path's letter ("E:\folder"); {0, 0} for a
    // path shorter than three characters or without ":" as its second character.
    virtual DrivePosition drivePositionForPath(const std::string& path) const = 0;

    // A status object for the interface (volume, free space, ...) showing `position`, owned by
    // `parent`, and the call that moves it to another position. It has the signals
    // infoChanged(), sent at each refresh, and lowSpace(std::string rootPath), sent when its
    // drive has just run short of space; the channel relays both.
    virtual QObject* createDriveStatus(DrivePosition position, QObject* parent) = 0;
    virtual void showDriveStatus(QObject* status, DrivePosition position) = 0;

signals:
    void drivesChanged();
};
