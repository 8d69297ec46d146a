#pragma once
// The drive manager's list as the clip database reads it: the database finds a drive's stored
// identity and its place in the bays through this, without knowing the manager.

#include "library/AttachedDrives.h"

class TessarayDriveMgr;

class AttachedDriveList final : public AttachedDrives {
public:
    explicit AttachedDriveList(TessarayDriveMgr& drives) : m_drives(drives) {}

    std::optional<AttachedDrive> driveByLetter(char letter) const override;
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override;
    std::vector<AttachedDrive> drives() const override;
    std::vector<uint64_t> occupiedPositions() const override;

private:
    TessarayDriveMgr& m_drives;
};
