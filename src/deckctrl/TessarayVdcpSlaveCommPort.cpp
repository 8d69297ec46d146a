#include "deckctrl/TessarayVdcpSlaveCommPort.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"
#include "deckctrl/VdcpCommandNames.h"
#include "deckctrl/VdcpFields.h"

namespace {

using CommPort = TessarayVdcpSlaveCommPort;

} // namespace

TessarayVdcpSlaveCommPort::TessarayVdcpSlaveCommPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb)
    : m_driveDb(driveDb),
      m_portMgr(portMgr),
      m_receiver([this](const uint8_t* body, unsigned byteCount) { return dispatchCmd(body, byteCount); },
                 [this](uint8_t error) {
                     const uint8_t nak[] = {vdcp::kNak[0], error};
                     writeBuffer(nak, sizeof nak);
                 }),
      m_cmdNames(vdcpCommandNames()),
      m_cmdHandlers({
          {0x1000, &CommPort::procSignalPortCmd},  {0x1001, &CommPort::procSignalPortCmd},
          {0x1002, &CommPort::procSignalPortCmd},  {0x1004, &CommPort::procSignalPortCmd},
          {0x1005, &CommPort::procSignalPortCmd},  {0x1006, &CommPort::procSignalPortCmd},
          {0x1007, &CommPort::procSignalPortCmd},  {0x1008, &CommPort::procSignalPortCmd},
          {0x2021, &CommPort::procClosePort},      {0x2022, &CommPort::procSelectPort},
          {0x2023, &CommPort::procSignalPortCmd},  {0x2024, &CommPort::procSignalPortCmd},
          {0x2025, &CommPort::procSignalPortCmd},  {0x2043, &CommPort::procSignalPortCmd},
          {0x3001, &CommPort::procOpenPort},       {0x3002, &CommPort::procIdNext},
          {0x3005, &CommPort::procPortStatusRequest}, {0x3006, &CommPort::procSignalPortCmd},
          {0x3007, &CommPort::procSignalPortCmd},  {0x3011, &CommPort::procIdList},
          {0x3014, &CommPort::procIdSizeRequest},  {0x3016, &CommPort::procIdRequest},
          {0x3018, &CommPort::procIdsChangedList}, {0x3019, &CommPort::procIdsChangedList},
      })
{
    // The controller's first status request shows that this connection is new.
    m_status.setBits(TessarayVdcpPortStatus::kErrorGroup, 2, TessarayVdcpPortStatus::kStarted, true);
    refreshIdList();
}

TessarayVdcpSlaveCommPort::~TessarayVdcpSlaveCommPort() = default;

bool TessarayVdcpSlaveCommPort::runCmdProcSM(const uint8_t* bytes, size_t length)
{
    return m_receiver.receive(bytes, length);
}

bool TessarayVdcpSlaveCommPort::dispatchCmd(const uint8_t* body, unsigned byteCount)
{
    const uint8_t cmd1 = body[0];
    const uint8_t cmd2 = body[1];
    const int key = vdcp::commandKey(cmd1, cmd2);
    const auto name = m_cmdNames.find(key);
    if (name == m_cmdNames.end()) {
        TSY_LOG("VDCPCommPort: Invalid cmd %02X.%02X", cmd1, cmd2);
        writeBuffer(vdcp::kNak, sizeof vdcp::kNak);
        return false;
    }
    const auto handler = m_cmdHandlers.find(key);
    if (handler == m_cmdHandlers.end()) {
        TSY_LOG("VDCPCommPort: Unsupported VDCP cmd %02X.%02X (%s)", cmd1, cmd2, name->second.c_str());
        setError(0, TessarayVdcpPortStatus::kUnsupported);
        // A request is answered by its reply frame, which this port cannot build: a bare ACK would
        // leave the controller waiting for a reply that never comes, so the request is refused.
        if (vdcp::isRequest(key))
            return writeBuffer(vdcp::kNak, sizeof vdcp::kNak);
        return writeBuffer(&vdcp::kAck, 1);
    }
    std::vector<uint8_t> reply;
    const bool request = vdcp::isRequest(key);
    if (request)
        reply = {cmd1, uint8_t(cmd2 | 0x80)};
    else if (!writeBuffer(&vdcp::kAck, 1))
        return false;
    (this->*handler->second)(key, vdcp::hasExtendedIds(cmd1), body + 2, byteCount - 2, reply);
    return request ? sendReply(reply) : true;
}

bool TessarayVdcpSlaveCommPort::sendReply(const std::vector<uint8_t>& reply)
{
    std::vector<uint8_t> frame;
    frame.reserve(reply.size() + 3);
    frame.push_back(vdcp::kStx);
    frame.push_back(uint8_t(reply.size()));
    frame.insert(frame.end(), reply.begin(), reply.end());
    frame.push_back(vdcp::checksum(reply.data(), reply.size()));
    const bool written = writeBuffer(frame.data(), frame.size());
    if (!written)
        TSY_LOG("VDCPCommPort: write failed");
    return written;
}

void TessarayVdcpSlaveCommPort::setError(unsigned byte, uint8_t mask, bool set)
{
    m_status.setBits(TessarayVdcpPortStatus::kErrorGroup, byte, mask, set);
}

const std::string& TessarayVdcpSlaveCommPort::nameOf(int key) const { return m_cmdNames.at(key); }
