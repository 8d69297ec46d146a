#pragma once
// The status bytes that a controller reads with a port status request, in five groups: group 0
// holds the state byte and the selected signal port's number, group 2 the three error bytes,
// the others one zero byte each. The selected signal port writes the state bits from the main
// thread and the command port the error bits from its reader thread, so every operation takes
// the object's lock; an index outside the groups is logged and changes nothing.

#include "base/TessarayCritSec.h"

#include <array>
#include <cstdint>
#include <vector>

class TessarayVdcpPortStatus {
public:
    static constexpr unsigned kGroups = 5;
    // Where the bits live: group and byte.
    static constexpr unsigned kStateGroup = 0;
    static constexpr unsigned kErrorGroup = 2;
    static constexpr uint8_t kCueInProgress = 0x02;
    static constexpr uint8_t kCueComplete = 0x80;
    // Bits of error byte 0.
    static constexpr uint8_t kBadData = 0x02;
    static constexpr uint8_t kNoPort = 0x04;
    static constexpr uint8_t kUnsupported = 0x80;
    // Bits of error byte 1.
    static constexpr uint8_t kIdNotFound = 0x01;
    static constexpr uint8_t kIdExists = 0x04;
    // Bit of error byte 2: the connection was created since the controller last looked.
    static constexpr uint8_t kStarted = 0x80;

    explicit TessarayVdcpPortStatus(int8_t portNumber = 0);

    // Groups of 2, 1, 3, 1 and 1 bytes, all 0 but the state bit 0x01 and the port's number.
    void reset();
    void setBits(unsigned group, unsigned index, uint8_t mask, bool set);
    bool isCueComplete();
    unsigned numBytes(unsigned group);
    uint8_t getByte(unsigned group, unsigned index);
    void setByte(unsigned group, unsigned index, uint8_t value);

private:
    bool validIndex(unsigned group, unsigned index, const char* operation) const;

    std::array<std::vector<uint8_t>, kGroups> m_groups;
    int8_t m_portNumber;
    TessarayCritSec m_lock;
};
