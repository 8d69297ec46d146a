/*
 * Answers the drive queries from a public map that the test edits directly. Each query reads the
 * map afresh, so attaching or removing a drive shows at the next call.
 */
#pragma once
// The drives attached now as the clip database reads them, set by the test by position.

#include "library/AttachedDrives.h"

#include <map>
#include <optional>
#include <vector>

// The drives attached now, by position.
class FakeAttachedDrives final : public AttachedDrives {
public:
    std::map<uint64_t, AttachedDrive> byPosition;

    // Scans in ascending position, so if two entries carry the same letter, the lower position
    // wins.
    std::optional<AttachedDrive> driveByLetter(char letter) const override
    {
        for (const auto& [position, drive] : byPosition) {
            if (drive.letter == letter)
                return drive;
        }
        return std::nullopt;
    }
    // Looks up the map key; a position stored inside the drive itself is not consulted.
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override
    {
        const auto found = byPosition.find(position);
        return found == byPosition.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<AttachedDrive> drives() const override
    {
        std::vector<AttachedDrive> all;
        for (const auto& entry : byPosition)
            all.push_back(entry.second);
        return all;
    }
    // The same ascending order as drives(), so the two lists match index by index.
    std::vector<uint64_t> occupiedPositions() const override
    {
        std::vector<uint64_t> positions;
        for (const auto& entry : byPosition)
            positions.push_back(entry.first);
        return positions;
    }
};
