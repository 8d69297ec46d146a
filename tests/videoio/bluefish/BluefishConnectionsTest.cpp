/*
 * Checks which input sources, output streamers and frame allocators a Bluefish device builds for
 * each pairing of card mode and device mode. A test sets up cards of one identity, constructs a
 * device on one of them, opens it, then casts its inputs and outputs to their concrete classes and
 * compares their channel records with literal tables. Where memory matters, an AllocatorRecorder
 * replaces the global allocator maker first, so that the requests made by the device are logged.
 * Many expected records start from one table of default routes and are adjusted by card number and
 * audio routes.
 */
#include "BluefishDeviceRig.h"
#include "input/Bluefish3DInputSrc.h"
#include "input/Bluefish4KInputSrc.h"
#include "input/BluefishArriInputSrc.h"
#include "input/BluefishSingleInputSrc.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/Bluefish3DOutputStreamer.h"
#include "output/Bluefish4KOutputStreamer.h"
#include "output/BluefishVideoOutputStreamer.h"
#include "output/NoOutputStreamer.h"
#include "videoio/bluefish/BluefishVideo2i2oArri.h"
#include "videoio/bluefish/BluefishVideo2i2oStereo3D.h"
#include "videoio/bluefish/BluefishVideoIO.h"

#include <gtest/gtest.h>

using bluefish444::BluefishVideoIO;
using namespace videoiotest;

namespace {

using Channels = std::vector<BluefishChannelConfig>;

// The default routes of card input n, as the device's description of them lists them.
const Channels kDefaultInputs = {
    {1, 2, 0, 202, {X(5, 15), X(13, 9)}, {}, 0},
    {1, 3, 1, 203, {X(6, 16), X(14, 10)}, {}, 0},
    {1, 4, 6, 303, {X(7, 22), X(24, 11)}, {}, 0},
    {1, 5, 7, 304, {X(8, 23), X(25, 12)}, {}, 0},
};

// Copies a default record onto another card and replaces its audio routes; with no list given the
// copy has none. The record is taken by value, so the shared table stays as it is.
BluefishChannelConfig onCard(BluefishChannelConfig channel, uint32_t card,
                             std::vector<BluefishAudioRoute> audio = {})
{
    channel.cardIndex = card;
    channel.audioRoutes = std::move(audio);
    return channel;
}

// The single source of an input, unwrapped from its generator when `generated`.
const BluefishSingleInputSrc* singleOf(const std::shared_ptr<TessarayInputSrc>& input, bool generated)
{
    const TessarayInputSrc* source = input.get();
    if (generated) {
        const auto* generator = dynamic_cast<const TessaraySignalGeneratorSrc*>(source);
        EXPECT_NE(generator, nullptr);
        // After a failed cast the source becomes null, the next cast then yields null as well, and
        // the caller's ASSERT reports it without a null dereference here.
        source = generator ? generator->inputSrc().get() : nullptr;
    }
    const auto* single = dynamic_cast<const BluefishSingleInputSrc*>(source);
    EXPECT_NE(single, nullptr);
    return single;
}

// Each input is one single source (behind a generator when `generated`) with one record.
void expectSingleInputs(const BluefishVideoIO& device, const Channels& expected, bool generated)
{
    // The loop indexes the device's inputs up to the size of the expected list, so unequal sizes
    // have to stop here. ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(device.inputs().size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "input " << n);
        const BluefishSingleInputSrc* single = singleOf(device.inputs()[n], generated);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->inputIndex(), int32_t(n));
        // Wrapping the record in a one-element list makes a source with additional channels fail
        // too.
        EXPECT_EQ(single->channels(), Channels{expected[n]});
    }
}

// Expects exactly two requests, video first and audio second, with the same alignment and frame
// count, and checks that the device holds those very allocator objects. The last argument lands in
// the middle of the names: "Output" gives bf4KOutputVideoAlloc and bf4KOutputAudioAlloc.
void expect4KAllocators(const BluefishVideoIO& device, const AllocatorRecorder& recorder, size_t count,
                        const char* use = "Input")
{
    ASSERT_EQ(recorder.requests.size(), 2u);
    EXPECT_EQ(recorder.requests[0].frameSize, 0x1950000u);
    EXPECT_EQ(recorder.requests[1].frameSize, 256256u);
    for (const AllocatorRequest& request : recorder.requests) {
        EXPECT_EQ(request.alignment, 4096u);
        EXPECT_EQ(request.count, count);
    }
    EXPECT_EQ(recorder.requests[0].allocator->name(), std::string("bf4K") + use + "VideoAlloc");
    EXPECT_EQ(recorder.requests[1].allocator->name(), std::string("bf4K") + use + "AudioAlloc");
    ASSERT_EQ(device.videoAllocators().size(), 1u);
    ASSERT_EQ(device.audioAllocators().size(), 1u);
    EXPECT_EQ(device.videoAllocators()[0], recorder.requests[0].allocator);
    EXPECT_EQ(device.audioAllocators()[0], recorder.requests[1].allocator);
}

// GoogleTest's ASSERT macros need a void function, so failures here are recorded with EXPECT and
// an empty list is returned, which then also differs from the quadrants the caller expects.
const Channels& quadrantsOf(const BluefishVideoIO& device)
{
    // Static, because the function returns a reference that has to outlive the call.
    static const Channels none;
    EXPECT_EQ(device.inputs().size(), 1u);
    const auto* source = device.inputs().empty() ? nullptr : dynamic_cast<Bluefish4KInputSrc*>(device.inputs()[0].get());
    EXPECT_NE(source, nullptr);
    return source ? source->channels() : none;
}

} // namespace

TEST(BluefishConnections, NormalModeGeneratesEachInputOfTheCard)
{
    AllocatorRecorder recorder;
    BluefishCards cards(cardOfMode(1));
    BluefishVideoIO device(0, 1, cards.info(), 2);
    ASSERT_TRUE(device.open());
    // The two inputs divide the AES channels between them: routes(0, 0, 4) sends the first input's
    // audio 0-3 to AES 0-3, and routes(0, 4, 4) sends the second input's audio 0-3 to AES 4-7.
    expectSingleInputs(device, {onCard(kDefaultInputs[0], 1, routes(0, 0, 4)), onCard(kDefaultInputs[1], 1, routes(0, 4, 4))},
                       true);
    EXPECT_EQ(device.outputs().size(), 2u); // one output streamer per card output
    // No allocator is requested in this mode, unlike in the 4K layouts and the stereo and ARRI
    // devices below.
    EXPECT_TRUE(recorder.requests.empty());
    EXPECT_TRUE(device.videoAllocators().empty());
}

TEST(BluefishConnections, TheFourInputCardInNormalAndSideBySideModes)
{
    // Both modes must give the same four inputs. The device has index 3 and sits on card 2, so
    // swapping the two numbers would show. Only the first two inputs get AES routes; the other two
    // are expected without audio routes.
    for (int32_t mode : {2, 6}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        BluefishCards cards(cardOfMode(4), 2);
        BluefishVideoIO device(3, 2, cards.info(2), mode);
        ASSERT_TRUE(device.open());
        expectSingleInputs(device,
                           {onCard(kDefaultInputs[0], 2, routes(0, 0, 4)), onCard(kDefaultInputs[1], 2, routes(0, 4, 4)),
                            onCard(kDefaultInputs[2], 2), onCard(kDefaultInputs[3], 2)},
                           true);
        EXPECT_EQ(device.inputs()[3]->deviceIndex(), 3u);
    }
}

TEST(BluefishConnections, DualLinkAndThreeGInputsCaptureBothLinks)
{
    BluefishCards cards(cardOfMode(1));
    BluefishVideoIO dual(0, 1, cards.info(), 3);
    ASSERT_TRUE(dual.open());
    // Mode 3 folds two connectors into one input. Sources 5 and 6, which go to destinations 15 and
    // 16 in the default table, both go to 15 here and are told apart by their link values 0x3001
    // and 0x3002. The single input takes all eight audio routes and has no generator around it.
    expectSingleInputs(dual,
                       {{1, 2, 0, 202, {X(5, 15, 0x3001), X(6, 15, 0x3002), X(13, 9, 0x3001), X(13, 10, 0x3002)},
                         routes(0, 0, 8), 1}},
                       false);

    BluefishVideoIO threeG(1, 1, cards.info(), 4);
    ASSERT_TRUE(threeG.open());
    // Mode 4 keeps two inputs but gives each a pair of links into its own destination: sources 5
    // and 26 into 15, sources 6 and 27 into 16. Neither carries audio routes.
    expectSingleInputs(threeG,
                       {{1, 2, 30, 202, {X(5, 15, 0x3001), X(26, 15, 0x3002)}, {}, 2},
                        {1, 3, 30, 203, {X(6, 16, 0x3001), X(27, 16, 0x3002)}, {}, 2}},
                       false);
}

TEST(BluefishConnections, IngestModeCapturesWithoutPlayingOut)
{
    BluefishCards cards(cardOfMode(4));
    BluefishVideoIO device(0, 1, cards.info(), 5);
    ASSERT_TRUE(device.open());
    // Each record keeps just the first crosspoint of its default entry: input 0 has X(5, 15) but
    // not X(13, 9). Audio routes are absent as well, while the generator still wraps each source.
    expectSingleInputs(device,
                       {{1, 2, 0, 202, {X(5, 15)}, {}, 0},
                        {1, 3, 1, 203, {X(6, 16)}, {}, 0},
                        {1, 4, 6, 303, {X(7, 22)}, {}, 0},
                        {1, 5, 7, 304, {X(8, 23)}, {}, 0}},
                       true);
}

TEST(BluefishConnections, FourKInputsGetTheirQuadrantsAndSharedMemory)
{
    Channels quadLink;
    // Each of the four cards contributes one quadrant, and the records differ in the card number
    // alone.
    for (uint32_t card = 1; card <= 4; ++card)
        quadLink.push_back(
            {card, 2, 0, 202, {X(5, 15, 0x3001), X(26, 15, 0x3002), X(13, 9, 0x3001), X(13, 30, 0x3002)}, routes(0, 0, 8), 2});
    struct Row {
        const char* what;
        int32_t cardMode;
        size_t cards;
        int32_t mode;
        Channels quadrants;
        // Expected frame count of both the video and the audio request.
        size_t frames;
        // The two-card row overrides this with "Output". That layout builds an input and an output
        // over a single pair of allocators, as the output test below also checks.
        const char* allocatorUse = "Input";
    };
    const Row rows[] = {
        {"the 4-input card", 4, 1, 0,
         {onCard(kDefaultInputs[0], 1, routes(0, 0, 8)), kDefaultInputs[1], kDefaultInputs[2], kDefaultInputs[3]}, 8},
        // Each card's first input brings eight of the sixteen audio channels.
        {"two 2-input cards", 1, 2, 0,
         {onCard(kDefaultInputs[0], 1, routes(0, 0, 8)), onCard(kDefaultInputs[0], 2, routes(8, 0, 8)),
          onCard(kDefaultInputs[1], 1), onCard(kDefaultInputs[1], 2)},
         32, "Output"},
        {"quad link over four cards", 1, 4, 1, quadLink, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the device, so the recording maker is in place when the device allocates
        // and is removed only after the device is gone.
        AllocatorRecorder recorder;
        BluefishCards cards(cardOfMode(row.cardMode), row.cards);
        BluefishVideoIO device(0, 1, cards.info(), row.mode);
        ASSERT_TRUE(device.open());
        // The vectors are compared in order, so the position of a record says which quadrant it
        // captures. Two cards therefore alternate: the first inputs of cards 1 and 2, then their
        // second inputs.
        EXPECT_EQ(quadrantsOf(device), row.quadrants);
        expect4KAllocators(device, recorder, row.frames, row.allocatorUse);
    }
}

TEST(BluefishConnections, FourKOutputsPlayTheirQuadrantsOverTheSharedMemory)
{
    using Outputs = std::vector<BluefishOutputChannelInfo>;
    struct Row {
        const char* what;
        int32_t cardMode;
        size_t cards;
        Outputs quadrants;
        size_t frames;
        // Nonzero just for the pair of 2-input cards, which capture and play 4K at once. The
        // helper still demands exactly two allocator requests there, so input and output must
        // share their memory.
        size_t inputs;
        int model = 7;
        const char* allocatorUse = "Output";
    };
    const Row rows[] = {
        {"the 4-output card", 3, 1, {{1, 0, 9, 13, 0}, {1, 1, 10, 14, 0}, {1, 6, 11, 24, 0}, {1, 7, 12, 25, 0}}, 8, 0},
        // Outputs A of both cards carry the top quadrants, outputs B the bottom ones.
        {"two 2-input cards", 1, 2, {{1, 0, 9, 13, 0}, {2, 0, 9, 13, 0}, {1, 1, 10, 14, 0}, {2, 1, 10, 14, 0}}, 32, 1},
        // Two card objects on the card's first output, which divides the picture itself.
        {"the two-sample-interleave card", 5, 1, {{1, 0, 9, 15, 0}, {1, 0, 10, 16, 0}}, 8, 0, 8, "2SIOutput"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AllocatorRecorder recorder;
        BluefishCards cards(cardOfMode(row.cardMode), row.cards);
        BluefishVideoIO device(0, 1, cards.info(), 0);
        ASSERT_TRUE(device.open());
        EXPECT_EQ(device.inputs().size(), row.inputs);
        ASSERT_EQ(device.outputs().size(), 1u);
        // One streamer drives all the quadrants, so the device has a single output however many
        // card channels the layout uses.
        const auto* output = dynamic_cast<const Bluefish4KOutputStreamer*>(device.outputs()[0].get());
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->vendor(), 3);
        EXPECT_EQ(output->model(), row.model);
        EXPECT_TRUE(output->is4K());
        EXPECT_EQ(output->channels(), row.quadrants);
        expect4KAllocators(device, recorder, row.frames, row.allocatorUse);
    }
}

TEST(BluefishConnections, LayoutsWithoutInputsBuildNothing)
{
    struct Row {
        int32_t cardMode;
        int32_t mode;
    };
    // A card without connections in the 4K layout, and unknown modes.
    const Row rows[] = {{6, 0}, {1, 7}, {1, -1}};
    for (const Row& row : rows) {
        AllocatorRecorder recorder;
        BluefishCards cards(cardOfMode(row.cardMode));
        BluefishVideoIO device(0, 1, cards.info(), row.mode);
        // A layout that yields no connections is not an error: open() still succeeds and leaves
        // both lists empty, without asking for memory.
        EXPECT_TRUE(device.open());
        EXPECT_TRUE(device.inputs().empty()) << row.cardMode << "/" << row.mode;
        EXPECT_TRUE(device.outputs().empty());
        EXPECT_TRUE(recorder.requests.empty());
    }
}

TEST(BluefishConnections, StereoAndArriDevicesPairTheFirstTwoInputs)
{
    struct Row {
        const char* what;
        bool stereo;
        size_t videoFrame;
    };
    for (const Row& row : {Row{"stereo", true, 8847360}, Row{"arri", false, 6220800}}) {
        SCOPED_TRACE(row.what);
        AllocatorRecorder recorder;
        BluefishCards cards(cardOfMode(1));
        std::unique_ptr<BluefishVideoIO> device;
        if (row.stereo)
            device = std::make_unique<bluefish444::BluefishVideo2i2o_stereo3d>(0, 1, cards.info());
        else
            device = std::make_unique<bluefish444::BluefishVideo2i2oArri>(0, 1, cards.info());
        ASSERT_TRUE(device->open());
        ASSERT_EQ(device->inputs().size(), 1u);
        TessarayInputSrc* input = device->inputs()[0].get();
        // Stays null unless the input's class matches the row, so a stereo device holding an ARRI
        // source, or the reverse, stops at the ASSERT below.
        const Channels* channels = nullptr;
        if (auto* stereo = dynamic_cast<Bluefish3DInputSrc*>(input); stereo && row.stereo)
            channels = &stereo->channels();
        else if (auto* arri = dynamic_cast<BluefishArriInputSrc*>(input); arri && !row.stereo)
            channels = &arri->channels();
        ASSERT_NE(channels, nullptr);
        // The default records are expected unchanged, on card 1 and without the AES routes that
        // the mode 2 device adds to the same two inputs.
        EXPECT_EQ(*channels, (Channels{kDefaultInputs[0], kDefaultInputs[1]}));
        // Their frame memory is the source's own, not one of the device's 4K allocators.
        ASSERT_EQ(recorder.requests.size(), 2u);
        EXPECT_EQ(recorder.requests[0].frameSize, row.videoFrame);
        EXPECT_EQ(recorder.requests[1].frameSize, 256256u);
        for (const AllocatorRequest& request : recorder.requests) {
            EXPECT_EQ(request.alignment, 4096u);
            EXPECT_EQ(request.count, 16u);
        }
        EXPECT_EQ(recorder.requests[0].allocator->name(), "bfVideoAlloc");
        EXPECT_EQ(recorder.requests[1].allocator->name(), "bfAudioAlloc");
        EXPECT_TRUE(device->videoAllocators().empty());
        // The ARRI device captures only, so the output checks that follow apply to the stereo row
        // alone.
        if (!row.stereo) {
            EXPECT_TRUE(device->outputs().empty());
            continue;
        }
        // The stereo output plays the two eyes out of outputs A and B, each tagged with the
        // connector of the same-lettered input.
        ASSERT_EQ(device->outputs().size(), 1u);
        const auto* output = dynamic_cast<const Bluefish3DOutputStreamer*>(device->outputs()[0].get());
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->vendor(), 3);
        EXPECT_EQ(output->model(), 4);
        // The closing 202 and 203 equal the fourth values of kDefaultInputs[0] and [1]. The 4K
        // output records above hold 0 in that place.
        EXPECT_EQ(output->channels(),
                  (std::vector<BluefishOutputChannelInfo>{{1, 0, 9, 13, 202}, {1, 1, 10, 14, 203}}));
    }
}

TEST(BluefishConnections, EachModeBuildsItsOutputStreamers)
{
    struct Output {
        bool played; // by the card's output thread, else a streamer that drives no output
        uint64_t channel;
        int32_t model;
    };
    // Played streamers for channels 0 to 3, all of model 4, so that the rows can list them
    // briefly.
    const Output a{true, 0, 4}, b{true, 1, 4}, c{true, 2, 4}, d{true, 3, 4};
    struct Row {
        const char* what;
        int32_t cardMode;
        size_t cards;
        int32_t mode;
        std::vector<Output> outputs;
    };
    // Streamers are matched by position. The ingest row expects four that drive no output and all
    // report channel 0, whereas those of the lone 4-input card report 0 to 3. The row for a
    // 4-input card beside another still sets up one board, since mode 6 alone selects that layout.
    const Row rows[] = {
        {"2-input 2-output card", 1, 1, 2, {a, b}},
        {"4-output card", 3, 1, 2, {a, b, c, d}},
        // A 4-input card alone gives each input's channel a streamer of model 6; beside a
        // 2-input card it gives none.
        {"4-input card", 4, 1, 2, {{false, 0, 6}, {false, 1, 6}, {false, 2, 6}, {false, 3, 6}}},
        {"4-input card beside another", 4, 1, 6, {}},
        {"dual link", 1, 1, 3, {a}},
        {"3G links", 1, 1, 4, {a, b}},
        {"ingest", 4, 1, 5, {{false, 0, 4}, {false, 0, 4}, {false, 0, 4}, {false, 0, 4}}},
        {"quad link 4K", 1, 4, 1, {a}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BluefishCards cards(cardOfMode(row.cardMode), row.cards);
        BluefishVideoIO device(5, 1, cards.info(), row.mode);
        ASSERT_TRUE(device.open());
        // The loop indexes the outputs by the size of the expected list, so a different count has
        // to end the test first.
        ASSERT_EQ(device.outputs().size(), row.outputs.size());
        for (size_t i = 0; i < row.outputs.size(); ++i) {
            SCOPED_TRACE(i);
            TessarayOutputStreamer* output = device.outputs()[i].get();
            const Output& expected = row.outputs[i];
            if (expected.played)
                EXPECT_NE(dynamic_cast<bluefish444::VideoOutputStreamer*>(output), nullptr);
            else
                EXPECT_NE(dynamic_cast<NoOutputStreamer*>(output), nullptr);
            EXPECT_EQ(output->getChannelIndex(), expected.channel);
            EXPECT_EQ(output->getDeviceIndex(), 5u);
            EXPECT_EQ(output->vendor(), 3);
            EXPECT_EQ(output->model(), expected.model);
        }
    }
}
