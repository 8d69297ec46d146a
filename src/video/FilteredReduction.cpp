#include "video/FilteredReduction.h"

#include "video/ReductionLoops.h"
#include "video/VideoSimd.h"

#include <cmath>
#include <deque>
#include <mutex>
#include <numbers>
#include <utility>

namespace {

constexpr int kLobes = 3;
constexpr int kUnit = 16384; // the weights of one position sum to this

double sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

double lanczos(double x) { return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0; }

} // namespace

ReductionTaps reductionTaps(int source, int destination, double destinationPhase, double sourcePhase)
{
    ReductionTaps taps;
    if (source <= 0 || destination <= 0)
        return taps;
    const double ratio = double(source) / destination;
    // Shrinking widens the kernel by the ratio, so that it cuts at the destination's Nyquist limit.
    const double scale = std::max(1.0, ratio);
    const double reach = kLobes * scale;
    // No more samples than this lie strictly within reach of a position.
    taps.count = int(std::ceil(2 * reach));
    taps.first.resize(size_t(destination));
    taps.weight.resize(size_t(destination) * taps.count);
    std::vector<double> w(size_t(taps.count));
    for (int j = 0; j < destination; ++j) {
        const double centre = (j + destinationPhase) * ratio - sourcePhase;
        const int first = int(std::floor(centre - reach)) + 1;
        double sum = 0;
        for (int t = 0; t < taps.count; ++t)
            sum += w[size_t(t)] = lanczos((first + t - centre) / scale);
        // Rounded weights that still sum to the unit: what rounding leaves goes to the largest.
        int16_t* weight = taps.weight.data() + size_t(j) * taps.count;
        int total = 0, largest = 0;
        for (int t = 0; t < taps.count; ++t) {
            weight[t] = int16_t(std::lround(w[size_t(t)] / sum * kUnit));
            total += weight[t];
            if (weight[t] > weight[largest])
                largest = t;
        }
        weight[largest] = int16_t(weight[largest] + kUnit - total);
        taps.first[size_t(j)] = first;
    }
    return taps;
}

std::shared_ptr<const ReductionPlan> sharedReductionPlan(const ReductionKey& key,
                                                         const std::function<ReductionPlan()>& build)
{
    constexpr size_t kKept = 8;
    static std::mutex mutex;
    static std::deque<std::pair<ReductionKey, std::shared_ptr<const ReductionPlan>>> kept;
    {
        const std::lock_guard lock(mutex);
        for (const auto& [k, plan] : kept)
            if (k == key)
                return plan;
    }
    // Built outside the lock; two threads that miss at once both build the same plan.
    auto plan = std::make_shared<const ReductionPlan>(build());
    const std::lock_guard lock(mutex);
    kept.emplace_front(key, plan);
    if (kept.size() > kKept)
        kept.pop_back();
    return plan;
}

const ReductionKernels& reductionKernels()
{
    switch (videoSimdLevel()) {
    case SimdLevel::Avx2: return csc::avx2::reductionKernels();
    case SimdLevel::Sse41: return csc::sse41::reductionKernels();
    default: return kReductionKernels;
    }
}

void gatherChannel(const ReductionKernels& kernels, const int32_t* line, const ReductionChannel& channel,
                   std::vector<int16_t>& padded)
{
    const int pad = channel.taps.count, count = channel.sourceCount;
    padded.resize(size_t(count + 2 * pad));
    int16_t* out = padded.data() + pad;
    kernels.narrow(line + channel.offset, channel.stride, count, out);
    std::fill_n(padded.data(), pad, out[0]);
    std::fill_n(out + count, pad, out[count - 1]);
}
