#pragma once
// What a channel's insert recording and its edit-points synchronizer need of the channel: its
// remote deck, its insert points, where it stands (page, state, RS-422 role), its record side's
// preview and edit-list record, and its local playback with the playlist's in and out points.
// The channel implements it (ChannelInsertHost); tests give a fake. GUI thread only.

#include "buffers/TimecodeSource.h"
#include "utils/EditList.h"

#include <cstdint>

class InsertDeck;
class InsertModeSettings;

class InsertEditChannel {
public:
    virtual ~InsertEditChannel() = default;

    // Null while the channel has no remote deck controller.
    virtual InsertDeck* deck() const = 0;
    virtual InsertModeSettings* insertModeSettings() const = 0;

    // The channel's page is the one on top of the interface's page stack.
    virtual bool pageOnTop() const = 0;
    // In the play state.
    virtual bool playingBack() const = 0;
    // In the record state with the record side in insert mode.
    virtual bool insertCapture() const = 0;
    // The channel's RS-422 role is master.
    virtual bool rs422Master() const = 0;
    // The channel's insert recording runs (from its preroll to its stop).
    virtual bool insertStarted() const = 0;

    // Record side; the calls below need one.
    virtual bool hasCapture() const = 0;
    // The record side previews the playback (PB) rather than the input (E-E).
    virtual bool pbPreview() const = 0;
    virtual void setPbPreview(bool pb) = 0;
    // Records the segment as an edit-list take triggered by `source`, with no preroll.
    virtual void recordSegment(const TessarayEDLSegment& segment, TimecodeSource source) = 0;
    virtual bool showRemoteRecorder() const = 0;
    virtual void setShowRemoteRecorder(bool show) = 0;

    // Local playback; the calls below need one.
    virtual bool hasPlayback() const = 0;
    virtual bool hasPlaylist() const = 0;
    virtual float playbackSpeed() const = 0;
    virtual void setPlaybackSpeed(float speed) = 0;
    // 1 forward.
    virtual int playDirection() const = 0;
    virtual void setPlayDirection(int direction) = 0;
    // A jump of the playlist position that announces nothing.
    virtual void jumpToPlaylistFrame(int32_t frame) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool playlistInPointEnabled() const = 0;
    virtual bool playlistOutPointEnabled() const = 0;
    virtual uint32_t playlistStartPosition() const = 0;
    virtual uint32_t playlistEndPosition() const = 0;
    // Frames of the whole playlist; 0 without clips.
    virtual uint32_t playlistDuration() const = 0;
    // Moves a playlist point as the program, not the operator (byUser false).
    virtual void setPlaylistInPoint(uint32_t frame) = 0;
    virtual void setPlaylistOutPoint(uint32_t frame) = 0;
};
