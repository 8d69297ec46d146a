/*
 * Writes and reads a frame buffer made of a header, with four timecodes and the sound counts,
 * followed by interleaved 24-bit samples. The encoder fills the buffer of a stream record,
 * parseHanc checks such a buffer and gives a view into it, and decodeHanc copies timecodes and
 * chosen channels out of that view. Numbers are stored lowest byte first, independent of the
 * machine. The encoder clears kBlueHancBufferBytes, so its buffer must be at least that large.
 */
#include "sdk/bluefish/BlueHanc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'T', 'S', 'Y', 'H'};
constexpr uint32_t kVersion = 1;

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
        | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t get64(const uint8_t* p)
{
    return static_cast<uint64_t>(get32(p)) | static_cast<uint64_t>(get32(p + 4)) << 32;
}

// Channels the flags embed: four for each group bit from group 1 on.
uint32_t embeddedChannels(uint32_t flags)
{
    if (!(flags & kHancAudioEnable))
        return 0;
    uint32_t channels = 0;
    for (uint32_t group = 0; group < 4; ++group) {
        // The highest group set decides, and lower groups count even when their bits are clear:
        // group 3 alone gives 12 channels.
        if (flags & (kHancAudioGroup1 << group))
            channels = 4 * (group + 1);
    }
    return channels;
}

// The bit of channel n in a decoder's channel mask.
uint32_t maskBit(uint32_t channel)
{
    // Bits 8 and 9 are skipped: channel 7 is bit 7, channel 8 is bit 10 and channel 15 is bit 17.
    return channel < 8 ? 1u << channel : 1u << (channel + 2);
}

} // namespace

uint32_t encode_hanc_frame_ex(uint32_t, HancStreamRecord* record, const void* audio, uint32_t channels,
                              uint32_t samples, uint32_t sampleType, uint32_t embeddedAudioFlags)
{
    if (!record || !record->hancBuffer || channels > kHancMaxChannels || samples > kHancMaxSamples)
        return 0;
    // Six channels with groups 1 and 2 enabled embed 6, not 8. Without audio both counts are 0 and
    // the frame carries only timecodes.
    const uint32_t embedded = audio ? std::min(channels, embeddedChannels(embeddedAudioFlags)) : 0;
    const uint32_t perChannel = embedded ? samples : 0;
    auto* out = reinterpret_cast<uint8_t*>(record->hancBuffer);
    std::memset(out, 0, kBlueHancBufferBytes);
    std::memcpy(out, kMagic, 4);
    put32(out + 4, kVersion);
    put64(out + 8, record->timeCode);
    put64(out + 16, record->rp188LtcTimeCode);
    put64(out + 24, record->sdVitcTimeCode);
    put64(out + 32, record->ltcTimeCode);
    put32(out + 40, embedded);
    put32(out + 44, perChannel);
    const auto* in = static_cast<const uint8_t*>(audio);
    const uint32_t inBytes = sampleType == kHancSample16 ? 2 : 3;
    uint8_t* pcm = out + kHancHeaderBytes;
    for (uint32_t s = 0; s < perChannel; ++s) {
        for (uint32_t c = 0; c < embedded; ++c) {
            // The stride is the caller's channel count, not the embedded one, so channels left out
            // are stepped over. With 8 channels of 16-bit input and 4 embedded, the second sample
            // of channel 0 starts at byte 16.
            const uint8_t* sample = in + (static_cast<size_t>(s) * channels + c) * inBytes;
            if (inBytes == 2) {
                // A 16-bit sample moves to the upper two bytes: 0x1234 becomes 0x123400.
                pcm[0] = 0;
                pcm[1] = sample[0];
                pcm[2] = sample[1];
            } else {
                std::memcpy(pcm, sample, 3);
            }
            pcm += 3;
        }
    }
    for (uint32_t group = 0; group * 4 < embedded; ++group)
        record->audioBlockNumbers[group] = static_cast<int32_t>(static_cast<uint32_t>(record->audioBlockNumbers[group]) + perChannel);
    return kHancHeaderBytes + embedded * perChannel * 3;
}

uint32_t bfcEncodeHancFrameEx(BfcHandle handle, uint32_t cardType, HancStreamRecord* record, const void* audio,
                              uint32_t channels, uint32_t samples, uint32_t sampleType, uint32_t embeddedAudioFlags)
{
    if (!handle)
        return 0;
    return encode_hanc_frame_ex(cardType, record, audio, channels, samples, sampleType, embeddedAudioFlags);
}

std::optional<HancView> parseHanc(const uint8_t* data, size_t size)
{
    // The size is tested first, so the header reads below stay inside the data.
    if (!data || size < kHancHeaderBytes || std::memcmp(data, kMagic, 4) != 0 || get32(data + 4) != kVersion)
        return std::nullopt;
    HancView view{};
    for (int i = 0; i < 4; ++i)
        view.timecodes[i] = get64(data + 8 + 8 * i);
    view.channels = get32(data + 40);
    view.samples = get32(data + 44);
    if (view.channels > kHancMaxChannels || view.samples > kHancMaxSamples)
        return std::nullopt;
    // The size check above keeps this subtraction from wrapping, and the product is formed in
    // size_t.
    if (static_cast<size_t>(view.channels) * view.samples * 3 > size - kHancHeaderBytes)
        return std::nullopt;
    // The view points into the caller's data and is valid only as long as that buffer.
    view.pcm = data + kHancHeaderBytes;
    return view;
}

bool decodeHanc(const uint8_t* data, size_t size, HancDecodeRecord& record)
{
    // Cleared before parsing, so a failed decode or one without audioOutput reports no samples.
    record.samplesDecoded = 0;
    const auto view = parseHanc(data, size);
    if (!view) {
        for (int i = 0; i < 4; ++i)
            record.setTimecode(i, kHancNoTimecode);
        return false;
    }
    for (int i = 0; i < 4; ++i)
        record.setTimecode(i, view->timecodes[i]);
    if (!record.audioOutput)
        return true;
    // Every channel of the mask gets its place; channels the data lacks are silent.
    uint32_t selected[kHancMaxChannels];
    uint32_t count = 0;
    for (uint32_t c = 0; c < kHancMaxChannels; ++c) {
        if (record.channelMask & maskBit(c))
            selected[count++] = c;
    }
    const uint32_t perChannel = std::min(view->samples, record.maxSamplesPerChannel);
    const uint32_t outBytes = record.sampleType == kHancSample16 ? 2 : 3;
    auto* out = static_cast<uint8_t*>(record.audioOutput);
    for (uint32_t s = 0; s < perChannel; ++s) {
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t c = selected[k];
            uint8_t sample[3] = {0, 0, 0};
            if (c < view->channels)
                std::memcpy(sample, view->pcm + (static_cast<size_t>(s) * view->channels + c) * 3, 3);
            if (outBytes == 2) {
                // Drops the lowest byte without rounding, which restores exactly what the encoder
                // made of 16-bit input.
                out[0] = sample[1];
                out[1] = sample[2];
            } else {
                std::memcpy(out, sample, 3);
            }
            out += outBytes;
        }
    }
    // Counts samples over all selected channels: 2 channels of 1600 samples give 3200.
    record.samplesDecoded = count * perChannel;
    return true;
}

bool hanc_decoder_ex(uint32_t, const uint32_t* hancBuffer, HancDecodeRecord* record)
{
    if (!record)
        return false;
    // A null buffer is passed with size 0, so the decode fails and still resets the record's
    // timecodes and count.
    return decodeHanc(reinterpret_cast<const uint8_t*>(hancBuffer), hancBuffer ? kBlueHancBufferBytes : 0, *record);
}
