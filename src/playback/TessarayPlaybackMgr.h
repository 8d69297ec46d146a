#pragma once
// The playback engine of one output channel. It holds the playlist the channel plays (and,
// optionally, a second one cued to follow), opens the channel's output manager and registers
// itself there as the clock callback, so that the output clocks it once per output frame. Each
// tick runs on the thread pool: it moves the state machine on, takes one frame from the
// playlist and pushes it to the output, carries out at most one queued jump to a timecode and
// reports position, speed and jump completion. The manager has no thread of its own; while the
// outputs are stopped a Qt timer on its own thread takes the output's place as the clock.
//
// States: UNLOADED -> (load) PREROLL -> (first frame decoded) PAUSED <-> PLAY_REQ_PENDING ->
// (play queue decoded) PLAYING; the end of the playlist or of a clip pauses by itself; unload
// passes UNLOAD_REQ_PENDING until every clip is idle.
//
// Locks: the playlist lock guards the playlist and everything a tick touches, and comes before
// a clip's own locks; the state lock orders the commands that change state (play, pause, load,
// unload) and is taken before the playlist lock, never after it. The tick takes only the
// playlist lock. The async lock guards the queue of timecode jumps, inside the playlist lock.
// Reports go out as Qt signals: direct to a receiver on the caller's thread, queued from ticks.

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessaraySRWLock.h"
#include "buffers/TessarayAudioRoutingData.h"
#include "buffers/TessarayFrame.h"
#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaylist.h"
#include "utils/TessarayTimecode.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CharacterOutputSettings;
class TSYThreadPool;
class TessarayCachedAllocator;
class TessarayMediaAllocator;
class TessarayPreviewHandler;

class TessarayPlaybackMgr : public QObject, public TessarayOutputStreamerCallback {
    Q_OBJECT

public:
    enum State : int32_t {
        StateInvalid = -1,
        StateUnloaded = 0,
        StatePreroll = 1,
        StatePlayReqPending = 2,
        StatePlaying = 3,
        StatePaused = 4,
        StateUnloadReqPending = 5,
    };
    static const char* stateName(int32_t state);

    // A request the next tick carries out.
    struct AsyncEvent {
        static constexpr int32_t kJumpToTimecode = 0;
        int32_t type = -1;
        TessarayTimecodeValue timecode;
        bool preroll = false;
    };
    static const char* asyncEventName(int32_t type);

    struct LoadRequest {
        TessarayPlaylist::TPlaylist playlist;
        TessarayOutputMgr* outputMgr = nullptr;
        // 1 edit mode (the playlist stands for its current clip); any other value plays normally.
        int32_t loadMode = 0;
        uint64_t startIndex = 0;
        int32_t outputParam1 = 0;
        int32_t outputParam2 = 0;
        TessarayAudioRoutingData audioRouting;
    };

    // Ticks run on `pool`, which must outlive the manager. The parent's same-named signals
    // (those it has) repeat the manager's.
    TessarayPlaybackMgr(uint64_t channel, QObject* parent, TSYThreadPool& pool);
    // Waits for the ticks still running. The owner unloads first.
    ~TessarayPlaybackMgr() override;
    TessarayPlaybackMgr(const TessarayPlaybackMgr&) = delete;
    TessarayPlaybackMgr& operator=(const TessarayPlaybackMgr&) = delete;

    // Loading.
    bool loadPlaylist(const LoadRequest& request);
    void unload();
    bool cuePlaylist(TessarayPlaylist::TPlaylist playlist);
    void switchToCuedPlaylist();
    bool hasCuedPlaylist() const;
    // Runs `edit` under the playlist lock when `playlist` is the one loaded or cued here, so that
    // an edit of its clips or record from the interface never meets a tick halfway; false, and
    // `edit` not run, for any other playlist.
    bool editPlaylist(const TessarayPlaylist* playlist, const std::function<void()>& edit);

    // Transport.
    int play();
    bool pause();
    bool setPlaybackSpeed(float speed);
    float getPlaybackSpeed();
    bool setPlayDirection(int32_t direction);
    int32_t getPlayDirection();
    bool setPlayMode(int32_t mode);
    int32_t getPlayMode();
    bool setPlaylistMode(bool on);
    bool isPlaylistMode();
    TessarayResult stepForward(bool stepField);
    TessarayResult stepReverse(bool stepField);
    bool tryStepForward(bool stepField) { return stepForward(stepField) >= 0; }
    bool tryStepReverse(bool stepField) { return stepReverse(stepField) >= 0; }
    bool jumpToFrameClip(int32_t frame);
    bool jumpToFramePlaylist(int32_t frame, bool notify);
    bool jumpToFrameOffsetPlaylist(int32_t offset, int32_t direction);
    // Queued for the next tick.
    void jumpToTimecode(const TessarayTimecode& timecode, bool preroll);
    bool skipToStartPlaylist();
    bool skipToEndPlaylist();
    bool goToInPoint();
    bool goToOutPoint();
    bool cuePreviousClip();
    bool cueNextClip();

    // Outputs: closed while the video routing changes, the position timer clocking meanwhile.
    void startOutputs();
    void stopOutputs();
    // Flushes the current clip and fills it again from its position.
    void recueCurrentClip();
    void setUsePsf(bool on);
    bool getUsePsf();
    void setEndOfClipMode(int32_t mode) { m_endOfClipMode = mode; }
    int32_t getEndOfClipMode() const { return m_endOfClipMode; }
    void setClipNavigationMode(int32_t mode) { m_clipNavigationMode = mode; }
    int32_t getClipNavigationMode() const { return m_clipNavigationMode; }
    void setChannelOutputOption(int32_t option) { m_channelOutputOption = option; }
    void setScrubAudio(bool on) { m_scrubAudio = on; }
    bool isScrubAudio() const { return m_scrubAudio; }
    uint64_t getChannel() const { return m_channel; }
    void setChannel(uint64_t channel) { m_channel = channel; }

    // State.
    int32_t getState() const { return m_state.load(); }
    bool isPlaying() const;
    bool isPaused() const { return m_state.load() == StatePaused; }
    bool isLoaded() const { return m_playlistAttached.load(); }
    bool isUnloaded() const { return !isLoaded(); }
    bool isUnloadComplete();
    bool isTrickPlay();

    // In and out points: clip frames for the clip forms, playlist positions for the others.
    bool setClipInPoint(uint32_t frame);
    bool setClipOutPoint(uint32_t frame);
    // -1 clears a point.
    bool setClipInOutPoints(int64_t in, int64_t out);
    bool setClipInOutFromTimecodes(const TessarayTimecode& in, const TessarayTimecode& out);
    bool setClipInPointTimecode(const TessarayTimecode& timecode);
    bool setClipOutPointTimecode(const TessarayTimecode& timecode);
    void setClipInPointEnabled(bool on);
    void setClipOutPointEnabled(bool on);
    bool isClipInPointSet();
    bool isClipOutPointSet();
    bool isInPointEnabled();
    bool isOutPointEnabled();
    bool setPlaylistInPoint(uint32_t point, bool byUser);
    bool setPlaylistOutPoint(uint32_t point, bool byUser);
    void clearPlaylistInPoint();
    void clearPlaylistOutPoint();

    // Queries, each with its answer for when nothing playable is loaded.
    bool getClipName(std::string& name);
    std::string getClipTapeId();
    void getClipState(TessarayClipState& state);
    uint64_t getNumClips();
    uint64_t getCurrentClipIndex();
    bool isOffline();
    TessarayTimecode getClipDurationTimecode();
    TessarayTimecode getClipInOutDurationTimecode();
    TessarayTimecode getClipStartTimecode();
    TessarayTimecode getClipEndTimecode();
    TessarayTimecode getCurrentTimecode();
    uint32_t getPlaylistPosition();
    uint32_t getPlaylistStartPosition();
    uint32_t getPlaylistEndPosition();
    bool getElapsedTimecode(TessarayTimecode& timecode);
    bool getRemainingTimecode(TessarayTimecode& timecode);
    bool getElapsedTimecode(TessarayTimecodeValue& value);
    bool getRemainingTimecode(TessarayTimecodeValue& value);
    bool isFastForward();
    bool isRewind();
    int32_t getWrappingFormat();
    int32_t getVideoCodec();
    int32_t getQuality();
    int32_t getPixelFormat();
    int32_t getResolution();
    int32_t getFrameRate();
    int32_t getNumAudioChannels();
    bool hasAudio();
    bool isStereo3D();
    bool isStill();
    bool isInterlaced();
    int32_t getTimecodeRate();

    // Output switches; they work with and without a playlist.
    void setCharacterOverlayEnabled(bool on);
    bool isCharacterOverlayEnabled() const { return m_characterOverlayEnabled; }
    void setCaptionsEnabled(bool on);
    bool isCaptionsEnabled() const { return m_captionsEnabled; }
    void enableAudioMonitor();
    void disableAudioMonitor();
    void setAudioMonitorPair(TessarayChannelPair pair);
    void setLut(bool enabled, const std::string& lutFile);
    void setCharacterOutputSettings(const CharacterOutputSettings& settings);
    void setAudioRouting(const TessarayAudioRoutingData& routing);
    TessarayPreviewHandler* getPreviewHandler() const;
    int flushOutput();
    void clearOverlayTexts();

    // The clock.
    void frameSync() override;
    // A frame this manager sent is on the card's output: the position and the timecodes the
    // manager reports are that frame's from now on, not those of the frames still on their way.
    void frameAired(const TessarayFrame& frame) override;
    // Ticks that came, ticks run to the end, and ticks dropped because one was running, one
    // waiting and the most owed already (or no job could start): once the last two add up to the
    // first, every tick that came has been handled.
    uint64_t ticksReceived() const { return m_ticksReceived.load(); }
    uint64_t ticksProcessed() const { return m_ticksProcessed.load(); }
    uint64_t ticksDropped() const { return m_ticksDropped.load(); }

signals:
    void videoOutputChanged();
    void resolutionChanged();
    void pixelFormatChanged();
    void frameRateChanged();
    void videoCodecChanged();
    void qualityChanged();
    void numAudioChannelsChanged();
    void wrappingFormatChanged();
    void playStateChanged();
    void fastForwardChanged();
    void rewindChanged();
    void playbackSpeedChanged();
    void playModeChanged();
    void clipDurationChanged();
    void clipStartTimecodeChanged();
    void clipEndTimecodeChanged();
    void currentTimecodeChanged();
    void dropChanged();
    void clipInPointEnabledChanged();
    void clipOutPointEnabledChanged();
    void playlistInPointEnabledChanged();
    void playlistOutPointEnabledChanged();
    void clipStartPositionChanged();
    void clipEndPositionChanged();
    void playlistPositionChanged(bool byUser = true);
    void playlistStartPositionChanged(bool byUser = true);
    void playlistEndPositionChanged(bool byUser = true);
    void characterOverlayEnabledChanged();
    void captionsEnabledChanged();
    void fileFinished();
    void jumpComplete();
    void usePsfChanged();
    void jumpTCComplete();
    // A load the output refused, in words for the operator: the clip, its picture and why.
    void loadRefused(const QString& text);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using TPlaylist = TessarayPlaylist::TPlaylist;
    using TClip = TessarayPlaylist::TClip;

    // The playlist guard: a playlist with a current clip of at least one frame. The locking
    // form takes the playlist lock and keeps it when it passes.
    bool guardLocked();
    bool guardHeld() const;
    void setState(int32_t state);
    void setStateLocked(int32_t state);
    TessarayResult loadPlaylistInternal(const LoadRequest& request);
    // Logs and reports a load the output cannot play, with the output's reason.
    void refuseLoad(const TessarayOutputStreamerSettings& settings, const std::string& why);
    void attachPlaylist(TPlaylist playlist, uint64_t startIndex, int32_t loadMode);
    void detachPlaylist();
    TessarayOutputStreamerSettings getOutputSettings();
    bool openOutput(const TessarayOutputStreamerSettings& settings);
    void closeOutput();
    void releaseCuedPlaylist();
    TessarayResult handleJumpToFrame(int32_t frame, bool notify);
    TessarayResult cueClipFrame(int32_t frame);
    TessarayResult step(int32_t delta, bool stepField);
    bool navigate(const char* name, void (TessarayPlaylist::*go)());
    // Clip by clip with navigation mode 1, else by the current clip's start or end first.
    bool cueClip(void (TessarayPlaylist::*byClip)(), void (TessarayPlaylist::*byEdge)());
    void armFrameJump(int32_t target);
    void cancelTimecodeJump();
    void queueAsyncEvent(std::shared_ptr<AsyncEvent> event);
    // Waits for the ticks that clear an unload; ends at once when nothing playable is attached.
    void waitForUnload();

    // The tick.
    static void frameSyncJob(void* self);
    void processFrameSync();
    // A tick of the manager's own a frame from now, for a cue whose first picture is still being
    // decoded: the card's output ticks only for frames it was given, so none would come again.
    void tickAgainWhileCueing();
    // What the tick does with the frame it sends: mutes its audio, holds the position (the same
    // frame again), plays its audio backwards, tags it for the timing trace.
    struct SchedPlayOptions {
        bool mute = false;
        bool hold = false;
        bool reverse = false;
        bool tag = false;
    };
    TessarayResult schedPlay(SchedPlayOptions options);
    bool takeFakePrerollFrame(TessarayFrame& frame, bool hold);
    void handleAsyncEvent(const AsyncEvent& event);
    TessarayResult processJumpToTimecode(const TessarayTimecodeValue& value, bool preroll);
    bool checkTimecodeJumpComplete(const TessarayTimecode& timecode);
    bool isFirstFrameReady() const;
    bool isScheduleReady() const;
    void reverseAudio(TessarayFrame& frame);
    void stampOverlayTexts(TessarayFrame& frame);
    std::string getTransportText();
    // From `position` to the out point, or to the end.
    TessarayTimecode remainingTimecode(uint32_t position) const;
    // The frames on their way to the card and the one on air (TessarayPlaybackMgrAired.cpp).
    // Noted under the playlist lock once the frame is sent, with its clip's timecode then.
    void noteSent(const TessarayFrame& frame, const TessarayTimecode& clipTimecode);
    void forgetAired();
    // What the queries report, under the playlist lock: the frame on air's position and clip
    // timecode while the output tells its aired frames, else the playlist's own.
    uint32_t reportedPosition() const;
    TessarayTimecode reportedClipTimecode() const;
    TessarayTimecode playlistTimecode(uint32_t frames) const;
    TessarayResult sendFrameToOutput(TessarayFrame& frame);

    // In and out points.
    void syncPositionToClipInOut();
    void syncPositionToPlaylistInOut(uint32_t position);
    void applyClipPoint(bool in, int64_t frame, TessarayPlaybackClip& clip);

    void setAudioMonitor(bool on);

    // Queries: `read` of the playlist or of its current clip under the guard, else `fallback`.
    template <class T, class Read>
    T readPlaylist(T fallback, Read read);
    template <class T, class Read>
    T readClip(T fallback, Read read);

    std::atomic<uint64_t> m_channel;
    TSYThreadPool& m_pool;
    std::atomic<int32_t> m_state{StateInvalid};
    TessarayCritSec m_stateLock;
    TessarayCritSec m_playlistLock;

    // Guarded by the playlist lock unless atomic.
    TPlaylist m_playlist;
    std::atomic<bool> m_playlistAttached{false};
    int32_t m_loadMode = 0;
    float m_lastSpeed = 1.0f;
    const int32_t m_lastDirection = 1;
    uint32_t m_lastPosition = 0;
    TessarayAudioRoutingData m_audioRouting;
    TPlaylist m_cuedPlaylist;
    std::atomic<bool> m_hasCuedPlaylist{false};
    // Decoded pictures: locked blocks of the media allocator, reused through a cache while
    // clips play and given back when the playlist is detached.
    std::shared_ptr<TessarayCachedAllocator> m_frameAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
    std::atomic<TessarayOutputMgr*> m_outputMgr{nullptr};
    std::atomic<TessarayPlayerHandle> m_outputHandle{0};
    std::atomic<bool> m_outputOpen{false};
    std::atomic<bool> m_audioMonitorEnabled{false};
    std::atomic<bool> m_captionsEnabled{false};
    std::atomic<bool> m_characterOverlayEnabled{false};
    TessarayEvent m_unloadEvent;
    std::map<int32_t, std::string> m_overlayTexts;
    std::atomic<int32_t> m_overlayTimecodeSource{7};
    bool m_fakePrerollActive = false;
    TessarayTimecode m_fakePrerollTimecode;
    TessarayFrame m_holdFrame{0};
    bool m_tcJumpPending = false;
    TessarayTimecode m_tcJumpTarget;
    int32_t m_tcJumpSettle = 3;
    int32_t m_frameJumpTarget = 0;
    bool m_frameJumpPending = false;
    int32_t m_frameJumpWait = 2;
    int32_t m_frameJumpCountdown = 0;
    bool m_playJustStarted = false;
    int32_t m_playStartDelay = 0;
    int64_t m_playStopwatch = 0;
    int32_t m_positionTimerId = 0;
    std::atomic<int32_t> m_endOfClipMode{1};
    // 1 steps clip by clip; any other value goes to the current clip's start or end first.
    std::atomic<int32_t> m_clipNavigationMode{0};
    std::atomic<int32_t> m_channelOutputOption{0};
    int32_t m_outputParam1 = 0;
    int32_t m_outputParam2 = 0;
    std::atomic<int32_t> m_fieldPhase{1};
    std::atomic<bool> m_scrubAudio{false};
    std::deque<std::shared_ptr<AsyncEvent>> m_asyncEvents;
    TessaraySRWLock m_asyncLock;

    // What the output was sent, oldest first, until it airs; the last one aired.
    struct SentFrame {
        uint64_t id = 0;
        TessarayTimecode timecode; // of the frame's own source, as the output gets it
        uint32_t position = 0;
        TessarayTimecode clipTimecode;
    };
    mutable std::mutex m_airedLock;
    std::deque<SentFrame> m_sent;
    std::optional<SentFrame> m_aired;

    // Ticks in flight: at most one running and one waiting; the ticks that came meanwhile are
    // owed and run by the running job.
    std::mutex m_tickLock;
    std::condition_variable m_tickDone;
    int32_t m_pendingTicks = 0;
    int32_t m_ticksOwed = 0;
    std::atomic<uint64_t> m_ticksReceived{0};
    std::atomic<uint64_t> m_ticksProcessed{0};
    std::atomic<uint64_t> m_ticksDropped{0};
};

template <class T, class Read>
T TessarayPlaybackMgr::readPlaylist(T fallback, Read read)
{
    if (!guardLocked())
        return fallback;
    std::lock_guard<TessarayCritSec> held(m_playlistLock, std::adopt_lock);
    return read(*m_playlist);
}

template <class T, class Read>
T TessarayPlaybackMgr::readClip(T fallback, Read read)
{
    return readPlaylist(fallback, [&](TessarayPlaylist& playlist) { return T(read(*playlist.getCurrentClip())); });
}

// Repeats the manager's signals on the same-named signals of `parent` that it has.
void connectPlaybackSignals(TessarayPlaybackMgr* manager, QObject* parent);
