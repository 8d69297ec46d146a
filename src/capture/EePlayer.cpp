// The E-E player on the channel's output manager, the preview mode with its audio playthrough,
// and the face through which a playback engine plays into the channel.

#include "capture/EePlayer.h"

#include "capture/CaptureMgrImpl.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "utils/FrameGeometry.h"
#include "utils/Syscfg.h"

#include <mutex>

namespace Capture {

TessarayResult EePlayer::open(const TessarayOutputStreamerSettings&, const TessarayOverlaySwitches&,
                              TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle, bool)
{
    TSY_LOG("%s Opening player...", m_manager.logPrefix().c_str());
    std::lock_guard<TessarayLock> hold(m_lock);
    m_open = true;
    m_source = source;
    handle = 1;
    return TSY_OK;
}

void EePlayer::close(TessarayPlayerHandle, bool)
{
    TSY_LOG("%s Closing player...", m_manager.logPrefix().c_str());
    std::lock_guard<TessarayLock> hold(m_lock);
    m_open = false;
    m_source = nullptr;
    m_played.clear();
}

bool EePlayer::isOpen() const
{
    std::lock_guard<TessarayLock> hold(m_lock);
    return m_open;
}

TessarayResult EePlayer::pushFrame(TessarayPlayerHandle, const TessarayFrame& frame)
{
    auto copy = std::make_shared<RecFrame>(frame);
    copy->setTimecode(TimecodeSourceSdi, frame.getTimecode(TimecodeSourcePlayback));
    std::lock_guard<TessarayLock> hold(m_lock);
    m_played.push_back(std::move(copy));
    return TSY_OK;
}

void EePlayer::setAudioMonitorEnabled(TessarayPlayerHandle, bool enabled)
{
    m_manager.setPbPlaythroughEnabled(enabled);
}

void EePlayer::setAudioMonitorPair(TessarayPlayerHandle, TessarayChannelPair pair)
{
    m_manager.setPbPlaythroughPair(pair);
}

void EePlayer::flush(TessarayPlayerHandle)
{
    std::lock_guard<TessarayLock> hold(m_lock);
    m_played.clear();
}

std::shared_ptr<TessarayFrame> EePlayer::takePlayedFrame()
{
    std::lock_guard<TessarayLock> hold(m_lock);
    if (m_played.empty())
        return nullptr;
    auto frame = std::move(m_played.front());
    m_played.pop_front();
    return frame;
}

std::shared_ptr<TessarayFrame> EePlayer::syncAndTake()
{
    std::lock_guard<TessarayLock> hold(m_lock);
    if (!m_open)
        return nullptr;
    // A player that opened without a clock source still plays: its frames are taken all the
    // same, or they would pile up for as long as it plays.
    if (m_source)
        m_source->frameSync();
    if (m_played.empty())
        return nullptr;
    auto frame = std::move(m_played.front());
    m_played.pop_front();
    return frame;
}

namespace {

// Whether the player needs the output's link of two connectors.
bool playerLink(const TessarayInputSrcSettings& input, const std::string& syscfg)
{
    bool link = false;
    if (input.resolution == 7 || input.resolution == 16)
        link = true;
    else if (input.frameRate >= 5 && input.frameRate <= 7 && input.resolution != 0 && input.resolution != 1 &&
             input.resolution != 3 && input.resolution != 4)
        link = syscfg != kSyscfgHighFps;
    if (!link && (input.pixelFormat == 3 || input.pixelFormat == 7) && syscfg != kSyscfgDualLink)
        link = syscfg != kSyscfg2i2o3gRgb;
    return link;
}

} // namespace

TessarayResult MgrImpl::openPlayerOnOutput()
{
    // The record is filled in the order the capture side fills it: the input's further value
    // goes where the audio channel count sits, the first encoder's value where the caption flag
    // sits, the player's two values in the two options.
    TessarayOutputStreamerSettings settings;
    settings.resolution = m_inputParams.resolution;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, m_inputParams.resolution);
    settings.frameRate = m_inputParams.frameRate;
    settings.pixelFormat = m_inputParams.pixelFormat;
    settings.rowBytes = getPitch(m_inputParams.pixelFormat, settings.width);
    settings.audioChannels = m_inputParams.videoInput;
    settings.stereo3D = false;
    settings.usePsF = true;
    {
        std::lock_guard<TessarayLock> hold(m_slotsLock);
        const auto first = m_recordParams.find(0);
        settings.ancillaryOutput = !m_encoders.empty() && first != m_recordParams.end()
                                    ? first->second.encoderParams.auxValue
                                    : 0;
    }
    settings.option1 = m_playerOutput1;
    settings.option2 = m_playerOutput2;
    TessarayPlayerHandle player = 0;
    const TessarayOverlaySwitches switches{.timecode = true, .fileName = true, .gps = true, .userText = true};
    const TessarayResult result = m_outputMgr->open(settings, switches, nullptr, player,
                                                    playerLink(m_inputParams, getSyscfg()));
    if (result != TSY_OK)
        return result;
    m_player = player;
    m_outputMgr->setCharacterOverlayEnabled(player, m_characterOverlayEnabled);
    m_outputMgr->setAudioMonitorEnabled(player, m_previewMode == 1 ? m_pbPlaythroughEnabled : m_eePlaythroughEnabled);
    return TSY_OK;
}

void MgrImpl::closePlayerOnOutput(bool release)
{
    if (m_player == 0)
        return;
    m_outputMgr->close(m_player, release);
    m_player = 0;
}

TessarayResult MgrImpl::openPlayer()
{
    if (m_player != 0)
        return TSY_OK;
    return openPlayerOnOutput();
}

// The output lets go of the card before this returns: what follows may load at another rate.
void MgrImpl::closePlayer()
{
    closePlayerOnOutput(true);
}

void MgrImpl::setPreviewMode(int mode, const TessarayAudioRoutingData& routing)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    if (mode == m_previewMode)
        return;
    m_previewMode = mode;
    m_playthroughRouting = routing;
    TSY_LOG("%s Preview mode set to %s", m_logPrefix.c_str(), mode == 1 ? "PB" : "EE");
    const bool pb = mode == 1;
    m_outputMgr->setAudioMonitorEnabled(m_player, false);
    m_outputMgr->setAudioMonitorPair(m_player, pb ? m_pbPlaythroughPair : m_eePlaythroughPair);
    m_outputMgr->setAudioMonitorEnabled(m_player, pb ? m_pbPlaythroughEnabled : m_eePlaythroughEnabled);
}

void MgrImpl::setPbPlaythroughEnabled(bool enabled)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_pbPlaythroughEnabled = enabled;
    if (m_previewMode == 1)
        m_outputMgr->setAudioMonitorEnabled(m_player, enabled);
}

void MgrImpl::setPbPlaythroughPair(TessarayChannelPair pair)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_pbPlaythroughPair = pair;
    if (m_previewMode == 1)
        m_outputMgr->setAudioMonitorPair(m_player, pair);
}

bool MgrImpl::getPbPlaythrough(TessarayChannelPair& pair)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    pair = m_pbPlaythroughPair;
    return m_pbPlaythroughEnabled;
}

} // namespace Capture
