#pragma once
// The play gang a channel's playback manager belongs to, as the manager sees it. A ganged
// manager hands its transport commands here instead of acting alone; the gang repeats each on
// every member whose engine holds a playlist, this channel included, with ignoreGang true so
// that nothing comes back. The gang sets itself on a member with
// PlaybackGangMember::setPlaybackGang.

#include <cstdint>
#include <functional>

class PlaybackGangMember;

class TransportGang {
public:
    virtual ~TransportGang() = default;

    // `command` on every member, in ascending channel number.
    virtual void forEachMember(const std::function<void(PlaybackGangMember&)>& command) const = 0;
    // Play on every member, the members started as close together as the thread allows.
    virtual void playButtonClicked(bool playInOut) = 0;
    // `frame` is a timecode as a frame count: each member goes to it less its own clip's start.
    virtual void setPlaylistPosition(uint32_t frame) = 0;
};
