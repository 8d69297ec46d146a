#pragma once
// What a channel plays: an ordered list of playback clips laid end to end, the playlist record
// and the transport values that the playback manager sets and the playlist copies into its
// current clip.
//
// Each clip contributes its clip pair (its own in to out points, or its whole length in
// playlist mode) to the playlist; position 0 is the pair in of clip 0. The playlist in and out
// points are kept twice: as playlist positions in the record (what is stored and shown) and as
// clip frames on the clips that hold them (what the clips play by). In edit mode the playlist
// stands for its current clip alone: positions count from that clip's first frame and the in
// and out points are the clip's own.
//
// No lock of its own: the playback manager calls it under its playlist lock. Each access to a
// clip's values takes only that clip state's lock, never two at once.

#include "playback/PlaybackCodes.h"
#include "playback/TessarayPlaybackClip.h"
#include "utils/TYDbPlaylistInfo.h"

#include <memory>
#include <vector>

class TessarayDriveDB;

// Play modes beside those the clip acts on itself (loop, back-and-forth, pre-roll).
constexpr int32_t kPlayModeNormal = 0;
constexpr int32_t kPlayModePlaylist = 3;
constexpr int32_t kPlayModePlaylistLoop = 5;
constexpr int32_t kPlayModePlaylistPingPong = 6;
constexpr int32_t kPlayModeInOutLoop = 8;

class TessarayPlaylist : public TYDbPlaylistInfo {
public:
    using TPlaylist = std::shared_ptr<TessarayPlaylist>;
    using TClip = std::shared_ptr<TessarayPlaybackClip>;

    // The clip list. Indexes below the count unless said otherwise.
    uint64_t getNumClips() const { return m_clips.size(); }
    bool isEmpty() const { return m_clips.empty(); }
    // Null for an empty list.
    TClip getClip(uint64_t index) const;
    TClip getFirstClip() const { return m_clips.front(); }
    TClip getLastClip() const { return m_clips.back(); }
    // Null when the current index is not below the count.
    TClip getCurrentClip() const;
    bool hasCurrentClip() const { return m_currentIndex < m_clips.size(); }
    uint64_t getCurrentIndex() const { return m_currentIndex; }
    std::string getCurrentClipName() const;
    // False, and nothing changes, when index is not below the count.
    bool setCurrentIndex(uint64_t index);
    void clear();

    // Building. The single clips made here look their files up in the clip database (not owned,
    // and it must outlive them) and register those it has no row for. A take whose media does
    // not open is left out. With readers (one per take, in take order) each clip reads through
    // its take's reader and takes the take's media values. The record takes its output format
    // from the first clip.
    static TPlaylist createFromTakes(TessarayDriveDB& database, const std::vector<TYDbTakeInfo>& takes,
                                     const std::vector<std::string>& fileNames,
                                     const std::vector<std::shared_ptr<TessarayMediaFileReader>>& readers);
    // Inserts the take's clip at index (0 to the count); false when it does not open or its
    // output settings differ from the first clip's.
    bool addTakeToList(TessarayDriveDB& database, const TYDbTakeInfo& take, const std::string& fileName,
                       uint64_t index);
    bool addStillSequenceToList(const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& imageFileNames,
                                uint64_t index);
    // The record's rate, drop flag, pixel format and resolution from the first clip, and clip
    // timecodes played out; nothing for an empty list. A playlist that starts empty takes its
    // format from the first clip added.
    void takeOutputFormatFromFirstClip();

    // Loading a playlist file: its entries in the order of their positions (a still sequence
    // before a clip at the same position), then its record with the in and out points placed.
    // A clip that cannot be used, on a drive the database does not know or with media that does
    // not open, stays as an offline placeholder of its take's length (1 frame for a file without
    // a row), so that saving the playlist keeps it, and marks the playlist offline. A path
    // without a drive letter is a path of this machine and needs no drive. A still image the
    // database has no row for gets one, with its thumbnail, under its folder; an image whose row
    // cannot be made is left out. The record's folder is the file's folder row, made when new.
    // TSY_OK; TSY_E_PLAYLIST_OFFLINE, with the whole playlist made, when a clip is offline; the
    // reader's failure, with a null playlist, when the file cannot be read.
    static TessarayResult loadFromFile(TessarayDriveDB& database, const std::string& path, int64_t id,
                                       TPlaylist& playlist);
    // The file of a stored playlist record: its name with ".cpl" in its folder. The results of
    // loadFromFile; TSY_E_FAIL, with a null playlist, when the folder is unknown.
    static TessarayResult loadFromPlaylistInfo(TessarayDriveDB& database, const TYDbPlaylistInfo& record,
                                               TPlaylist& playlist);
    bool isOffline() const { return m_offline; }
    void setOffline(bool on) { m_offline = on; }

    // Editing. Every clip carries its index; the current, in-point, out-point and cued clips
    // stay the same clips across an edit, so their indexes follow them.
    void appendClip(TClip clip);
    // index at most the count.
    void insertClip(TClip clip, uint64_t index);
    void removeClip(uint64_t index);
    bool moveClipLeft(uint64_t index);
    bool moveClipRight(uint64_t index);
    bool duplicateClip(uint64_t index);

    // Saving: one entry per clip, at its index, with its own in and out points.
    void save(std::vector<PlaylistClipEntry>& clipEntries, std::vector<PlaylistSequenceEntry>& sequenceEntries) const;
    void updateDuration() { duration = getDuration(); }

    // Positions and durations, in frames.
    // Sum of the clip pairs before the clip; 0 when index is not below the count.
    uint32_t getClipStartOffset(uint64_t index) const;
    // The clip under a playlist position and its clip frame; null (frame untouched) past the end.
    TClip findClipAtPosition(uint32_t position, uint32_t& clipFrame) const;
    uint32_t getDuration() const;
    uint32_t getInOutDuration() const;
    // A current clip must exist.
    uint32_t getPosition() const;
    uint32_t getInPosition() const;
    uint32_t getOutPosition() const;
    uint64_t getFirstIndex() const;
    uint64_t getLastIndex() const;
    int32_t getMaxAudioChannels() const;
    bool anyClipHasPlaylistInPoint() const;
    bool anyClipHasPlaylistOutPoint() const;

    // In and out points: playlist positions, or the current clip's own points in edit mode.
    bool isInPointEnabled() const;
    bool isOutPointEnabled() const;
    // -1 when none.
    int32_t getInPoint() const;
    int32_t getOutPoint() const;
    void setInPoint(uint32_t position);
    void setOutPoint(uint32_t position);
    void clearInPoint();
    void clearOutPoint();
    // Put the point on the clip under position; false (nothing changes) past the end. The
    // record's positions and flags stay as they are.
    bool placePlaylistInPoint(uint32_t position);
    bool placePlaylistOutPoint(uint32_t position);
    void clearPlaylistInPoint();
    void clearPlaylistOutPoint();
    // Takes every record field and places the record's enabled points on the clips.
    void assignInfo(const TYDbPlaylistInfo& record);

    // Transport values, copied into the current clip.
    int32_t getDirection() const { return m_direction; }
    float getSpeed() const { return m_speed; }
    int32_t getPlayMode() const { return m_playMode; }
    bool isPlaylistMode() const { return m_playlistMode; }
    bool isEditMode() const { return m_editMode; }
    void setDirection(int32_t direction);
    void setSpeed(float speed);
    void setPlayMode(int32_t mode);
    void setPlaylistMode(bool on);
    void setEditMode(bool on) { m_editMode = on; }
    // The GOP-timecode option of every clip's reads.
    void setClipReadOption(bool on);

    // Record values.
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    uint32_t getStartTimecodeFrames() const { return start_tc_frames; }
    void setStartTimecodeFrames(uint32_t frames) { start_tc_frames = frames; }
    // Rates other than 29.97 and 59.94 have no drop-frame timecode.
    void setFrameRate(int32_t code);
    void setDrop(bool on);
    bool isInterlaced() const;
    int32_t getTimecodeBase() const;
    int32_t getPitch() const;

    // The current clip's timecodes; a current clip must exist.
    TessarayTimecode getCurrentClipStartTimecode() const;
    TessarayTimecode getCurrentClipEndTimecode() const;
    TessarayTimecode getCurrentClipDurationTimecode() const;
    TessarayTimecode getCurrentClipInOutDurationTimecode() const;
    TessarayTimecode getCurrentClipTimecode() const;

    // Attachment to a playback manager. The allocator goes to every clip the playlist activates.
    void initPlayback(std::shared_ptr<TessarayAllocator> frameAllocator, uint64_t startIndex, bool cue, bool editMode,
                      int32_t direction, float speed);
    void deinitPlayback();
    // Every idle clip is deactivated; true, with the transport values reset, when all were idle.
    bool resetWhenIdle();

    // Clip activation and the cued clip: at most one clip, already reading and decoding at the
    // frame it will play first, waits to become current.
    void activateClip(const TClip& clip, int32_t direction, float speed, uint32_t frame);
    void deactivateClip(const TClip& clip);
    void cueClipAtFrame(const TClip& clip, uint32_t frame);
    void commitCuedClip();
    TClip getCuedClip() const { return m_cuedClip; }

    // Cue commands; none commits except where said.
    void cueFirstClip();
    void cueNextClip();
    void cuePrevClip();
    void cueAtPosition(uint32_t position);
    void cueCurrentClipAtFrame(uint32_t frame);
    void recueCurrentClip();
    // These commit (except in edit mode, where the current clip is moved in place).
    void skipToStart();
    void skipToEnd();
    void goToInPoint();
    void goToOutPoint();
    // Clip navigation; a current clip must exist. Each commits.
    void goToClipStartOrPrevious();
    void goToClipEndOrNext();
    void goToPreviousClip();
    void goToNextClip();
    void jumpToPosition(uint32_t position);
    // Which clip follows the current one under the play mode.
    bool canCueNext() const;
    bool canCuePrev() const;
    uint64_t getNextIndex() const;
    uint64_t getPrevIndex() const;

    // The step of one output frame: the current clip's next ready frame (the cued clip's once
    // the current one ran dry), stamped with its timecode; the last frame again when none is
    // ready. False only without a current clip.
    bool getNextFrame(TessarayFrame& frame, bool hold, bool& clipChanged, bool& endOfPlaylist, bool& lastScheduled);

private:
    // Renews the current clip's queue from its current frame after a transport change.
    void rescheduleCurrentClip() const;
    // Where a clip starts and ends playing: its clip pair in edit mode, else its active range.
    uint32_t startOf(const TessarayPlaybackClip& clip) const;
    uint32_t endOf(const TessarayPlaybackClip& clip) const;
    void cueAndCommit(const TClip& clip, uint32_t frame);
    // What the skip and go-to-point commands share: an empty playlist stays as it is; in edit
    // mode the current clip is cued at its `editFrame`, otherwise the clip `pick` names is cued
    // at its `playFrame` and committed.
    using ClipFrame = uint32_t (*)(const TessarayPlaybackClip&);
    void cueEdge(TClip (*pick)(const TessarayPlaylist&), ClipFrame editFrame, ClipFrame playFrame);
    // Cues what follows the current clip in the play direction, when the play mode allows it.
    // A playlist that follows its clip with itself restarts it only once it has played out.
    bool followingIsCurrent() const;
    void cueFollowing();
    void stampTimecode(TessarayFrame& frame) const;
    // Inserts a clip that opened, unless it does not match the first clip's output settings.
    bool insertMatching(const TClip& clip, uint64_t index, const char* what, const char* caller);
    // Sets every clip's index from `from` on to its position.
    void renumberFrom(uint64_t from);
    void swapClips(uint64_t a, uint64_t b);

    std::vector<TClip> m_clips;
    std::shared_ptr<TessarayAllocator> m_frameAllocator;
    TClip m_cuedClip;
    TessarayFrame m_lastFrame{0};
    bool m_hasLastFrame = false;
    uint64_t m_currentIndex = 0;
    uint64_t m_inClipIndex = 0;
    uint64_t m_outClipIndex = 0;
    int32_t m_direction = 1;
    int32_t m_playMode = kPlayModePlaylist;
    float m_speed = 1.0f;
    bool m_playlistMode = false;
    bool m_editMode = false;
    bool m_offline = false;
};
