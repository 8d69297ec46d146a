#pragma once
// What a channel's insert recording and edit-points synchronizer ask of the channel, answered
// from the channel, its capture manager, its playback manager with its engine, and the
// interface that holds it.

#include "qtui/ui/channel/InsertEditChannel.h"

class ChannelUIManager;
class TessarayPlaybackMgr;

class ChannelInsertHost final : public InsertEditChannel {
public:
    // `channel` owns this object.
    explicit ChannelInsertHost(ChannelUIManager& channel) : m_channel(channel) {}

    InsertDeck* deck() const override;
    InsertModeSettings* insertModeSettings() const override;
    // True while no interface holds the channel: nothing covers its page.
    bool pageOnTop() const override;
    bool playingBack() const override;
    bool insertCapture() const override;
    bool rs422Master() const override;
    bool insertStarted() const override;
    bool hasCapture() const override;
    bool pbPreview() const override;
    void setPbPreview(bool pb) override;
    void recordSegment(const TessarayEDLSegment& segment, TimecodeSource source) override;
    bool showRemoteRecorder() const override;
    void setShowRemoteRecorder(bool show) override;
    bool hasPlayback() const override;
    bool hasPlaylist() const override;
    float playbackSpeed() const override;
    void setPlaybackSpeed(float speed) override;
    int playDirection() const override;
    void setPlayDirection(int direction) override;
    void jumpToPlaylistFrame(int32_t frame) override;
    void play() override;
    void pause() override;
    bool playlistInPointEnabled() const override;
    bool playlistOutPointEnabled() const override;
    uint32_t playlistStartPosition() const override;
    uint32_t playlistEndPosition() const override;
    uint32_t playlistDuration() const override;
    void setPlaylistInPoint(uint32_t frame) override;
    void setPlaylistOutPoint(uint32_t frame) override;

private:
    TessarayPlaybackMgr& engine() const;

    ChannelUIManager& m_channel;
};
