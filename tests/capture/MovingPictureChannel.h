#pragma once
// A channel recording a moving, noisy picture: the test signal's engine gives the frames their
// sound (tones), timecode and buffers, a box moving over seeded noise that drifts a few lines a
// frame is painted into each picture, and the capture manager records them with one encoder.
// Frames are handed over one at a time and each frame's job has run when feed returns, so a
// recording depends on no clock. Free of the test framework: the recording helper program uses
// it as well.

#include "../support/SanitizerBuild.h"
#include "../support/Waiting.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/CaptureMgrImpl.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "input/SignalGeneratorEngine.h"
#include "output/NullOutputMgr.h"
#include "utils/EncoderQualityTable.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace movingpicture {

// The recordings judge files, not threads, and a ThreadSanitizer build codes 5 to 15 times more
// slowly: there (kThreadSanitizerBuild) only a few of them run, those whose encoders hold frames
// across threads.

// A raster of the recordings: video standard and frame-rate code (interlaced rasters give the
// field rate), and the frames a second as a fraction.
struct Raster {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    int32_t framesPerSecond = 25;
    int32_t perSeconds = 1;
};

constexpr Raster k1080i2997{"1080i2997", TsyResolution::HD1080i, TsyRate::Fps59_94, 30000, 1001};
constexpr Raster k1080p25{"1080p25", TsyResolution::HD1080p, TsyRate::Fps25};
constexpr Raster k720p5994{"720p5994", TsyResolution::HD720p, TsyRate::Fps59_94, 60000, 1001};
constexpr Raster k1080i25{"1080i25", TsyResolution::HD1080i, TsyRate::Fps50};
constexpr Raster kUhd25{"Uhd25", TsyResolution::UHD, TsyRate::Fps25};

// The quality of a recording: the first of `wanted` that the quality table offers for the codec
// at the raster, or the first it offers when `wanted` is empty; 0 when none is offered.
inline int32_t offeredQuality(TessarayCodec codec, const std::vector<int32_t>& wanted,
                              TessarayPixelFormat_t pixelFormat, const Raster& raster)
{
    const std::vector<int32_t> offered = qualitiesFor(codec, raster.resolution, raster.rate, pixelFormat);
    if (offered.empty())
        return 0;
    if (wanted.empty())
        return offered.front();
    const auto found = std::find_first_of(wanted.begin(), wanted.end(), offered.begin(), offered.end());
    return found == wanted.end() ? 0 : *found;
}

// Paints 8-bit UYVY or 10-bit v210 pictures: noise around a left-to-right ramp whose lines move
// down three lines a frame, and a flat box crossing the picture.
class MovingPicture {
public:
    MovingPicture(int32_t width, int32_t height, uint32_t pitch, TessarayPixelFormat_t pixelFormat)
        : m_width(width), m_height(height), m_pitch(pitch), m_tenBit(pixelFormat == TsyPixelFormat::YUV10),
          m_sheet(sheetOf(width, uint32_t(height) + kDriftLines, pitch, m_tenBit))
    {
        // A saturated orange box, a sixth of the width wide.
        m_boxPixels = std::max<int32_t>(6, width / 36 * 6);
        std::vector<uint16_t> box(size_t(2 * m_boxPixels));
        for (size_t s = 0; s < box.size(); ++s)
            box[s] = s % 2 ? 600 : (s / 2) % 2 ? 820 : 250;
        m_box.resize(pitch);
        pack(box, m_box.data(), m_tenBit);
    }

    // Frame `index` into a picture of the painter's geometry.
    void paint(uint8_t* picture, uint64_t index) const
    {
        const uint32_t drift = uint32_t(index * 3 % kDriftLines);
        for (int32_t line = 0; line < m_height; ++line)
            std::memcpy(picture + size_t(line) * m_pitch, &(*m_sheet)[size_t(line + drift) * m_pitch], m_pitch);
        const int32_t travel = std::max(1, (m_width - m_boxPixels) / 6);
        const int32_t left = int32_t(index * 7 % uint64_t(travel)) * 6;
        const size_t offset = m_tenBit ? size_t(left) / 6 * 16 : size_t(left) * 2;
        const size_t bytes = m_tenBit ? size_t(m_boxPixels) / 6 * 16 : size_t(m_boxPixels) * 2;
        const int32_t top = m_height / 4 + int32_t(index % 16) * 2;
        for (int32_t line = top; line < std::min(m_height, top + m_height / 4); ++line)
            std::memcpy(picture + size_t(line) * m_pitch + offset, m_box.data(), bytes);
    }

private:
    static constexpr uint32_t kDriftLines = 96;

    using Sheet = std::vector<uint8_t>;

    // The noise around the ramp, of `lines` lines: the same for every picture of one geometry,
    // so a run of many takes draws it once.
    static std::shared_ptr<const Sheet> sheetOf(int32_t width, uint32_t lines, uint32_t pitch, bool tenBit)
    {
        static std::mutex lock;
        static std::map<std::tuple<int32_t, uint32_t, uint32_t, bool>, std::shared_ptr<const Sheet>> drawn;
        const std::lock_guard hold(lock);
        std::shared_ptr<const Sheet>& found = drawn[{width, lines, pitch, tenBit}];
        if (found)
            return found;
        auto sheet = std::make_shared<Sheet>(size_t(lines) * pitch);
        std::mt19937 random(31);
        std::uniform_int_distribution<int> luma(-20, 20), chroma(-12, 12);
        std::vector<uint16_t> samples(size_t(2 * width));
        for (uint32_t line = 0; line < lines; ++line) {
            for (size_t s = 0; s < samples.size(); ++s) {
                const int ramp = 200 + int(s) * 500 / int(samples.size());
                samples[s] = uint16_t(s % 2 ? ramp + luma(random) : 512 + chroma(random));
            }
            pack(samples, &(*sheet)[size_t(line) * pitch], tenBit);
        }
        found = std::move(sheet);
        return found;
    }

    // Samples in the order Cb Y Cr Y, as bytes or as v210 words of three 10-bit samples.
    static void pack(const std::vector<uint16_t>& samples, uint8_t* out, bool tenBit)
    {
        if (!tenBit) {
            for (size_t s = 0; s < samples.size(); ++s)
                out[s] = uint8_t(std::clamp(samples[s] >> 2, 16, 240));
            return;
        }
        for (size_t s = 0; s < samples.size(); s += 3) {
            uint32_t word = 0;
            for (size_t k = 0; k < 3 && s + k < samples.size(); ++k)
                word |= uint32_t(std::clamp<int>(samples[s + k], 64, 940)) << (10 * k);
            std::memcpy(out + s / 3 * 4, &word, 4);
        }
    }

    int32_t m_width, m_height;
    uint32_t m_pitch;
    bool m_tenBit;
    std::shared_ptr<const Sheet> m_sheet;
    int32_t m_boxPixels = 0;
    std::vector<uint8_t> m_box;
};

// The settings of the test signal: no picture of its own, tones on eight channels, or on
// sixteen for a recording of more than eight.
inline TessarayInputSrcSettings movingSignalInput(const Raster& raster, TessarayPixelFormat_t pixelFormat,
                                                  int32_t channels = 8)
{
    static const int8_t kTones[kToneChannels] = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
    constexpr int32_t kSdiEightChannels = 2;
    constexpr int32_t kSdiSixteenChannels = 6;
    const InputSrcSubSettings generator(true, 0, nullptr, nullptr, true, kTones, nullptr, nullptr, false, 0, 0);
    return TessarayInputSrcSettings(raster.resolution, raster.rate, false, pixelFormat, 0,
                                    channels > 8 ? kSdiSixteenChannels : kSdiEightChannels, 0x8001, 4, 0, generator,
                                    {}, 0, 0, 0, 21, false);
}

// Recording settings of one encoder into `path`, with `channels` sound channels routed one to one.
inline RecordParams movingRecord(const TessarayInputSrcSettings& input, TessarayCodec codec, TessarayWrapper wrapper,
                                 int32_t quality, int32_t channels, const std::string& path)
{
    RecordParams params;
    TessarayEncoderParams& encoder = params.encoderParams;
    encoder.resolution = input.resolution;
    encoder.frameRate = input.frameRate;
    encoder.pixelFormat = input.pixelFormat;
    encoder.codec = codec;
    encoder.wrapper = wrapper;
    encoder.quality = quality;
    for (int32_t c = 0; c < channels; ++c)
        encoder.audioRouting.push_back({AudioRoutingSource::Digital, c});
    params.primaryPath = path;
    return params;
}

// What the input made of each frame, handed to the recording or dropped.
struct FedFrame {
    TessarayTimecode timecode;
    uint32_t samples; // sound samples per channel
    uint32_t channels = 0;
    std::vector<uint8_t> sound; // the samples of every channel interleaved, 3 bytes each
};

class MovingPictureChannel {
public:
    static constexpr uint32_t kFramesAhead = 24;

    explicit MovingPictureChannel(const TessarayInputSrcSettings& input)
        : m_input(input), m_engine(input), m_output(0), m_manager(createCaptureMgr(0, &m_output)),
          m_impl(static_cast<Capture::MgrImpl*>(m_manager.get()))
    {
        m_manager->addEncoder(nullptr, "master");
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::captureError,
                         [this](int code) { report("capture error " + std::to_string(code)); });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::encoderError,
                         [this](int code, bool) { report("encoder error " + std::to_string(code)); });
        QObject::connect(m_manager.get(), qOverload<int, bool, bool, QString>(&TessarayCaptureMgr::writerError),
                         [this](int code, bool, bool, QString file) {
                             report("writer error " + std::to_string(code) + " " + file.toStdString());
                         });
    }

    // `fillDroppedFrames`: the drop behaviour records on over lost input frames.
    TessarayResult load(const RecordParams& record, bool fillDroppedFrames = false)
    {
        CaptureLoadParams params;
        params.input = m_input;
        params.recordParams[0] = record;
        params.fillDroppedFrames = fillDroppedFrames;
        return m_manager->load(params);
    }

    // Paints and delivers one frame and waits for its job. Like a live input that is not too
    // fast for the recording, it first waits while more than `ahead` frames wait for the encoder
    // or the writer; frames an encoder holds to code later ones do not count, as they do not
    // count against the encode queue's limit. False when the recording takes no more frames:
    // the bound runs from the last frame it took, so a slow codec on a busy machine still passes.
    bool feed(uint32_t ahead = kFramesAhead)
    {
        for (uint32_t left = waiting(); left > ahead; left = waiting()) {
            if (!spinUntil([&] { return waiting() < left; }))
                return false;
        }
        auto frame = m_engine.buildFrame(nullptr, nullptr);
        if (!frame)
            return false;
        if (!m_painter) {
            auto* video = static_cast<TessarayVideoFrameBuffer*>(frame->videoBuffer().get());
            m_painter = std::make_unique<MovingPicture>(m_input.width, m_input.height, video->pitch(),
                                                        m_input.pixelFormat);
        }
        m_painter->paint(frame->videoBuffer()->data(), m_fed.size());
        const auto audio = frame->audioBuffer();
        FedFrame fed{frame->getTimecode(), audio ? audio->sampleCount() : 0, 0, {}};
        if (audio) {
            fed.channels = audio->channelCount();
            fed.sound.assign(audio->data(), audio->data() + audio->size());
        }
        m_fed.push_back(std::move(fed));
        m_manager->receive(std::move(frame));
        m_impl->waitForFrameJobs();
        return true;
    }

    // Makes the next frame and loses it, as an input that drops a frame: its timecode, picture
    // and sound go by without reaching the channel.
    void drop()
    {
        const auto frame = m_engine.buildFrame(nullptr, nullptr);
        const auto audio = frame ? frame->audioBuffer() : nullptr;
        m_fed.push_back({frame ? frame->getTimecode() : TessarayTimecode(), audio ? audio->sampleCount() : 0, 0, {}});
    }

    // Frames the encoder and writer still have to do, and record jobs still pending.
    uint32_t queued()
    {
        return uint32_t(m_impl->pendingRecordJobs()) + m_manager->getNumQueuedEnc(0) + m_manager->getNumQueuedWrite(0);
    }

    // Frames waiting for the encoder or the writer, and record jobs still pending.
    uint32_t waiting()
    {
        return uint32_t(m_impl->pendingRecordJobs() + m_impl->framesWaitingToEncode(0)) +
               m_manager->getNumQueuedWrite(0);
    }

    // Feeds frames until the channel is idle again; false when it did not get there, or a wait
    // went by without the take's queues getting shorter.
    bool feedUntilIdle()
    {
        bool fed = true;
        while (fed && m_impl->state() != CaptureState::IDLE) {
            const uint32_t left = queued();
            if (!spinUntil([&] { return m_impl->state() == CaptureState::IDLE || !(fed = feed()) || queued() < left; }))
                return false;
        }
        return fed;
    }

    // Loads `record`, records `frames` frames and feeds on until the take has ended: "" when it
    // went through, else what went wrong (the first error the channel reported, say).
    std::string recordTake(const RecordParams& record, int frames)
    {
        if (load(record) != TSY_OK)
            return "the channel did not load";
        if (!feed())
            return "the first frame was refused";
        m_manager->record();
        for (int i = 0; i <= frames; ++i)
            if (!feed())
                return "frame " + std::to_string(i) + " was refused";
        m_manager->stopRecord();
        if (!feedUntilIdle())
            return "the take did not end";
        const std::vector<std::string> reported = errors();
        return reported.empty() ? "" : reported.front();
    }

    TessarayCaptureMgr& manager() { return *m_manager; }
    CaptureState state() const { return m_impl->state(); }
    const std::vector<FedFrame>& fed() const { return m_fed; }
    // The index among the fed frames of the one with that timecode; -1 when none had it.
    int64_t fedIndexOf(const TessarayTimecode& timecode) const
    {
        const auto found = std::find_if(m_fed.begin(), m_fed.end(), [&](const FedFrame& f) {
            return f.timecode.toString() == timecode.toString();
        });
        return found == m_fed.end() ? -1 : found - m_fed.begin();
    }

    // The errors the channel reported, one a line.
    std::vector<std::string> errors()
    {
        std::lock_guard hold(m_lock);
        return m_errors;
    }

private:
    void report(const std::string& error)
    {
        std::lock_guard hold(m_lock);
        m_errors.push_back(error);
    }

    TessarayInputSrcSettings m_input;
    SignalGeneratorEngine m_engine;
    NullOutputMgr m_output;
    std::shared_ptr<TessarayCaptureMgr> m_manager;
    Capture::MgrImpl* m_impl;
    std::unique_ptr<MovingPicture> m_painter;
    std::vector<FedFrame> m_fed;
    std::mutex m_lock;
    std::vector<std::string> m_errors;
};

} // namespace movingpicture
