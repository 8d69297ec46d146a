// The emulated deck's commands for the outside deck that its channel drives as RS-422 master:
// IN and OUT presets and flag resets go to the deck through the channel's remote deck
// controller, the points are read back as that controller holds them, and the auto flag is the
// controller's. A channel that drives no outside deck refuses them, so a controller is not told
// that a command nothing carries out was done.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"

#include <mutex>

int32_t TessarayCtrlDevice::queueRemote(AmpDeviceCmd cmd, const char* name)
{
    if (!m_enabled)
        return kDisabledResult;
    std::lock_guard<TessarayCritSec> hold(m_queueLock);
    std::lock_guard<TessarayCritSec> holdStatus(m_statusLock);
    if (!m_remoteDeck.present) {
        TSY_LOG("AmpDevice[%d]: %s refused: the channel drives no remote deck", m_channel->number(), name);
        return AmpDeviceCmd::kWrongState;
    }
    // The controller holds a preset as the point until the deck answers, and a reset point as
    // none: the read-back shows the same before the command has run.
    switch (cmd.id) {
    case REMOTE_IN_PRESET:
        m_remoteDeck.in = cmd.timecode1;
        break;
    case REMOTE_OUT_PRESET:
        m_remoteDeck.out = cmd.timecode1;
        break;
    case REMOTE_IN_FLAG_RESET:
        m_remoteDeck.in = {};
        break;
    case REMOTE_OUT_FLAG_RESET:
        m_remoteDeck.out = {};
        break;
    default:
        break;
    }
    m_queue.push_back(std::move(cmd));
    return 0;
}

void TessarayCtrlDevice::updateRemoteDeck()
{
    const bool present = m_channel->hasRemoteDeck();
    const TessarayTimecodeValue in = present ? m_channel->remotePoint(true) : TessarayTimecodeValue{};
    const TessarayTimecodeValue out = present ? m_channel->remotePoint(false) : TessarayTimecodeValue{};
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_remoteDeck = {present, in, out};
}

void TessarayCtrlDevice::cmdRemote(AmpDeviceCmd& cmd)
{
    // The master may have stopped since the command was accepted.
    if (!m_channel->hasRemoteDeck()) {
        TSY_LOG("AmpDevice[%d]: remote deck command %d dropped: the remote deck went away", m_channel->number(),
                cmd.id);
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    switch (cmd.id) {
    case REMOTE_IN_PRESET:
    case REMOTE_OUT_PRESET:
        m_channel->presetRemotePoint(cmd.id == REMOTE_IN_PRESET, cmd.timecode1);
        return;
    case REMOTE_IN_FLAG_RESET:
    case REMOTE_OUT_FLAG_RESET:
        m_channel->resetRemotePoint(cmd.id == REMOTE_IN_FLAG_RESET);
        return;
    case SET_REMOTE_AUTO:
        m_channel->setRemoteAuto(cmd.flag);
        return;
    default:
        return;
    }
}

int32_t TessarayCtrlDevice::queueRemote(int id, const char* name, const TessarayTimecodeValue* timecode, bool flag)
{
    AmpDeviceCmd cmd;
    cmd.id = id;
    cmd.flag = flag;
    if (timecode) {
        cmd.timecode1 = *timecode;
        cmd.present = AmpDeviceCmd::kTimecode1;
    }
    return queueRemote(std::move(cmd), name);
}

int32_t TessarayCtrlDevice::setRemoteInPreset(const TessarayTimecodeValue& timecode)
{
    return queueRemote(REMOTE_IN_PRESET, "REMOTE IN PRESET", &timecode);
}

int32_t TessarayCtrlDevice::setRemoteOutPreset(const TessarayTimecodeValue& timecode)
{
    return queueRemote(REMOTE_OUT_PRESET, "REMOTE OUT PRESET", &timecode);
}

int32_t TessarayCtrlDevice::remoteInFlagReset()
{
    return queueRemote(REMOTE_IN_FLAG_RESET, "REMOTE IN FLAG RESET");
}

int32_t TessarayCtrlDevice::remoteOutFlagReset()
{
    return queueRemote(REMOTE_OUT_FLAG_RESET, "REMOTE OUT FLAG RESET");
}

int32_t TessarayCtrlDevice::setRemoteAutoStatus()
{
    return queueRemote(SET_REMOTE_AUTO, "REMOTE AUTO STATUS ON", nullptr, true);
}

int32_t TessarayCtrlDevice::clearRemoteAutoStatus()
{
    return queueRemote(SET_REMOTE_AUTO, "REMOTE AUTO STATUS OFF");
}

int32_t TessarayCtrlDevice::readRemotePoint(bool in, TessarayTimecodeValue& timecode)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    if (!m_remoteDeck.present) {
        TSY_LOG("AmpDevice[%d]: REMOTE %s POINT refused: the channel drives no remote deck", m_channel->number(),
                in ? "IN" : "OUT");
        return AmpDeviceCmd::kWrongState;
    }
    timecode = in ? m_remoteDeck.in : m_remoteDeck.out;
    return 0;
}

int32_t TessarayCtrlDevice::getRemoteInPoint(TessarayTimecodeValue& timecode)
{
    return readRemotePoint(true, timecode);
}

int32_t TessarayCtrlDevice::getRemoteOutPoint(TessarayTimecodeValue& timecode)
{
    return readRemotePoint(false, timecode);
}
