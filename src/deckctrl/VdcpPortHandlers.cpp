// The command port's opening, selecting and closing of signal ports and its status request.

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpPortMgr.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"
#include "deckctrl/VdcpFields.h"

using VdcpStatus = TessarayVdcpPortStatus;

// Decodes the port number into `port` even when the lookup fails, so that callers can log it. An
// empty request is decoded as if its byte were 0, which avoids reading past the data. The returned
// pointer aims into m_openPorts and dies when that entry is erased.
TessarayVdcpSlaveCommPort::OpenPort* TessarayVdcpSlaveCommPort::openPortOf(const uint8_t* data, unsigned length,
                                                                           int& port)
{
    port = vdcp::portFromByte(length > 0 ? data[0] : 0);
    const auto found = m_openPorts.find(port);
    return found == m_openPorts.end() ? nullptr : &found->second;
}

// The first data byte names the port and the second, if not zero, asks for a locked open. The
// reply byte is 0x01 only when this request opened the port; a port this connection already holds
// gets 0x00. Returning false is kept for malformed requests, which add nothing to the reply.
bool TessarayVdcpSlaveCommPort::procOpenPort(int, bool, const uint8_t* data, unsigned length,
                                             std::vector<uint8_t>& reply)
{
    if (length < 2) {
        TSY_LOG("VDCPCommPort: ERROR: Open port request has %d data bytes", int(length));
        setError(0, VdcpStatus::kBadData);
        return false;
    }
    const int port = vdcp::portFromByte(data[0]);
    const bool locked = data[1] != 0;
    TSY_LOG("VDCPCommPort: Open port %d in %s mode", port, locked ? "locked" : "unlocked");
    // Zero has to stay out of m_openPorts because m_selectedPort uses it for "nothing selected".
    if (port == 0) {
        TSY_LOG("VDCPCommPort: Illegal port value %d", port);
        setError(0, VdcpStatus::kBadData);
        return false;
    }
    if (m_openPorts.count(port)) {
        TSY_LOG("VDCPCommPort: Port %d already opened", port);
        reply.push_back(0x00);
        setError(0, VdcpStatus::kNoPort, false);
        return true;
    }
    int handle = -1;
    std::shared_ptr<TessarayVdcpSlaveSignalPort> opened = m_portMgr->openPort(port, locked, handle);
    if (!opened) {
        reply.push_back(0x00);
        return true;
    }
    m_openPorts[port] = OpenPort{handle, std::move(opened)};
    reply.push_back(0x01);
    setError(0, VdcpStatus::kNoPort, false);
    return true;
}

// At most one port is selected per connection. A nonzero m_selectedPort must be a key of
// m_openPorts, or the at() below throws; closeOpenPort() keeps that true by clearing the selection
// before it erases the entry.
bool TessarayVdcpSlaveCommPort::procSelectPort(int, bool, const uint8_t* data, unsigned length,
                                               std::vector<uint8_t>&)
{
    int port = 0;
    OpenPort* chosen = openPortOf(data, length, port);
    TSY_LOG("VDCPCommPort: Select port %d", port);
    if (!chosen) {
        TSY_LOG("VDCPCommPort: Port %d not opened, will not select", port);
        setError(0, VdcpStatus::kNoPort);
        return true;
    }
    if (m_selectedPort == port) {
        TSY_LOG("VDCPCommPort: Port %d already selected", port);
        return true;
    }
    if (m_selectedPort != 0) {
        TSY_LOG("VDCPCommPort: Unselecting port %d", int(m_selectedPort));
        const OpenPort& previous = m_openPorts.at(m_selectedPort);
        previous.port->unselect(previous.handle);
    }
    // The signal port receives a pointer to this connection's status, not a copy, so the status
    // has to outlive the selection.
    chosen->port->select(chosen->handle, &m_status);
    m_selectedPort = int8_t(port);
    TSY_LOG("VDCPCommPort: Selected port %d", port);
    return true;
}

bool TessarayVdcpSlaveCommPort::procClosePort(int, bool, const uint8_t* data, unsigned length,
                                              std::vector<uint8_t>&)
{
    int port = 0;
    OpenPort* closing = openPortOf(data, length, port);
    TSY_LOG("VDCPCommPort: Close port %d", port);
    if (!closing) {
        TSY_LOG("VDCPCommPort: Port %d not opened, cannot close", port);
        setError(0, VdcpStatus::kNoPort);
        return true;
    }
    closeOpenPort(port, *closing);
    return true;
}

void TessarayVdcpSlaveCommPort::closeOpenPort(int port, const OpenPort& open)
{
    // `open` usually refers to the map entry that is erased below. The copy keeps the handle
    // readable and holds a share of the signal port until this method returns.
    const OpenPort closing = open;
    if (m_selectedPort == port) {
        closing.port->unselect(closing.handle);
        m_selectedPort = 0;
        TSY_LOG("VDCPCommPort: Port %d unselected", port);
    }
    m_portMgr->closePort(port, closing.handle);
    m_openPorts.erase(port);
    TSY_LOG("VDCPCommPort: Port %d closed", port);
}

void TessarayVdcpSlaveCommPort::closeAllPorts()
{
    // Each pass erases the first entry, which would invalidate the iterator of an ordinary loop
    // over the map, so the loop takes begin() afresh until nothing is left.
    while (!m_openPorts.empty()) {
        const auto& [port, open] = *m_openPorts.begin();
        closeOpenPort(port, open);
    }
}

void TessarayVdcpSlaveCommPort::endController()
{
    closeAllPorts();
    endIdWalk();
}

bool TessarayVdcpSlaveCommPort::procPortStatusRequest(int, bool, const uint8_t* data, unsigned length,
                                                      std::vector<uint8_t>& reply)
{
    if (length == 0) {
        TSY_LOG("VDCPCommPort: ERROR: Port status request has no data");
        return false;
    }
    // Each bit asks for one status group, and the mask is echoed ahead of the data. With 0x05 the
    // reply is 0x05, then the bytes of group 0, then those of group 2.
    const uint8_t groups = data[0];
    reply.push_back(groups);
    for (unsigned group = 0; group < VdcpStatus::kGroups; ++group) {
        if (!(groups & (1u << group)))
            continue;
        const unsigned count = m_status.numBytes(group);
        for (unsigned index = 0; index < count; ++index) {
            reply.push_back(m_status.getByte(group, index));
            // Reading the error bytes clears them.
            if (group == VdcpStatus::kErrorGroup)
                m_status.setByte(group, index, 0);
        }
    }
    return true;
}
