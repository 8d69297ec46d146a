#pragma once
// What a channel's playback manager asks of its channel, answered from the channel: its
// settings, its audio level statistics and its capture engine's output.

#include "qtui/ui/playback/PlaybackChannel.h"

class ChannelUIManager;

class ChannelPlaybackHost final : public PlaybackChannel {
public:
    // `channel` owns this object.
    explicit ChannelPlaybackHost(ChannelUIManager& channel) : m_channel(channel) {}

    ChannelSpecificSettings* channelSettings() const override;
    TessarayAudioStats* audioStats() const override;
    // None on a channel without an input.
    TessarayOutputMgr* insertOutput() const override;

private:
    ChannelUIManager& m_channel;
};
