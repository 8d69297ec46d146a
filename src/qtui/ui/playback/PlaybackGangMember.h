#pragma once
// A channel's transport as the playback gang sees it: the transport commands the gang repeats on
// every member (each with ignoreGang true, so that the member acts alone instead of handing the
// command back to its gang), and the membership the gang records on it. The channel's playback
// manager provides it; a ganged playback manager hands its own commands with ignoreGang false to
// its gang, which calls these on every member, that manager included.

#include <cstdint>

class TransportGang;

class PlaybackGangMember {
public:
    virtual ~PlaybackGangMember() = default;

    // The engine holds a playlist; the gang passes a member without one by.
    virtual bool hasPlaylist() const = 0;
    // The start timecode of the current clip as a frame count; 0 without a usable one.
    virtual uint32_t clipStartFrames() const = 0;
    // Null while the channel is in no gang. Setting it emits the member's inGangChanged().
    virtual TransportGang* playbackGang() const = 0;
    virtual void setPlaybackGang(TransportGang* gang) = 0;

    virtual void playButtonClicked(bool playInOut, bool ignoreGang) = 0;
    virtual void reversePlayButtonClicked(bool ignoreGang) = 0;
    virtual void pauseButtonClicked(bool ignoreGang) = 0;
    virtual void playPauseButtonClicked(bool ignoreGang) = 0;
    virtual void goToStartAndWait(bool ignoreGang) = 0;
    virtual void goToStartButtonClicked(bool ignoreGang) = 0;
    virtual void goToEndButtonClicked(bool ignoreGang) = 0;
    virtual void goToInPoint(bool ignoreGang) = 0;
    virtual void goToOutPoint(bool ignoreGang) = 0;
    virtual void fastForwardButtonClicked(bool ignoreGang) = 0;
    virtual void setFastForwardSpeed(float value, bool ignoreGang) = 0;
    virtual void rewindButtonClicked(bool ignoreGang) = 0;
    virtual void setRewindSpeed(float value, bool ignoreGang) = 0;
    virtual void jogShuttle(float speed, bool reverse, bool ignoreGang) = 0;
    virtual void switchLoopMode(bool ignoreGang) = 0;
    virtual void switchRLoopMode(bool ignoreGang) = 0;
    virtual void switchLoopModeInPlaylist(bool ignoreGang) = 0;
    virtual void switchRLoopModeInPlaylist(bool ignoreGang) = 0;
    virtual void switchInOutLoopMode(bool ignoreGang) = 0;
    virtual void setNormalPlayMode(bool ignoreGang) = 0;
    virtual void setLoopMode(bool ignoreGang) = 0;
    virtual void setRLoopMode(bool ignoreGang) = 0;
    virtual void switchStepMode(bool ignoreGang) = 0;
    virtual void jumpForward(uint32_t frames, bool ignoreGang) = 0;
    virtual void jumpReverse(uint32_t frames, bool ignoreGang) = 0;
    virtual void stepForward(bool stepField, bool ignoreGang) = 0;
    virtual void stepReverse(bool stepField, bool ignoreGang) = 0;
    virtual void goToPreviousClipClicked(bool ignoreGang) = 0;
    virtual void goToNextClipClicked(bool ignoreGang) = 0;
    virtual void goToPreviousClipAndPlayClicked(bool ignoreGang) = 0;
    virtual void goToNextClipAndPlayClicked(bool ignoreGang) = 0;
    // True when the engine took the jump, or the gang was handed it.
    virtual bool goToTimecode(uint32_t frames, bool ignoreGang, bool duration) = 0;
    // `frame` counts from the start of the member's playlist.
    virtual void setPlaylistPositionFrames(uint32_t frame, bool ignoreGang) = 0;
};
