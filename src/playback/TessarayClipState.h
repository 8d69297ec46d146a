#pragma once
// The record of one clip loaded for playback: the media values of its file (set once by the
// opening code, before the clip is shared, and read without a lock), its in and out points and
// the transport values that the playlist and the playback manager change all the time, which
// live under the record's own re-entrant lock.
//
// Frame numbers are unsigned and count timecode frames: the first frame is the start timecode
// as a frame count. An unset in or out point is 0xFFFFFFFF. A copy of the record takes the
// transport block under the source's lock, so it never mixes an old and a new block.
//
// Lock order: a playback clip's own lock and the playlist lock come before this lock; this lock
// is held only around its own fields.

#include "base/TessarayCritSec.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

constexpr uint32_t kNoFrame = 0xFFFFFFFF;
// The play mode that lets frames before the start frame play (as black pre-roll).
constexpr int32_t kPlayModePreroll = 7;
constexpr int32_t kPlayModeLoop = 1;
constexpr int32_t kPlayModePingPong = 2;

struct ClipGeometry {
    TessarayResolution_t resolution = -1;
    uint32_t width = 0;
    uint32_t height = 0;
    bool interlaced = false;
};

class TessarayClipState {
public:
    explicit TessarayClipState(std::string path);
    TessarayClipState(const TessarayClipState& other);
    TessarayClipState& operator=(const TessarayClipState& other);
    virtual ~TessarayClipState() = default;

    // The timecode of `frame`, under the lock; a playback clip answers with its held frame's own.
    virtual void getFrameTimecode(TessarayTimecode& timecode, uint32_t frame);
    virtual void setClipIndex(uint64_t index) { m_clipIndex = index; }
    // The start timecode advanced by frame - startFrame (unsigned): frames at its own base,
    // milliseconds for an IRIG value, frame durations for a value in seconds. No lock.
    virtual void getTimecodeAtFrame(TessarayTimecode& timecode, uint32_t frame) const;

    // Media values.
    void setMediaInfo(int32_t videoChannels, int32_t audioChannels, uint32_t frameCount,
                      TessarayResolution_t resolution, TessarayFramerate_t frameRate,
                      TessarayPixelFormat_t pixelFormat, TessarayCodec codec, TessarayQuality quality,
                      TessarayWrapper wrapper, const TessarayTimecode& startTimecode);
    // Start, end and duration timecodes; the start and end frames stay.
    void setStartTimecode(const TessarayTimecode& timecode);
    void setFrameCount(uint32_t count);
    void setStartFrame(uint32_t frame);
    void setGeometry(const ClipGeometry& geometry) { m_geometry = geometry; }
    void setName(const std::string& name) { m_name = name; }
    void setWrapper(TessarayWrapper wrapper) { m_wrapper = wrapper; }
    void setCodec(TessarayCodec codec) { m_codec = codec; }
    void setQuality(TessarayQuality quality) { m_quality = quality; }
    void setPixelFormat(TessarayPixelFormat_t format) { m_pixelFormat = format; }
    void setFrameRate(TessarayFramerate_t rate) { m_frameRate = rate; }
    void setAudioChannels(int32_t channels) { m_audioChannels = channels; }
    void setVideoChannels(int32_t channels) { m_videoChannels = channels; }
    void setDropFrame(bool dropFrame) { m_dropFrame = dropFrame; }
    void setTapeId(const std::string& tapeId) { m_tapeId = tapeId; }
    void markHasTimecode() { m_hasTimecode = true; }
    void markStill() { m_isStill = true; }

    std::string getName() const { return m_name; }
    uint64_t getClipIndex() const { return m_clipIndex; }
    uint32_t getFrameCount() const { return m_frameCount; }
    uint32_t getStartFrame() const { return m_startFrame; }
    uint32_t getEndFrame() const { return m_endFrame; }
    TessarayWrapper getWrapper() const { return m_wrapper; }
    TessarayCodec getCodec() const { return m_codec; }
    TessarayQuality getQuality() const { return m_quality; }
    TessarayPixelFormat_t getPixelFormat() const { return m_pixelFormat; }
    TessarayFramerate_t getFrameRate() const { return m_frameRate; }
    int32_t getAudioChannels() const { return m_audioChannels; }
    int32_t getVideoChannels() const { return m_videoChannels; }
    bool isDropFrame() const { return m_dropFrame; }
    std::string getTapeId() const { return m_tapeId; }
    bool hasTimecode() const { return m_hasTimecode; }
    bool isStill() const { return m_isStill; }
    const ClipGeometry& getGeometry() const { return m_geometry; }
    bool isInterlaced() const { return m_geometry.interlaced; }
    bool hasAudio() const { return m_audioChannels != 0; }
    bool isStereo3D() const { return m_videoChannels == 2; }
    int32_t getTimecodeBase() const;
    // Width, height and scan of a resolution code; 0 x 0 progressive outside 0 to 16.
    static ClipGeometry frameGeometryOf(TessarayResolution_t resolution);
    TessarayTimecode getStartTimecode() const { return m_startTimecode; }
    TessarayTimecode getEndTimecode() const { return m_endTimecode; }
    TessarayTimecode getDurationTimecode() const { return m_durationTimecode; }

    // Transport values, each under the lock.
    uint32_t getCurrentFrame() const;
    void setCurrentFrame(uint32_t frame);
    TessarayTimecode getCurrentTimecode() const;
    void setCurrentTimecode(const TessarayTimecode& timecode);
    float getSpeed() const;
    void setSpeed(float speed);
    int32_t getDirection() const;
    void setDirection(int32_t direction);
    int32_t getPlayMode() const;
    void setPlayMode(int32_t mode);
    bool getEditMode() const;
    void setEditMode(bool on);
    void setPlaylistMode(bool on);
    bool getPlaylistMode() const { return m_playlistMode; }

    // In and out points: the setters clamp into [startFrame, endFrame] and enable the point.
    uint32_t getClipInPoint() const;
    uint32_t getClipOutPoint() const;
    uint32_t getPlaylistInPoint() const;
    uint32_t getPlaylistOutPoint() const;
    bool isClipInEnabled() const;
    bool isClipOutEnabled() const;
    bool isPlaylistInEnabled() const;
    bool isPlaylistOutEnabled() const;
    void setClipInPoint(uint32_t frame) { setPoint(m_clipIn, m_clipInEnabled, frame); }
    void setClipOutPoint(uint32_t frame) { setPoint(m_clipOut, m_clipOutEnabled, frame); }
    void setPlaylistInPoint(uint32_t frame) { setPoint(m_playlistIn, m_playlistInEnabled, frame); }
    void setPlaylistOutPoint(uint32_t frame) { setPoint(m_playlistOut, m_playlistOutEnabled, frame); }
    void clearClipInPoint() { clearPoint(m_clipIn, m_clipInEnabled); }
    void clearClipOutPoint() { clearPoint(m_clipOut, m_clipOutEnabled); }
    void clearPlaylistInPoint() { clearPoint(m_playlistIn, m_playlistInEnabled); }
    void clearPlaylistOutPoint() { clearPoint(m_playlistOut, m_playlistOutEnabled); }

    // Derived values: the locked forms take the lock, the *Unlocked forms are for callers that
    // hold it. The clip pair is the clip's own marked part; the active range is where it plays.
    uint32_t getClipInFrame() const;
    uint32_t getClipOutFrame() const;
    uint32_t getClipInOutDuration() const;
    uint32_t getInFrame() const;
    uint32_t getOutFrame() const;
    uint32_t getInOutDuration() const;
    uint32_t getClipInFrameUnlocked() const;
    uint32_t getClipOutFrameUnlocked() const;
    uint32_t getInFrameUnlocked() const;
    uint32_t getOutFrameUnlocked() const;
    // Edit mode on: the clip pair as stored; off: the playlist pair; enabled flags not read.
    uint32_t getMarkedDuration() const;
    void getInTimecode(TessarayTimecode& timecode) const;
    void getOutTimecode(TessarayTimecode& timecode) const;
    void getInOutDurationTimecode(TessarayTimecode& timecode) const;
    void getCurrentFrameTimecode(TessarayTimecode& timecode) const;
    bool isFrameInClip(uint32_t frame) const;
    uint32_t clampToClip(uint32_t frame) const;
    uint32_t clampToClipInOut(uint32_t frame) const;
    uint32_t clampToActiveRange(uint32_t frame) const;
    bool isInActiveRange(uint32_t frame) const;

protected:
    // The transport lock, for a subclass that reads several transport values that must agree.
    TessarayCritSec& stateLock() const { return m_lock; }
    // A timecode of `count` frames at the clip's base and drop-frame style.
    TessarayTimecode durationOf(uint32_t count) const;

private:
    void copyFrom(const TessarayClipState& other);
    void setPoint(uint32_t& point, bool& enabled, uint32_t frame);
    void clearPoint(uint32_t& point, bool& enabled);

    std::string m_name;
    uint64_t m_clipIndex = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_startFrame = 0;
    uint32_t m_endFrame = 0;
    TessarayWrapper m_wrapper = -1;
    TessarayCodec m_codec = -1;
    TessarayQuality m_quality = -1;
    TessarayPixelFormat_t m_pixelFormat = -1;
    ClipGeometry m_geometry;
    TessarayFramerate_t m_frameRate = -1;
    int32_t m_audioChannels = 0;
    int32_t m_videoChannels = 0;
    bool m_dropFrame = false;
    bool m_hasTimecode = false;
    TessarayTimecode m_startTimecode;
    TessarayTimecode m_endTimecode;
    TessarayTimecode m_durationTimecode;
    std::string m_tapeId;
    bool m_isStill = false;
    bool m_editMode = false;

    mutable TessarayCritSec m_lock;
    uint32_t m_currentFrame = 0;
    TessarayTimecode m_currentTimecode;
    float m_speed = 0.0f;
    int32_t m_direction = 1;
    int32_t m_playMode = 0;
    bool m_clipInEnabled = false;
    bool m_clipOutEnabled = false;
    uint32_t m_clipIn = kNoFrame;
    uint32_t m_clipOut = kNoFrame;
    bool m_playlistInEnabled = false;
    bool m_playlistOutEnabled = false;
    uint32_t m_playlistIn = kNoFrame;
    uint32_t m_playlistOut = kNoFrame;
    bool m_playlistMode = false;
};
