#pragma once
// What the playback tests share: an in-memory reader whose frames say their own number (with
// reads that fail or wait at chosen frames), an allocator for decoded pictures, and a player
// that takes one frame a tick of the virtual card's manual clock.

#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "playback/TessarayPlaybackClip.h"
#include "readers/TessarayMediaFileReader.h"
#include "sdk/vcard/ManualClock.h"
#include "../support/Waiting.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

// 25 fps v210 frames (720x576 progressive unless another resolution code is given) from timecode
// frame `start` on. Each read delivers
// 8 bytes a picture line, all the frame's index, which the uncompressed decoder copies to the
// start of each line.
class CountingReader : public TessarayMediaFileReader {
public:
    static constexpr uint32_t kLineBytes = 8;
    static constexpr uint32_t kLines = 576;

    CountingReader(uint32_t frames, uint32_t start, TessarayCodec codec = TsyCodec::Uncompressed,
                   TessarayResolution_t resolution = 8)
        : m_frames(frames), m_start(start, false, 25), m_codec(codec), m_resolution(resolution)
    {
    }

    std::set<uint32_t> failingReads;
    // With sample frames, each read also brings stereo 16-bit audio whose sample frame s of
    // frame i holds i * 100 + s in both channels.
    uint32_t audioSamples = 0;
    // Given to every picture read (set before the clip is active).
    FrameBufferMetadata ancillary;

    // Reads of `index` wait until release() (or another hold).
    void holdAt(uint32_t index)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_heldIndex = int64_t(index);
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_heldIndex = -1;
        m_changed.notify_all();
    }
    bool isWaiting()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_waiting;
    }

    bool open(const std::string&) override { return true; }
    void close() override {}
    bool readFrame(uint32_t index, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool, bool) override
    {
        {
            std::unique_lock<std::mutex> guard(m_mutex);
            m_waiting = m_heldIndex == int64_t(index);
            m_changed.wait(guard, [&] { return m_heldIndex != int64_t(index); });
            m_waiting = false;
            if (failingReads.count(index))
                return false;
        }
        TessarayFrameBuffer* buffer = newVideoBuffer(kLineBytes * kLines);
        std::fill_n(buffer->data(), buffer->size(), uint8_t(index));
        buffer->setUsedLength(buffer->size());
        buffer->setMetadata(ancillary);
        *video = buffer;
        if (audio)
            *audio = audioSamples ? countingAudio(index) : nullptr;
        if (timecode)
            *timecode = frameTimecode(m_start, index);
        return true;
    }
    uint32_t getNumFrames() override { return m_frames; }
    int32_t getNumAudioChannels() override { return audioSamples ? 2 : 0; }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayCodec getCodec() override { return m_codec; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::MOV; }
    TessarayResolution_t getResolution() override { return m_resolution; }
    TessarayFramerate_t getFrameRate() override { return 2; }
    TessarayPixelFormat_t getPixelFormat() override { return TsyPixelFormat::YUV10; }
    bool isInterlaced() override { return false; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override
    {
        codec = m_codec;
        quality = codec == TsyCodec::ProRes ? 103 : 2000;
        return true;
    }
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override
    {
        resolution = getResolution();
        frameRate = getFrameRate();
        pixelFormat = getPixelFormat();
        interlaced = false;
        return true;
    }
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override
    {
        dropFrame = false;
        timecode = m_start;
        return true;
    }
    bool isDropFrame() override { return false; }

private:
    TessarayAudioFrameBuffer* countingAudio(uint32_t index) const
    {
        TessarayAudioFrameBuffer* buffer = newAudioBuffer(2, audioSamples, 2);
        auto* samples = reinterpret_cast<int16_t*>(buffer->data());
        for (uint32_t s = 0; s < audioSamples; ++s)
            samples[2 * s] = samples[2 * s + 1] = int16_t(index * 100 + s);
        buffer->setUsedLength(buffer->size());
        return buffer;
    }

    uint32_t m_frames;
    TessarayTimecode m_start;
    TessarayCodec m_codec;
    TessarayResolution_t m_resolution;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_heldIndex = -1;
    bool m_waiting = false;
};

// Each picture its own mapping, so that ASan sees any use after the clip gave one back.
inline std::shared_ptr<TessarayAllocator> pictureAllocator()
{
    return std::make_shared<TessarayMediaAllocator>(0, 4096, 0);
}

// A delivered frame: its number and a copy of what the clip handed out.
struct Delivered {
    uint32_t number;
    TessarayFrame frame;
};

// Takes one frame per tick of a manual 25 fps clock until the clip's
// queue has drained (the end of the range), or `limit` frames came. Each tick waits until the front frame is ready.
inline std::vector<Delivered> playOut(TessarayPlaybackClip& clip, size_t limit)
{
    std::vector<Delivered> delivered;
    vcard::ManualClock clock;
    clock.start({25, 1}, [&](uint64_t) {
        if (!spinUntil([&] { return clip.isNextFrameReady() || clip.schedPlayQueueSize() == 0; }))
            return;
        TessarayFrame frame(0);
        bool end = false;
        if (clip.getNextReadyFrame(frame, false, end) == TSY_OK)
            delivered.push_back({uint32_t(frame.frameId()), frame});
    });
    while (delivered.size() < limit && clip.schedPlayQueueSize() > 0 && clock.advance(1) == 1) {
    }
    clock.stop();
    return delivered;
}

// One way of playing a clip: transport values, the frame the queue starts at, and the frames
// expected (at most `limit` are taken).
struct PlayCase {
    const char* name;
    float speed;
    int32_t direction;
    int32_t playMode;
    uint32_t start;
    size_t limit;
    std::vector<uint32_t> expected;
};

inline std::vector<Delivered> playCase(TessarayPlaybackClip& clip, const PlayCase& c)
{
    clip.setSpeed(c.speed);
    clip.setDirection(c.direction);
    clip.setPlayMode(c.playMode);
    clip.initSchedPlayQueue(c.start);
    return playOut(clip, c.limit);
}

inline std::vector<uint32_t> numbers(const std::vector<Delivered>& delivered)
{
    std::vector<uint32_t> result;
    for (const auto& d : delivered)
        result.push_back(d.number);
    return result;
}

