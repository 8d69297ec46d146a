// The command port's transport, cue, position and active-ID commands: each goes to the selected
// signal port, as a queued command or as a read of the port's clip and times.

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"
#include "deckctrl/VdcpFields.h"

using VdcpStatus = TessarayVdcpPortStatus;

namespace {

// The enum is unscoped so that its values compare directly with the plain int key carried by
// VdcpPortCmd.
enum VdcpSignalKey {
    kJogKey = 0x1007,
    kVariPlayKey = 0x1008,
    kRecordInitKey = 0x2023,
    kPlayCueKey = 0x2024,
    kCueWithDataKey = 0x2025,
    kDiskPrerollKey = 0x2043,
    kPositionRequestKey = 0x3006,
    kActiveIdRequestKey = 0x3007,
};

// Needs four readable bytes. Widening to uint32_t before the shift keeps a high first byte from
// shifting into the sign of an int. 00 00 01 2C gives 300 and FF FF FF FE gives -2.
int32_t bigEndian32(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]);
}

// A whole speed in the first byte, with a fraction in the next two when they are there.
float variSpeed(const uint8_t* data, unsigned length)
{
    // The first byte is signed and the fraction is always added upwards: 01 80 00 gives about 1.5,
    // and FE 80 00 gives -2 + 0.5 = -1.5. The caller must have ruled out empty data. Any length
    // other than 3 uses the first byte alone.
    const int whole = int8_t(data[0]);
    if (length != 3)
        return float(whole);
    const double fraction = double((data[1] << 8) + data[2]) / (whole >= 0 ? 65535.0 : 65536.0);
    return float(whole + fraction);
}

} // namespace

// Fills `command` from the frame's data, with command.key already set by the caller. False means
// the command must not be posted; where the client should learn why, the error has been put in the
// status. Optional fields count only when their flag is set.
bool TessarayVdcpSlaveCommPort::readPortCmd(const uint8_t* data, unsigned length, bool extendedIds,
                                            VdcpPortCmd& command)
{
    const char* name = nameOf(command.key).c_str();
    switch (command.key) {
    case kJogKey:
        if (length == 0)
            TSY_LOG("VDCPCommPort: %s - no data", name);
        // Also catches the empty frame logged just above, so data[0] is not read without data.
        if (length != 1 && length != 4) {
            setError(0, VdcpStatus::kBadData);
            return false;
        }
        // Both forms are signed: a single FF byte means -1 frame, just as FF FF FF FF does.
        command.jogFrames = length == 1 ? int8_t(data[0]) : bigEndian32(data);
        command.flags |= VdcpPortCmd::kJogFramesSet;
        TSY_LOG("VDCPCommPort: %s frames =%d", name, command.jogFrames);
        return true;
    case kVariPlayKey:
        if (length == 0) {
            TSY_LOG("VDCPCommPort: %s - no data", name);
            setError(0, VdcpStatus::kBadData);
            return false;
        }
        command.speed = variSpeed(data, length);
        command.flags |= VdcpPortCmd::kSpeedSet;
        TSY_LOG("VDCPCommPort: %s speed =%f", name, double(command.speed));
        return true;
    case kRecordInitKey:
    case kPlayCueKey:
    case kCueWithDataKey:
        break;
    // Dropped without a status error: nothing is queued, yet procSignalPortCmd() still reports the
    // frame as handled.
    case kDiskPrerollKey:
        return false;
    // Other keys carry no fields, so the key goes to the signal port with flags left at 0.
    default:
        TSY_LOG("VDCPCommPort: %s ", name);
        return true;
    }
    // The count of bytes used by the ID is also the offset of the timecodes behind it; 0 means
    // that no ID could be read.
    const size_t idBytes = vdcp::readId(data, length, command.id, extendedIds);
    if (!idBytes) {
        TSY_LOG("VDCPCommPort: %s - ID not read", name);
        setError(1, VdcpStatus::kIdNotFound);
        return false;
    }
    command.flags |= VdcpPortCmd::kIdSet;
    const uint8_t* rest = data + idBytes;
    const unsigned restLength = length - unsigned(idBytes);
    if (command.key == kRecordInitKey) {
        TYDbTakeInfo take;
        // A recording needs a new ID, so a take that already has this one refuses the command
        // before anything is queued.
        if (findTake(command.id, take)) {
            TSY_LOG("VDCPCommPort: %s - ID already exists", name);
            setError(1, VdcpStatus::kIdExists);
            return false;
        }
        // The duration travels in the start field.
        if (vdcp::readTimecode(rest, restLength, command.startTc))
            command.flags |= VdcpPortCmd::kStartTcSet;
        else
            TSY_LOG("VDCPCommPort: %s - duration not read", name);
        TSY_LOG("VDCPCommPort: %s clip=%s dur=%s)", name, command.id.c_str(), command.startTc.toString().c_str());
        return true;
    }
    // This key brings an ID only. The other cue key also brings a start and a duration, and either
    // may be missing: the cue is still posted, and the flags tell the signal port which values to
    // use.
    if (command.key == kPlayCueKey) {
        TSY_LOG("VDCPCommPort: %s %s", name, command.id.c_str());
    } else {
        const size_t startBytes = vdcp::readTimecode(rest, restLength, command.startTc);
        if (startBytes)
            command.flags |= VdcpPortCmd::kStartTcSet;
        else
            TSY_LOG("VDCPCommPort: %s - start point not read", name);
        if (vdcp::readTimecode(rest + startBytes, restLength - startBytes, command.durationTc))
            command.flags |= VdcpPortCmd::kDurationTcSet;
        else
            TSY_LOG("VDCPCommPort: %s - duration not read", name);
        TSY_LOG("VDCPCommPort: %s %s start=%s dur=%s", name, command.id.c_str(), command.startTc.toString().c_str(),
                command.durationTc.toString().c_str());
    }
    // Set here, before the command is queued, so a status request that arrives before the main
    // thread has acted already shows the cue. Record initialisation has returned by now and leaves
    // the bit alone.
    m_status.setBits(VdcpStatus::kStateGroup, 0, VdcpStatus::kCueInProgress, true);
    return true;
}

// The caller must have checked that a port is selected. A request without a type byte counts as
// type 0, the remaining time. An unknown type is echoed with a default-constructed timecode, so
// the reply keeps its form.
void TessarayVdcpSlaveCommPort::appendPosition(const uint8_t* data, unsigned length, std::vector<uint8_t>& reply)
{
    const OpenPort& selected = m_openPorts.at(m_selectedPort);
    const uint8_t timeType = length > 0 ? data[0] : 0;
    TessarayTimecode position;
    switch (timeType) {
    case 0:
        position = selected.port->getRemainingTc();
        break;
    case 1:
        position = selected.port->getElapsedTc();
        break;
    case 2:
        position = selected.port->getCurrentTc();
        break;
    default:
        TSY_LOG("VDCPCommPort: %s %u - invalid time type", nameOf(kPositionRequestKey).c_str(), unsigned(timeType));
        break;
    }
    reply.push_back(timeType);
    vdcp::writeTimecode(reply, position);
}

// Position and active ID are read from the signal port at once because the reply needs them;
// everything else is queued. The result is true on all paths, and a missing port or bad data shows
// up in the status instead.
bool TessarayVdcpSlaveCommPort::procSignalPortCmd(int key, bool extendedIds, const uint8_t* data, unsigned length,
                                                  std::vector<uint8_t>& reply)
{
    if (m_selectedPort == 0) {
        setError(0, VdcpStatus::kNoPort);
        return true;
    }
    const OpenPort& selected = m_openPorts.at(m_selectedPort);
    if (key == kPositionRequestKey) {
        appendPosition(data, length, reply);
        return true;
    }
    if (key == kActiveIdRequestKey) {
        reply.push_back(0x01);
        vdcp::writeId(reply, selected.port->getActiveId(), extendedIds);
        return true;
    }
    VdcpPortCmd command;
    command.key = key;
    if (readPortCmd(data, length, extendedIds, command))
        selected.port->postCmd(selected.handle, command);
    return true;
}
