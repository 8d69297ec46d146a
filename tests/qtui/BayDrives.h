#pragma once
// The recording drives the browsing models and views are tested over: bays the test fills,
// each with a letter and the drive manager's record of the drive in it.

#include "settings/DriveList.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class BayDrives final : public DriveList {
public:
    struct Bay {
        char letter;
        DriveRecord record;
    };
    std::map<int32_t, Bay> bays;

    std::vector<DrivePosition> drivePositions() const override
    {
        std::vector<DrivePosition> positions;
        for (const auto& [position, bay] : bays)
            positions.push_back({position, bay.letter});
        return positions;
    }
    std::optional<DriveRecord> driveAt(DrivePosition position) const override
    {
        const auto found = bays.find(position.position);
        return found == bays.end() ? std::nullopt : std::optional(found->second.record);
    }
    int32_t driveLetterAt(DrivePosition position) const override
    {
        const auto found = bays.find(position.position);
        return found == bays.end() ? 0 : found->second.letter;
    }
    DrivePosition drivePositionForPath(const std::string&) const override { return {}; }
    QObject* createDriveStatus(DrivePosition, QObject*) override { return nullptr; }
    void showDriveStatus(QObject*, DrivePosition) override {}
};

inline BayDrives::Bay bay(char letter, const char* label, uint64_t freeBytes)
{
    return {letter, {"", label, std::string{char(letter - 'a' + 'A'), ':', '\\'}, "ext4", freeBytes}};
}
