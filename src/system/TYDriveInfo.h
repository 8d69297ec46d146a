#pragma once
// One drive as the drive manager lists it: its stored root path ("C:\"), its volume texts, its
// bay position and its free-space figures.

#include "system/DiskIdentity.h"
#include "utils/DrivePosition.h"

#include <cstdint>
#include <string>

// The position code of the system drive, which is never offered for recording.
constexpr int32_t kSystemDrivePosition = 8;

// Drive flags (TYDriveInfo::flags).
constexpr uint32_t kDriveRemovable = 0x4;
constexpr uint32_t kDriveFixed = 0x8;
constexpr uint32_t kDriveRemote = 0x10;
constexpr uint32_t kDriveRemovableMedia = 0x200;
constexpr uint32_t kDriveSolidState = 0x800;
constexpr uint32_t kDriveNotMounted = 0x8000;

struct TYDriveInfo {
    char letter = 0;        // lower case; 0 until known
    std::string rootPath;   // letter, colon, backslash
    std::string uncPath;    // network drives: the share ("//server/share"); empty otherwise
    std::string label;      // volume label
    std::string fileSystem; // file system name
    DrivePosition position;
    uint32_t volumeSerial = 0;   // the UUID's first 32 bits; 0 when the volume has none
    std::string volumeUuid;      // file system UUID
    std::string dosDevicePath;   // the block device the volume is on ("/dev/sdb1")
    std::string productId;       // disk model
    std::string productRevision; // disk firmware revision
    std::string serialNumber;    // disk serial number, white space removed
    uint32_t flags = 0;
    int32_t busType = 0; // storage bus code (busTypeName); 0 unknown
    uint8_t scsiPort = 255;
    uint8_t scsiPath = 255;
    uint8_t scsiTarget = 255;
    uint8_t scsiLun = 255;
    uint64_t totalBytes = 0;
    uint64_t freeBytesToCaller = 0;
    uint64_t totalFreeBytes = 0;
    std::string ataSerial; // the disk's own serial, as the controller port table compares it
    int32_t volumeType = 0; // the volume's kind (VdsDiskList's kVolume... codes); 0 unknown
    DiskCounters counters;  // the disk's input and output at the last rebuild
    int32_t rotationRate = 0; // 1 for a disk that does not rotate; 0 unknown
};

// True when the record has no bay position (as a default-initialised record has none).
inline bool isUnpositioned(const TYDriveInfo& info)
{
    return info.position.position == 0;
}
