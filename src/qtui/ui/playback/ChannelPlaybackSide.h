#pragma once
// What a channel asks of its transport when it changes page: load the clips chosen in the clip
// manager, unload them, give the card output back, and the few facts its state changes depend
// on. The channel's transport model provides it.

#include <QString>

class ChannelPlaybackSide {
public:
    virtual ~ChannelPlaybackSide() = default;

    // Loads the selected takes or playlists; `insert` loads them as an insert's source clip.
    // False when nothing was loaded.
    virtual bool loadSelection(bool insert) = 0;
    virtual void unload() = 0;
    // Unloads, then drops the selected takes and playlists.
    virtual void clearContent() = 0;
    // Takes or playlists are selected to be loaded.
    virtual bool hasContent() const = 0;
    // The engine holds a loaded playlist.
    virtual bool isPlaylistLoaded() const = 0;
    // The engine holds a playlist cued to play.
    virtual bool isPlaylistCued() const = 0;
    // Playing, or a play request pending.
    virtual bool isPlaying() const = 0;
    // `ignoreGang` plays this channel alone when it belongs to a gang.
    virtual void playButtonClicked(bool playInOut, bool ignoreGang) = 0;
    // The playback's outputs on the card again.
    virtual void startOutputs() = 0;
    // Closes the output and keeps the position running on a timer.
    virtual void restartPositionTimer() = 0;
    virtual void enableAudioPlaythrough() = 0;
    virtual void disableAudioPlaythrough() = 0;
    virtual bool isCharacterOverlayEnabled() const = 0;
    virtual void setCharacterOverlayEnabled(bool on) = 0;
    // Switches the look-up table of the played picture on the card output, and so in the
    // preview drawn behind it, on with `file` or off.
    virtual void setLut(bool enabled, const QString& file) = 0;
};
