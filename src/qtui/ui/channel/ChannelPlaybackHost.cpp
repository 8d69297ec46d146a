/*
 * Reads everything from the channel at the time of the call and keeps no copy.
 */
#include "qtui/ui/channel/ChannelPlaybackHost.h"

#include "qtui/ui/channel/ChannelUIManager.h"

#include "capture/TessarayCaptureMgr.h"

ChannelSpecificSettings* ChannelPlaybackHost::channelSettings() const { return m_channel.channelSettings(); }

TessarayAudioStats* ChannelPlaybackHost::audioStats() const { return m_channel.audioStats(); }

TessarayOutputMgr* ChannelPlaybackHost::insertOutput() const
{
    const CaptureManager* capture = m_channel.captureManager();
    // Either link can be missing: without a capture manager, or without its engine, the chain ends
    // in null.
    TessarayCaptureMgr* engine = capture ? capture->engine() : nullptr;
    return engine ? engine->getOutputMgr() : nullptr;
}
