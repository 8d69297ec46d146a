#include "prores/RateControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct ModelTables {
    int32_t powerOfThree[1024];
    int32_t squareRoot[1024];
    int32_t logThree[1024];
    ModelTables()
    {
        for (int i = 0; i < 1024; ++i) {
            const double x = i / 1024.0;
            powerOfThree[i] = int32_t(std::lround(65536.0 * std::pow(3.0, x)));
            squareRoot[i] = int32_t(std::lround(65536.0 * std::sqrt(x)));
            logThree[i] = i == 0 ? 0 : int32_t(std::lround(65536.0 * std::log(x) / std::log(3.0)));
        }
    }
};

const ModelTables& tables()
{
    static const ModelTables t;
    return t;
}

// Bits each histogram bin adds per level (16.16), from the bin of the estimated scale on.
constexpr int64_t kLevelWeights[8] = {131072, 140247, 202506, 79953, 213647, 148111, 297533, 32768};

int64_t round16(int64_t x) { return (x + 32768) >> 16; }
int32_t tableIndex(int64_t f) { return int32_t(std::clamp<int64_t>(f, 0, 1023)); }

int32_t payload(const ProResEncoderSlice& s) { return s.codedSize - s.owner->owner->sliceHeaderSize; }

ProResSliceSizes actualSizes(const ProResEncoderSlice& s)
{
    return {s.componentBytes[0], s.componentBytes[1], s.componentBytes[2], payload(s)};
}

int64_t power3(int32_t k)
{
    int64_t p = 1;
    while (k-- > 0)
        p *= 3;
    return p;
}

void setCodingMode(ProResPictureEncoder& picture, int32_t mode)
{
    for (ProResEncoderSlice* s : picture.slices) {
        s->codingMode = mode;
        s->final = true;
    }
}

int64_t sumPayload(const ProResPictureEncoder& picture)
{
    int64_t sum = 0;
    for (const ProResEncoderSlice* s : picture.slices)
        sum += payload(*s);
    return sum;
}

// Shares the picture's bytes out among its slices (overflow: the picture exceeds its maximum;
// else: bytes left over refine slices to newIndex), then runs the last pass.
void shareOut(ProResPictureEncoder& picture, const std::function<void()>& runPass, bool overflow, int64_t s1,
              int64_t maxBudget, int64_t targetBudget, int64_t threshold, int32_t newIndex)
{
    std::vector<int32_t>& extra = picture.rateExtra;
    std::fill(extra.begin(), extra.end(), 0);
    int64_t reserve = 0, sum = 0;
    bool useMinimum = true;
    if (overflow) {
        for (;;) {
            sum = 0;
            for (ProResEncoderSlice* s : picture.slices) {
                if (payload(*s) < (threshold << s->log2Width)) {
                    s->byteBudget = payload(*s);
                    sum += s->byteBudget;
                } else {
                    s->byteBudget = 0;
                    if (useMinimum)
                        sum += s->dcMinimum;
                }
            }
            if (sum < targetBudget || !useMinimum)
                break;
            useMinimum = false;
        }
    } else {
        const int64_t perMbExtra = (targetBudget - s1) / (int64_t(picture.mbWidth) * picture.mbHeight);
        for (size_t i = 0; i < picture.slices.size(); ++i) {
            ProResEncoderSlice& s = *picture.slices[i];
            if (clampQuantIndex(s.quantIndex) <= newIndex) {
                s.refine = false;
                s.byteBudget = payload(s);
                sum += s.byteBudget;
                continue;
            }
            const int32_t m = (s.lumaBlocks() + 2 * s.chromaBlocks()) / 2; // 4 bits per block
            if (m > (perMbExtra << s.log2Width))
                return; // not enough to refine: the picture stays as it is
            extra[i] = m;
            reserve += m;
            sum += s.dcMinimum;
            s.byteBudget = 0;
            s.quantIndex = newIndex;
            s.refine = true;
        }
    }
    if (s1 <= sum || sum + reserve >= targetBudget)
        return;
    const int64_t target = targetBudget - reserve;
    if (!overflow && s1 > target)
        return;
    const int64_t ratio = ((target - sum) << 16) / (s1 - sum);
    int64_t total = 0;
    for (size_t i = 0; i < picture.slices.size(); ++i) {
        ProResEncoderSlice& s = *picture.slices[i];
        if (s.byteBudget != 0) {
            maxBudget -= s.byteBudget;
            s.targetShare = s.byteBudget;
            continue;
        }
        const int64_t m = useMinimum ? s.dcMinimum : 0;
        s.targetShare = int32_t(extra[i] + m + round16((payload(s) - m) * ratio));
        total += s.targetShare;
    }
    if (total <= 0)
        return;
    const int64_t k = (maxBudget << 16) / total;
    for (ProResEncoderSlice* s : picture.slices) {
        if (s->byteBudget != 0)
            continue;
        const int64_t b = round16(int64_t(s->targetShare) * k);
        s->byteBudget = int32_t(b > s->targetShare ? b - 1 : b);
    }
    setCodingMode(picture, overflow ? 4 : 5);
    runPass();
}

// Leaves the slice as it was coded in the next pass.
void keepCoding(ProResEncoderSlice& s)
{
    s.codingMode = 5;
    s.refine = false;
}

// The size model misjudges the bytes of other scales, so the one index the search picks can
// miss the target by several percent either way, or overshoot the maximum and then lose more
// to the cut budgets of the sharing out. Here the searched slices (all coded at `index`) are
// coded once more at `other`, each keeping its last coding beside the new one; then, finer: those
// that grow least take it for as long as the picture stays within `goal`; coarser: those that
// shrink most take it until the picture is within `goal`. The others take their last coding
// back, so the goal is met exactly without coding anything again. Returns the picture's payload afterwards, or -1
// (and every slice as it was) when even all slices at `other` exceed a coarser goal.
int64_t mixIndexes(ProResPictureEncoder& picture, const std::function<void()>& runPass, int64_t s1, int64_t goal,
                   int32_t index, int32_t other)
{
    const size_t n = picture.slices.size();
    const bool finer = other < index;
    std::vector<int32_t>& kept = picture.rateKeptSize;
    std::vector<int32_t>& order = picture.rateOrder;
    kept.assign(n, 0);
    order.clear();
    for (size_t i = 0; i < n; ++i) {
        ProResEncoderSlice& s = *picture.slices[i];
        kept[i] = s.codedSize;
        if (!picture.rateFixed[i] && clampQuantIndex(s.quantIndex) == index) {
            order.push_back(int32_t(i));
            s.quantIndex = other;
            s.codingMode = 0;
            s.final = true;
            std::swap(s.coded, s.earlierCoding);
        } else {
            keepCoding(s);
        }
    }
    if (order.empty())
        return s1;
    runPass();

    auto change = [&](int32_t i) { return int64_t(picture.slices[size_t(i)]->codedSize) - kept[size_t(i)]; };
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return change(a) < change(b); });
    int64_t all = s1;
    for (const int32_t i : order)
        all += change(i);
    const bool reachable = finer || all <= goal;
    int64_t sum = s1;
    for (const int32_t i : order) {
        ProResEncoderSlice& s = *picture.slices[size_t(i)];
        const bool move = reachable && (finer ? sum + change(i) <= goal : sum > goal);
        if (move) {
            sum += change(i);
        } else {
            s.quantIndex = index;
            s.codedSize = kept[size_t(i)];
            std::swap(s.coded, s.earlierCoding);
        }
        keepCoding(s);
    }
    return reachable ? sum : -1;
}

// The index the mix steps to from a picture of `size` bytes coded at `scale`, towards `goal`:
// sizes change more slowly than the scale, so the step goes by the square of the size ratio,
// rounded towards the far side. Going coarser that matters most: an index just short of the
// goal cannot reach it and its whole pass is thrown away, one past it only moves fewer slices.
int32_t mixStepIndex(int64_t scale, int64_t size, int64_t goal)
{
    // The ratio in 16.16, kept below 32: any step from 32 on is past the largest scale.
    const int64_t ratio = std::min((size << 16) / goal, int64_t(32) << 16);
    const int64_t step32 = scale * ratio * ratio;
    const bool coarser = size > goal;
    const int64_t step = coarser ? (step32 + (int64_t(1) << 32) - 1) >> 32 : step32 >> 32;
    const int32_t clamped = int32_t(std::clamp<int64_t>(step, 1, 512));
    const int32_t index = proResIndexOfScale(clamped);
    return coarser && index < 224 && proResScaleOfIndex(index) < clamped ? index + 1 : index;
}

} // namespace

int32_t powerOfThreeTable(int32_t i) { return tables().powerOfThree[i]; }
int32_t squareRootTable(int32_t i) { return tables().squareRoot[i]; }
int32_t logThreeTable(int32_t i) { return tables().logThree[i]; }

void estimateSliceSizes(ProResSliceSizes& record, const ProResEncoderSlice& slice, int32_t k)
{
    const ModelTables& t = tables();
    const int32_t b = std::clamp(k, 0, 7);
    record.total = 0;
    for (int c = 0; c < 3; ++c) {
        const int64_t n = slice.blocks(c);
        const int64_t dcBits = slice.dcBits[c];
        const int64_t dcRaw = dcBits - 2 * int64_t(slice.dcChanges[c]) * b;
        const int64_t dc = std::max(dcRaw, std::min(dcBits, 2 * n));
        const int64_t h0 = slice.levelHistogram[c][0], hb = slice.levelHistogram[c][b];
        int64_t ac = 0;
        if (h0 > 0) {
            const int64_t f = (hb << 16) / h0;
            const int64_t x = (((h0 - hb) * (h0 + hb + 1)) << 16) / (2 * h0 * (hb + 1));
            const int64_t runPart = ((int64_t(slice.runBits[c]) << 16) * hb) / h0;
            if (f > 45875)
                ac = runPart + x * hb;
            else if (f > 0)
                ac = runPart + hb * round16(x * t.squareRoot[tableIndex((f + 32) >> 6)]);
        } else {
            ac = dcRaw << 16;
        }
        int64_t levels = 0;
        for (int j = 0; j <= 7 - b; ++j)
            levels += slice.levelHistogram[c][b + j] * kLevelWeights[j];
        levels = round16(levels);
        const int64_t bytes = (dc + std::max<int64_t>(round16(ac), 0) + levels + 7) / 8;
        record[c] = int32_t(std::min<int64_t>(bytes, slice.componentBytes[c]));
        record.total += record[c];
    }
}

int64_t interpolateScale(int64_t budget, int64_t scaleLow, int64_t sizeLow, int64_t scaleHigh, int64_t sizeHigh)
{
    if (sizeHigh < sizeLow) {
        const int64_t f = ((((sizeLow - budget) << 16) / (sizeLow - sizeHigh)) + 32) >> 6;
        return scaleLow * tables().powerOfThree[tableIndex(f)];
    }
    return scaleHigh << 16;
}

int32_t interpolateComponentSize(int64_t scale, int64_t scaleLow, int64_t sizeLow, int64_t sizeHigh)
{
    if (scale <= scaleLow || scale == 0 || scaleLow == 0)
        return int32_t(sizeLow);
    if (scale >= 3 * scaleLow)
        return int32_t(sizeHigh);
    const int64_t f = (((scaleLow << 16) / scale) + 32) >> 6;
    return int32_t(sizeLow + round16((sizeLow - sizeHigh) * tables().logThree[tableIndex(f)]));
}

void controlPictureRate(ProResPictureEncoder& picture, const ProResRateParameters& params,
                        const std::function<void()>& runPass)
{
    const int64_t n = picture.sliceCount();
    const int64_t maxBudget = params.maximumBytes - 8 * n - 8;
    const int64_t targetBudget = params.targetBytes - 8 * n - 8;
    if (sumPayload(picture) <= maxBudget) {
        setCodingMode(picture, 0);
        runPass();
        return;
    }

    // Search one index for the slices too large to keep the initial one.
    picture.rateFixed.assign(size_t(n), 0);
    picture.rateExtra.assign(size_t(n), 0);
    std::vector<uint8_t>& fixed = picture.rateFixed;
    const int64_t perMb = targetBudget / (int64_t(picture.mbWidth) * picture.mbHeight);
    const int64_t scale0 = proResScaleOfIndex(params.initialIndex);
    int64_t threshold = perMb / 5;
    for (size_t i = 0; i < size_t(n); ++i) {
        ProResEncoderSlice& s = *picture.slices[i];
        s.sizeRecords[0] = actualSizes(s);
        if (payload(s) < (threshold << s.log2Width)) {
            fixed[i] = 1;
            s.targetShare = payload(s);
        } else {
            s.quantIndex = 0;
            s.targetShare = 0;
        }
    }
    int32_t t = 1;
    int64_t scale = 0, sum = 0;
    for (;; ++t) {
        if (t >= 2)
            threshold = perMb / std::max(1, 6 - t);
        const int64_t unclamped = scale0 * power3(t - 1);
        scale = std::clamp<int64_t>(unclamped, 1, 512);
        sum = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            ProResEncoderSlice& s = *picture.slices[i];
            if (fixed[i]) {
                sum += s.targetShare;
            } else if (s.sizeRecords[size_t(t - 1)].total < (threshold << s.log2Width)) {
                fixed[i] = 1;
                s.quantIndex = proResIndexOfScale(int32_t(scale));
                s.targetShare = s.sizeRecords[size_t(t - 1)].total;
                sum += s.targetShare;
            } else {
                estimateSliceSizes(s.sizeRecords[size_t(t)], s, t);
                sum += s.sizeRecords[size_t(t)].total;
            }
        }
        if (sum <= targetBudget || 3 * unclamped >= 512)
            break;
    }

    int32_t chosenIndex = 224;
    if (sum <= targetBudget) {
        int64_t b = targetBudget, low = 0, high = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            const ProResEncoderSlice& s = *picture.slices[i];
            if (fixed[i]) {
                b -= s.targetShare;
            } else {
                low += s.sizeRecords[size_t(t - 1)].total;
                high += s.sizeRecords[size_t(t)].total;
            }
        }
        const int64_t scaled = interpolateScale(b, scale, low, 3 * scale, high);
        int64_t r = round16(scaled);
        if (r > 36)
            r = r <= 128 ? round16(scaled / 2) * 2 : round16(scaled / 4) * 4;
        chosenIndex = proResIndexOfScale(int32_t(std::clamp<int64_t>(r, 1, 512)));
    }
    for (size_t i = 0; i < size_t(n); ++i) {
        if (!fixed[i])
            picture.slices[i]->quantIndex = chosenIndex;
    }
    setCodingMode(picture, 0);
    runPass();

    int64_t s1 = sumPayload(picture);
    // In mode 4, a picture the search's index left off its target is mixed with a second index
    // towards the target: the profile's nominal data rate is the target, and the maximum is
    // only the bound no picture may pass. The step is at least one index (mixStepIndex). Where
    // small scales change the sizes less still, a coarser index that cannot reach the target is
    // followed by one twice as far, a few times.
    if (params.mode == 4 && chosenIndex < 224 && s1 != targetBudget && s1 > 0 && targetBudget > 0) {
        const int64_t chosenScale = proResScaleOfIndex(chosenIndex);
        const int64_t goal = targetBudget;
        const int32_t estimate = mixStepIndex(chosenScale, s1, goal);
        int32_t other = s1 > goal ? std::clamp(estimate, chosenIndex + 1, 224)
                                  : std::clamp(estimate, 1, std::max(1, chosenIndex - 1));
        for (int tries = 0; other != chosenIndex && tries < 4; ++tries) {
            const int64_t mixed = mixIndexes(picture, runPass, s1, goal, chosenIndex, other);
            if (mixed >= 0) {
                s1 = mixed;
                break;
            }
            if (other == 224)
                break;
            other = std::min(224, 2 * other - chosenIndex);
        }
    }
    if (s1 > maxBudget) {
        shareOut(picture, runPass, true, s1, maxBudget, targetBudget, threshold, 0);
    } else if (params.mode == 5 && s1 < 9 * targetBudget / 10 && chosenIndex > 40) {
        const int64_t chosenScale = proResScaleOfIndex(chosenIndex);
        const int64_t newScale = std::max(4 * chosenScale / 5, chosenScale * s1 / targetBudget);
        const int32_t newIndex = std::max(40, proResIndexOfScale(int32_t(newScale)));
        shareOut(picture, runPass, false, s1, maxBudget, targetBudget, threshold, newIndex);
    }
}

bool chooseSliceBudgets(ProResEncoderSlice& slice, int32_t budgets[3])
{
    const int32_t headerSize = slice.owner->owner->sliceHeaderSize;
    if (slice.codingMode == 5) {
        if (!slice.refine)
            return false;
        int32_t d[3], dSum = 0;
        for (int c = 0; c < 3; ++c) {
            d[c] = (slice.dcBits[c] + 7) / 8;
            dSum += d[c];
        }
        if (dSum > payload(slice))
            return false;
        const int32_t yMin = slice.lumaBlocks() / 2, cMin = slice.chromaBlocks() / 2;
        const int64_t need = dSum + yMin + 2 * cMin;
        if (slice.byteBudget < need)
            return false;
        const int64_t acSum = int64_t(slice.acBits[0]) + slice.acBits[1] + slice.acBits[2];
        const int64_t r = acSum == 0 ? 0 : ((slice.byteBudget - need) << 16) / acSum;
        budgets[1] = int32_t(d[1] + cMin + round16(slice.acBits[1] * r));
        budgets[2] = int32_t(d[2] + cMin + round16(slice.acBits[2] * r));
        budgets[0] = slice.byteBudget - budgets[1] - budgets[2];
        return budgets[0] >= d[0] + yMin;
    }

    // Mode 4: code to the byte budget, unless the slice already fits it.
    if (slice.codedSize <= headerSize + slice.byteBudget)
        return false;
    const int32_t index = clampQuantIndex(slice.quantIndex);
    const int64_t scale = proResScaleOfIndex(index);
    slice.sizeRecords[0] = actualSizes(slice);
    ProResSliceSizes sizes;
    int64_t newScale = 512;
    if (scale >= 512) {
        sizes = slice.sizeRecords[0];
    } else {
        int32_t k = 1;
        bool found = false;
        for (;; ++k) {
            estimateSliceSizes(slice.sizeRecords[size_t(k)], slice, k);
            if (slice.sizeRecords[size_t(k)].total <= slice.targetShare) {
                found = true;
                break;
            }
            if (power3(k) * scale >= 512 || k + 1 >= kProResSizeRecords)
                break;
        }
        const ProResSliceSizes& high = slice.sizeRecords[size_t(k)];
        if (!found) {
            sizes = high;
        } else {
            const ProResSliceSizes& low = slice.sizeRecords[size_t(k - 1)];
            const int64_t scaleLow = power3(k - 1) * scale;
            const int64_t s = round16(interpolateScale(slice.targetShare, scaleLow, low.total, 3 * scaleLow, high.total));
            newScale = proResScaleOfIndex(proResIndexOfScale(int32_t(std::clamp<int64_t>(s, 1, 512))));
            sizes.total = 0;
            for (int c = 0; c < 3; ++c) {
                sizes[c] = interpolateComponentSize(newScale, scaleLow, low[c], high[c]);
                sizes.total += sizes[c];
            }
        }
    }
    slice.quantIndex = proResIndexOfScale(int32_t(newScale));
    const int64_t total = std::max(sizes.total, 1);
    const int32_t minimum = slice.dcBits[0] / 8 + slice.dcBits[1] / 8 + slice.dcBits[2] / 8 + 12;
    if (minimum < slice.byteBudget) {
        const int64_t r = (int64_t(slice.byteBudget - minimum) << 16) / total;
        budgets[1] = int32_t(round16(sizes.cb * r) + slice.dcBits[1] / 8 + 4);
        budgets[2] = int32_t(round16(sizes.cr * r) + slice.dcBits[2] / 8 + 4);
    } else {
        const int64_t r = (int64_t(slice.byteBudget) << 16) / total;
        budgets[1] = int32_t(round16(sizes.cb * r));
        budgets[2] = int32_t(round16(sizes.cr * r));
    }
    budgets[0] = slice.byteBudget - budgets[1] - budgets[2];
    return true;
}
