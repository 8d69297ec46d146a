// The bytes a VDCP controller sends, in chunks whose size the first byte sets, fed to a command
// port over fake signal ports. Every write must be ACK, a NAK (an unknown command or a bad
// checksum), or a whole reply frame to a request: STX, a count that matches the bytes, CMD2
// with bit 7 set and a checksum that holds.

#include "FuzzSupport.h"

#include "../tests/deckctrl/VdcpFakes.h"

#include <algorithm>

namespace {

class CheckedVdcpCommPort : public WireVdcpCommPort {
public:
    using WireVdcpCommPort::WireVdcpCommPort;
    bool writeBuffer(const uint8_t* bytes, size_t length) override
    {
        const VdcpBytes written(bytes, bytes + length);
        if (written != kVdcpAck && written != kVdcpNak && written != kVdcpChecksumNak) {
            FUZZ_CHECK(length >= 5 && bytes[0] == vdcp::kStx && bytes[1] == length - 3);
            FUZZ_CHECK(vdcp::isRequest(vdcp::commandKey(bytes[2], bytes[3])) && (bytes[3] & 0x80));
            FUZZ_CHECK(vdcp::checksum(bytes + 2, length - 3) == bytes[length - 1]);
        }
        return WireVdcpCommPort::writeBuffer(bytes, length);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0];
    FakeVdcpPortMgr portMgr;
    CheckedVdcpCommPort port(&portMgr, nullptr);
    for (size_t offset = 1; offset < size; offset += chunk) {
        port.runCmdProcSM(data + offset, std::min(chunk, size - offset));
        port.wire.clear();
    }
    return 0;
}
