#pragma once
// Every disk of the machine with its identification and the volumes on it, so that a mounted
// volume can be traced to its disk and to its kind (a plain partition, or an array spanning,
// striping or mirroring several disks). Read from sysfs and the mount table, whose places tests
// point at fixtures of their own.

#include "base/TessarayResult.h"

#include <cstdint>
#include <string>
#include <vector>

// Volume kinds.
constexpr int32_t kVolumeSimple = 10;
constexpr int32_t kVolumeSpan = 11;
constexpr int32_t kVolumeStripe = 12;
constexpr int32_t kVolumeMirror = 13;
constexpr int32_t kVolumeParity = 14;

struct VdsVolume {
    std::string accessPath; // the native folder it is mounted on; empty when it is not mounted
    int32_t type = kVolumeSimple;
    uint64_t size = 0; // bytes
    uint32_t flags = 0;
    std::string diskId; // the disk holding it (for an array: each of its disks gets a copy)
};

struct VdsDisk {
    std::string vendorId;
    std::string productId;
    std::string productRevision;
    std::string serialNumber;
    int32_t busType = 0;
    std::string diskId; // the kernel's name of the disk ("sda")
    std::vector<VdsVolume> volumes;
};

// The kind of an array by its md "level" text: linear a span, raid0 a stripe, raid1 a mirror,
// raid4, raid5 and raid6 parity; anything else a simple volume.
int32_t volumeTypeOfLevel(const std::string& level);

class VdsDiskList {
public:
    VdsDiskList(std::string sysfsRoot = "/sys", std::string mountInfoPath = "/proc/self/mountinfo");

    // Empties the list and fills it anew, disks in name order. TSY_E_FAIL, with the list
    // empty, when sysfs lists no block devices.
    TessarayResult refresh();

    // 0 when a disk holds a volume mounted exactly at `accessPath` (the outputs are then filled
    // from that disk and volume); 1 otherwise.
    int lookup(const std::string& accessPath, std::string& productId, std::string& revision, std::string& serial,
               int32_t& busType, int32_t& volumeType) const;

    const std::vector<VdsDisk>& disks() const { return m_disks; }

private:
    std::string m_sysfsRoot;
    std::string m_mountInfoPath;
    std::vector<VdsDisk> m_disks;
};
