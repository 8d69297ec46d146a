#pragma once
// The drives the drive manager lists, as the clip database reads them (library/AttachedDrives.h):
// each drive with its label, volume serial, disk serial and network share. A folder bound as a
// drive (the working folder that "C:" is, a plain folder prefs.ini binds) has none of these: it
// is known by a volume serial made from its folder, so that its rows are found again at the next
// start, and told apart from another folder's.

#include "library/AttachedDrives.h"

class TessarayDriveMgr;

class DriveMgrAttachedDrives final : public AttachedDrives {
public:
    // `drives` (not owned) must outlive this object.
    explicit DriveMgrAttachedDrives(TessarayDriveMgr& drives) : m_drives(drives) {}

    std::optional<AttachedDrive> driveByLetter(char letter) const override;
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override;
    std::vector<AttachedDrive> drives() const override;
    std::vector<uint64_t> occupiedPositions() const override;

private:
    TessarayDriveMgr& m_drives;
};
