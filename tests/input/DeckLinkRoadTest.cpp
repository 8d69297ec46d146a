/*
 * Takes an input the whole way from a device scan to recorded frames. The scan builds the device's
 * input through the registered maker, the test opens and starts that input, and a RecordingSink
 * keeps what arrives. The input is driven in turn by a card ticked by hand, by its own generator
 * and by a card on a real clock. The rig and the maker have to be in place before the scan.
 */
#include "BMDTestRig.h"

#include "input/DeckLinkInputMaker.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

using namespace inputtest;

namespace {

// Holds the process-wide maker for one test. It is declared before the manager, so destruction in
// reverse order drops the manager first and clears the maker after it.
class InputMakerRegistration {
public:
    InputMakerRegistration() { registerDeckLinkInputMaker(); }
    ~InputMakerRegistration() { setDeckLinkInputMaker(nullptr); }
};

} // namespace

TEST(DeckLinkRoad, DiscoveredInputDeliversTheCardThroughTheGenerator)
{
    videoiotest::ActiveRig rig(CardInput::board({}, "10:00:00:00"));
    InputMakerRegistration maker;
    VideoIOManager manager;
    ASSERT_TRUE(manager.scanDeckLink());
    ASSERT_EQ(manager.deviceCount(), 1u);
    ASSERT_EQ(manager.device(0).inputs().size(), 1u);
    auto* generator = dynamic_cast<TessaraySignalGeneratorSrc*>(manager.device(0).inputs()[0].get());
    ASSERT_TRUE(generator);
    ASSERT_TRUE(dynamic_cast<TessarayBMDInputSrc*>(generator->inputSrc().get()));

    RecordingSink sink;
    ASSERT_EQ(generator->open(cardSettings(5, 3), &sink), 0);
    ASSERT_EQ(generator->start(), 0);
    // The clock is manual, so exactly these twelve ticks happen and the frame count and last id
    // (11, counting from 0) can be checked exactly.
    EXPECT_EQ(rig.board().advance(12), 12u);
    EXPECT_TRUE(generator->isStreaming());
    EXPECT_EQ(generator->sourceCode(), 1);
    EXPECT_EQ(generator->close(), 0); // stops first
    const auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(frames[0]->getTimecode(TimecodeSourceSdi).toString(), "10:00:00;00");
    EXPECT_EQ(frames[11]->frameId(), 11u);
}

TEST(DeckLinkRoad, TheDevicesInputGeneratesWithoutTheCard)
{
    videoiotest::ActiveRig rig(CardInput::board());
    InputMakerRegistration maker;
    VideoIOManager manager;
    ASSERT_TRUE(manager.scanDeckLink());
    auto input = manager.device(0).inputs()[0];
    const int8_t tones[kToneChannels] = {5, 5};
    const InputSrcSubSettings generator(true, 0, nullptr, nullptr, true, tones, nullptr, nullptr, false, 0, 0);
    RecordingSink sink;
    ASSERT_EQ(input->open(generatorSettings(0, 6, 1, 1, generator), &sink), 0);
    ASSERT_EQ(input->start(), 0);
    ASSERT_TRUE(sink.waitForFrames(3));
    EXPECT_EQ(input->close(), 0);
    EXPECT_EQ(rig.board().advance(1), 0u); // the card never ran
    for (const auto& frame : sink.frames()) {
        // Generated frames keep id 0, whereas card frames carry their tick number.
        EXPECT_EQ(frame->frameId(), 0u);
        EXPECT_EQ(frame->audioBuffer()->bytesPerSample(), 3u);
    }
}

TEST(DeckLinkRoad, TheDefaultRigsInputZeroRunsOnTheRealClock)
{
    vcard::setActiveRig(nullptr); // the built-in rig, on real clocks
    LossBehavior noHeldFrames(1);  // no copy of every frame: keeps up in slow builds
    InputMakerRegistration maker;
    VideoIOManager manager;
    ASSERT_TRUE(manager.scanDeckLink());
    ASSERT_EQ(manager.deviceCount(), 4u);
    auto input = manager.device(0).inputs()[0];
    // The second pass opens again the same input that the first pass closed.
    for (const int rate : {3, 5}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        RecordingSink sink;
        ASSERT_EQ(input->open(cardSettings(5, rate), &sink), 0);
        ASSERT_EQ(input->start(), 0);
        EXPECT_TRUE(sink.waitForFrames(3));
        EXPECT_GT(input->hardwareClock(), 0);
        input->stop();
        input->close();
        // Frame ids count the card's ticks and the timecode follows them. A build too slow to
        // keep up (sanitizers) misses ticks, and each gap is then reported once as dropped
        // frames.
        const auto frames = sink.frames();
        ASSERT_GE(frames.size(), 3u);
        int gaps = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            // With ids 7, 8 and 11 the steps are 1 and 3: that is one gap, one expected drop
            // report, and a timecode that also jumps by 3.
            const uint64_t step = frames[i]->frameId() - frames[i - 1]->frameId();
            ASSERT_GE(step, 1u);
            gaps += step > 1;
            ASSERT_EQ(frames[i]->getTimecode(TimecodeSourceSdi).toFrames(),
                      frames[i - 1]->getTimecode(TimecodeSourceSdi).toFrames() + step);
        }
        EXPECT_EQ(sink.dropped(), gaps);
    }
}
