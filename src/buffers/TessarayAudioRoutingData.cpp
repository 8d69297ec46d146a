#include "buffers/TessarayAudioRoutingData.h"

#include <algorithm>

namespace {
constexpr int32_t kSilent = 0;
constexpr int32_t kDigitalInput = 3;
} // namespace

void makeDefaultAudioRouting(TessarayAudioRoutingData& routing, uint16_t channelCount, int32_t digitalChannelCount)
{
    routing.clear();
    const int32_t channels = channelCount;
    const int32_t digital = std::clamp(digitalChannelCount, 0, channels);
    for (int32_t i = 0; i < channels; ++i)
        routing.push_back({i < digital ? kDigitalInput : kSilent, i});
}
