/*
 * Stands in for a real channel in deck tests: queries answer from a Scene the test owns, and
 * actions append one line of text to its calls list, in the order the deck makes them. The channel
 * holds only a reference to that Scene, so a change by the test shows at the deck's next query.
 * Some actions also write back: a cued playlist, record overrides, remote points and the page end
 * up in the Scene. Three actions run a test callback in the middle, which lets the test look at
 * the deck before the call returns.
 */
#pragma once
// A channel for the emulated deck's tests: its page and the facts of its playback engine and
// record side are set by the test; every action the deck takes is recorded as text
// ("play", "jumpToTimecode(00:00:05:00, preroll)", "jogShuttle(1.00, forward)").

#include "capture/RecOverrides.h"
#include "deckctrl/DeckChannel.h"
#include "utils/TYDbTakeInfo.h"

#include <QIODevice>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class FakeDeckChannel : public DeckChannel {
public:
    // Shared with the test, which keeps changing them after the deck owns the channel.
    struct Scene {
        // Not only an input: switchToPlaybackView writes it too, while switchToCaptureView only
        // records the call and leaves it alone.
        Page page = Page::Playback;
        PlaybackFacts playback;
        CaptureFacts capture;
        bool jogModeStandard = true;
        // This is what saveFrame returns; the call is recorded either way.
        bool hasRecordSide = true;
        // The record side's current picture; empty: none.
        std::string livePicture;
        TessarayTimecode clipStart;
        // What the last record or segment break was given.
        RecOverrides overrides;
        // The player takes cues; the last one it was given.
        bool cueAccepted = true;
        // The play page has nothing to play: switching to it leaves the page as it was.
        bool nothingToPlay = false;
        // Shared ownership keeps the playlist alive for the test even after the deck lets go of
        // its own pointer. It is replaced by the next cue.
        std::shared_ptr<TessarayPlaylist> cued;
        // A master line drives an outside deck; the points its remote deck controller holds.
        bool remoteDeck = false;
        TessarayTimecodeValue remotePoints[2] = {}; // IN, OUT
        // The interface takes a project update or a restart; run while it does.
        bool interfaceAccepts = true;
        // Called synchronously inside updateProject and restartProgram, after the call is recorded
        // and before interfaceAccepts is read, so the callback can still change the answer.
        std::function<void()> whileInterfaceRuns;
        // Run while the player unloads, to see what the deck shows meanwhile.
        std::function<void()> whileUnloading;
        // Grows for the whole life of the Scene; nothing here clears it. Plain queries and
        // saveLivePicture add no entry.
        std::vector<std::string> calls;
    };

    // Keeps a reference, not a copy, so the Scene must outlive the channel and whatever owns the
    // channel.
    explicit FakeDeckChannel(Scene& scene) : m_scene(scene) {}

    // These three answers are fixed and all different (2, 4 and 7), so a deck that mixes them up
    // gives a visibly wrong result.
    int number() const override { return 2; }
    int channelCount() const override { return 4; }
    int jogSensitive() const override { return 7; }
    void commandReceived() override { note("commandReceived"); }
    Page page() const override { return m_scene.page; }
    std::string projectName() const override { return "project"; }
    PlaybackFacts playback() const override { return m_scene.playback; }
    CaptureFacts capture() const override { return m_scene.capture; }

    void setPlaybackSpeed(float speed) override { note("setPlaybackSpeed", speed); }
    void setPlayDirection(int direction) override { note("setPlayDirection(" + std::to_string(direction) + ")"); }
    void play() override { note("play"); }
    void pause() override { note("pause"); }
    // Without preroll the text simply ends after the timecode, as in
    // "jumpToTimecode(00:00:05:00)".
    void jumpToTimecode(const TessarayTimecode& timecode, bool preroll) override
    {
        note("jumpToTimecode(" + timecode.toString() + (preroll ? ", preroll)" : ")"));
    }
    void jumpToFrameOffset(int frames, int direction) override
    {
        note("jumpToFrameOffset(" + std::to_string(frames) + ", " + std::to_string(direction) + ")");
    }
    void setPlayMode(int mode) override { note("setPlayMode(" + std::to_string(mode) + ")"); }
    void unloadPlayback() override
    {
        note("unloadPlayback");
        // An empty std::function throws when called, hence the test first. The call is already in
        // the list when the callback runs.
        if (m_scene.whileUnloading)
            m_scene.whileUnloading();
    }
    // The playlist is stored even when cueAccepted is false, so a test can check what was offered
    // in a refused cue.
    bool cuePlaylist(std::shared_ptr<TessarayPlaylist> playlist) override
    {
        note("cuePlaylist");
        m_scene.cued = std::move(playlist);
        return m_scene.cueAccepted;
    }
    void switchToCuedPlaylist() override { note("switchToCuedPlaylist"); }
    void goToAdjacentClip(bool previous) override { note(previous ? "previousClip" : "nextClip"); }

    void playButtonClicked() override { note("playButtonClicked"); }
    void pauseButtonClicked() override { note("pauseButtonClicked"); }
    void fastForwardButtonClicked() override { note("fastForwardButtonClicked"); }
    void rewindButtonClicked() override { note("rewindButtonClicked"); }
    void jogShuttle(float speed, bool reverse) override
    {
        char text[64];
        // Two decimals give a stable text to compare: 0.256 becomes "0.26", and speeds that round
        // alike cannot be told apart. The size limit keeps the write inside the buffer.
        std::snprintf(text, sizeof text, "jogShuttle(%.2f, %s)", double(speed), reverse ? "reverse" : "forward");
        note(text);
    }
    void stepFrame(bool reverse) override { note(reverse ? "stepFrame(reverse)" : "stepFrame(forward)"); }
    // Recorded under a different name from stepFrame, so a test can tell which of the two the deck
    // chose.
    void stepShownFrame(bool reverse) override
    {
        note(reverse ? "stepShownFrame(reverse)" : "stepShownFrame(forward)");
    }
    bool jogModeStandard() const override { return m_scene.jogModeStandard; }
    void startRecord() override { note("startRecord"); }
    void startEditRecord(const TessarayTimecode& in, const TessarayTimecode& out) override
    {
        note("startEditRecord(" + in.toString() + ", " + out.toString() + ")");
    }
    void stopRecord() override { note("stopRecord"); }
    void pauseRecord() override { note("pauseRecord"); }
    void resumeRecord() override { note("resumeRecord"); }
    void setEditPoint(bool in, const TessarayTimecode& point) override
    {
        note(std::string(in ? "setEditPoint(in, " : "setEditPoint(out, ") + point.toString() + ")");
    }
    void clearEditPoint(bool in) override { note(in ? "clearEditPoint(in)" : "clearEditPoint(out)"); }
    // Each unarmed item keeps its place as "-", and tracks is printed in decimal: true, false, 5
    // gives "setInsertArming(video, -, 5)".
    void setInsertArming(bool video, bool timecode, uint32_t tracks) override
    {
        note(std::string("setInsertArming(") + (video ? "video, " : "-, ") + (timecode ? "tc, " : "-, ") +
             std::to_string(tracks) + ")");
    }
    void setInsertPreroll(const TessarayTimecodeValue& preroll) override
    {
        // The value is wrapped at a rate of 25 only to print it; expected texts must be built on
        // the same rate.
        note("setInsertPreroll(" + TessarayTimecode(preroll, 25).toString() + ")");
    }
    bool saveFrame() override
    {
        note("saveFrame");
        return m_scene.hasRecordSide;
    }
    void setPlaybackPreview(bool playback) override { note(playback ? "preview(PB)" : "preview(EE)"); }
    void switchToCaptureView() override { note("switchToCaptureView"); }
    void switchToPlaybackView() override
    {
        note("switchToPlaybackView");
        // With nothingToPlay set the page stays as it was, yet the request is still recorded.
        if (!m_scene.nothingToPlay)
            m_scene.page = Page::Playback;
    }
    void setPlaylistClip(const TYDbTakeInfo& take, const std::string& fileName) override
    {
        note("setPlaylistClip(" + take.name + ", " + fileName + ")");
    }
    void loadPlaylistSelection() override { note("loadPlaylistSelection"); }
    void recordWithOverrides(const RecOverrides& overrides) override { note("recordWithOverrides", overrides); }
    void segmentBreakWithOverrides(const RecOverrides& overrides) override
    {
        note("segmentBreakWithOverrides", overrides);
    }
    void segmentBreak() override { note("segmentBreak"); }
    // Always reports success, whatever clipStart holds, and records nothing.
    bool clipStartTimecode(TessarayTimecode& start) const override
    {
        start = m_scene.clipStart;
        return true;
    }
    void setProjectId(int64_t id) override { note("setProjectId(" + std::to_string(id) + ")"); }
    bool updateProject(const std::string& name, const std::string& json) override
    {
        note("updateProject(" + name + ", " + json + ")");
        if (m_scene.whileInterfaceRuns)
            m_scene.whileInterfaceRuns();
        return m_scene.interfaceAccepts;
    }
    bool restartProgram() override
    {
        note("restartProgram");
        if (m_scene.whileInterfaceRuns)
            m_scene.whileInterfaceRuns();
        return m_scene.interfaceAccepts;
    }
    bool saveLivePicture(QIODevice& device) override
    {
        // An empty picture returns false before anything is written, so the device stays
        // untouched.
        if (m_scene.livePicture.empty())
            return false;
        device.write(m_scene.livePicture.data(), qint64(m_scene.livePicture.size()));
        return true;
    }

    bool hasRemoteDeck() const override { return m_scene.remoteDeck; }
    // Slot 0 is IN and slot 1 is OUT; presetRemotePoint and resetRemotePoint use the same mapping
    // and must stay in step with it.
    TessarayTimecodeValue remotePoint(bool in) const override { return m_scene.remotePoints[in ? 0 : 1]; }
    void presetRemotePoint(bool in, const TessarayTimecodeValue& point) override
    {
        m_scene.remotePoints[in ? 0 : 1] = point;
        note(std::string(in ? "presetRemotePoint(in, " : "presetRemotePoint(out, ") +
             TessarayTimecode(point, 25).toString() + ")");
    }
    void resetRemotePoint(bool in) override
    {
        // Back to a value-initialised point, the same state a new Scene starts with.
        m_scene.remotePoints[in ? 0 : 1] = {};
        note(in ? "resetRemotePoint(in)" : "resetRemotePoint(out)");
    }
    void setRemoteAuto(bool on) override { note(on ? "setRemoteAuto(on)" : "setRemoteAuto(off)"); }

private:
    // The other two overloads build their text and end here, so this is the one place that appends
    // to the list.
    void note(std::string call) { m_scene.calls.push_back(std::move(call)); }
    // "name(master, proxy, tape)", a name missing shown as "-".
    void note(const char* name, const RecOverrides& overrides)
    {
        // Kept whole because the text shows only entries 0 and 1 and the tape name; a test reads
        // any other detail from this copy.
        m_scene.overrides = overrides;
        const auto entry = [&](int key) {
            const auto found = overrides.entries.find(key);
            // Only an absent key becomes "-"; an entry that exists but is empty prints as nothing.
            // With entry 0 "A", no entry 1 and tape "T", the text is "recordWithOverrides(A, -,
            // T)".
            return found == overrides.entries.end() ? std::string("-") : found->second;
        };
        note(std::string(name) + "(" + entry(0) + ", " + entry(1) + ", " + overrides.tapeName + ")");
    }
    void note(const char* name, float value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s(%.2f)", name, double(value));
        note(text);
    }

    Scene& m_scene;
};
