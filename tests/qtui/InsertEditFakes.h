/*
 * Lets a test set public fields that answer the getters of the code under test, and compare the
 * commands that code issues as plain strings. Deck lines start with "deck.", while the channel
 * adds its own lines to the same log, so one comparison also checks the order between the two
 * sides. The log belongs to the test and has to outlive both fakes, which hold it by reference.
 * Commands set off no deck motion by themselves: the test plays the deck's part through report()
 * and by emitting the deck's signals.
 */
#pragma once
// A remote deck and a channel for the insert recording and the edit-points synchronizer, which
// write every command they receive into one shared log, in order.

#include "qtui/ui/channel/InsertDeck.h"
#include "qtui/ui/channel/InsertEditChannel.h"
#include "settings/InsertModeSettings.h"
#include "utils/TessarayTimecode.h"

#include <functional>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

// What was logged since the last take.
inline CallLog take(CallLog& log)
{
    CallLog taken;
    // Swapping with an empty list also empties the shared log, so the next take starts from
    // nothing while the fakes keep their reference to the same object.
    taken.swap(log);
    return taken;
}

inline std::string timecodeText(const TessarayTimecodeValue& value, int32_t base)
{
    return TessarayTimecode(value, base).toString();
}

class FakeInsertDeck final : public InsertDeck {
public:
    explicit FakeInsertDeck(CallLog& log) : m_log(log) {}

    bool master = true;
    bool cue = false;
    bool plays = false;
    // Set by preroll() and goToTimecode(), and kept until report() sees a running cue end.
    int pending = NoCue;
    bool hasIn = false;
    bool hasOut = false;
    TessarayTimecode in{"00:00:00:00", 25};
    TessarayTimecode out{"00:00:00:00", 25};
    // The deck's timecode; it reaches the out point where the tests say.
    TessarayTimecode current{"00:00:00:00", 25};
    unsigned prerollTime = 5;
    // Used to parse the points in setPoints() and to print the logged timecodes. Changing it does
    // not convert the timecodes above, which start out at 25.
    int32_t base = 25;

    // The deck's status answer changed.
    void report(bool cueing, bool playing)
    {
        // Compared before cue is overwritten, because only a cue that was on and goes off ends the
        // pending one. A report(false, false) straight after preroll() leaves PrerollCue standing.
        if (!cueing && cue)
            pending = NoCue; // the deck's CUE went off
        cue = cueing;
        // Repeated reports of a playing deck announce the start once; a new start needs a report
        // with playing false in between.
        const bool started = playing && !plays;
        plays = playing;
        if (started)
            emit playbackStarted();
        // Sent on every report, even one that changes nothing, and after both fields hold their
        // new values, so that slots read the new state.
        emit statusChanged();
    }
    void setPoints(const char* inText, const char* outText)
    {
        // A null text marks the point as not set but leaves its old timecode in place, and
        // inPoint() or outPoint() still returns it. No signal is emitted.
        hasIn = inText != nullptr;
        hasOut = outText != nullptr;
        if (inText)
            in = TessarayTimecode(inText, base);
        if (outText)
            out = TessarayTimecode(outText, base);
    }

    bool hasMaster() const override { return master; }
    // Without a master both status answers read false whatever report() stored; pendingCue() is
    // not masked this way.
    bool cueing() const override { return master && cue; }
    bool playing() const override { return master && plays; }
    int pendingCue() const override { return pending; }
    void setInsertRunning(bool running) override { m_log.push_back(running ? "deck.insert on" : "deck.insert off"); }
    void clearReachedLatches() override { m_log.push_back("deck.latches cleared"); }
    unsigned prerollSeconds() const override { return prerollTime; }
    void preroll() override
    {
        pending = PrerollCue;
        m_log.push_back("deck.PREROLL");
    }
    void play() override { m_log.push_back("deck.PLAY"); }
    void stop() override { m_log.push_back("deck.STOP"); }
    void goToTimecode(const TessarayTimecodeValue& timecode) override
    {
        pending = GoToTimecodeCue;
        m_log.push_back("deck.CUE " + timecodeText(timecode, base));
    }
    // The presets are only logged: the deck's own points and their flags stay as they were until
    // the test calls setPoints().
    void presetIn(const TessarayTimecodeValue& timecode) override
    {
        m_log.push_back("deck.IN_PRESET " + timecodeText(timecode, base));
    }
    void presetOut(const TessarayTimecodeValue& timecode) override
    {
        m_log.push_back("deck.OUT_PRESET " + timecodeText(timecode, base));
    }
    bool inSet() const override { return hasIn; }
    bool outSet() const override { return hasOut; }
    TessarayTimecodeValue inPoint() const override { return in.value(); }
    TessarayTimecodeValue outPoint() const override { return out.value(); }
    int32_t timecodeBase() const override { return base; }
    // A fixed text that does not follow the current field.
    QString currentTimecodeText() const override { return "10:00:09:10"; }
    TessarayTimecodeValue currentTimecode() const override { return current.value(); }

private:
    CallLog& m_log;
};

class FakeInsertChannel final : public InsertEditChannel {
public:
    explicit FakeInsertChannel(CallLog& log) : m_log(log), deckObject(log) {}

    CallLog& m_log;
    FakeInsertDeck deckObject;
    InsertModeSettings insert;
    bool withDeck = true;
    // A deck of the program's own to use in place of the fake one.
    InsertDeck* realDeck = nullptr;
    bool capture = true;
    bool playback = true;
    bool playlist = true;
    bool onTop = true;
    bool playState = false;
    bool insertState = true;
    // Separate from the deck's own master flag; a test that drops the master for both sides has to
    // clear both.
    bool master = true;
    bool started = false;
    bool pb = false;
    bool remoteRecorder = false;
    float speed = 1.0f;
    int direction = 1;
    bool inEnabled = false;
    bool outEnabled = false;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t duration = 0;
    // Called after each playlist point write, as the playback engine relays it (false: the
    // program moved it).
    std::function<void(bool in, bool byUser)> relayPoint;

    InsertDeck* deck() const override
    {
        // Takes precedence over realDeck, so a test can have no deck at all.
        if (!withDeck)
            return nullptr;
        // With a real deck the log holds the channel's lines only. The cast is needed because this
        // const getter hands out a deck that callers command.
        return realDeck ? realDeck : const_cast<FakeInsertDeck*>(&deckObject);
    }
    InsertModeSettings* insertModeSettings() const override { return const_cast<InsertModeSettings*>(&insert); }
    bool pageOnTop() const override { return onTop; }
    bool playingBack() const override { return playState; }
    bool insertCapture() const override { return insertState; }
    bool rs422Master() const override { return master; }
    bool insertStarted() const override { return started; }
    bool hasCapture() const override { return capture; }
    bool pbPreview() const override { return pb; }
    void setPbPreview(bool on) override
    {
        // Logged even when the value does not change, so a switch made twice shows up as two
        // lines.
        pb = on;
        m_log.push_back(on ? "preview PB" : "preview EE");
    }
    void recordSegment(const TessarayEDLSegment& segment, TimecodeSource source) override
    {
        m_log.push_back("record " + timecodeText(segment.in, 25) + "-" + timecodeText(segment.out, 25) + " source " +
                        std::to_string(int(source)));
    }
    bool showRemoteRecorder() const override { return remoteRecorder; }
    // Not logged; tests look at the field instead.
    void setShowRemoteRecorder(bool show) override { remoteRecorder = show; }
    bool hasPlayback() const override { return playback; }
    bool hasPlaylist() const override { return playlist; }
    float playbackSpeed() const override { return speed; }
    void setPlaybackSpeed(float value) override
    {
        speed = value;
        // The log drops the fraction, so 0.5 would read "local.speed 0", while the field keeps the
        // exact value.
        m_log.push_back("local.speed " + std::to_string(int(value)));
    }
    int playDirection() const override { return direction; }
    void setPlayDirection(int value) override
    {
        direction = value;
        m_log.push_back("local.direction " + std::to_string(value));
    }
    void jumpToPlaylistFrame(int32_t frame) override { m_log.push_back("local.jump " + std::to_string(frame)); }
    // Neither play() nor pause() touches playState; playingBack() answers what the test has set.
    void play() override { m_log.push_back("local.play"); }
    void pause() override { m_log.push_back("local.pause"); }
    bool playlistInPointEnabled() const override { return inEnabled; }
    bool playlistOutPointEnabled() const override { return outEnabled; }
    uint32_t playlistStartPosition() const override { return start; }
    uint32_t playlistEndPosition() const override { return end; }
    uint32_t playlistDuration() const override { return duration; }
    void setPlaylistInPoint(uint32_t frame) override
    {
        start = frame;
        inEnabled = true;
        m_log.push_back("playlist.in " + std::to_string(frame));
        // Called last, so the relay already sees the new position and its enabled flag, and
        // anything it triggers is logged after this write.
        if (relayPoint)
            relayPoint(true, false);
    }
    void setPlaylistOutPoint(uint32_t frame) override
    {
        end = frame;
        outEnabled = true;
        m_log.push_back("playlist.out " + std::to_string(frame));
        if (relayPoint)
            relayPoint(false, false);
    }

    // The clip to insert into starts at 10:00:00:00 at 25 fps; the points are frames from there.
    void setInsertPoints(int64_t in, int64_t out)
    {
        insert.setStartTimecode(TessarayTimecode("10:00:00:00", 25));
        insert.setFileLoaded(true);
        // A negative frame leaves that point as it was. For example, 250 and 500 give 10:00:10:00
        // and 10:00:20:00, since 250 / 25 is 10 seconds.
        if (in >= 0)
            insert.setInVideoFrames(uint32_t(in), true, false);
        if (out >= 0)
            insert.setOutVideoFrames(uint32_t(out), true, false);
    }
};
