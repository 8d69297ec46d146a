#include "deckctrl/TessarayVdcpPortStatus.h"

#include "base/TessarayDbg.h"
#include "deckctrl/VdcpFields.h"

#include <mutex>

TessarayVdcpPortStatus::TessarayVdcpPortStatus(int8_t portNumber) : m_portNumber(portNumber) { reset(); }

void TessarayVdcpPortStatus::reset()
{
    std::lock_guard guard(m_lock);
    m_groups = {std::vector<uint8_t>{0x01, vdcp::portByte(m_portNumber)}, {0}, {0, 0, 0}, {0}, {0}};
}

bool TessarayVdcpPortStatus::validIndex(unsigned group, unsigned index, const char* operation) const
{
    if (group < kGroups && index < m_groups[group].size())
        return true;
    TSY_LOG("VDCPPortStatus[%d]: %s: Invalid status index (%u) or byte index (%u)", int(m_portNumber), operation,
            group, index);
    return false;
}

void TessarayVdcpPortStatus::setBits(unsigned group, unsigned index, uint8_t mask, bool set)
{
    std::lock_guard guard(m_lock);
    if (!validIndex(group, index, "setBits"))
        return;
    uint8_t& byte = m_groups[group][index];
    byte = set ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

bool TessarayVdcpPortStatus::isCueComplete() { return (getByte(kStateGroup, 0) & kCueComplete) != 0; }

unsigned TessarayVdcpPortStatus::numBytes(unsigned group)
{
    std::lock_guard guard(m_lock);
    if (group < kGroups)
        return unsigned(m_groups[group].size());
    TSY_LOG("VDCPPortStatus[%d]: numBytes: Invalid status index (%u", int(m_portNumber), group);
    return 0;
}

uint8_t TessarayVdcpPortStatus::getByte(unsigned group, unsigned index)
{
    std::lock_guard guard(m_lock);
    return validIndex(group, index, "getByte") ? m_groups[group][index] : 0;
}

void TessarayVdcpPortStatus::setByte(unsigned group, unsigned index, uint8_t value)
{
    std::lock_guard guard(m_lock);
    if (validIndex(group, index, "setByte"))
        m_groups[group][index] = value;
}
