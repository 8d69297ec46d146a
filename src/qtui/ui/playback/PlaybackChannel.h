#pragma once
// What a channel's playback manager needs of its channel: the settings it loads with, the audio
// level statistics that start afresh with each load, and the output an insert recording takes
// its source from. The channel implements it and outlives its playback manager.

class ChannelSpecificSettings;
class TessarayAudioStats;
class TessarayOutputMgr;

class PlaybackChannel {
public:
    virtual ~PlaybackChannel() = default;

    virtual ChannelSpecificSettings* channelSettings() const = 0;
    // Never none.
    virtual TessarayAudioStats* audioStats() const = 0;
    // The output of the channel's capture engine; none when the channel does not record.
    virtual TessarayOutputMgr* insertOutput() const = 0;
};
