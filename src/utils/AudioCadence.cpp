/*
 * Answers how many audio samples belong to a video frame, or to all frames before it, from a table
 * of five-frame cadences. All three functions find their row through findCadence, so they agree on
 * how interlaced rates are counted.
 */
#include "utils/AudioCadence.h"

#include "base/TessarayDbg.h"
#include "utils/CodeTable.h"
#include "utils/FrameRate.h"

#include <algorithm>
#include <numeric>

namespace {

// Five frames are the shortest run with a whole sample count at 1000/1001 rates: 1601.6 samples
// per frame at 29.97 make 8008.
constexpr int kCadenceLength = 5;

struct CadenceRow {
    int32_t code;
    uint32_t samples[kCadenceLength];
};

// Looked up through frameRateCodeOfFrames: interlaced field-rate codes count whole frames.
constexpr CadenceRow kCadences[] = {
    {0, {2002, 2002, 2002, 2002, 2002}},
    {1, {2000, 2000, 2000, 2000, 2000}},
    {2, {1920, 1920, 1920, 1920, 1920}},
    {3, {1602, 1601, 1602, 1601, 1602}},
    {4, {1600, 1600, 1600, 1600, 1600}},
    {5, {960, 960, 960, 960, 960}},
    {6, {801, 801, 800, 801, 801}},
    {7, {800, 800, 800, 800, 800}},
};

const CadenceRow* findCadence(TessarayFramerate_t rate, bool interlaced)
{
    return findCodeRow(kCadences, frameRateCodeOfFrames(rate, interlaced));
}

} // namespace

uint32_t getAudioSamplesForFrame(uint64_t frameIndex, TessarayFramerate_t rate, bool interlaced)
{
    const CadenceRow* row = findCadence(rate, interlaced);
    return row ? row->samples[frameIndex % kCadenceLength] : 0;
}

uint32_t getNominalAudioSamplesPerFrame(TessarayFramerate_t rate, bool interlaced)
{
    const CadenceRow* row = findCadence(rate, interlaced);
    // The maximum suits buffer sizing, since no frame of the cadence exceeds it: 1602 at 29.97,
    // although some frames have 1601.
    return row ? *std::max_element(std::begin(row->samples), std::end(row->samples)) : 0;
}

int64_t getAudioSamplesBeforeFrame(uint64_t frameIndex, TessarayFramerate_t rate, bool interlaced)
{
    const CadenceRow* row = findCadence(rate, interlaced);
    if (!row) {
        TSY_LOG("Invalid fps for audio sample calculation %d", rate);
        return 0;
    }
    const uint32_t* first = std::begin(row->samples);
    const int64_t cycle = std::accumulate(first, std::end(row->samples), int64_t{0});
    const auto rest = static_cast<ptrdiff_t>(frameIndex % kCadenceLength);
    // Whole cycles plus the start of the current one: frame 7 at 29.97 gives 1 * 8008 + 1602 +
    // 1601 = 11211.
    return static_cast<int64_t>(frameIndex / kCadenceLength) * cycle + std::accumulate(first, first + rest, int64_t{0});
}
