// What the DeckLink input source does with every frame the card delivers, on the card's
// callback thread, one frame at a time.

#include "input/TessarayBMDInputSrc.h"

#include "sdk/decklink/ComObject.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "decode/captions/AncData.h"
#include "input/BMDNativeFrame.h"
#include "input/DummyBMDAudioPacket.h"
#include "input/SignalLossBehavior.h"
#include "utils/AudioCadence.h"
#include "utils/FrameRate.h"
#include "utils/SystemTime.h"
#include "utils/VancGeometry.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <cinttypes>
#include <cstring>
#include <utility>

namespace {

// Frames without signal that are still delivered before the loss is reported.
constexpr uint32_t kToleratedLostFrames = 10;
constexpr int32_t kHoldLastFrame = 2;
constexpr uint32_t kVancLines = 30;
constexpr size_t kAudioBytesPerSample = 2;

} // namespace

// Takes one frame from the signal check to the sink. The loss state is settled first, because the
// streaming flag and the held picture depend on m_lossCount; the buffers are made only once the
// card memory has its final content.
HRESULT TessarayBMDInputSrc::VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, IDeckLinkAudioInputPacket* audio)
{
    if (!m_started || !video)
        return S_OK;
    // Frames without signal count too, and the first one gets number 0. takeAnalogAudio passes the
    // number on to find how many samples belong to this frame.
    const uint64_t frameNumber = m_frameCounter.fetch_add(1);

    // The card goes on delivering frames without a signal and marks them with this flag. One good
    // frame clears the whole loss state, so the next loss gets its full tolerance again.
    if (!(video->GetFlags() & bmdFrameHasNoInputSource)) {
        m_lossCount = 0;
        m_lossReported = false;
    } else if (signalLost()) {
        return S_OK;
    }

    // The analog packet stands in for the card's; ours to release unless a buffer takes it.
    decklink::ComPtr<IDeckLinkAudioInputPacket> analog;
    if (m_settings.audioInput == 8) {
        analog = decklink::ComPtr<IDeckLinkAudioInputPacket>::adopt(takeAnalogAudio(frameNumber));
        audio = analog.get();
    } else {
        checkCardAudio(audio);
    }

    bool firstFrame = false;
    // A tolerated lost frame has m_lossCount above 0 and so cannot start the streaming; only a
    // real signal does. The audio totals restart here too, so that silence does not try to make up
    // for the time without signal.
    if (!m_streaming && m_lossCount == 0) {
        TSY_LOG("BMDInputSrc: input signal detected");
        m_streaming = true;
        emit streamingChanged();
        m_samplesCounted = 0;
        m_framesCounted = 0;
        firstFrame = true;
    }

    BMDTimeValue streamTime = 0, frameDuration = 0;
    video->GetStreamTime(&streamTime, &frameDuration, m_timeScale);
    // Numbers the frame by its place in the stream: time 5005 with duration 1001 gives 5, so
    // dropped frames leave gaps. A zero duration gives 0 instead of a division by zero.
    const uint64_t frameId = frameDuration ? uint64_t(streamTime / frameDuration) : 0;

    uint32_t userBits = 0;
    const TessarayTimecode timecode = readTimecode(video, userBits);
    if (firstFrame)
        TSY_LOG("First Timecode %s. Drop: %s, timebase: %d\n", timecode.toString().c_str(),
                timecode.dropFrame ? "Y" : "N", timecode.tcBase);
    m_dropFrame = timecode.dropFrame;

    checkDrops(streamTime, frameDuration);
    if (!m_sink)
        return S_OK;

    if (audio && m_settings.numAudioChannels != 0 && audio->GetSampleFrameCount() > 0) {
        void* bytes = nullptr;
        if (audio->GetBytes(&bytes) != S_OK || !bytes)
            TSY_LOG("BMDInputSrc: AudioPkt has NULL hw frame!");
    }

    void* left = nullptr;
    video->GetBytes(&left);
    decklink::ComPtr<IDeckLinkVideoFrame> rightEye;
    void* right = nullptr;
    if (isStereo3D()) {
        void* extensions = nullptr;
        if (video->QueryInterface(IID_IDeckLinkVideoFrame3DExtensions, &extensions) == S_OK && extensions) {
            auto ext = decklink::ComPtr<IDeckLinkVideoFrame3DExtensions>::adopt(
                static_cast<IDeckLinkVideoFrame3DExtensions*>(extensions));
            IDeckLinkVideoFrame* eye = nullptr;
            if (ext->GetFrameForRightEye(&eye) == S_OK && eye) {
                rightEye = decklink::ComPtr<IDeckLinkVideoFrame>::adopt(eye);
                rightEye->GetBytes(&right);
            }
        }
    }

    // The held picture is written into the card's own memory, which the buffers made below wrap,
    // so it has to be in place before the hand-over. The only lost frames that get this far are
    // the tolerated ones, with counts 1 to 10; good frames refresh the held copy instead.
    if (readSignalLossBehavior() == kHoldLastFrame) {
        const size_t frameSize = size_t(video->GetRowBytes()) * size_t(video->GetHeight());
        void* audioBytes = nullptr;
        size_t audioLength = 0;
        if (audio && m_settings.numAudioChannels != 0 && audio->GetBytes(&audioBytes) == S_OK && audioBytes)
            audioLength = size_t(m_settings.numAudioChannels) * size_t(audio->GetSampleFrameCount()) * kAudioBytesPerSample;
        if (m_lossCount > 0)
            pasteHeldFrame(static_cast<uint8_t*>(left), static_cast<uint8_t*>(right), frameSize,
                           static_cast<uint8_t*>(audioBytes), audioLength);
        else
            holdFrame(static_cast<const uint8_t*>(left), static_cast<const uint8_t*>(right), frameSize,
                      static_cast<const uint8_t*>(audioBytes), audioLength);
    }

    std::shared_ptr<TessarayVideoFrameBuffer> videoBuffer = wrapVideo(video, rightEye.get(), left, right);
    std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer;
    bool wrapped = videoBuffer != nullptr;
    if (wrapped) {
        audioBuffer = wrapAudio(audio);
        if (audioBuffer && audio == analog.get() && audioBuffer->nativeFrame())
            analog.detach(); // the buffer gives it back
        // A missing audio buffer is accepted only with audio input 0 or zero channels; in any
        // other case the whole frame is dropped, not sent without sound.
        wrapped = audioBuffer || m_settings.audioInput == 0 || m_settings.numAudioChannels == 0;
    }
    if (!wrapped) {
        TSY_LOG("BMDInputSrc: cannot allocate frame buffer wrapper(s)");
        m_sink->framesDropped();
        return E_OUTOFMEMORY;
    }

    TessarayTimecode deviceTimecode;
    const std::shared_ptr<TessarayTimecodeDevice> device = timecodeDevice();
    if (device) {
        deviceTimecode.value() = device->read();
        deviceTimecode.tcBase = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    }

    auto frame = std::make_shared<TessarayFrame>(frameId, std::move(videoBuffer), std::move(audioBuffer));
    frame->setTimecode(TimecodeSourceSdi, timecode);
    frame->setCaptureTime(systemTimeUtcNow());
    TessarayTimecode timeOfDay;
    timeOfDay.setIrigFromSystemTime(systemTimeLocalNow());
    frame->setTimecode(TimecodeSourceIrigSystime, timeOfDay);
    frame->setTimeOfDayKey(TimecodeSourceIrigSystime);
    if (device)
        frame->setTimecode(TimecodeSourceAdrienne, deviceTimecode);
    frame->setUserBits(userBits);
    m_sink->receive(std::move(frame));
    return S_OK;
}

// Frames 1 to 10 of a loss return false and are still delivered. The 11th reports the loss to the
// sink, ends the streaming and returns true, as do the lost frames after it, without a second
// report. If nothing was streaming before, the sink hears nothing.
bool TessarayBMDInputSrc::signalLost()
{
    if (m_lossCount == 0)
        TSY_LOG("BMDInputSrc: Lost input source");
    ++m_lossCount;
    m_lastStreamTime.reset(); // the first good frame afterwards is no drop
    if (m_lossCount <= kToleratedLostFrames)
        return false;
    if (m_streaming && !m_lossReported) {
        TSY_LOG("BMDInputSrc: No input signal detected");
        if (m_sink) {
            if (readSignalLossBehavior() != 0)
                m_sink->streamLost();
            else
                m_sink->streamStopped();
        }
        m_lossReported = true;
    }
    if (m_streaming.exchange(false))
        emit streamingChanged();
    return true;
}

void TessarayBMDInputSrc::checkCardAudio(IDeckLinkAudioInputPacket* packet)
{
    if (packet && packet->GetSampleFrameCount() > 0) {
        m_audioPresent = true;
        return;
    }
    // Clearing m_audioPresent limits the log to one line per gap and stops holdFrame from storing
    // sound for this frame. During a signal loss the flag still changes, but silently.
    if (m_settings.audioInput != 0 && m_audioPresent) {
        m_audioPresent = false;
        if (m_lossCount == 0)
            TSY_LOG("Empty or missing audio packet from input.");
    }
}

// Returns a new packet whose reference the caller adopts, or null when the ring does not supply
// the frame's share. That share is four bytes a sample, so 1920 samples ask for 7680 bytes.
IDeckLinkAudioInputPacket* TessarayBMDInputSrc::takeAnalogAudio(uint64_t frameNumber)
{
    const uint32_t bytes = 4 * getAudioSamplesForFrame(frameNumber, m_settings.frameRate, m_settings.interlaced);
    m_analogScratch.resize(bytes);
    IDeckLinkAudioInputPacket* packet = nullptr;
    if (bytes && m_analogRing.take(m_analogScratch.data(), bytes)) {
        packet = new DummyBMDAudioPacket(m_analogScratch.data(), bytes);
        m_audioPresent = true;
    } else if (m_audioPresent) {
        m_audioPresent = false;
        if (m_lossCount == 0 && !m_analogStarted)
            TSY_LOG("Empty or missing audio packet from input.");
    }
    m_analogStarted = false;
    return packet;
}

void TessarayBMDInputSrc::checkDrops(BMDTimeValue streamTime, BMDTimeValue frameDuration)
{
    const std::optional<BMDTimeValue> previous = std::exchange(m_lastStreamTime, streamTime);
    // With duration 1001, a step from 2002 to 5005 is 3003, which reaches the limit of 2002, and
    // the log reports 3003 / 1001 - 1 = 2 frames. A step of less than two durations passes. The
    // first frame of a stream, or after a loss, has no previous time to compare with. A zero
    // duration also makes the limit 0, hence the separate message that does not divide.
    if (!previous || streamTime - *previous < 2 * frameDuration)
        return;
    if (m_sink)
        m_sink->framesDropped();
    if (frameDuration)
        TSY_LOG("BMDInputSrc: dropped %" PRId64 " frame(s) %" PRId64 " %" PRId64 " %" PRId64,
                (streamTime - *previous) / frameDuration - 1, streamTime, *previous, frameDuration);
    else
        TSY_LOG("BMDInputSrc: dropped frames, frameDuration is null!");
}

TessarayTimecode TessarayBMDInputSrc::readTimecode(IDeckLinkVideoInputFrame* video, uint32_t& userBits)
{
    TessarayTimecode timecode;
    userBits = 0;
    IDeckLinkTimecode* card = nullptr;
    // A frame without RP188 timecode is no failure: the caller gets a default timecode and zero
    // user bits.
    if (video->GetTimecode(bmdTimecodeRP188Any, &card) != S_OK || !card)
        return timecode;
    auto held = decklink::ComPtr<IDeckLinkTimecode>::adopt(card);
    BMDTimecodeUserBits bits = 0;
    held->GetTimecodeUserBits(&bits);
    userBits = bits;
    uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    held->GetComponents(&hours, &minutes, &seconds, &frames);
    const int32_t base = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    const bool drop = (held->GetFlags() & bmdTimecodeIsDropFrame) != 0;
    return TessarayTimecode(hours, minutes, seconds, frames, drop, base);
}

void TessarayBMDInputSrc::holdFrame(const uint8_t* left, const uint8_t* right, size_t frameSize, const uint8_t* audio,
                                    size_t audioBytes)
{
    const bool stereo = right != nullptr;
    const size_t needed = stereo ? 2 * frameSize : frameSize;
    // One block holds both eyes, the left at 0 and the right at frameSize. It is replaced only
    // when too small, so m_heldVideoSize is its capacity and not the size of the last picture. If
    // the allocation fails, pointer and size are null and 0, and nothing is copied.
    if (m_heldVideo && m_heldVideoSize < needed) {
        m_videoAllocator->free(m_heldVideo);
        m_heldVideo = nullptr;
    }
    if (!m_heldVideo) {
        m_heldVideo = static_cast<uint8_t*>(m_videoAllocator->alloc(needed));
        m_heldVideoSize = m_heldVideo ? needed : 0;
    }
    if (m_heldVideo && left) {
        std::memcpy(m_heldVideo, left, frameSize);
        if (stereo)
            std::memcpy(m_heldVideo + frameSize, right, frameSize);
        m_heldStereo = stereo;
    }
    if (!m_audioPresent || !audio || !audioBytes)
        return;
    if (m_heldAudio && m_heldAudioSize < audioBytes) {
        m_audioAllocator->free(m_heldAudio);
        m_heldAudio = nullptr;
    }
    if (!m_heldAudio) {
        m_heldAudio = static_cast<uint8_t*>(m_audioAllocator->alloc(audioBytes));
        m_heldAudioSize = m_heldAudio ? audioBytes : 0;
        if (m_heldAudio)
            std::memset(m_heldAudio, 0, m_heldAudioSize);
    }
    if (m_heldAudio)
        std::memcpy(m_heldAudio, audio, audioBytes);
}

void TessarayBMDInputSrc::pasteHeldFrame(uint8_t* left, uint8_t* right, size_t frameSize, uint8_t* audio,
                                         size_t audioBytes)
{
    // The incoming frame may be larger than the held one, so the sizes are compared before
    // copying. The right eye is filled only if the held picture was stereo; otherwise the second
    // half of the block holds no matching picture.
    if (m_heldVideo && left && m_heldVideoSize >= frameSize) {
        std::memcpy(left, m_heldVideo, frameSize);
        if (m_heldStereo && right && m_heldVideoSize >= 2 * frameSize)
            std::memcpy(right, m_heldVideo + frameSize, frameSize);
    }
    // The shorter length wins; a packet longer than the held sound keeps its own tail.
    if (audio && m_heldAudio)
        std::memcpy(audio, m_heldAudio, std::min(audioBytes, m_heldAudioSize));
}

std::shared_ptr<TessarayVideoFrameBuffer> TessarayBMDInputSrc::wrapVideo(IDeckLinkVideoInputFrame* video,
                                                                         IDeckLinkVideoFrame* rightEye, void* left,
                                                                         void* right)
{
    const auto lines = uint32_t(video->GetHeight());
    const auto pitch = uint32_t(video->GetRowBytes());
    std::shared_ptr<TessarayVideoFrameBuffer> buffer;
    if (isStereo3D() && rightEye) {
        BMDNativeFrame* rightNative = BMDNativeFrame::hold(rightEye);
        buffer = std::make_shared<TessarayStereoVideoFrameBuffer>(
            left, right, lines, pitch, BMDNativeFrame::hold(video, rightNative), rightNative, true, nullptr);
    } else {
        buffer = std::make_shared<TessarayVideoFrameBuffer>(left, lines, pitch, BMDNativeFrame::hold(video), true,
                                                            nullptr);
    }
    buffer->setUsedLength(buffer->size());
    scanAncillary(video, *buffer);
    return buffer;
}

void TessarayBMDInputSrc::scanAncillary(IDeckLinkVideoInputFrame* video, TessarayVideoFrameBuffer& buffer)
{
    IDeckLinkVideoFrameAncillary* ancillary = nullptr;
    if (video->GetAncillaryData(&ancillary) != S_OK || !ancillary)
        return;
    auto held = decklink::ComPtr<IDeckLinkVideoFrameAncillary>::adopt(ancillary);
    void* lines = nullptr;
    if (held->GetBufferForVerticalBlankingLine(1, &lines) != S_OK || !lines)
        return;
    const int32_t width = vancLineWidth(m_settings.resolution);
    int32_t pitch = 0;
    if (m_settings.pixelFormat == TsyPixelFormat::YUV8)
        pitch = width * 2;
    else if (m_settings.pixelFormat == TsyPixelFormat::YUV10)
        pitch = vancLineBytes(width);
    // Other pixel formats, such as RGB, leave the pitch at 0 and are not scanned. YUV8 takes two
    // bytes a pixel, so a width of 1920 gives 3840.
    if (pitch <= 0)
        return;
    // Each frame gets a new block, because the metadata shares its ownership and may be read after
    // the next frame has arrived.
    std::shared_ptr<uint8_t[]> block(new uint8_t[kAncillaryBlockSize]);
    AncData scanner;
    scanner.buffer = block.get();
    scanner.capacity = int32_t(kAncillaryBlockSize);
    scanner.lineFormat = m_settings.pixelFormat == TsyPixelFormat::YUV10 ? AncData::kFormatV210 : 1;
    scanner.lineCount = int32_t(kVancLines);
    scanner.lineBytes = pitch;
    scanner.firstLine = 1;
    const int32_t found = scanner.parseFromLines(static_cast<const uint8_t*>(lines), m_settings.captionsMode == 2);
    if (found <= 0)
        return;
    FrameBufferMetadata metadata = buffer.metadata();
    metadata.ancillaryData = block;
    metadata.ancillaryLength = uint64_t(found);
    AncPacketSpan caption;
    if (findCaptionPacket(block.get(), found, caption))
        metadata.text = m_captions.shownWindow().text();
    buffer.setMetadata(metadata);
}

// Wraps the packet's own memory if it has samples, falls back to silence if an audio input is set,
// and otherwise returns null, which the caller accepts for audio input 0.
std::shared_ptr<TessarayAudioFrameBuffer> TessarayBMDInputSrc::wrapAudio(IDeckLinkAudioInputPacket* packet)
{
    const auto channels = uint32_t(m_settings.numAudioChannels);
    std::shared_ptr<TessarayAudioFrameBuffer> buffer;
    void* bytes = nullptr;
    if (packet && channels && packet->GetSampleFrameCount() > 0 && packet->GetBytes(&bytes) == S_OK && bytes) {
        buffer = std::make_shared<TessarayAudioFrameBuffer>(bytes, channels, uint32_t(packet->GetSampleFrameCount()),
                                                            kAudioBytesPerSample, BMDNativeFrame::hold(packet), 0,
                                                            true, nullptr);
    } else if (m_settings.audioInput != 0) {
        buffer = silence();
        if (!buffer) {
            TSY_LOG("BMDInputSrc: Cannot allocate audio frame buffer wrapper");
            return nullptr;
        }
    }
    if (!buffer)
        return nullptr;
    buffer->setUsedLength(buffer->size());
    const auto length = uint32_t(buffer->size());
    // Sound passes through the delay line in place: it is written first, then the same number of
    // bytes is read back over it. The length is unchanged, and silence moves the line on as well.
    if (length && m_delayLine) {
        m_delayLine->write(buffer->data(), length);
        m_delayLine->read(buffer->data(), length);
    }
    if (channels) {
        // Converts bytes to samples per channel: 25632 bytes in 8 channels are 25632 / 16 = 1602.
        // Card sound and silence both count, since silence works out what is still due from these
        // totals.
        m_samplesCounted += length / (channels * kAudioBytesPerSample);
        m_framesCounted += 1;
    }
    return buffer;
}

std::shared_ptr<TessarayAudioFrameBuffer> TessarayBMDInputSrc::silence()
{
    const auto channels = uint32_t(m_settings.numAudioChannels);
    if (!channels || m_timeScale <= 0)
        return nullptr;
    // The samples that belong to the frames so far, rounded half up, less those delivered; in
    // integers, so the count stays exact however long the stream runs.
    const unsigned __int128 due = ((unsigned __int128)(m_framesCounted + 1) * uint64_t(m_frameDuration) * 48000
                                   + uint64_t(m_timeScale) / 2)
                                  / uint64_t(m_timeScale);
    // With duration 1001 and scale 30000 a frame is worth 1601.6 samples, so five silent frames in
    // a row get 1602, 1601, 1602, 1601 and 1602, together exactly 8008. If more sound than due was
    // delivered already, the frame gets 0 samples.
    const uint64_t samples = due > m_samplesCounted ? uint64_t(due - m_samplesCounted) : 0;
    const size_t bytes = size_t(samples) * channels * kAudioBytesPerSample;
    // Each frame gets a block of its own: holders may keep the frame long after this call.
    void* block = m_audioAllocator->alloc(bytes ? bytes : 1);
    if (!block)
        return nullptr;
    // Zeroed first, so that whatever the held sound below does not cover stays silent.
    std::memset(block, 0, bytes);
    if (readSignalLossBehavior() == kHoldLastFrame && m_heldAudio)
        std::memcpy(block, m_heldAudio, std::min(bytes, m_heldAudioSize));
    // The allocator goes along because the block came from it; wrapped card memory travels with a
    // native frame and a null allocator instead.
    return std::make_shared<TessarayAudioFrameBuffer>(block, channels, uint32_t(samples), kAudioBytesPerSample,
                                                      nullptr, 0, true, m_audioAllocator);
}
