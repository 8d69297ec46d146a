#include "writers/PcmChannels.h"

#include <algorithm>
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

std::vector<uint8_t> packChannels(const TessarayAudioFrameBuffer& audio, uint32_t first, uint32_t count, uint32_t width,
                                  bool bigEndian)
{
    const uint32_t from = audio.bytesPerSample();
    const size_t stride = size_t{from} * audio.channelCount();
    std::vector<uint8_t> out(size_t{audio.sampleCount()} * count * width);
    uint8_t* dst = out.data();
    for (uint32_t s = 0; s < audio.sampleCount(); ++s) {
        const uint8_t* src = audio.data() + s * stride + size_t{first} * from;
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
