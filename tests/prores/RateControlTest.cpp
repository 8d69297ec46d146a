#include "prores/PictureEncoder.h"
#include "prores/RateControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(RateControl, IndexAndScale)
{
    EXPECT_EQ(1, proResScaleOfIndex(1));
    EXPECT_EQ(128, proResScaleOfIndex(128));
    EXPECT_EQ(132, proResScaleOfIndex(129));
    EXPECT_EQ(512, proResScaleOfIndex(224));
    EXPECT_EQ(512, proResScaleOfIndex(300));
    EXPECT_EQ(128, proResIndexOfScale(129));
    for (int s = 130; s <= 133; ++s)
        EXPECT_EQ(129, proResIndexOfScale(s));
    EXPECT_EQ(224, proResIndexOfScale(512));
    EXPECT_EQ(224, proResIndexOfScale(9999));
    EXPECT_EQ(1, proResIndexOfScale(0));
}

TEST(RateControl, ModelTables)
{
    EXPECT_EQ(65536, powerOfThreeTable(0));
    EXPECT_EQ(std::lround(65536 * std::pow(3.0, 1023 / 1024.0)), powerOfThreeTable(1023));
    EXPECT_EQ(32768, squareRootTable(256));
    EXPECT_EQ(0, logThreeTable(0));
    EXPECT_EQ(-65536 / 3 * 0 + std::lround(65536 * std::log(0.5) / std::log(3.0)), logThreeTable(512));
    // Halfway in the exponent between scale 10 and 30 lies 10 x sqrt(3).
    const int64_t s = interpolateScale(150, 10, 200, 30, 100);
    EXPECT_NEAR(10 * std::sqrt(3.0), s / 65536.0, 0.01);
    EXPECT_EQ(int64_t(30) << 16, interpolateScale(150, 10, 100, 30, 200));
    EXPECT_EQ(200, interpolateComponentSize(10, 10, 200, 100));
    EXPECT_EQ(100, interpolateComponentSize(30, 10, 200, 100));
}

namespace {

// A picture of `slices` one-macroblock slices in a row, whose statistics the test sets.
struct PictureFixture {
    ProResEncoderContext context;
    ProResPictureEncoder picture{&context};
    explicit PictureFixture(int32_t width)
    {
        layoutSlices(picture, width, 16, 2);
    }
};

} // namespace

// A component without AC levels is estimated at twice its DC, never above its present size.
TEST(RateControl, EstimateWithoutAc)
{
    PictureFixture f(16);
    ProResEncoderSlice& s = *f.picture.slices[0];
    for (int c = 0; c < 3; ++c) {
        s.dcBits[c] = 40;
        s.dcChanges[c] = 3;
        s.componentBytes[c] = 100;
    }
    ProResSliceSizes r;
    estimateSliceSizes(r, s, 1);
    // dcRaw = 40 - 2 x 3 = 34; dc = max(34, min(40, 2n)); ac = dcRaw.
    EXPECT_EQ((34 + 34 + 7) / 8, r.y);
    s.componentBytes[0] = 5;
    estimateSliceSizes(r, s, 1);
    EXPECT_EQ(5, r.y);
}

// Starting at index 1 the search tries scales 1, 3, 9, 27, 81, 243 and stops there.
TEST(RateControl, SearchLadderFromIndexOne)
{
    PictureFixture f(16 * 64);
    ProResPictureEncoder& picture = f.picture;
    std::vector<int32_t> indexesSeen;
    for (ProResEncoderSlice* s : picture.slices) {
        s->quantIndex = 1;
        s->codedSize = 6 + 60000;
        for (int c = 0; c < 3; ++c) {
            s->componentBytes[c] = 20000;
            s->dcBits[c] = 64;
            s->acBits[c] = 160000;
            s->runBits[c] = 40000;
            // Every level large: no scale in reach makes the slices small.
            for (int k = 0; k < 8; ++k)
                s->levelHistogram[c][k] = 5000;
        }
    }
    ProResRateParameters params;
    params.initialIndex = 1;
    params.maximumBytes = 20000;
    params.targetBytes = 18000;
    int passes = 0;
    controlPictureRate(picture, params, [&] {
        ++passes;
        indexesSeen.push_back(picture.slices[0]->quantIndex);
    });
    // Nothing fitted: every slice goes to the last index, then bytes are shared out.
    ASSERT_GE(passes, 1);
    EXPECT_EQ(224, indexesSeen[0]);
    // Records 1..6 were estimated (scales 3 .. 729 = 3 x 243), record 6 being the last.
    const ProResEncoderSlice& s = *picture.slices[0];
    EXPECT_GT(s.sizeRecords[6].total, 0);
}

// Mode 5: a picture at 80 % of its target with index 60 refines to scale max(48, 48) = index 48;
// at 95 % nothing more happens.
TEST(RateControl, ModeFiveRefinement)
{
    for (int percent : {80, 95}) {
        PictureFixture f(16 * 8);
        ProResPictureEncoder& picture = f.picture;
        ASSERT_EQ(1, picture.sliceCount());
        ProResEncoderSlice& s = *picture.slices[0];
        // The first count (P bytes) exceeds the maximum and equals the target, so the search
        // interpolates exactly the initial scale, 60.
        const int32_t p = 90000;
        s.quantIndex = 60;
        s.codedSize = 6 + p;
        for (int c = 0; c < 3; ++c) {
            s.componentBytes[c] = p / 3;
            s.dcBits[c] = 8;
        }
        ProResRateParameters params;
        params.mode = 5;
        params.initialIndex = 60;
        params.maximumBytes = p;      // budgets are these less 8 x slices + 8
        params.targetBytes = p + 16;
        int passes = 0;
        controlPictureRate(picture, params, [&] {
            ++passes;
            EXPECT_EQ(passes == 1 ? 60 : 48, s.quantIndex);
            if (passes == 1)
                s.codedSize = 6 + p * percent / 100;
        });
        EXPECT_EQ(percent == 95 ? 1 : 2, passes);
        if (percent == 80) {
            EXPECT_TRUE(s.refine);
            EXPECT_EQ(5, s.codingMode);
        }
    }
}

namespace {

// As in the mode-5 case, a first count of `p` bytes a slice of the eight that meets the target
// makes the search pick the initial index, 60; the maximum lies just under the target, so that
// the picture is searched at all.
ProResRateParameters searchPicksSixty(ProResPictureEncoder& picture, int32_t p)
{
    for (ProResEncoderSlice* s : picture.slices) {
        s->quantIndex = 60;
        s->codedSize = 6 + p;
        for (int k = 0; k < 3; ++k) {
            s->componentBytes[k] = p / 3;
            s->dcBits[k] = 8;
        }
    }
    ProResRateParameters params;
    params.initialIndex = 60;
    params.targetBytes = 8 * p + 72;          // target budget 8 P
    params.maximumBytes = 8 * p + 72 - 1000;  // maximum budget just under it
    return params;
}

} // namespace

// In mode 4, a picture the searched index leaves over (under) its target is mixed with a
// coarser (finer) index from a count there: the slices that shrink most (grow least) take it,
// and the picture ends within its target and maximum without being cut to budgets.
TEST(RateControl, SecondIndexMixedIn)
{
    struct Case {
        int percent;  // the slices' sizes at the searched index, in percent of the first count
        bool coarser;
    };
    for (const Case c : {Case{101, true}, Case{90, false}}) {
        SCOPED_TRACE(c.percent);
        PictureFixture f(16 * 64);
        ProResPictureEncoder& picture = f.picture;
        ASSERT_EQ(8, picture.sliceCount());
        const int32_t p = 90000;
        const ProResRateParameters params = searchPicksSixty(picture, p);
        const int64_t maxBudget = params.maximumBytes - 72;
        // A slice's size falls with its scale, and a little from slice to slice.
        auto sizeAt = [&](int32_t index, size_t i) { return int32_t(int64_t(p) * c.percent / 100 * 60 / index + 10 * i); };
        int64_t searched = 0;
        for (size_t i = 0; i < picture.slices.size(); ++i)
            searched += sizeAt(60, i);
        controlPictureRate(picture, params, [&] {
            for (size_t i = 0; i < picture.slices.size(); ++i) {
                ProResEncoderSlice& s = *picture.slices[i];
                EXPECT_NE(4, s.codingMode); // never cut to budgets
                if (s.codingMode == 0)
                    s.codedSize = 6 + sizeAt(s.quantIndex, i);
            }
        });
        int64_t sum = 0;
        int moved = 0;
        for (size_t i = 0; i < picture.slices.size(); ++i) {
            const ProResEncoderSlice& s = *picture.slices[i];
            EXPECT_EQ(6 + sizeAt(s.quantIndex, i), s.codedSize);
            if (s.quantIndex != 60) {
                ++moved;
                EXPECT_EQ(c.coarser, s.quantIndex > 60);
            }
            sum += s.codedSize - 6;
        }
        EXPECT_LE(sum, maxBudget);
        EXPECT_GT(moved, 0);
        EXPECT_LT(moved, 8);
        if (!c.coarser) {
            EXPECT_GT(sum, searched);
        }
    }
}

// Going coarser, the mix steps by the square of the size ratio rounded up: on slices whose
// sizes fall with the square root of the scale, 60 x (s1 / goal)^2 = 61.5 takes index 62, the
// first that reaches the target, without a pass at 61, which cannot.
TEST(RateControl, CoarserMixStepsPastTheTarget)
{
    PictureFixture f(16 * 64);
    ProResPictureEncoder& picture = f.picture;
    const int32_t p = 90000;
    const ProResRateParameters params = searchPicksSixty(picture, p);
    const double excess = std::sqrt(61.5 / 60);
    auto sizeAt = [&](int32_t index) { return int32_t(p * excess * std::sqrt(60.0 / index)); };
    ASSERT_GT(8 * int64_t(sizeAt(61)), 8 * int64_t(p));
    ASSERT_LE(8 * int64_t(sizeAt(62)), 8 * int64_t(p));
    std::vector<int32_t> indexes;
    controlPictureRate(picture, params, [&] {
        int32_t index = 60;
        for (ProResEncoderSlice* s : picture.slices) {
            if (s->codingMode == 0) {
                s->codedSize = 6 + sizeAt(s->quantIndex);
                index = std::max(index, s->quantIndex);
            }
        }
        indexes.push_back(index);
    });
    ASSERT_GE(indexes.size(), 2u);
    EXPECT_EQ(60, indexes[0]);
    EXPECT_EQ(62, indexes[1]);
}

// The layout: 720 pixels give slices of 8, 8, 8, 8, 8, 4, 1 macroblocks; 1920 fifteen of 8.
TEST(PictureLayout, SliceWidths)
{
    ProResEncoderContext context;
    ProResPictureEncoder picture(&context);
    layoutSlices(picture, 720, 32, 2);
    ASSERT_EQ(7, picture.slicesPerRow);
    const int widths[7] = {3, 3, 3, 3, 3, 2, 0};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(widths[k], picture.slices[size_t(k)]->log2Width);
    EXPECT_EQ(44, picture.slices[6]->mbX);
    EXPECT_EQ(1, picture.slices[7]->mbRow);
    layoutSlices(picture, 1920, 1080, 2);
    EXPECT_EQ(15, picture.slicesPerRow);
    EXPECT_EQ(68 * 15, picture.sliceCount());
    // A smaller picture after a larger keeps the larger set of records.
    layoutSlices(picture, 16, 16, 3);
    EXPECT_EQ(1, picture.sliceCount());
    EXPECT_EQ(68 * 15, picture.sliceCapacity());
    EXPECT_EQ(1, picture.slices[0]->log2ChromaBlocks);
}
