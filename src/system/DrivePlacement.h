#pragma once
// Bay positions: the names of the position codes, the USB ports a removable disk is placed in
// (remembering which port each volume used last), and the order of the position list.
//
// The prefs.ini switch "oldVjDriveMapping" keeps the internal bays of the older 24- to 48-processor
// chassis in the order their front panel shows them.

#include "utils/DrivePosition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kUsbPortA = 16;
constexpr int32_t kUsbPortB = 17;
// Network drives count up from "Network 1", one position per drive in letter order.
constexpr int32_t kFirstNetworkPosition = 24;
// A volume on several disks, which no single bay holds.
constexpr int32_t kMultiDiskPosition = 76;
// Fixed drives placed by letter: 50 + index of the letter (A = 0).
constexpr int32_t kLetterPositionA = 50;
// The bay a second volume of the system disk goes to, since "SATA OS" holds the system itself.
constexpr int32_t kSecondSystemVolumePosition = 11;

// The display name of a position code; "unknown" for codes without one.
const char* drivePositionName(int32_t code);

// The USB port memory: which port each volume serial was last given, seven entries, the oldest
// overwritten first. One per process: it outlives every rebuild of the list.
class UsbSlotMemory {
public:
    // The port remembered for `serial`; -1 when the serial is 0 or not remembered.
    int32_t slotFor(uint32_t serial) const;
    // Remembers `position` for `serial` unless the serial is 0, the position is not a USB port,
    // or the serial is remembered already.
    void remember(uint32_t serial, int32_t position);

private:
    struct Entry {
        int32_t position = -1;
        uint32_t serial = 0;
    };
    static constexpr size_t kEntries = 7;
    Entry m_entries[kEntries];
    size_t m_cursor = 0;
};

// The USB port of a disk with volume serial `serial` when the drives in `listed` are placed
// already: the remembered port when it is free, else the first free one; 0 when both are taken.
// A port given to a non-zero serial is remembered.
int32_t placeUsbDisk(uint32_t serial, const std::vector<DrivePosition>& listed, UsbSlotMemory& memory);

// The bay of the SATA disk on controller port `port` (the port table's index) of the 24- to
// 48-processor chassis; `oldVjMapping` gives ports 6 to 13 the older chassis' bays. 0 for a port
// without a bay, and for 255 (port unknown).
int32_t vjBayOfPort(int32_t port, bool oldVjMapping);
// The bay of the disk on ATA port `port` (from 0) of the eight-processor machine; 0 for a port
// without a bay.
int32_t vlBayOfPort(int32_t port);

// The card-reader slot of a camera-media reader of the 24- to 48-processor chassis: an SxS reader
// (bus unknown, product "SxS") takes the first SxS slot that no drive of `listed` holds, a P2
// reader (SCSI, a product holding "P2") the slot of its SCSI port 16 or 17, a CompactFlash reader
// (ATA, a product holding "CF") that of its SCSI port 0 or 2. 0 for every other disk and port.
int32_t vjCardReaderSlot(int32_t busType, const std::string& productId, uint8_t scsiPort,
                         const std::vector<DrivePosition>& listed);
// The eSATA port of a SCSI disk on the machines other than that chassis: targets 0 to 3 are
// "ESATA 1" to "ESATA 4"; 0 for any other target.
int32_t esataPortOfTarget(uint8_t scsiTarget);

// True for the internal SATA bays (1 to 11).
bool isInternalSataPosition(int32_t code);

// Orders a position list by position, then by letter; with `oldVjMapping` the internal bays go
// in the old chassis' order (1, 2, 6, 7, 8, 9, 3, 10, 5, 11, 4), each before every other position.
void sortPositionList(std::vector<DrivePosition>& list, bool oldVjMapping);
