// What a Bluefish444 input frame carries besides its picture: one frame's worth of audio from
// the HANC data (or the analog input) through the delay lines, the timecodes of the HANC words,
// the timecode devices, the system clock and the VANC time packet, and the ancillary packets
// attached to the picture.

#include "input/BluefishBaseInputSrcImpl.h"

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "decode/captions/AncData.h"
#include "input/BluefishFrameAssembly.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/VancGeometry.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <cstring>

namespace {

constexpr int32_t kVancLines = 30;
constexpr int32_t kVancFirstLine = 7;
constexpr int32_t kVancSecondFieldOffset = 563;
constexpr int32_t kTimePacketLine = 9;
// Together with the 5 header bytes this makes a 725-byte dump, which has to fit in
// kAncillaryBlockSize.
constexpr uint32_t kVbiLumaBytes = 720;
constexpr uint8_t kVbiHeader[5] = {0xFF, 0x02, 0x00, 0x15, 0xD0};

// The VANC lines of the two fields alternate, except in progressive formats with one field.
bool vancFieldsInterleaved(int32_t resolution, int32_t frameRate)
{
    if (resolution == 3)
        return false;
    return !(resolution == 5 && (frameRate == 6 || frameRate == 7 || frameRate == 8));
}

void attachAncillary(TessarayVideoFrameBuffer& buffer, std::shared_ptr<uint8_t[]> block, int32_t length)
{
    // Works on a copy of the whole record and sets it back, so the other metadata already on the
    // buffer survives.
    FrameBufferMetadata metadata = buffer.metadata();
    metadata.ancillaryData = std::move(block);
    metadata.ancillaryLength = uint64_t(length);
    buffer.setMetadata(metadata);
}

} // namespace

// Collects the times that do not come from the card: both timecode devices and the system clock.
// The card's own times are filled in by decodeHancAudio and processVanc, and fillFrame joins the
// two sets.
BluefishBaseInputSrcImpl::IterationTimecodes BluefishBaseInputSrcImpl::readIterationTimecodes()
{
    IterationTimecodes timecodes;
    const int32_t base = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    timecodes.ltc = TessarayTimecode(0, false, base);
    if (auto device = m_owner.timecodeDevice()) {
        timecodes.ltc = TessarayTimecode(device->read(), base);
        // The device can be read at any moment within a frame, so an IRIG time is moved to a frame
        // boundary before it is stamped on the picture.
        snapToFrame(timecodes.ltc, m_frameMs);
    }
    timecodes.channel = TessarayTimecode(m_settings.frameRate, m_settings.interlaced);
    if (auto device = m_owner.channelTimecodeDevice())
        timecodes.channel.value() = device->read();
    timecodes.utc = systemTimeUtcNow();
    timecodes.systemTime.setIrigFromSystemTime(systemTimeLocalNow());
    return timecodes;
}

// Decodes the HANC buffer once for two purposes: the samples go to assembleAudio, and the timecode
// words left in m_hancRecord fill the SDI and external LTC values of `card`. The timecodes are set
// even when no audio buffer results.
std::shared_ptr<TessarayAudioFrameBuffer> BluefishBaseInputSrcImpl::decodeHancAudio(CardTimecodes& card)
{
    m_hancRecord.cleared = 0;
    m_hancRecord.aesAudio = m_aesFlag;
    // Runs for analog input as well, because the timecode words below are still taken from this
    // record.
    hanc_decoder_ex(uint32_t(m_cardType), m_hancBuffer.data(), &m_hancRecord);
    uint32_t totalSamples = m_hancRecord.samplesDecoded;
    if (m_settings.audioInput == 8) {
        // A byte count at 2 bytes per sample: 1600 samples for each of 2 channels ask for 6400
        // bytes, and a full read is halved back to 3200 samples. The limit keeps the read inside
        // m_decodedAudio.
        const uint32_t wanted =
            getAudioSamplesForFrame(m_frameCounter, m_settings.frameRate, m_settings.interlaced) * m_audioChannels * 2;
        totalSamples = m_analogChain.read(m_decodedAudio.data(), std::min<uint32_t>(wanted, uint32_t(m_decodedAudio.size()))) / 2;
    }
    std::shared_ptr<TessarayAudioFrameBuffer> audio = assembleAudio(m_decodedAudio.data(), totalSamples);

    const int32_t base = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    const uint64_t sdiWord = chooseSdiTimecodeWord(
        {m_hancRecord.timecode(0), m_hancRecord.timecode(1), m_hancRecord.timecode(2)}, m_settings.forceRP188);
    card.sdi = decodeTimecodeWord(sdiWord, base, card.userBits);
    m_sdiDropFrame = card.sdi.dropFrame;
    // With no user bits in the SDI word, the card's property stands in, reduced to its lowest bit.
    // A refused query leaves 0.
    if (card.userBits == 0) {
        uint32_t userBits = 0;
        m_channels[0]->queryProperty(bpInputUserBits, userBits);
        card.userBits = userBits & 1;
    }
    uint32_t unused = 0;
    card.externalLtc = decodeTimecodeWord(m_hancRecord.timecode(3), base, unused);
    return audio;
}

// Keeps audio at exactly one frame's length whatever the decoder delivered. New samples enter the
// delay line and one frame's worth leaves it; a surplus stays queued for later frames. An empty
// result means no audio set-up, no samples or no memory, and in those cases the delay line is not
// touched.
std::shared_ptr<TessarayAudioFrameBuffer> BluefishBaseInputSrcImpl::assembleAudio(const uint8_t* decoded,
                                                                                  uint32_t totalSamples)
{
    const uint32_t channels = m_audioChannels;
    if (channels == 0 || !m_delayLine || !m_audioAllocator)
        return {};
    const uint32_t outBytes = m_settings.audioFrequency == 16 ? 2 : 3;
    const uint32_t inBytes = m_bytesPerSample;
    // The decoder never gives more than a frame's room; a count beyond it is not trusted.
    totalSamples = std::min(totalSamples, channels * kHancMaxSamples);
    const uint32_t inPerChannel = totalSamples / channels;
    const uint32_t samples = getAudioSamplesForFrame(m_frameCounter, m_settings.frameRate, m_settings.interlaced);
    if (uint64_t(totalSamples) * inBytes == 0)
        return {};
    const uint32_t frameBytes = channels * outBytes * samples;
    auto* block = static_cast<uint8_t*>(m_audioAllocator->alloc(frameBytes));
    if (!block) {
        log("failed to allocate memory for audio frame buffer");
        return {};
    }
    // A shortfall of one sample per channel is tolerated; two or more are made up with silence. If
    // 1602 are needed, 1601 pass and 1600 are padded.
    if (inPerChannel + 2 <= samples) {
        log("frame = %u audio samples/ch input=%u, output=%u", m_frameCounter, inPerChannel, samples);
        // The log gets a line for each short frame, but the sink is told again only once the
        // counter has moved on by 100 frames.
        if (m_frameCounter - m_lastAudioWarning > 99) {
            m_lastAudioWarning = m_frameCounter;
            m_sink->audioFrameMissed();
        }
        // With 1602 samples needed, 1590 decoded, 2 channels and 3 bytes each, this is 12 * 2 * 3
        // = 72 bytes. The block serves as scratch space for the silence here and is overwritten
        // with the output frame below. The silence is queued ahead of the decoded samples.
        const uint32_t padding = (samples - inPerChannel) * channels * outBytes;
        std::memset(block, 0, padding);
        m_delayLine->write(block, padding);
    }
    if (inBytes == outBytes) {
        m_delayLine->write(decoded, totalSamples * inBytes);
    } else if (widenDecodedSamples(decoded, m_audioScratch.data(), inPerChannel * channels, inBytes)) {
        m_delayLine->write(m_audioScratch.data(), channels * outBytes * inPerChannel);
    }
    const uint64_t available = m_delayLine->available();
    if (available >= frameBytes) {
        m_delayLine->read(block, frameBytes);
    } else {
        const auto have = uint32_t(available);
        // Logged only when more than 3 samples per channel are missing: for 1602 needed, 1598 is
        // reported and 1599 is not.
        if (have / (outBytes * channels) + 3 < samples)
            log("Delay buffer: frame = %u audio samples/ch available=%u, needed=%u", m_frameCounter,
                have / (outBytes * channels), samples);
        // Silence fills the front, so the queued samples end flush with the end of the frame and
        // join up with the next one.
        std::memset(block, 0, frameBytes - have);
        m_delayLine->read(block + (frameBytes - have), have);
    }
    // The block travels with the allocator it came from.
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, channels, samples, outBytes, nullptr, 0, true,
                                                             m_audioAllocator);
    buffer->setUsedLength(frameBytes);
    return buffer;
}

// Stores the luma of the picture's second line behind a fixed header as ancillary data. When the
// pixel format or buffer size does not allow the line to be read, the dump keeps its full length
// with zero luma.
void BluefishBaseInputSrcImpl::attachVbiDump(TessarayVideoFrameBuffer& buffer)
{
    const int32_t pitch = getPitch(m_settings.pixelFormat, m_settings.width, false);
    const bool lumaFormat =
        m_settings.pixelFormat == TsyPixelFormat::YUV8 || m_settings.pixelFormat == TsyPixelFormat::YUV10;
    std::array<uint8_t, kVbiLumaBytes> luma{};
    // The second line must lie inside the picture and hold 720 pixels.
    const uint64_t lineBytes = m_settings.pixelFormat == TsyPixelFormat::YUV10 ? 1920 : 1440;
    if (lumaFormat && pitch > 0 && uint64_t(pitch) + lineBytes <= buffer.size())
        luma = vbiLumaBytes(buffer.data() + pitch, m_settings.pixelFormat);
    std::shared_ptr<uint8_t[]> block(new uint8_t[kAncillaryBlockSize]());
    std::memcpy(block.get(), kVbiHeader, sizeof kVbiHeader);
    std::memcpy(block.get() + sizeof kVbiHeader, luma.data(), luma.size());
    attachAncillary(buffer, std::move(block), int32_t(sizeof kVbiHeader + kVbiLumaBytes));
}

// Parses the VANC lines into a new block and attaches it to the picture. Received packets also
// yield card.vanc; an IRIG LTC time is written into the block as a time packet, even if nothing
// was received. With neither, the buffer's metadata stays unchanged.
void BluefishBaseInputSrcImpl::processVanc(TessarayVideoFrameBuffer& buffer, const IterationTimecodes& timecodes,
                                           CardTimecodes& card)
{
    if (m_vancReadResult == 0)
        return;
    std::shared_ptr<uint8_t[]> block(new uint8_t[kAncillaryBlockSize]());
    AncData anc;
    anc.buffer = block.get();
    anc.capacity = int32_t(kAncillaryBlockSize);
    anc.lineFormat = AncData::kFormatV210;
    anc.lineBytes = vancLineBytes(vancLineWidth(m_settings.resolution));
    // Never scan past the VANC area read from the card.
    anc.lineCount = anc.lineBytes > 0 ? std::min<int32_t>(kVancLines, int32_t(m_vancBuffer.size()) / anc.lineBytes) : 0;
    anc.firstLine = kVancFirstLine;
    anc.secondFieldOffset = kVancSecondFieldOffset;
    anc.fieldShift = vancFieldsInterleaved(m_settings.resolution, m_settings.frameRate) ? 1 : 0;
    int32_t length = anc.lineCount > 0 ? anc.parseFromLines(m_vancBuffer.data(), m_settings.captionsMode == 2) : 0;
    const TessarayTimecode& ltc = timecodes.ltc;
    if (length > 0) {
        // Has to come before setTimePacket, which writes the LTC time into the same block;
        // card.vanc is meant to hold what arrived with the signal.
        const AncTime time = readTimePacket(block.get(), length);
        card.vanc = TessarayTimecode();
        card.vanc.setIrigDateTime(0, time.dayOfYear, time.hours, time.minutes, time.seconds, time.milliseconds);
        if (ltc.isIrig()) {
            anc.lineNumber = kTimePacketLine;
            length = anc.setTimePacket(length, ltc.hours, ltc.minutes, ltc.seconds, ltc.milliseconds, ltc.dayOfYear);
        }
        AncPacketSpan caption;
        const bool hasCaption = findCaptionPacket(block.get(), length, caption);
        // Shares the block instead of moving it, since this function still holds packet positions
        // into it.
        attachAncillary(buffer, block, length);
        if (hasCaption) {
            // Read afresh after attachAncillary, so that setting the text does not undo the block
            // just attached. The packet only decides whether text is added; the words come from
            // the caption window currently shown.
            FrameBufferMetadata metadata = buffer.metadata();
            metadata.text = m_captions.shownWindow().text();
            buffer.setMetadata(metadata);
        }
    } else if (ltc.isIrig()) {
        anc.lineNumber = kTimePacketLine;
        length = anc.setTimePacket(0, ltc.hours, ltc.minutes, ltc.seconds, ltc.milliseconds, ltc.dayOfYear);
        attachAncillary(buffer, std::move(block), length);
    }
}

// Gives each time source its own slot in the frame. Runs after decodeHancAudio and processVanc,
// whose results it takes from `card`.
void BluefishBaseInputSrcImpl::fillFrame(TessarayFrame& frame, const IterationTimecodes& timecodes,
                                         const CardTimecodes& card)
{
    frame.setTimecode(TimecodeSourceSdi, card.sdi);
    frame.setTimecode(TimecodeSourceExtLtc, card.externalLtc);
    frame.setCaptureTime(timecodes.utc);
    frame.setTimecode(TimecodeSourceAdrienne, timecodes.ltc);
    frame.setTimecode(TimecodeSourceIrigSystime, timecodes.systemTime);
    frame.setTimecode(TimecodeSourceIrigVanc, card.vanc);
    // The time of day follows the LTC reader when that delivers IRIG time and otherwise the local
    // system clock.
    frame.setTimeOfDayKey(timecodes.ltc.isIrig() ? TimecodeSourceAdrienne : TimecodeSourceIrigSystime);
    frame.setTimecode(TimecodeSourceTriggerTimer, timecodes.channel);
    frame.setUserBits(card.userBits);
}
