#pragma once
// Runs a picture operation at every vector level the processor has and at the scalar level, and
// expects the same bytes from each. The best level is chosen again afterwards.

#include "video/VideoSimd.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {

template <typename Run>
void expectTwinsAgree(Run run, const std::string& what)
{
    setVideoSimdLevel(SimdLevel::Scalar);
    const auto scalar = run();
    for (SimdLevel level : {SimdLevel::Sse41, SimdLevel::Avx2}) {
        if (level > videoSimdBest())
            continue;
        setVideoSimdLevel(level);
        EXPECT_EQ(run(), scalar) << what << " at vector level " << int(level);
    }
    setVideoSimdLevel(videoSimdBest());
}

} // namespace vt
