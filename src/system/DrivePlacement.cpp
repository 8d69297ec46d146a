/*
 * Translates controller ports, bus types and volume serials into numeric position codes, and names
 * and sorts those codes. The placing functions return 0 when they find no place. The state they
 * use is held by the caller: the list of drives placed so far and the UsbSlotMemory passed to
 * placeUsbDisk. Since `listed` holds just the drives placed already, the order of placing decides
 * which drive gets a contested slot.
 */
#include "system/DrivePlacement.h"

#include "system/DiskIdentity.h"

#include <algorithm>
#include <array>

const char* drivePositionName(int32_t code)
{
    // The index is the position code, so entries must keep their places: 16 is kUsbPortA and 24 is
    // kFirstNetworkPosition. Codes from 50 up, such as the letter positions, lie past the end and
    // read "unknown".
    static constexpr std::array<const char*, 35> names = {
        "no disk",   "SATA 6G A", "SATA 6G B", "SATA 3G A", "SATA NEW",   "SATA 3G B",   "SATA 6G C",
        "SATA 6G D", "SATA OS",   "SATA 6G E", "SATA 6G F", "SATA 3G C",  "ESATA 1",     "ESATA 2",
        "ESATA 3",   "ESATA 4",   "USB A",     "USB B",     "SxS",        "SxS",         "P2",
        "P2",        "CF",        "CF",        "Network 1", "Network 2",  "Network 3",   "Network 4",
        "Network 5", "Network 6", "Network 7", "Network 8", "Network 9",  "Network 10",  "Network 11"};
    if (code < 0 || code >= int32_t(names.size()))
        return "unknown";
    return names[size_t(code)];
}

int32_t UsbSlotMemory::slotFor(uint32_t serial) const
{
    // Serial 0 marks an unused entry, so it cannot serve as a key; it would match the first free
    // entry.
    if (serial == 0)
        return -1;
    for (const Entry& entry : m_entries) {
        if (entry.serial == serial)
            return entry.position;
    }
    return -1;
}

void UsbSlotMemory::remember(uint32_t serial, int32_t position)
{
    // A serial still held keeps its first port. One remembered for USB B but placed on A because B
    // was taken stays remembered for B.
    if (serial == 0 || (position != kUsbPortA && position != kUsbPortB) || slotFor(serial) != -1)
        return;
    m_entries[m_cursor] = {position, serial};
    // The cursor runs round the array: after entry 6 it returns to 0, so the eighth serial
    // replaces the first.
    m_cursor = (m_cursor + 1) % kEntries;
}

int32_t placeUsbDisk(uint32_t serial, const std::vector<DrivePosition>& listed, UsbSlotMemory& memory)
{
    const auto taken = [&listed](int32_t port) {
        return std::any_of(listed.begin(), listed.end(), [port](const DrivePosition& p) { return p.position == port; });
    };
    const bool aTaken = taken(kUsbPortA);
    const bool bTaken = taken(kUsbPortB);
    if (aTaken && bTaken)
        return 0;
    int32_t port = 0;
    // At least one port is free here, so the fallback in either branch is free. An unknown serial
    // yields -1 and shares the second branch with those remembered for A, which makes A the
    // default.
    if (memory.slotFor(serial) == kUsbPortB)
        port = bTaken ? kUsbPortA : kUsbPortB;
    else
        port = aTaken ? kUsbPortB : kUsbPortA;
    memory.remember(serial, port);
    return port;
}

int32_t vjBayOfPort(int32_t port, bool oldVjMapping)
{
    static constexpr std::array<int32_t, 6> firstBays = {1, 2, 4, 3, 5, 8};
    // Ports 6 to 13: the eSATA ports and the further internal bays swapped places on the newer
    // chassis.
    static constexpr std::array<int32_t, 8> newerBays = {6, 7, 9, 10, 12, 13, 14, 15};
    static constexpr std::array<int32_t, 8> olderBays = {12, 13, 14, 15, 6, 7, 9, 10};
    if (port >= 0 && port < int32_t(firstBays.size()))
        return firstBays[size_t(port)];
    // Port 8 gives index 2: bay 9 on the newer chassis, 14 on the older. Port 255 gives 249, past
    // the table, and so 0.
    const size_t later = size_t(port) - firstBays.size();
    if (port < 0 || later >= newerBays.size())
        return 0;
    return oldVjMapping ? olderBays[later] : newerBays[later];
}

int32_t vlBayOfPort(int32_t port)
{
    // Indexed by port: port 3 goes to bay 5 and port 4 to code 12, which is named "ESATA 1".
    static constexpr std::array<int32_t, 6> bays = {1, 2, 3, 5, 12, 8};
    if (port < 0 || port >= int32_t(bays.size()))
        return 0;
    return bays[size_t(port)];
}

int32_t vjCardReaderSlot(int32_t busType, const std::string& productId, uint8_t scsiPort,
                         const std::vector<DrivePosition>& listed)
{
    constexpr int32_t kSxsSlots[2] = {18, 19};
    constexpr int32_t kP2Slots[2] = {20, 21};
    constexpr int32_t kCfSlots[2] = {22, 23};
    const auto held = [&listed](int32_t slot) {
        return std::any_of(listed.begin(), listed.end(), [slot](const DrivePosition& p) { return p.position == slot; });
    };
    if (busType == 0 && productId == "SxS") {
        for (const int32_t slot : kSxsSlots)
            if (!held(slot))
                return slot;
        return 0;
    }
    // P2 and CF slots follow from the SCSI port alone, without a look at `listed`: a P2 reader on
    // port 17 gets 21, on port 18 it gets 0.
    if (busType == kBusScsi && productId.find("P2") != std::string::npos)
        return scsiPort == 16 ? kP2Slots[0] : scsiPort == 17 ? kP2Slots[1] : 0;
    if (busType == kBusAta && productId.find("CF") != std::string::npos)
        return scsiPort == 0 ? kCfSlots[0] : scsiPort == 2 ? kCfSlots[1] : 0;
    return 0;
}

int32_t esataPortOfTarget(uint8_t scsiTarget)
{
    constexpr int32_t kFirstEsataPort = 12;
    return scsiTarget <= 3 ? kFirstEsataPort + scsiTarget : 0;
}

bool isInternalSataPosition(int32_t code)
{
    return code >= 1 && code <= 11;
}

void sortPositionList(std::vector<DrivePosition>& list, bool oldVjMapping)
{
    // A bay's rank is its index here plus 1, so code 6 ranks 3 and code 4 ranks 11. The table must
    // hold each code from 1 to 11 once; a missing one would rank 12 and mix with the positions
    // after the bays.
    static constexpr std::array<int32_t, 11> oldBayOrder = {1, 2, 6, 7, 8, 9, 3, 10, 5, 11, 4};
    // Every internal bay sorts before any other position either way, so the two orders mix
    // into one.
    const auto rank = [oldVjMapping](int32_t position) {
        if (!oldVjMapping || !isInternalSataPosition(position))
            return position;
        return int32_t(std::find(oldBayOrder.begin(), oldBayOrder.end(), position) - oldBayOrder.begin()) + 1;
    };
    // std::sort does not keep the order of equal elements, so the letter is what gives volumes
    // sharing a bay a fixed order.
    std::sort(list.begin(), list.end(), [&rank](const DrivePosition& a, const DrivePosition& b) {
        const int32_t rankA = rank(a.position);
        const int32_t rankB = rank(b.position);
        return rankA != rankB ? rankA < rankB : a.letter < b.letter;
    });
}
