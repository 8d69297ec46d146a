/*
 * Lets a test drive a channel without engines and compare what it did, in order, across both sides
 * and the clip manager page. Loading, unloading, clearing and stopping also change the flags, so
 * the channel's next question gets a fitting answer; other state moves only when the test sets it.
 * Questions are not logged, and neither are the character overlay switches, which show in their
 * flags alone. The playback part keeps a reference to the whole object and writes to the same
 * list. A test that checks one step empties the list before it.
 */
#pragma once
// A record side, a playback side and a clip manager page that write every call a channel makes
// on them into one shared list, and answer from flags the test sets.

#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/ClipManagerView.h"
#include "qtui/ui/record/ChannelCaptureSide.h"

#include <string>
#include <vector>

// The channel is given the addresses of this object and of its playback member, so declare it
// before the channel to have it destroyed after.
struct ChannelSidesFake : ChannelCaptureSide, ClipManagerView {
    std::vector<std::string> calls;
    bool captureLoaded = false;
    bool recording = false;
    bool recPaused = false;
    bool insert = false;
    bool seek = false;
    bool captureOverlay = false;
    bool content = false;
    bool playlistLoaded = false;
    bool playlistCued = false;
    bool playing = false;
    bool playbackOverlay = false;
    bool clipManagerOnTop = false;

    // Record side.
    void load(const QString&, const QString&) override
    {
        // The two arguments are left out of the entry, so a test sees that a load happened but not
        // what was loaded.
        calls.push_back("capture.load");
        captureLoaded = true;
    }
    void unload() override
    {
        calls.push_back("capture.unload");
        captureLoaded = false;
    }
    bool isLoaded() const override { return captureLoaded; }
    void openOutput() override { calls.push_back("capture.openOutput"); }
    void closeOutput() override { calls.push_back("capture.closeOutput"); }
    bool isRecording() const override { return recording; }
    bool isRecPaused() const override { return recPaused; }
    uint32_t memoryBacklog() const override { return 0; }
    void stopRecord(bool ignoreGang) override
    {
        calls.push_back(ignoreGang ? "capture.stopRecord(alone)" : "capture.stopRecord");
        // The stop is complete on return; a paused flag stays as the test set it.
        recording = false;
    }
    bool isInsertMode() const override { return insert; }
    bool isSeekInFileMode() const override { return seek; }
    void setPreviewMode(PreviewMode mode) override
    {
        calls.push_back(mode == EEPreviewMode ? "capture.previewEE" : "capture.previewPB");
    }
    void updateInsertSettings() override { calls.push_back("capture.updateInsertSettings"); }
    void updatePlaythroughAudioRouting() override { calls.push_back("capture.updatePlaythroughAudioRouting"); }
    // Logged without the "capture." prefix, unlike the playback side's "playback.playthrough.on".
    void enableAudioPlaythrough() override { calls.push_back("playthrough.on"); }
    void disableAudioPlaythrough() override { calls.push_back("playthrough.off"); }
    bool isCharacterOverlayEnabled() const override { return captureOverlay; }
    void setCharacterOverlayEnabled(bool on) override { captureOverlay = on; }
    void setLut(bool enabled, const QString& file) override
    {
        // Gives "capture.lut on /dir/look.cube"; without a file the entry ends in a space.
        calls.push_back("capture.lut " + std::string(enabled ? "on " : "off ") + file.toStdString());
    }

    // Playback side: its names clash with the record side's, so it is a member.
    struct Playback : ChannelPlaybackSide {
        ChannelSidesFake& f;
        // Runs while the outer object is still being built, so it only stores the reference. A
        // copy of the fake would keep writing to the original's list.
        explicit Playback(ChannelSidesFake& fake) : f(fake) {}
        bool loadSelection(bool insert) override
        {
            f.calls.push_back(insert ? "playback.loadSelection(insert)" : "playback.loadSelection");
            // Succeeds even when the content flag is off.
            f.playlistLoaded = true;
            return true;
        }
        void unload() override
        {
            f.calls.push_back("playback.unload");
            // The content flag stays on, so the selection can be loaded again; clearContent()
            // drops both.
            f.playlistLoaded = false;
        }
        void clearContent() override
        {
            f.calls.push_back("playback.clearContent");
            f.playlistLoaded = false;
            f.content = false;
        }
        bool hasContent() const override { return f.content; }
        bool isPlaylistLoaded() const override { return f.playlistLoaded; }
        bool isPlaylistCued() const override { return f.playlistCued; }
        bool isPlaying() const override { return f.playing; }
        // Does not set the playing flag; the test does that.
        void playButtonClicked(bool, bool) override { f.calls.push_back("playback.play"); }
        void startOutputs() override { f.calls.push_back("playback.startOutputs"); }
        void restartPositionTimer() override { f.calls.push_back("playback.restartPositionTimer"); }
        void enableAudioPlaythrough() override { f.calls.push_back("playback.playthrough.on"); }
        void disableAudioPlaythrough() override { f.calls.push_back("playback.playthrough.off"); }
        bool isCharacterOverlayEnabled() const override { return f.playbackOverlay; }
        void setCharacterOverlayEnabled(bool on) override { f.playbackOverlay = on; }
        void setLut(bool enabled, const QString& file) override
        {
            f.calls.push_back("playback.lut " + std::string(enabled ? "on " : "off ") + file.toStdString());
        }
    } playback{*this};

    // Clip manager page.
    bool isClipManagerOnTop() const override { return clipManagerOnTop; }
    void switchToClipManagerViewByChannel(uint64_t) override { calls.push_back("clipManager.open"); }
};
