#pragma once
// The one interface through which the system reads recorded or foreign media. A reader stands
// for one opened clip (a file, a recording folder, an image sequence) and hands out its frames
// one at a time: the stored (compressed or raw) picture, the frame's audio and its timecode,
// with the clip's properties in the shared media codes, so that decoders and playback never
// look at the container.
//
// Buffers come from the process's page pool and go back only through the reader that made them
// (releaseVideoFrame, releaseAudioFrame). Playback wraps each buffer in a shared pointer whose
// deleter keeps the reader alive and releases the buffer, so a reader outlives every buffer it
// handed out. Readers are held by shared pointers.
//
// A reader is driven by one thread at a time; the release operations touch nothing but the
// page pool, which locks itself, so buffers may be released on any thread.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrameBuffer.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

// What an opened clip is, as the readers report it: a reader fills the record in open() and
// resets it in close(), and the interface answers its questions from it.
struct TessarayClipFacts {
    bool isOpen = false;
    TessarayCodec codec = -1;
    TessarayQuality quality = -1;
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    bool interlaced = false;
    bool dropFrame = false;
    int32_t audioChannels = 0;
    TessarayTimecode startTimecode;
};

class TessarayMediaFileReader {
public:
    TessarayMediaFileReader() = default;
    // Every reader closes its clip in its own destructor.
    virtual ~TessarayMediaFileReader() = default;
    TessarayMediaFileReader(const TessarayMediaFileReader&) = delete;
    TessarayMediaFileReader& operator=(const TessarayMediaFileReader&) = delete;

    // `path` names a file or a folder. True when the clip is open and every property is valid.
    virtual bool open(const std::string& path) = 0;
    virtual void close() = 0;
    // Frame `frameIndex` (0 .. frame count - 1). `video` is required; `audio` (null: no audio
    // wanted) receives the frame's samples when the clip has audio; `timecode` (may be null)
    // receives the frame's timecode. `reverse` says that playback runs backwards;
    // `useGOPTimecode` asks for the timecode of the stream's picture-group headers where the
    // reader has them. True when the video buffer was produced; on failure nothing is left in
    // `video`.
    virtual bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                           TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) = 0;
    // Take back a buffer this reader produced: the block goes back to the page pool and the
    // wrapper is deleted. A null buffer answers false.
    virtual bool releaseVideoFrame(TessarayFrameBuffer* buffer);
    virtual bool releaseAudioFrame(TessarayAudioFrameBuffer* buffer);
    // The media frame that a clip frame index reads.
    virtual uint32_t mapFrameIndex(uint32_t index) { return index; }

    virtual uint32_t getNumFrames() = 0;
    // The reader's own answer; it need not equal the code the factory returned with it.
    virtual TessarayWrapper getWrappingFormat() = 0;

    // The clip's facts (TessarayClipFacts); a reader that learns one elsewhere answers it itself.
    virtual int32_t getNumAudioChannels() { return m_facts.audioChannels; }
    // 1 while open, or 2 for a two-eye clip.
    virtual int32_t getNumVideoChannels() { return m_facts.isOpen ? 1 : 0; }
    virtual TessarayCodec getCodec() { return m_facts.codec; }
    virtual TessarayResolution_t getResolution() { return m_facts.resolution; }
    // Interlaced clips report the field rate: 25 frames interlaced is the 50 code.
    virtual TessarayFramerate_t getFrameRate() { return m_facts.frameRate; }
    virtual TessarayPixelFormat_t getPixelFormat() { return m_facts.pixelFormat; }
    virtual bool isInterlaced() { return m_facts.interlaced; }
    // These three write their values and answer whether the reader is open.
    virtual bool getCodecInfo(int32_t& codec, int32_t& quality);
    virtual bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                TessarayPixelFormat_t& pixelFormat, bool& interlaced);
    virtual bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode);
    virtual bool isDropFrame() { return m_facts.dropFrame; }

    // Stored audio samples are most significant byte first.
    virtual bool isAudioBigEndian() { return true; }
    // The picture carries two eyes in one stream.
    virtual bool isStereo3D() { return false; }
    // The clip's tape (reel) name.
    virtual std::string getTapeId() { return {}; }
    virtual int32_t getAudioBytesPerSample() { return 3; }
    // The clip carries caption or ancillary data.
    virtual bool hasCaptions() { return false; }

protected:
    // A video buffer over a fresh page-pool block of `size` bytes (first class), or null when
    // the pool has none. Its size is `size`.
    static TessarayFrameBuffer* newVideoBuffer(uint32_t size);
    // The video buffer of newVideoBuffer, which it takes, over the same block but sized
    // `size` (no more than it was): decoders take a picture's length from its size.
    static TessarayFrameBuffer* narrowVideoBuffer(TessarayFrameBuffer* buffer, uint32_t size);
    // An audio buffer over a second-class block of channels x samples x bytesPerSample bytes.
    static TessarayAudioFrameBuffer* newAudioBuffer(uint32_t channels, uint32_t samples, uint32_t bytesPerSample);
    // The timecode of frame `frameIndex` of a clip that starts at `start`.
    static TessarayTimecode frameTimecode(const TessarayTimecode& start, uint32_t frameIndex);

    // The page-pool block goes back to the pool and the wrapper is deleted.
    static bool giveBack(TessarayFrameBuffer* buffer);

    // Filled by open(), reset by close().
    TessarayClipFacts m_facts;
};
