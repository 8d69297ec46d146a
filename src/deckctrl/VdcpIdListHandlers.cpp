// The command port's clip IDs: the list of the takes on the attached drives, sent in batches,
// and the size and existence requests for one ID.

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/VdcpFields.h"
#include "library/TakeOfClipId.h"
#include "library/TessarayDriveDB.h"
#include "utils/FrameRate.h"
#include "utils/PrefsFlags.h"

using VdcpStatus = TessarayVdcpPortStatus;

namespace {

// An ID of the list is cut to this many characters, so that it fits a batch with its length byte.
constexpr size_t kMaxListedId = 95;

// The take's duration as the clip's own timecode; the frames field counts frames, not fields.
TessarayTimecode durationOf(const TYDbTakeInfo& take)
{
    const int32_t base = getTimecodeBase(take.fps, take.interlaced != 0);
    TessarayTimecode duration(uint32_t(take.durationFrames), take.dropframe != 0, base);
    if (base == 50 || base == 60)
        duration.frames /= 2;
    return duration;
}

} // namespace

void TessarayVdcpSlaveCommPort::refreshIdList()
{
    m_idList.clear();
    m_idInfo.clear();
    m_idCursor = 0;
    std::vector<TYDbDriveInfo> drives;
    if (!m_driveDb || !m_driveDb->getDrives(drives))
        return;
    std::vector<TYDbTakeInfo> takes;
    for (const TYDbDriveInfo& drive : drives) {
        if (m_driveDb->getDriveLetter(drive.id))
            m_driveDb->getTakesOnDrive(takes, drive.id);
    }
    for (const TYDbTakeInfo& take : takes) {
        std::string id = m_driveDb->getLivePathName(take.path_id);
        id += take.name;
        if (id.size() > kMaxListedId) {
            TSY_LOG("VDCPCommPort: clip name %s too long, will be truncated to %d chars", id.c_str(),
                    int(kMaxListedId));
            id.resize(kMaxListedId);
        }
        m_idList.push_back(id);
        m_idInfo[id] = take;
    }
}

void TessarayVdcpSlaveCommPort::appendIdBatch(std::vector<uint8_t>& reply)
{
    const size_t first = m_idCursor;
    size_t batchSize = 0;
    while (m_idCursor < m_idList.size() && batchSize + m_idList[m_idCursor].size() + 1 <= vdcp::kMaxExtendedId)
        batchSize += m_idList[m_idCursor++].size() + 1;
    const size_t left = m_idList.size() - m_idCursor;
    reply.push_back(uint8_t(left >> 8));
    reply.push_back(uint8_t(left));
    for (size_t i = first; i < m_idCursor; ++i)
        vdcp::writeId(reply, m_idList[i], true);
}

bool TessarayVdcpSlaveCommPort::findTake(const std::string& id, TYDbTakeInfo& take)
{
    const auto listed = m_idInfo.find(id);
    if (listed != m_idInfo.end()) {
        take = listed->second;
        return true;
    }
    return m_driveDb && findTakeOfClipId(*m_driveDb, id, take);
}

bool TessarayVdcpSlaveCommPort::procIdList(int key, bool extendedIds, const uint8_t*, unsigned,
                                           std::vector<uint8_t>& reply)
{
    if (isDeckCtrlLogEnabled())
        TSY_LOG("VDCPCommPort: %s ", nameOf(key).c_str());
    // Every list starts again from the first of the takes there are now.
    refreshIdList();
    if (!extendedIds) {
        // A clip ID is a path, which no 8-character standard ID can carry: the list is empty,
        // and its ID NEXT has nothing left to send either.
        endIdWalk();
        reply.insert(reply.end(), {0x00, 0x00});
        return true;
    }
    appendIdBatch(reply);
    return true;
}

bool TessarayVdcpSlaveCommPort::procIdNext(int, bool extendedIds, const uint8_t*, unsigned,
                                           std::vector<uint8_t>& reply)
{
    // Extended IDs never go out in a standard reply.
    if (!extendedIds) {
        reply.insert(reply.end(), {0x00, 0x00});
        return true;
    }
    appendIdBatch(reply);
    return true;
}

void TessarayVdcpSlaveCommPort::endIdWalk() { m_idCursor = m_idList.size(); }

bool TessarayVdcpSlaveCommPort::procIdSizeRequest(int key, bool extendedIds, const uint8_t* data, unsigned length,
                                                  std::vector<uint8_t>& reply)
{
    const TessarayTimecode zero;
    std::string id;
    if (!extendedIds) {
        vdcp::writeTimecode(reply, zero);
        setError(0, VdcpStatus::kUnsupported);
        return true;
    }
    if (!vdcp::readId(data, length, id, true)) {
        vdcp::writeTimecode(reply, zero);
        return true;
    }
    if (isDeckCtrlLogEnabled())
        TSY_LOG("VDCPCommPort: %s %s", nameOf(key).c_str(), id.c_str());
    TYDbTakeInfo take;
    if (!findTake(id, take)) {
        TSY_LOG("VDCPCommPort: ERROR: ID %s not found", id.c_str());
        vdcp::writeTimecode(reply, zero);
        setError(1, VdcpStatus::kIdNotFound);
        return true;
    }
    vdcp::writeTimecode(reply, durationOf(take));
    return true;
}

bool TessarayVdcpSlaveCommPort::procIdRequest(int key, bool extendedIds, const uint8_t* data, unsigned length,
                                              std::vector<uint8_t>& reply)
{
    std::string id;
    if (!extendedIds) {
        reply.push_back(0x00);
        setError(0, VdcpStatus::kUnsupported);
        return true;
    }
    if (!vdcp::readId(data, length, id, true)) {
        reply.push_back(0x00);
        setError(1, VdcpStatus::kIdNotFound);
        return true;
    }
    if (isDeckCtrlLogEnabled())
        TSY_LOG("VDCPCommPort: %s %s", nameOf(key).c_str(), id.c_str());
    TYDbTakeInfo take;
    reply.push_back(findTake(id, take) ? 0x01 : 0x00);
    return true;
}

bool TessarayVdcpSlaveCommPort::procIdsChangedList(int, bool, const uint8_t*, unsigned, std::vector<uint8_t>& reply)
{
    reply.insert(reply.end(), {0x00, 0x00});
    setError(0, VdcpStatus::kUnsupported);
    return true;
}
