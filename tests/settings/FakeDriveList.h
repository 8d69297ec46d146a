#pragma once
// A drive list the tests fill by hand: drives come and go with add and remove, each of which
// announces drivesChanged as the drive manager does. The status object it hands out records
// the position it shows.

#include "settings/DriveList.h"

#include <algorithm>
#include <cctype>

class FakeDriveStatus : public QObject {
public:
    using QObject::QObject;
    DrivePosition shown;
};

class FakeDriveList : public DriveList {
public:
    struct Drive {
        DrivePosition position;
        DriveRecord record;
    };

    void add(DrivePosition position, DriveRecord record = {})
    {
        std::erase(m_vanished, position.position);
        m_drives.push_back({position, std::move(record)});
        emit drivesChanged();
    }
    void remove(int32_t positionCode)
    {
        std::erase_if(m_drives, [positionCode](const Drive& drive) { return drive.position.position == positionCode; });
        emit drivesChanged();
    }

    // The drive's record goes, but its position stays listed until the next rebuild.
    void vanish(int32_t positionCode) { m_vanished.push_back(positionCode); }

    std::vector<DrivePosition> drivePositions() const override
    {
        std::vector<DrivePosition> positions;
        for (const Drive& drive : m_drives)
            positions.push_back(drive.position);
        return positions;
    }
    std::optional<DriveRecord> driveAt(DrivePosition position) const override
    {
        const Drive* drive = find(position.position);
        return drive ? std::optional(drive->record) : std::nullopt;
    }
    int32_t driveLetterAt(DrivePosition position) const override
    {
        const Drive* drive = find(position.position);
        return drive ? drive->position.letter : 0;
    }
    DrivePosition drivePositionForPath(const std::string& path) const override
    {
        if (path.size() < 3 || path[1] != ':')
            return {};
        for (const Drive& drive : m_drives) {
            if (std::tolower(drive.position.letter) == std::tolower(path[0]))
                return drive.position;
        }
        return {};
    }
    QObject* createDriveStatus(DrivePosition position, QObject* parent) override
    {
        auto* status = new FakeDriveStatus(parent);
        status->shown = position;
        return status;
    }
    void showDriveStatus(QObject* status, DrivePosition position) override
    {
        static_cast<FakeDriveStatus*>(status)->shown = position;
    }

private:
    const Drive* find(int32_t positionCode) const
    {
        if (std::find(m_vanished.begin(), m_vanished.end(), positionCode) != m_vanished.end())
            return nullptr;
        for (const Drive& drive : m_drives) {
            if (drive.position.position == positionCode)
                return &drive;
        }
        return nullptr;
    }

    std::vector<Drive> m_drives;
    std::vector<int32_t> m_vanished;
};
