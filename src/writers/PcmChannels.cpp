#include "writers/PcmChannels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Routing source of a channel that the insert leaves as the file has it.
constexpr int32_t kKeepFileChannel = 2;
constexpr uint32_t kMaxSampleBytes = 4;

} // namespace

bool insertRecordsChannel(const TessarayEncoderParams& params, uint32_t channel)
{
    return channel >= params.audioRouting.size() || params.audioRouting[channel].source != kKeepFileChannel;
}

bool isUsableSound(const TessarayAudioFrameBuffer& audio)
{
    const uint32_t width = audio.bytesPerSample();
    return audio.data() && width >= 2 && width <= kMaxSampleBytes &&
           uint64_t{audio.sampleCount()} * audio.channelCount() * width <= audio.size();
}

namespace {

using SamplePacker = void (*)(const uint8_t* src, size_t stride, uint32_t samples, uint32_t count, uint8_t* dst);

// One sample size pair, known at compile time, so that each sample moves in a few register
// operations rather than calls sized at run time (a frame of eight channels is ~15,000 samples).
template <uint32_t From, uint32_t Width, bool BigEndian>
void packSamples(const uint8_t* src, size_t stride, uint32_t samples, uint32_t count, uint8_t* dst)
{
    for (uint32_t s = 0; s < samples; ++s, src += stride) {
        const uint8_t* in = src;
        for (uint32_t c = 0; c < count; ++c, in += From, dst += Width) {
            uint8_t sample[Width] = {};
            if constexpr (Width >= From)
                std::memcpy(sample + (Width - From), in, From);
            else
                std::memcpy(sample, in + (From - Width), Width);
            if constexpr (BigEndian)
                std::reverse(sample, sample + Width);
            std::memcpy(dst, sample, Width);
        }
    }
}

template <uint32_t From, uint32_t Width>
SamplePacker packerOf(bool bigEndian)
{
    return bigEndian ? packSamples<From, Width, true> : packSamples<From, Width, false>;
}

template <uint32_t From>
SamplePacker packerFrom(uint32_t width, bool bigEndian)
{
    switch (width) {
    case 2: return packerOf<From, 2>(bigEndian);
    case 3: return packerOf<From, 3>(bigEndian);
    case 4: return packerOf<From, 4>(bigEndian);
    default: return nullptr;
    }
}

// Null for a stored width outside 2 to 4 bytes.
SamplePacker samplePacker(uint32_t from, uint32_t width, bool bigEndian)
{
    switch (from) {
    case 2: return packerFrom<2>(width, bigEndian);
    case 3: return packerFrom<3>(width, bigEndian);
    case 4: return packerFrom<4>(width, bigEndian);
    default: return nullptr;
    }
}

} // namespace

std::vector<uint8_t> packChannels(const TessarayAudioFrameBuffer& audio, uint32_t first, uint32_t count, uint32_t width,
                                  bool bigEndian)
{
    const uint32_t from = audio.bytesPerSample();
    const size_t stride = size_t{from} * audio.channelCount();
    std::vector<uint8_t> out(size_t{audio.sampleCount()} * count * width);
    const uint8_t* start = audio.data() + size_t{first} * from;
    if (const SamplePacker pack = samplePacker(from, width, bigEndian)) {
        pack(start, stride, audio.sampleCount(), count, out.data());
        return out;
    }
    uint8_t* dst = out.data();
    for (uint32_t s = 0; s < audio.sampleCount(); ++s) {
        const uint8_t* src = start + s * stride;
        for (uint32_t c = 0; c < count; ++c, src += from, dst += width) {
            if (width >= from) {
                std::memset(dst, 0, width - from);
                std::memcpy(dst + (width - from), src, from);
            } else {
                std::memcpy(dst, src + (from - width), width);
            }
            if (bigEndian)
                std::reverse(dst, dst + width);
        }
    }
    return out;
}
