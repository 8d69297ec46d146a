#pragma once
// One clip of a playlist as the playback engine plays it. Positions to play wait in the
// scheduled play queue; for each the clip makes a playback frame, has it read by its reader
// thread and decoded by the least busy of its decoder threads into a picture from the frame
// allocator, and keeps it in its frame map until it has been played and is no longer wanted.
// The playlist activates the clip, takes one ready frame per output frame with
// getNextReadyFrame and deactivates the clip afterwards.
//
// Frame states: Free (new, failed, cancelled) -> ReadQueued -> Read -> Decoding -> Ready, or
// straight to Ready for a black pre-roll frame. A frame is in flight while ReadQueued or
// Decoding; an in-flight frame is never erased: freeing it cancels its request and marks it,
// and it is erased when its read or decode comes back.
//
// The clip lock (re-entrant) guards the frame map, the queues, the bad frames and the counters.
// Lock order: the playlist lock, the clip lock, then the clip state's lock or a thread's
// request lock. The threads call readDone and decodeDone without holding their request lock.
// Callers serialise activation, deactivation, opening, queue rebuilding and delivery.
//
// Frame numbers are absolute (start frame + offset); the reader thread is given offsets.

#include "base/TessarayCritSec.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayPlaybackFrame.h"
#include "playback/TessarayClipState.h"
#include "utils/PlaylistEntry.h"
#include "utils/TYDbTakeInfo.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TessarayMediaFileReader;
class TessarayVideoFrameBuffer;
class TessarayReaderThread;
class TessarayDecoderThread;

class TessarayPlaybackClip : public TessarayClipState {
public:
    explicit TessarayPlaybackClip(std::string path);
    ~TessarayPlaybackClip() override;
    TessarayPlaybackClip(const TessarayPlaybackClip&) = delete;
    TessarayPlaybackClip& operator=(const TessarayPlaybackClip&) = delete;

    // The held frame's own timecode, else the clip state's timecode at the frame.
    void getFrameTimecode(TessarayTimecode& timecode, uint32_t frame) override;
    // Also renumbers the held frames.
    void setClipIndex(uint64_t index) override;

    virtual bool hasIrigDatabase() { return false; }
    // Whether the clip database holds another length for the clip's file (given in `duration`).
    virtual bool hasDurationChanged(uint32_t& /*duration*/) { return false; }
    // The media fields of a take record from the clip state.
    virtual void getTakeInfo(TYDbTakeInfo& take);
    virtual bool open(int32_t formatCode, const TYDbTakeInfo* take,
                      std::shared_ptr<TessarayMediaFileReader> reader) = 0;
    virtual bool openFromTakes(const std::vector<TYDbTakeInfo>& takes) = 0;
    virtual bool primeAtCurrentFrame() = 0;
    virtual bool isSequence() const = 0;
    virtual std::shared_ptr<TessarayPlaybackClip> clone() = 0;
    // Appends the clip's entry, positioned at its index, with its own in and out points.
    virtual void addToPlaylistContent(PlaylistContent& content) = 0;

    // Lifecycle.
    // Starts the reader thread and the decoder threads and keeps the allocator; false (the
    // allocator not kept) when the clip is already active or a thread does not start.
    bool activate(std::shared_ptr<TessarayAllocator> frameAllocator);
    // Frees every frame and stops the threads; afterwards nothing is in flight and no frame held.
    void deactivate();
    bool isActive() const { return m_readerThread != nullptr; }
    bool isIdle();
    bool resetIfIdle();
    void flushFrames();
    // Speed 1, forward, current frame at the start of the active range; counters and queues
    // empty. The caller serialises it with everything else (no lock taken).
    void resetPlayState();

    // Calls from the threads.
    TessarayResult readDone(uint32_t relativeFrame, TessarayResult result);
    TessarayResult decodeDone(uint32_t frame, TessarayResult result);
    // What a decoder thread's flush does for each pending frame, in place of decodeDone.
    void returnFlushedDecode(uint32_t frame);

    void freeFrame(uint32_t frame);
    void markBadFrame(uint32_t frame);
    bool isBadFrame(uint32_t frame);
    void framePlayed(uint32_t frame);
    void setGopTimecode(bool on) { m_gopTimecode = on; }
    bool hasSameOutputSettings(const TessarayPlaybackClip& other) const;
    void snapshotClipState(TessarayClipState& state);
    // The black picture with silent audio that pre-roll frames copy, filled on first use.
    const TessarayFrame& getBlackFrame();

    // The scheduled play queue and delivery.
    void initSchedPlayQueue(uint32_t frame);
    bool updateSchedPlayQueue();
    bool updateSchedPlayQueue(uint32_t frame);
    // Keeps the next position to show and schedules those after it anew, as after a change of
    // speed: the positions already scheduled at the old speed are dropped.
    bool respaceSchedPlayQueue();
    // 0 with the front position's ready frame copied into `frame`; TSY_E_FAIL when the queue is
    // empty or its front frame is not ready. Unless `notPlaying`, the front is taken off, the
    // queue refilled and `endReached` set when nothing more could be scheduled.
    TessarayResult getNextReadyFrame(TessarayFrame& frame, bool notPlaying, bool& endReached);
    bool isNextFrameReady();
    bool isSchedPlayQueueReady();
    int32_t getNextSchedFrame();
    bool isInSchedPlayQueue(uint32_t frame);
    void removeFromSchedPlayQueue(uint32_t frame);
    size_t schedPlayQueueSize();
    // Frames held in the frame map (diagnostics and tests).
    size_t heldFrameCount();

protected:
    // Makes the reader thread of the clip's media into m_readerThread.
    virtual void createReaderThread() = 0;
    std::shared_ptr<TessarayReaderThread> m_readerThread;
    int32_t m_framePeriodMs = 0;
    // Whole milliseconds of one frame at the clip's rate, for the slow-read log lines.
    void setFramePeriodFromRate();
    // A shared pointer whose deleter stops the thread (not urgently) before deleting it.
    template <class Thread>
    static std::shared_ptr<Thread> ownThread(Thread* thread);

private:
    // The queue rebuilt from `position` on; frames no longer scheduled are freed.
    bool rebuildSchedPlayQueue(float position);
    using FramePtr = std::shared_ptr<TessarayPlaybackFrame>;

    bool createDecoderThreads();
    uint32_t decoderThreadCount() const;
    void scheduleReads();
    void makePrerollFrame(TessarayPlaybackFrame& frame, uint32_t number);
    void scheduleDecode(uint32_t frame);
    // The frame's picture buffer from the frame allocator; empty after a log line.
    std::shared_ptr<TessarayVideoFrameBuffer> allocatePicture();
    // A read or decode of a held frame failed or was cancelled: back to Free and freed.
    void dropFrame(uint32_t frame, const FramePtr& held);
    FramePtr findFrame(uint32_t frame);
    void releaseQueuedFrames();
    void removeFromPlayed(uint32_t frame);
    float wrapPosition(float position, bool backwards);
    bool nextSchedPosition(float position, float& next);
    void appendPosition(float position, std::set<uint32_t>* wanted);

    std::vector<std::shared_ptr<TessarayDecoderThread>> m_decoderThreads;
    std::map<uint32_t, FramePtr> m_frames;
    std::shared_ptr<TessarayAllocator> m_frameAllocator;
    TessarayCritSec m_lock;
    int32_t m_readsInFlight = 0;
    int32_t m_decodesInFlight = 0;
    float m_lastScheduledPosition = 0;
    uint32_t m_schedDepth = 0;
    std::deque<float> m_schedPlayQueue;
    // Frames scheduled while a flushed read or decode of theirs was still out.
    std::set<uint32_t> m_wantedAgain;
    std::deque<uint32_t> m_playedFrames;
    std::set<uint32_t> m_badFrames;
    uint32_t m_nextDecoder = 0;
    TessarayFrame m_blackFrame{0};
    std::shared_ptr<TessarayAllocator> m_audioAllocator;
    std::atomic<bool> m_gopTimecode{false};
};

template <class Thread>
std::shared_ptr<Thread> TessarayPlaybackClip::ownThread(Thread* thread)
{
    return std::shared_ptr<Thread>(thread, [](Thread* owned) {
        owned->stop(false);
        delete owned;
    });
}
