#pragma once
// What the clip database reads of the drives attached now: the drive manager gives it through
// this face (the manager lives above the library), and tests give a list of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AttachedDrive {
    char letter = 0;          // lower case
    std::string rootPath;     // letter, colon, backslash
    std::string label;        // volume label
    uint32_t volumeSerial = 0; // 0 when the volume has none
    std::string diskSerial;   // empty when the disk reports none
    std::string shareName;    // a network drive's remote name and a backslash; empty otherwise
};

class AttachedDrives {
public:
    virtual std::optional<AttachedDrive> driveByLetter(char letter) const = 0;
    virtual std::optional<AttachedDrive> driveAtPosition(uint64_t position) const = 0;
    // Every attached drive, in the manager's order.
    virtual std::vector<AttachedDrive> drives() const = 0;
    // The occupied drive positions, in the manager's order.
    virtual std::vector<uint64_t> occupiedPositions() const = 0;

protected:
    ~AttachedDrives() = default;
};
