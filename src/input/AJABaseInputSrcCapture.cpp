// The capture thread of the AJA input source: it follows the input's signal, runs the card's
// AutoCirculate ring while the configured format is present, and turns each transferred frame
// into the host buffers the sink receives.

#include "input/AJABaseInputSrc.h"

#include "input/AJAInputRecords.h"
#include "input/AudioSampleConversion.h"

#include "sdk/ntv2/NTV2.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/MediaCodes.h"
#include "videoio/AJAFormatCodes.h"
#include "videoio/AJARP188.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kCardSampleBytes = 4; // 32-bit samples, 24 significant bits at the top
constexpr uint32_t kFrameSampleBytes = 3;
constexpr int32_t kSignalTimecodeKey = 1;

// The pixel format of a frame buffer format the program captures; -1 for any other.
int32_t pixelFormatOf(NTV2FrameBufferFormat format)
{
    switch (format) {
    case kNTV2FbfYuv10:
        return TsyPixelFormat::YUV10;
    case kNTV2FbfYuv8:
        return TsyPixelFormat::YUV8;
    case kNTV2FbfRgb10:
        return TsyPixelFormat::RGB10;
    case kNTV2FbfArgb8:
        return 4;
    default:
        return -1;
    }
}

} // namespace

uint32_t AJABaseInputSrc::captureEntry(void* self)
{
    return static_cast<AJABaseInputSrc*>(self)->capture();
}

uint32_t AJABaseInputSrc::capture()
{
    m_started.set();
    m_frameCounter = 0;
    m_card.EnableInputInterrupt(m_channel);
    m_card.SubscribeInputVerticalEvent(m_channel);
    if (m_4KMode) {
        m_card.Set4kSquaresEnable(true);
        for (NTV2Channel link = m_channel; link < m_channel + 4; ++link)
            m_card.SetTsiFrameEnable(false, link);
    }
    const NTV2VideoFormat wanted = m_4KMode ? m_videoFormat4K : m_videoFormat;
    while (!m_quit) {
        NTV2VideoFormat format = m_card.GetInputVideoFormat(m_inputSource, false);
        NTV2FrameBufferFormat frameBufferFormat = kNTV2FbfInvalid;
        const bool frameBufferRead = m_card.GetFrameBufferFormat(m_channel, frameBufferFormat);
        // A 4K picture shows as the format of its links; a link format outside the quadrant
        // table stays as it is and never matches.
        if (m_4KMode)
            if (const NTV2VideoFormat whole = ajaFourKFormat(format))
                format = whole;
        detectFormat(format, frameBufferRead, frameBufferFormat);

        if (format == wanted) {
            if (!m_streaming) {
                log("detected compatible signal, starting AutoCirculate...");
                startAutoCirculate();
                m_streaming = true;
                emit streamingChanged();
            }
        } else if (m_streaming) {
            log("invalid or no signal, stopping AutoCirculate...");
            stopAutoCirculate();
            m_streaming = false;
            emit streamingChanged();
        }

        // Without a host buffer the frame stays on the card; the ring drops its oldest when full.
        if (!framesWaiting() || !transfer())
            m_card.WaitForInputVerticalInterrupt(m_channel);
    }
    stopAutoCirculate();
    m_card.UnsubscribeInputVerticalEvent(m_channel);
    m_card.DisableInputInterrupt(m_channel);
    m_streaming = false;
    emit streamingChanged();
    return 0;
}

void AJABaseInputSrc::detectFormat(uint32_t inputFormat, bool frameBufferRead, uint32_t frameBufferFormat)
{
    std::lock_guard lock(m_lock);
    m_formatDetected = false;
    if (!frameBufferRead)
        return;
    const auto& formats = m_device.formatInfo();
    const auto info = formats.find(inputFormat);
    const int32_t pixelFormat = pixelFormatOf(frameBufferFormat);
    if (info == formats.end() || pixelFormat < 0)
        return;
    m_formatDetected = true;
    m_detectedFormat = DetectedFormat{info->second.resolution, info->second.frameRate, pixelFormat, info->second.psf};
}

void AJABaseInputSrc::startAutoCirculate()
{
    // A stopped ring is disabled and must be set up again before it starts; the ring open set
    // up is still waiting.
    if (readStatus().GetState() == kNTV2AutoCircDisabled) {
        if (m_4KMode)
            initAutoCirculate4K();
        else
            initAutoCirculate();
    }
    if (m_4KMode)
        m_card.StartAutoCirculate(m_records->crosspoint, 0);
    else
        m_card.AutoCirculateStart(m_channel, 0);
}

void AJABaseInputSrc::stopAutoCirculate()
{
    if (m_4KMode)
        m_card.StopAutoCirculate(m_records->crosspoint);
    else
        m_card.AutoCirculateStop(m_channel, false);
}

AUTOCIRCULATE_STATUS AJABaseInputSrc::readStatus()
{
    AUTOCIRCULATE_STATUS status(0);
    if (m_4KMode)
        m_card.GetAutoCirculate(m_records->crosspoint, status);
    else
        m_card.AutoCirculateGetStatus(m_channel, status);
    return status;
}

bool AJABaseInputSrc::framesWaiting()
{
    const AUTOCIRCULATE_STATUS status = readStatus();
    return status.GetState() == kNTV2AutoCircRunning && status.GetBufferLevel() > 1;
}

std::shared_ptr<TessarayVideoFrameBuffer> AJABaseInputSrc::takeVideoBuffer()
{
    // The picture's geometry may claim more than the card writes (10-bit YUV at three bytes a
    // pixel; the whole picture of four links): the block holds whichever is larger.
    const size_t geometry = size_t(m_frameHeight) * uint32_t(m_pitch);
    void* block = m_videoAllocator->alloc(std::max<size_t>(geometry, m_videoSize));
    if (!block)
        return nullptr;
    try {
        return std::make_shared<TessarayVideoFrameBuffer>(block, m_frameHeight, uint32_t(m_pitch), nullptr, true,
                                                          m_videoAllocator);
    } catch (const std::bad_alloc&) {
        log("TessarayVideoFrameBuffer alloc failed");
        m_videoAllocator->free(block);
        return nullptr;
    }
}

bool AJABaseInputSrc::transfer()
{
    const std::shared_ptr<TessarayVideoFrameBuffer> video = takeVideoBuffer();
    if (!video)
        return false;
    const auto videoBytes = uint32_t(std::max<uint64_t>(video->size(), m_videoSize));
    uint32_t audioBytes = 0;
    NTV2_RP188 timecode(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    if (m_4KMode) {
        AUTOCIRCULATE_TRANSFER_STRUCT& record = m_records->transfer4K;
        record.videoBuffer = video->data();
        record.videoBufferSize = videoBytes;
        const bool audio = m_audioEnabled && m_audioBlock;
        record.audioBuffer = audio ? m_audioBlock : nullptr;
        record.audioBufferSize = audio ? m_audioSize : 0;
        if (!m_card.TransferWithAutoCirculate(&record, &m_records->status4K))
            return false;
        audioBytes = m_records->status4K.audioBufferSize;
        timecode = NTV2_RP188(m_records->status4K.frameRP188);
    } else {
        AUTOCIRCULATE_TRANSFER& record = m_records->transfer;
        record.SetBuffers(video->data(), videoBytes, m_audioBlock, m_audioBlock ? m_audioSize : 0, nullptr, 0,
                          nullptr, 0);
        if (!m_card.AutoCirculateTransfer(m_channel, record))
            return false;
        audioBytes = record.GetCapturedAudioByteCount();
        record.GetInputTimeCode(timecode, m_timecodeSource);
    }
    video->setUsedLength(video->size());
    const uint32_t rp188[3] = {timecode.fDBB, timecode.fLo, timecode.fHi};
    deliver(video, audioBytes, rp188);
    return true;
}

std::shared_ptr<TessarayAudioFrameBuffer> AJABaseInputSrc::convertAudio(uint32_t audioBytes)
{
    // The card never writes past the block; a larger count is not believed.
    const uint32_t cardSamples = std::min(audioBytes, m_audioBlock ? m_audioSize : 0) / kCardSampleBytes;
    if (m_audioChannels == 0)
        return nullptr;
    const uint32_t samples = cardSamples / m_audioChannels;
    const size_t bytes = size_t(samples) * m_audioChannels * kFrameSampleBytes;
    void* block = m_audioAllocator->alloc(std::max<size_t>(bytes, 1));
    if (!block)
        return nullptr;
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
    try {
        audio = std::make_shared<TessarayAudioFrameBuffer>(block, m_audioChannels, samples, kFrameSampleBytes,
                                                           nullptr, 0, true, m_audioAllocator);
    } catch (const std::bad_alloc&) {
        log("TessarayAudioFrameBuffer alloc failed");
        m_audioAllocator->free(block);
        return nullptr;
    }
    static const SampleConverter toThreeBytes = selectSampleConverter(kCardSampleBytes, false, false,
                                                                      kFrameSampleBytes);
    toThreeBytes(m_audioBlock, audio->data(), samples * m_audioChannels, kCardSampleBytes);
    audio->setUsedLength(bytes);
    return audio;
}

TessarayTimecode AJABaseInputSrc::timecodeOf(const uint32_t rp188[3]) const
{
    const std::optional<AJARP188Fields> fields = unpackAJARP188(rp188[1], rp188[2]);
    if (!fields)
        return TessarayTimecode(0, 0, 0, 0, false, m_timecodeBase);
    // 720p carries two frames per timecode frame; the flags word tells which one this is.
    int fieldMode = 0;
    if (m_settings.resolution == TsyResolution::HD720p)
        fieldMode = (rp188[0] & kAJARP188SecondField) ? 2 : 1;
    return TessarayTimecode(fields->hours, fields->minutes, fields->seconds, fields->frames, fields->dropFrame,
                            m_timecodeBase, fieldMode);
}

void AJABaseInputSrc::deliver(const std::shared_ptr<TessarayVideoFrameBuffer>& video, uint32_t audioBytes,
                              const uint32_t rp188[3])
{
    auto frame = std::make_shared<TessarayFrame>(m_frameCounter, video, convertAudio(audioBytes),
                                                 TimecodeMap{{kSignalTimecodeKey, timecodeOf(rp188)}},
                                                 kSignalTimecodeKey);
    {
        // close waits for a frame being handed over, so a closed source never calls its old sink.
        std::lock_guard lock(m_sinkLock);
        if (m_sink)
            m_sink->receive(std::move(frame));
    }
    ++m_frameCounter;
}
