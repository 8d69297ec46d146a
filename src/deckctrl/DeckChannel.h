#pragma once
// The channel as its emulated deck sees it: which page it is on, what its playback engine and
// its record side are doing, and the few transport and record actions deck commands turn into.
// The deck reads and acts only through this face, on the GUI thread; DeckChannelImpl puts it
// over a ChannelUIManager.

#include "capture/RecOverrides.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class TessarayPlaylist;
struct TYDbTakeInfo;

class DeckChannel {
public:
    enum class Page { Capture, Playback, Other };

    // The playback engine's state; all but `loaded` mean nothing while nothing is loaded.
    struct PlaybackFacts {
        bool loaded = false;
        bool playing = false; // playing or a play request pending
        bool paused = false;
        bool fast = false;
        bool rewinding = false;
        int direction = 1; // 1 forward, -1 reverse
        int playMode = 0;
        float speed = 1.0f;
        int timecodeRate = 30;
        std::string clipName;
        TessarayTimecode current; // the output's, of the frame on the card's output
        // The clip's own timecodes: its in and out points and the frame on the card's output.
        // Positions within the clip are counted from these; the output's timecode can come
        // from another source.
        TessarayTimecode clipIn;
        TessarayTimecode clipOut;
        TessarayTimecode clipCurrent;
    };

    // What tells the files of a take's segments apart.
    struct SegmentNaming {
        bool intoExistingFile = false; // insert or seek-in-file: the take has no next file
        // A segment break numbers the next files; without numbers only new names tell them from
        // those of the take's first segment.
        bool numbered = false;
        std::vector<int> encoders; // the indexes of the encoders that write the take's files

        // Whether a segment break with `overrides` would open files of its own.
        bool breakOpensFiles(const RecOverrides& overrides) const
        {
            if (intoExistingFile)
                return false;
            return numbered || std::all_of(encoders.begin(), encoders.end(),
                                           [&](int index) { return overrides.namesFile(index); });
        }
    };

    // The record side's state; `present` false on a channel without one.
    struct CaptureFacts {
        bool present = false;
        bool loaded = false;
        bool insert = false;
        bool seekInFile = false;
        bool recording = false; // recording or waiting for the next segment
        bool recordPaused = false;
        bool pauseMode = false; // STOP pauses the recording before it ends it
        bool streaming = false;
        bool genlocked = false;
        std::string fileName;
        std::string recordFileList; // the files of the take being recorded, as XML; empty otherwise
        TessarayTimecode current;
        TessarayTimecode elapsed; // since the recording began
        // The insert settings: video and timecode inserted, audio tracks 1 to 12 armed (track n
        // in bit n-1).
        bool insertVideo = false;
        bool insertTimecode = false;
        uint32_t armedTracks = 0;
        // The operator keeps the deck from arming the insert's tracks.
        bool trackArmDisabled = false;
        SegmentNaming segmentNaming;
    };

    virtual ~DeckChannel() = default;

    virtual int number() const = 0;
    // The channels of the interface that holds this one; 0 when none holds it.
    virtual int channelCount() const = 0;
    // The jog commands a second the channel's remote-control settings accept.
    virtual int jogSensitive() const = 0;
    // Tells the channel's listeners that a deck command came in.
    virtual void commandReceived() = 0;
    virtual Page page() const = 0;
    virtual std::string projectName() const = 0;
    virtual PlaybackFacts playback() const = 0;
    virtual CaptureFacts capture() const = 0;

    // The playback engine.
    virtual void setPlaybackSpeed(float speed) = 0;
    virtual void setPlayDirection(int direction) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void jumpToTimecode(const TessarayTimecode& timecode, bool preroll) = 0;
    virtual void jumpToFrameOffset(int frames, int direction) = 0;
    // 0 normal, 1 loop, 2 reverse loop.
    virtual void setPlayMode(int mode) = 0;
    virtual void unloadPlayback() = 0;
    // Readies `playlist` as the next one to play, without touching what plays now; false when
    // the player refuses it. A channel on the playback page closes the clip manager's page
    // when that is on top; a channel on any other page goes to the playback page.
    virtual bool cuePlaylist(std::shared_ptr<TessarayPlaylist> playlist) = 0;
    // The playlist a cue prepared becomes the one the engine plays.
    virtual void switchToCuedPlaylist() = 0;
    // The previous or next clip, as the operator's buttons choose it (the gang's when ganged).
    virtual void goToAdjacentClip(bool previous) = 0;

    // The interface side, as the operator's buttons drive it (the gang included).
    virtual void playButtonClicked() = 0;
    virtual void pauseButtonClicked() = 0;
    virtual void fastForwardButtonClicked() = 0;
    virtual void rewindButtonClicked() = 0;
    virtual void jogShuttle(float speed, bool reverse) = 0;
    // One frame on, or back.
    virtual void stepFrame(bool reverse) = 0;
    // One frame from the one the paused player shows.
    virtual void stepShownFrame(bool reverse) = 0;
    // The remote-control setting: jog and shuttle commands move at their speed, not by a frame.
    virtual bool jogModeStandard() const = 0;
    virtual void startRecord() = 0;
    // The recording of the edit from `in` to `out` (at the capture timecode's base), with no
    // preroll.
    virtual void startEditRecord(const TessarayTimecode& in, const TessarayTimecode& out) = 0;
    virtual void stopRecord() = 0;
    virtual void pauseRecord() = 0;
    virtual void resumeRecord() = 0;
    // The edit point of the record side's insert or seek-in-file mode (either, or none, as the
    // mode is), `in` or out; set, or cleared.
    virtual void setEditPoint(bool in, const TessarayTimecode& point) = 0;
    virtual void clearEditPoint(bool in) = 0;
    // What an insert edit replaces: the video, the timecode and the audio tracks 1 to 12 (track
    // n in bit n-1).
    virtual void setInsertArming(bool video, bool timecode, uint32_t tracks) = 0;
    // The insert settings' preroll, which the record side's edits run up with.
    virtual void setInsertPreroll(const TessarayTimecodeValue& preroll) = 0;
    // Saves the live picture; false on a channel without a record side.
    virtual bool saveFrame() = 0;
    // What the record side shows: the playback (PB) or the live input (EE).
    virtual void setPlaybackPreview(bool playback) = 0;
    virtual void switchToCaptureView() = 0;
    virtual void switchToPlaybackView() = 0;

    // The playback side's playlist becomes the one take, shown as `fileName`; loading it into
    // the engine is a step of its own.
    virtual void setPlaylistClip(const TYDbTakeInfo& take, const std::string& fileName) = 0;
    virtual void loadPlaylistSelection() = 0;
    // The record side's engine: a recording, or a new segment of the one running, under the
    // names and tape id of `overrides`; a plain new segment (of the gang's channels when
    // ganged). Nothing happens on a channel without a record engine.
    virtual void recordWithOverrides(const RecOverrides& overrides) = 0;
    virtual void segmentBreakWithOverrides(const RecOverrides& overrides) = 0;
    virtual void segmentBreak() = 0;
    // The start timecode of the clip the playback engine holds; false without a playback engine.
    // Called on the thread that asks.
    virtual bool clipStartTimecode(TessarayTimecode& start) const = 0;
    // Switches the channel to the project of that id.
    virtual void setProjectId(int64_t id) = 0;
    // The interface's project update: project `name` (added when new) takes the JSON text, which
    // may carry the global settings in its member global_settings, as a project file's values
    // are taken at load: a value its setting cannot hold is refused with a log line and the rest
    // applies. False when the text is refused whole, or when no interface holds the channel.
    virtual bool updateProject(const std::string& name, const std::string& json) = 0;
    // The interface's restart, as its window asks for it: the program ends in order and a fresh
    // copy starts. False when no interface holds the channel.
    virtual bool restartProgram() = 0;
    // Writes the record side's current picture to `device` as PNG; false on a channel without
    // one. Called on the thread that asks for the picture, not only the GUI thread.
    virtual bool saveLivePicture(QIODevice& device) = 0;

    // The outside deck the channel drives as RS-422 master, through its remote deck controller:
    // none while no master line runs for the channel. Its IN or OUT point as the controller holds
    // it (a preset sent counts until the deck answers; cleared when none is held), preset or
    // reset on the deck; and the controller's auto flag, which chooses an IN to OUT record.
    virtual bool hasRemoteDeck() const = 0;
    virtual TessarayTimecodeValue remotePoint(bool in) const = 0;
    virtual void presetRemotePoint(bool in, const TessarayTimecodeValue& point) = 0;
    virtual void resetRemotePoint(bool in) = 0;
    virtual void setRemoteAuto(bool on) = 0;
};
