#pragma once
// The encoder's rate control. At picture level it runs between coding passes: from the
// statistics of a first count it picks one quantisation index for the slices that are too
// large, in mode 4 mixes in a second index to bring the picture to its target, and when the
// picture still exceeds its maximum it shares the bytes out among the slices. At slice level
// (coding modes 4 and 5) it picks the slice's own index for its share and splits the share
// among Y', Cb and Cr. Sizes are modelled at steps of tripled scale.
//
// Fixed point: 16.16 values in 64-bit integers; round(x) = (x + 32768) >> 16.

#include "prores/ProResEncoderRecords.h"

#include <cstdint>
#include <functional>

// The model's tables (1024 entries): 65536 x 3^(i/1024), 65536 x sqrt(i/1024),
// 65536 x log3(i/1024) (0 for i = 0).
int32_t powerOfThreeTable(int32_t i);
int32_t squareRootTable(int32_t i);
int32_t logThreeTable(int32_t i);

// The estimated bytes of the slice's components at k steps of tripled scale (k clamped to
// 0..7), from the statistics of its last coding.
void estimateSliceSizes(ProResSliceSizes& record, const ProResEncoderSlice& slice, int32_t k);

// The scale (16.16) between two measured points, 3^x-wise, at which the size meets budget.
int64_t interpolateScale(int64_t budget, int64_t scaleLow, int64_t sizeLow, int64_t scaleHigh, int64_t sizeHigh);
// A component's size at `scale` between its sizes at scaleLow and 3 x scaleLow.
int32_t interpolateComponentSize(int64_t scale, int64_t scaleLow, int64_t sizeLow, int64_t sizeHigh);

// The picture level: after the first pass (every slice counted at the initial index) decides
// and runs the further passes through runPass, until the picture is complete.
void controlPictureRate(ProResPictureEncoder& picture, const ProResRateParameters& params,
                        const std::function<void()>& runPass);

// The slice level for a slice in coding mode 4 or 5: sets the slice's index and the Y', Cb and
// Cr budgets to write it with. False when the slice keeps its present coding.
bool chooseSliceBudgets(ProResEncoderSlice& slice, int32_t budgets[3]);
