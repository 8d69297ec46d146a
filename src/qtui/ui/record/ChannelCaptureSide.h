#pragma once
// What a channel asks of its record side when it changes page or when its settings change: load
// and unload the capture engine, put the live input on the card output or take it off, and the
// few facts its state changes depend on. The channel's record controller provides it; a channel
// without an input source has none.

#include <QString>

#include <cstdint>

class ChannelCaptureSide {
public:
    // What the preview and the card output show: the input (EE) or the playback (PB).
    enum PreviewMode { EEPreviewMode = 0, PBPreviewMode = 1 };

    virtual ~ChannelCaptureSide() = default;

    // Loads the engine with the channel's settings; empty names keep the name templates'.
    virtual void load(const QString& filename, const QString& tapeId) = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
    // The live input on the card output, or off it.
    virtual void openOutput() = 0;
    virtual void closeOutput() = 0;
    virtual bool isRecording() const = 0;
    virtual bool isRecPaused() const = 0;
    // The frames the engine holds, queued for encoding or for writing, over the channel's encoders:
    // what a take that outruns its disk costs in memory.
    virtual uint32_t memoryBacklog() const = 0;
    // Stops the take; unless `ignoreGang`, a ganged channel stops its whole record gang.
    virtual void stopRecord(bool ignoreGang) = 0;
    virtual bool isInsertMode() const = 0;
    virtual bool isSeekInFileMode() const = 0;
    virtual void setPreviewMode(PreviewMode mode) = 0;
    // Hands the insert-mode settings to a loaded engine.
    virtual void updateInsertSettings() = 0;
    // Hands the audio routing the preview mode plays to the engine, which takes it only as it
    // loads otherwise.
    virtual void updatePlaythroughAudioRouting() = 0;
    virtual void enableAudioPlaythrough() = 0;
    virtual void disableAudioPlaythrough() = 0;
    virtual bool isCharacterOverlayEnabled() const = 0;
    virtual void setCharacterOverlayEnabled(bool on) = 0;
    // Switches the look-up table of the live picture on the card output, and so in the preview
    // drawn behind it, on with `file` or off.
    virtual void setLut(bool enabled, const QString& file) = 0;
};
