#pragma once
// What a channel's capture manager asks of its channel, answered from the channel and from the
// UI manager it belongs to: the channel's settings and project, the installation's wildcards
// and drives, the channel's log, the file-name entry queue, the clip its playback holds and its
// audio levels. Kept apart from the channel
// because the channel's own QML face uses some of the same names with other types.

#include "qtui/ui/record/CaptureChannel.h"

class ChannelUIManager;

class ChannelCaptureHost final : public CaptureChannel {
public:
    // `channel` owns this object.
    explicit ChannelCaptureHost(ChannelUIManager& channel) : m_channel(channel) {}

    ProjectSettings* projectSettings() const override;
    ChannelSpecificSettings* channelSettings() const override;
    InsertModeSettings* insertModeSettings() const override;
    SeekModeSettings* seekModeSettings() const override;
    // None while the channel is not under a UI manager.
    const WildcardSettings* globalWildcards() const override;
    std::string projectName() const override;
    int64_t projectId() const override;
    // None while the channel is not under a UI manager or the manager has no drives.
    DriveList* driveList() const override;
    ILogger* logger() const override;
    QObject* channelObject() const override;
    // Queued on the UI manager's file-name entry; dropped when the channel has no UI manager.
    void askForFileName(CaptureUnit* unit) override;
    // The channel's remote deck control; none until the UI manager gives the channel one.
    CaptureRemote* remote() const override;
    // From the channel's playback manager; empty without one or while it holds no playlist.
    std::string clipStartTimecode() const override;
    TessarayAudioStats* audioStats() const override;

private:
    ChannelUIManager& m_channel;
};
