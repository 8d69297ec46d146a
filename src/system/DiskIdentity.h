#pragma once
// The disk behind a mounted volume, as sysfs describes it: model, revision, serial number, bus,
// SCSI address, whether it is removable or solid-state, and its performance counters. The sysfs root is a parameter so
// tests describe a machine with a folder tree of their own.

#include <cstdint>
#include <string>

// Storage bus codes of TYDriveInfo::busType (the names are busTypeName's).
constexpr int32_t kBusScsi = 1;
constexpr int32_t kBusAta = 3;
constexpr int32_t kBusUsb = 7;
constexpr int32_t kBusSas = 10;
constexpr int32_t kBusSata = 11;
constexpr int32_t kBusFileBackedVirtual = 15;

// A disk's input and output since the kernel found it (its "stat" file, the line /proc/diskstats
// shows for it). Times are in 100 ns units.
struct DiskCounters {
    uint64_t bytesRead = 0;
    uint64_t readTime = 0;
    uint32_t readCount = 0;
    uint64_t bytesWritten = 0;
    uint64_t writeTime = 0;
    uint32_t writeCount = 0;
};

// The counters of the "stat" file `file`; all 0 unless both the read and the write time are
// non-zero (a disk that has not yet both read and written tells nothing about its speed).
DiskCounters readDiskCounters(const std::string& file);

struct DiskIdentity {
    bool found = false;     // sysfs knows the device
    std::string model;      // first 20 characters
    std::string revision;   // firmware revision
    std::string serialNumber;
    int32_t busType = 0;
    uint8_t scsiPort = 255; // host, channel, target, LUN
    uint8_t scsiPath = 255;
    uint8_t scsiTarget = 255;
    uint8_t scsiLun = 255;
    int32_t ataPort = -1;   // the port (from 0) of an ATA controller the disk hangs on; -1: none
    bool removable = false;
    bool solidState = false;
    // The identify data's nominal rotation rate: 1 for a disk that does not rotate, 0 where the
    // kernel tells no rate (it reports only whether a disk rotates).
    int32_t rotationRate = 0;
    DiskCounters counters;
};

// The disk holding the block device `major`:`minor` (a partition or a whole disk) under
// `sysfsRoot` ("/sys"); `found` false when sysfs has no such device.
DiskIdentity readDiskIdentity(const std::string& sysfsRoot, unsigned major, unsigned minor);

// The first line of a sysfs attribute file, trailing blanks removed; empty when it is not there.
std::string sysfsAttribute(const std::string& file);
// The "major:minor" numbers in the "dev" attribute of the block device folder `folder`.
bool readBlockNumbers(const std::string& folder, unsigned& major, unsigned& minor);

// The ATA port (from 0) of a sysfs device path: "/ata3/" names port 2. -1 when the path names none.
int32_t ataPortOfDevicePath(const std::string& devicePath);

// The name of a bus code; "Unknown" for 0 and every code above 15.
const char* busTypeName(int32_t code);
