// The audio router: channels rebuilt from a frame's routing list by copy, tone and silence, the
// tone's phase across frames, and the routing filter around it.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "filter/AudioRoutingFilter.h"
#include "FilterTestSupport.h"
#include "ScriptedFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

namespace Src = AudioRoutingSource;

// A block allocator that can be told to refuse.
class TestAllocator : public TessarayAllocator {
public:
    // Refusing affects new blocks only; blocks handed out earlier can still be freed.
    void* alloc(size_t size) override { return refuse ? nullptr : alignedMalloc(size, 32); }
    void free(void* block) override { alignedFree(block); }
    bool refuse = false;
};

// Input byte b of channel c at sample s: never 0, different for every position.
uint8_t inputByte(uint32_t sample, uint32_t channel, uint32_t byte)
{
    // Neighbouring channels differ by 7 at the same sample and byte, so a copy taken from the
    // wrong channel fails at its first byte.
    return static_cast<uint8_t>(sample * 31 + channel * 7 + byte * 3 + 1);
}

std::shared_ptr<TessarayFrame> frameWithAudio(uint32_t channels, uint32_t samples, uint32_t width,
                                              TessarayAudioRoutingData routing)
{
    // Zero samples are allowed and give an empty block, which the test of untouched frames relies
    // on.
    const size_t bytes = size_t(channels) * samples * width;
    auto data = std::shared_ptr<uint8_t[]>(new uint8_t[bytes]);
    for (uint32_t s = 0; s < samples; ++s)
        for (uint32_t c = 0; c < channels; ++c)
            for (uint32_t b = 0; b < width; ++b)
                data[(size_t(s) * channels + c) * width + b] = inputByte(s, c, b);
    // The buffer does not own the block; the deleter keeps it alive with the buffer.
    auto buffer = std::shared_ptr<TessarayAudioFrameBuffer>(
        new TessarayAudioFrameBuffer(data.get(), channels, samples, width, nullptr, 0, false, nullptr),
        [data](TessarayAudioFrameBuffer* held) { delete held; });
    buffer->setUsedLength(bytes);
    auto frame = std::make_shared<TessarayFrame>(1, nullptr, buffer);
    frame->audioRouting() = std::move(routing);
    return frame;
}

// Reads one little-endian sample of up to 4 bytes as a signed number, in the same interleaved
// layout that frameWithAudio writes.
int32_t sampleValue(const TessarayAudioFrameBuffer& audio, uint32_t sample, uint32_t channel)
{
    const uint32_t width = audio.bytesPerSample();
    const uint8_t* at = audio.data() + (size_t(sample) * audio.channelCount() + channel) * width;
    uint32_t value = 0;
    for (uint32_t b = 0; b < width; ++b)
        value |= uint32_t(at[b]) << (8 * b);
    // With 3 bytes, 0xFFFFFE moves up by 8 to 0xFFFFFE00, and the signed shift back gives -2. With
    // 4 bytes the shift is 0.
    const uint32_t shift = 32 - 8 * width; // sign-extend
    return static_cast<int32_t>(value << shift) >> shift;
}

// What an output channel must hold.
struct Expect {
    // Zero ignores `arg`; the table passes 0 there.
    enum Kind { Copy, Zero, Tone } kind;
    uint32_t arg; // the input channel, or the tone's frequency
};

// The tone at sample k of a fresh generator: a tenth of full scale.
double toneAt(uint64_t k, uint32_t frequency, uint32_t width)
{
    // The conversion cuts toward zero: in 16 bits the amplitude is 3276.8, so the crest of a 1000
    // Hz tone at k = 12 is 3276.
    return std::trunc(std::sin(double(k) * frequency * 2 * M_PI / 48000) * 0.1 * std::ldexp(1.0, 8 * width - 1));
}

// The generator works in single precision: its phase (which starts over every second) is off by
// by the roundings of its step and of each product, its result by a few units.
double toneTolerance(uint64_t k, uint32_t frequency, uint32_t width)
{
    // A whole number of hertz completes whole cycles in 48000 samples, so the phase error depends
    // only on the position within the second.
    const double phase = double(k % 48000) * frequency * 2 * M_PI / 48000;
    // The allowance grows with the phase: a 16-bit tone of 1000 Hz may be off by 1 unit at k = 0
    // and by about 5.9 at k = 47999.
    return 1 + 0.1 * std::ldexp(1.0, 8 * width - 1) * (phase * 0x1p-22 + 0x1p-21);
}

// `firstSample` shifts only the tone, which runs on across frames; copies are compared from the
// start of their own frame. A failed ASSERT leaves this helper but not the test that called it.
void expectChannel(const TessarayAudioFrameBuffer& audio, uint32_t channel, const Expect& expect, uint64_t firstSample)
{
    const uint32_t width = audio.bytesPerSample();
    for (uint32_t s = 0; s < audio.sampleCount(); ++s) {
        const uint8_t* at = audio.data() + (size_t(s) * audio.channelCount() + channel) * width;
        switch (expect.kind) {
        case Expect::Copy:
            for (uint32_t b = 0; b < width; ++b)
                ASSERT_EQ(at[b], inputByte(s, expect.arg, b)) << "channel " << channel << " sample " << s;
            break;
        case Expect::Zero:
            for (uint32_t b = 0; b < width; ++b)
                ASSERT_EQ(at[b], 0) << "channel " << channel << " sample " << s;
            break;
        case Expect::Tone:
            ASSERT_NEAR(sampleValue(audio, s, channel), toneAt(firstSample + s, expect.arg, width),
                        toneTolerance(firstSample + s, expect.arg, width))
                << "channel " << channel << " sample " << s;
            break;
        }
    }
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores. The
// size of `outputs` is also the expected channel count.
struct RoutingCase {
    const char* name;
    uint32_t inputChannels;
    uint32_t width;
    TessarayAudioRoutingData routing;
    std::vector<Expect> outputs;
};

class AudioRouting : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(AudioRouting, RebuildsTheChannels)
{
    const RoutingCase& c = GetParam();
    auto allocator = std::make_shared<TestAllocator>();
    auto helper = createAudioRoutingHelper(allocator);
    // An odd count leaves a remainder for any loop that handles an even number of samples at a
    // time.
    constexpr uint32_t kSamples = 1601;
    const auto routed = helper->apply(frameWithAudio(c.inputChannels, kSamples, c.width, c.routing));

    const auto audio = routed->audioBuffer();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->channelCount(), c.outputs.size());
    EXPECT_EQ(audio->sampleCount(), kSamples);
    EXPECT_EQ(audio->bytesPerSample(), c.width);
    EXPECT_EQ(audio->usedLength(), audio->size());
    // The list must be gone once it is applied: a second router would otherwise swap a swapped
    // pair back.
    EXPECT_TRUE(routed->audioRouting().empty());
    for (uint32_t channel = 0; channel < c.outputs.size(); ++channel)
        expectChannel(*audio, channel, c.outputs[channel], 0);
}

// An input index past the end gives silence: with 8 channels, 8 is the first that is missing. Only
// the low 16 bits of a value choose the channel, so 0x10002 copies channel 2. The source number 7
// copies as Digital and Analog do, while Silent, Off and File give zeros even where the input has
// that channel. An empty list makes the helper build audio without channels; the filter avoids
// that case itself.
INSTANTIATE_TEST_SUITE_P(
    Lists, AudioRouting,
    ::testing::Values(
        RoutingCase{"Empty", 8, 2, {}, {}},
        RoutingCase{"SwapToStereo", 8, 2, {{Src::Digital, 1}, {Src::Digital, 0}}, {{Expect::Copy, 1}, {Expect::Copy, 0}}},
        RoutingCase{"MissingInputChannel", 8, 2, {{Src::Digital, 8}, {Src::Analog, 7}}, {{Expect::Zero, 0}, {Expect::Copy, 7}}},
        RoutingCase{"LowHalfOfTheValue", 4, 4, {{Src::Digital, 0x10002}, {7, 3}}, {{Expect::Copy, 2}, {Expect::Copy, 3}}},
        RoutingCase{"SilentOffAndFile", 2, 2,
                    {{Src::Silent, 0}, {Src::Off, 1}, {Src::File, 1}, {Src::Digital, 1}},
                    {{Expect::Zero, 0}, {Expect::Zero, 0}, {Expect::Zero, 0}, {Expect::Copy, 1}}},
        RoutingCase{"ToneBesideCopies16", 2, 2,
                    {{Src::Digital, 0}, {Src::ToneGenerator, 1000}, {Src::Digital, 1}},
                    {{Expect::Copy, 0}, {Expect::Tone, 1000}, {Expect::Copy, 1}}},
        RoutingCase{"ThreeByteSamples", 6, 3,
                    {{Src::ToneGenerator, 440}, {Src::Digital, 5}, {Src::Digital, 2}},
                    {{Expect::Tone, 440}, {Expect::Copy, 5}, {Expect::Copy, 2}}},
        RoutingCase{"FourByteTone", 1, 4, {{Src::ToneGenerator, 997}}, {{Expect::Tone, 997}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRoutingHelper, ToneRunsOnAcrossFramesUntilReset)
{
    auto helper = createAudioRoutingHelper(std::make_shared<TestAllocator>());
    const TessarayAudioRoutingData tone{{Src::ToneGenerator, 1000}};
    // The counts differ so that the phase has to advance by the real length of each frame. 1602
    // samples are 33.375 cycles of 1000 Hz, so a tone that restarted with each frame would be
    // noticed.
    const uint32_t counts[] = {1602, 1601, 1602};
    uint64_t first = 0;
    for (uint32_t samples : counts) {
        // `first` is the number of samples generated so far, which is where this frame's tone must
        // continue.
        expectChannel(*helper->apply(frameWithAudio(2, samples, 2, tone))->audioBuffer(), 0, {Expect::Tone, 1000}, first);
        first += samples;
    }
    // A tone keeps its phase exact long after its first second.
    for (; first < 48000 * 10; first += 1600)
        helper->apply(frameWithAudio(1, 1600, 2, tone));
    // `first` is now 480005, only 5 samples into a second, so the tolerance is back near 1 unit
    // and an error piled up over ten seconds would show.
    expectChannel(*helper->apply(frameWithAudio(1, 1600, 2, tone))->audioBuffer(), 0, {Expect::Tone, 1000}, first);

    helper->reset();
    // Without the reset the tone would go on from sample 481605, so starting at 0 proves that the
    // position was cleared.
    expectChannel(*helper->apply(frameWithAudio(2, 100, 2, tone))->audioBuffer(), 0, {Expect::Tone, 1000}, 0);
}

TEST(AudioRoutingHelper, LeavesFramesWithoutAudioOrWithoutABlockAsTheyWere)
{
    auto allocator = std::make_shared<TestAllocator>();
    auto helper = createAudioRoutingHelper(allocator);
    const TessarayAudioRoutingData routing{{Src::Digital, 0}};

    EXPECT_EQ(helper->apply(nullptr), nullptr);
    auto silent = std::make_shared<TessarayFrame>(1);
    silent->audioRouting() = routing;
    // The same frame comes back with its list still in place, because nothing was applied.
    EXPECT_EQ(helper->apply(silent), silent);
    EXPECT_EQ(silent->audioRouting().size(), 1u);

    auto empty = frameWithAudio(2, 0, 2, routing);
    // Holding the buffer lets the test see that the frame keeps this very object and not an equal
    // copy.
    const auto emptyAudio = empty->audioBuffer();
    EXPECT_EQ(helper->apply(empty), empty);
    EXPECT_EQ(empty->audioBuffer(), emptyAudio);
    EXPECT_EQ(empty->audioRouting().size(), 1u);

    allocator->refuse = true;
    auto frame = frameWithAudio(2, 100, 2, routing);
    const auto audio = frame->audioBuffer();
    LogCapture log;
    EXPECT_EQ(helper->apply(frame), frame);
    EXPECT_EQ(helper->apply(frame), frame);
    EXPECT_EQ(frame->audioBuffer(), audio);
    EXPECT_EQ(frame->audioRouting().size(), 1u);
    // Two frames were refused but one line is expected: the message is not repeated for each
    // frame.
    EXPECT_EQ(countOf(log.text(), "audio left as it was"), 1);
}

TEST(AudioRoutingFilter, RoutesWhileEnabledAndRestartsTonesWhenOpened)
{
    TessarayAudioRoutingData tone{{Src::ToneGenerator, 1000}};
    auto router = std::make_shared<AudioRoutingFilter>(4, std::make_shared<TestAllocator>(), "AudioRouter[0]");
    EXPECT_EQ(router->outputCount(), 1u);
    auto sink = std::make_shared<RecordingSink>("Sink");
    sink->keepFrames = true;

    // Each round pushes 800 samples, which is 16.67 cycles of 1000 Hz. A phase kept from the first
    // round would therefore miss the expected start at 0 in the second.
    for (int round = 0; round < 2; ++round) {
        buildAndRun(router, {sink});
        auto frame = frameWithAudio(2, 800, 2, tone);
        ASSERT_TRUE(router->push(frame));
        // The sink keeps its frames across rounds, so the newest one is at count() - 1.
        expectChannel(*sink->frame(sink->count() - 1)->audioBuffer(), 0, {Expect::Tone, 1000}, 0);
        ASSERT_TRUE(router->stop());
        ASSERT_TRUE(router->close());
    }

    buildAndRun(router, {sink});
    // A disabled router leaves the list unapplied, so the frame still has its entry and its own
    // buffer afterwards.
    ASSERT_TRUE(router->disable());
    auto frame = frameWithAudio(2, 800, 2, tone);
    const auto audio = frame->audioBuffer();
    ASSERT_TRUE(router->push(frame));
    EXPECT_EQ(frame->audioBuffer(), audio);
    EXPECT_EQ(frame->audioRouting().size(), 1u);
}

// The helper turns an empty list into audio with no channels, as the Empty row shows. The filter
// must therefore pass such a frame by, or all audio without routing would be lost.
TEST(AudioRoutingFilter, AFrameThatNamesNoRoutingKeepsItsAudio)
{
    auto router = std::make_shared<AudioRoutingFilter>(1, std::make_shared<TestAllocator>(), "AudioRouter[0]");
    auto sink = std::make_shared<RecordingSink>("Sink");
    sink->keepFrames = true;
    buildAndRun(router, {sink});
    auto frame = frameWithAudio(2, 100, 3, {});
    const auto audio = frame->audioBuffer();
    ASSERT_TRUE(router->push(frame));
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_EQ(sink->frame(0)->audioBuffer(), audio) << "not rebuilt into no channels";
}

// A tee hands one frame to two branches, each routing it: each branch gets the whole routing
// of the frame it was handed, and the frame itself stays as it was.
TEST(AudioRoutingFilter, LeavesTheFrameThatATeeSharesAsItWas)
{
    // The tee's script passes the frame on unchanged, so both branches receive the same object.
    auto tee = std::make_shared<ScriptedSerialFilter>(2, "Tee", unchanged);
    const auto allocator = std::make_shared<TestAllocator>();
    std::shared_ptr<RecordingSink> sinks[2];
    ASSERT_TRUE(tee->open(nullptr));
    for (size_t branch = 0; branch < 2; ++branch) {
        auto router = std::make_shared<AudioRoutingFilter>(1, allocator, "AudioRouter[" + std::to_string(branch) + "]");
        sinks[branch] = std::make_shared<RecordingSink>("Sink");
        sinks[branch]->keepFrames = true;
        ASSERT_TRUE(router->open(nullptr));
        ASSERT_TRUE(sinks[branch]->open(nullptr));
        ASSERT_TRUE(router->attach(sinks[branch], 0));
        ASSERT_TRUE(tee->attach(router, branch));
    }
    // The tee is run last, when both branches are open and attached.
    ASSERT_TRUE(tee->run());

    // A swap reveals a frame changed in place: the second branch would find the list already used
    // up, or the channels swapped twice.
    auto frame = frameWithAudio(2, 100, 2, {{Src::Digital, 1}, {Src::Digital, 0}});
    const auto audio = frame->audioBuffer();
    ASSERT_TRUE(tee->push(frame));
    EXPECT_EQ(frame->audioBuffer(), audio);
    // Both entries must remain, as either branch needs the whole list whichever runs first.
    EXPECT_EQ(frame->audioRouting().size(), 2u);
    for (const auto& sink : sinks) {
        ASSERT_EQ(sink->count(), 1u);
        const auto routed = sink->frame(0)->audioBuffer();
        ASSERT_EQ(routed->channelCount(), 2u);
        // Both sinks must hold the channels swapped exactly once, output 0 from input 1 and output
        // 1 from input 0.
        expectChannel(*routed, 0, {Expect::Copy, 1}, 0);
        expectChannel(*routed, 1, {Expect::Copy, 0}, 0);
    }
}

} // namespace
