// Damaged frames never make the decoder read or write outside its buffers: thousands of
// truncated and bit-flipped copies of FFmpeg-made frames are decoded into destinations of
// exactly the size they claim (the sanitizers report any access beyond them), from ordinary
// sizes down to a picture of one partial macroblock.

#include "../support/SeededRandom.h"
#include "ProResFixtures.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace ProResPixelFormat;

namespace {

struct Target {
    uint32_t format;
    int32_t bytesPerPixel;
    int32_t decodeType;
};

// Direct packing ("2vuy", with a right-edge macroblock that must be clipped) and packing
// through a row buffer ("v210"), at full size and at the reduced sizes of the interface.
const std::vector<Target> kTargets422 = {
    {k2vuy, 2, kProResDecodeFull},     {kV210, 0, kProResDecodeFull},       {kV216, 4, kProResDecodeFull},
    {k2vuy, 2, kProResDecodeHalfSize}, {k2vuy, 2, kProResDecodeHalfHeight},
};
// 4:4:4 streams go to the 4:2:2 formats at full size.
const std::vector<Target> kTargets444 = {{kV210, 0, kProResDecodeFull}, {kV216, 4, kProResDecodeFull}};

// Destroys the decoder however the test leaves.
struct ScopedDecoder {
    ProResDecoderHandle handle = createProResDecoder(2, nullptr);
    ~ScopedDecoder() { destroyProResDecoder(&handle); }
};

std::vector<uint8_t> mutate(const std::vector<uint8_t>& frame, std::mt19937& random)
{
    std::vector<uint8_t> damaged = frame;
    std::uniform_int_distribution<size_t> position(0, frame.size() - 1);
    switch (random() % 5) {
    case 0: // truncated, its size field still claiming the whole frame
        damaged.resize(position(random));
        break;
    case 1: // truncated, with a size field that agrees
        damaged.resize(std::max<size_t>(position(random), 4));
        damaged[0] = uint8_t(damaged.size() >> 24);
        damaged[1] = uint8_t(damaged.size() >> 16);
        damaged[2] = uint8_t(damaged.size() >> 8);
        damaged[3] = uint8_t(damaged.size());
        break;
    case 2: // a few flipped bits anywhere
        for (int i = 1 + int(random() % 8); i > 0; --i)
            damaged[position(random)] ^= uint8_t(1u << (random() % 8));
        break;
    case 3: { // bytes of the headers and slice table overwritten (the first 400 bytes)
        std::uniform_int_distribution<size_t> early(4, std::min<size_t>(frame.size(), 400) - 1);
        for (int i = 1 + int(random() % 4); i > 0; --i)
            damaged[early(random)] = uint8_t(random());
        break;
    }
    default: // a run of random bytes in the slice data
        for (size_t p = position(random), n = random() % 64; n > 0 && p < damaged.size(); --n, ++p)
            damaged[p] = uint8_t(random());
        break;
    }
    return damaged;
}

int32_t decodeInto(ProResDecoderHandle decoder, const ProResClip& clip, const std::vector<uint8_t>& frame,
                   const Target& target)
{
    const int32_t height = target.decodeType == kProResDecodeFull ? clip.height : clip.height / 2;
    const int32_t width = target.decodeType == kProResDecodeHalfSize ? clip.width / 2 : clip.width;
    const int32_t pitch = target.format == kV210 ? (width + 5) / 6 * 16 : width * target.bytesPerPixel;
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    ProResPixelBuffer destination{picture.data(), pitch, target.format, width, height};
    // The frame lives in a vector of its exact size, so reading past it is caught too.
    return decodeProResFrame(decoder, frame.empty() ? nullptr : frame.data(), int32_t(frame.size()), &destination,
                             target.decodeType, 1);
}

void decodeDamagedCopies(const ProResClip& clip, const std::vector<Target>& targets, uint32_t seed, int count)
{
    ScopedDecoder scoped;
    ProResDecoderHandle decoder = scoped.handle;
    ASSERT_NE(nullptr, decoder);
    for (const Target& target : targets)
        ASSERT_GT(decodeInto(decoder, clip, clip.frames[0], target), 0) << "undamaged frame";
    SeededRandom random(seed);
    int decoded = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> damaged = mutate(clip.frames[size_t(i) % clip.frames.size()], random);
        const int32_t result = decodeInto(decoder, clip, damaged, targets[size_t(i) % targets.size()]);
        decoded += result > 0 || result == kProResDamagedSlices;
        EXPECT_TRUE(result > 0 || result == kProResDamagedSlices || result == kProResBadFrame ||
                    result == kProResBadDestination ||
                    result == kProResNoKernel || result == kProResBadArgument)
            << "copy " << i << " gave " << result;
    }
    // Most damage lies in slice data, which decodes (wrongly) without failing the frame.
    EXPECT_GT(decoded, count / 4);
}

} // namespace

TEST(ProResMutation, DamagedFramesDecodeWithoutAnyAccessOutsideTheBuffers)
{
    uint32_t seed = 1;
    for (const char* name : {"damage_hq_noise", "damage_proxy_tff", "damage_standard_bff", "damage_4444_alpha",
                             "damage_lt_17x35_tff", "damage_4444_9x5"}) {
        SCOPED_TRACE(name);
        const std::optional<ProResClip> clip = loadProResClip(name);
        ASSERT_TRUE(clip) << "the build made no clip";
        decodeDamagedCopies(*clip, clip->profile == 4 ? kTargets444 : kTargets422, seed++, 1500);
    }
}
