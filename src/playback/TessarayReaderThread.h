#pragma once
// The reader thread of an active playback clip: reads each frame the clip queued, in the order
// queued and one at a time, from the media into the clip's playback frame (the compressed
// picture as the frame's encoded buffer, the audio, the playback timecode), and reports each
// request to the clip's readDone: 0 read, TSY_E_PLAYBACK_READ failed, TSY_E_PLAYBACK
// cancelled or flushed. Cancels and flushes overtake queued reads.
//
// queueRead, cancelRead and flushReads may be called from any thread and touch only the request
// queue under the request lock; the thread never holds that lock while it reads or calls the
// clip. A cancel drops a queued request only while the clip still marks its frame for discard.
//
// Read buffers travel in shared pointers whose deleters hold the media reader that made them
// and give each buffer back to it, so a reader outlives every buffer it handed out.

#include "base/TessarayCritSec.h"
#include "base/TessarayMsgThread.h"
#include "buffers/TessarayPlaybackFrame.h"
#include "readers/TessarayMediaFileReader.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class FrameToIrigDB;
class TessarayPlaybackClip;

class TessarayReaderThread : public TessarayMsgThread {
public:
    explicit TessarayReaderThread(TessarayPlaybackClip* clip) : m_clip(clip) {}

    // `frameNumber` counts from the clip's first frame.
    TessarayResult queueRead(uint32_t frameNumber, std::shared_ptr<TessarayPlaybackFrame> frame, bool reverse,
                             bool gopTimecode);
    TessarayResult cancelRead(uint32_t frameNumber);
    TessarayResult flushReads();
    // Flushes (each queued request is reported as cancelled), then the base stop.
    TessarayResult stop(bool urgent) override;

protected:
    TessarayResult handleMessage(TessarayMessage& msg) override;
    // Reads one frame into `frame`; true when a picture with data was stored.
    virtual bool readOne(uint32_t frameNumber, TessarayPlaybackFrame& frame, bool reverse, bool gopTimecode) = 0;
    // Reads `index` of `reader` and stores what it delivered in `frame` (timecode under the
    // playback source); a read without picture data gives its buffers back and fails.
    static bool readInto(const std::shared_ptr<TessarayMediaFileReader>& reader, uint32_t index,
                         TessarayPlaybackFrame& frame, bool reverse, bool gopTimecode);

private:
    struct ReadRequest {
        uint32_t frameNumber = 0;
        std::shared_ptr<TessarayPlaybackFrame> frame;
        bool reverse = false;
        bool gopTimecode = false;
    };

    void serviceReadQueue();
    void cancelOne(uint32_t frameNumber);
    void flushAll();

    TessarayPlaybackClip* m_clip;
    std::deque<ReadRequest> m_requests;
    TessarayCritSec m_requestLock;
};

// Reads a single-file clip from its one media reader. With the path of the clip's frame-to-IRIG
// database, a frame the database knows gets its recorded time of day as its default timecode,
// and the time travels with the picture as a time packet in a new ancillary block (the packets
// the reader delivered copied before it, the block they came in left untouched). The thread
// opens the database on itself, since a connection serves only the thread that opened it.
class TessarayClipReaderThread final : public TessarayReaderThread {
public:
    TessarayClipReaderThread(TessarayPlaybackClip* clip, std::shared_ptr<TessarayMediaFileReader> reader,
                             std::string irigDbPath = {});
    ~TessarayClipReaderThread() override;

protected:
    TessarayResult onInit() override;
    void onExit() override;
    bool readOne(uint32_t frameNumber, TessarayPlaybackFrame& frame, bool reverse, bool gopTimecode) override;

private:
    void stampTimeOfDay(uint32_t frameNumber, TessarayPlaybackFrame& frame);

    std::shared_ptr<TessarayMediaFileReader> m_reader;
    std::string m_irigDbPath;
    std::unique_ptr<FrameToIrigDB> m_irigDb; // open on the thread while it runs, else null
};

// Reads a still-image sequence: frame f is the first frame of the reader of image f.
class TessaraySequenceReaderThread final : public TessarayReaderThread {
public:
    TessaraySequenceReaderThread(TessarayPlaybackClip* clip, std::vector<std::shared_ptr<TessarayMediaFileReader>> readers)
        : TessarayReaderThread(clip), m_readers(std::move(readers))
    {
    }
    ~TessaraySequenceReaderThread() override { stop(false); }

protected:
    bool readOne(uint32_t frameNumber, TessarayPlaybackFrame& frame, bool reverse, bool gopTimecode) override;

private:
    std::vector<std::shared_ptr<TessarayMediaFileReader>> m_readers;
};
