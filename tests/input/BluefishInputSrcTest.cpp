/*
 * Runs the single, stereo and two-link input sources against a simulated board and checks the
 * frames that reach a sink. A test describes the board, opens the source with numeric settings,
 * runs it for some frames, stops it, and only then reads the frames and counters the sink
 * gathered. Captured pictures are recognised by comparing them with the test signal rendered for
 * successive ticks, which gives each frame a position in the stream; frames with no such position
 * are replacements. The hashes of rendered signals are kept between tests, while each test builds
 * its own board and source. Other tests read back the properties and routes that opening wrote to
 * the board.
 */
#include "BluefishTestRig.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "input/Bluefish3DInputSrc.h"
#include "input/BluefishArriInputSrc.h"
#include "input/BluefishSingleInputSrc.h"
#include "sdk/bluefish/BlueTypes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace inputtest;

namespace {

using vcard::PixelLayout;

// Bounds both the search for a picture's tick and the search for the timecode offset. A picture
// from tick 64 or later would count as a replacement, so a much longer run needs a larger value.
constexpr uint64_t kTicksSearched = 64;

bool samePicture(const TessarayFrameBuffer& buffer, const std::vector<uint8_t>& picture)
{
    // The sizes are compared first so that memcmp never reads past the shorter of the two.
    return buffer.size() == picture.size() && std::memcmp(buffer.data(), picture.data(), picture.size()) == 0;
}

// The view carries its length, so zero bytes in a picture do not cut the hash short.
size_t bytesHash(const uint8_t* data, size_t size)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The stream tick whose test signal the picture shows, if any. Each tick's signal is rendered
// once to keep its hash: a picture that is none of them (a black replacement) is compared with
// the hashes, not with a picture rendered again for every tick.
std::optional<uint64_t> tickOf(const TessarayFrameBuffer& buffer, const std::string& format, PixelLayout layout)
{
    // Lives as long as the process, so later tests with the same format and layout reuse the
    // hashes. Entry n of a list belongs to tick n.
    static std::map<std::pair<std::string, PixelLayout>, std::vector<size_t>> signalHashes;
    std::vector<size_t>& hashes = signalHashes[{format, layout}];
    const size_t hash = bytesHash(buffer.data(), buffer.size());
    for (uint64_t tick = 0; tick < kTicksSearched; ++tick) {
        // The list grows strictly in tick order, so reaching its end means this tick has not been
        // rendered yet. Its hash is stored before the possible return below, which leaves no hole
        // for the next call.
        if (tick == hashes.size()) {
            const auto signal = signalFrame(format, layout, 0, tick);
            hashes.push_back(bytesHash(signal->video.data(), signal->video.size()));
            if (samePicture(buffer, signal->video))
                return tick;
        } else if (hashes[tick] == hash && samePicture(buffer, signalFrame(format, layout, 0, tick)->video)) {
            // An equal hash only selects a candidate; the full comparison decides, so a hash
            // collision cannot yield a wrong tick.
            return tick;
        }
    }
    return std::nullopt;
}

// Fits 8-bit frames only. An empty buffer passes as black.
bool isBlack(const TessarayFrameBuffer& buffer)
{
    // 8-bit 4:2:2 black: Cb 128, Y 16.
    for (uint64_t i = 0; i + 1 < buffer.size(); i += 2) {
        if (buffer.data()[i] != 0x80 || buffer.data()[i + 1] != 0x10)
            return false;
    }
    return true;
}

// The card's 32-bit samples as the frame carries them: their three high bytes.
std::vector<uint8_t> threeByteSamples(const std::vector<int32_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int32_t sample : samples) {
        // The unsigned copy keeps the sign bit out of the shifts. A sample of 0x11223344 becomes
        // the bytes 33 22 11: the lowest byte goes, the rest stay little-endian.
        const auto word = uint32_t(sample);
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word >> 16));
        bytes.push_back(uint8_t(word >> 24));
    }
    return bytes;
}

// The format and start time set up the board, the three numbers are what the source is opened
// with, and the layout selects the rendering to compare with. They have to describe the same
// signal, or no picture will be recognised.
struct CaptureRow {
    const char* format;
    int32_t resolution;
    int32_t rate;
    int32_t pixelFormat;
    PixelLayout layout;
    const char* start;
    bool constantCadence; // every frame has as many samples
};

} // namespace

class BluefishSingleCapture : public testing::TestWithParam<CaptureRow> {};

TEST_P(BluefishSingleCapture, FramesCarryTheSourcesPictureToneAndTimecode)
{
    const CaptureRow row = GetParam();
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard(row.format, {}, row.start), {bluefishChannel(0)});
    ASSERT_EQ(input.open(bluefishSettings(row.resolution, row.rate, row.pixelFormat)), 0);
    input.run(8);
    input.stop();

    const auto frames = input.sink.frames();
    ASSERT_GE(frames.size(), 8u);
    const vcard::FrameRate rate = vcard::parseVideoFormat(row.format)->rate;
    // Both values outlive a single frame: one proves that the pictures are consecutive, the other
    // that the timecode keeps its distance from them.
    std::optional<uint64_t> previous;
    std::optional<uint64_t> boardOffset;
    size_t matched = 0;
    for (const auto& frame : frames) {
        const auto video = frame->videoBuffer();
        ASSERT_TRUE(video);
        const std::optional<uint64_t> tick = tickOf(*video, row.format, row.layout);
        if (!tick)
            continue; // the stream's first frame is a replacement
        ++matched;
        if (previous) {
            EXPECT_EQ(*tick, *previous + 1) << "frame " << frame->frameId();
        }
        previous = tick;
        EXPECT_EQ(video->usedLength(), video->size());
        // Rendered again with audio and the row's start time, because tickOf matches on the
        // picture alone.
        const auto expected = signalFrame(row.format, row.layout, 8, *tick, row.start);

        // The timecode runs with the board's ticks, the picture with the stream's: one fixed
        // distance apart, found at the first frame.
        const TessarayTimecode timecode = frame->getTimecode(TimecodeSourceSdi);
        const auto runningAt = [&](uint64_t boardTick) { return vcard::runningTimecode(row.start, rate, boardTick); };
        const auto same = [&](const vcard::CardTimecode& wire) {
            return timecode.hours == wire.hours && timecode.minutes == wire.minutes &&
                   timecode.seconds == wire.seconds && timecode.frames == wire.frames &&
                   timecode.dropFrame == wire.dropFrame;
        };
        if (!boardOffset) {
            // Takes the smallest distance that fits, looking only at board ticks equal to or ahead
            // of the picture's.
            for (uint64_t offset = 0; offset < kTicksSearched && !boardOffset; ++offset) {
                if (same(runningAt(*tick + offset)))
                    boardOffset = offset;
            }
            ASSERT_TRUE(boardOffset) << timecode.toString();
        }
        // With the distance fixed, a timecode attached to the neighbouring frame's picture fails
        // here even though both look plausible on their own.
        EXPECT_TRUE(same(runningAt(*tick + *boardOffset))) << timecode.toString() << " at tick " << *tick;

        const auto audio = frame->audioBuffer();
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->channelCount(), 8u);
        EXPECT_EQ(audio->bytesPerSample(), 3u);
        // At 29.97 frames a second, 48 kHz audio averages 1601.6 samples a frame, so the count
        // varies from frame to frame. The samples are therefore compared only for rates with a
        // whole number per frame.
        if (row.constantCadence) {
            const std::vector<uint8_t> tone = threeByteSamples(expected->audio);
            ASSERT_EQ(audio->usedLength(), tone.size());
            EXPECT_EQ(std::memcmp(audio->data(), tone.data(), tone.size()), 0) << "tick " << *tick;
        }
    }
    // Leaves room for two unrecognised frames, one of them the replacement at the start. Without
    // this bound a run of nothing but replacements would skip the checks above and pass.
    EXPECT_GE(matched, frames.size() - 2);
    EXPECT_EQ(input.source->isDropFrame(), std::string(row.start).find(';') != std::string::npos);
    EXPECT_EQ(input.sink.dropped(), 0);
    ASSERT_EQ(input.source->close(), 0);
}

// The start times put rollovers inside the eight frames. From 10:59:59:20 at 25 frames a second
// the sixth tick is 11:00:00:00; from 00:00:59;26 in drop-frame the fifth is 00:01:00;02, as
// numbers 00 and 01 are skipped.
INSTANTIATE_TEST_SUITE_P(
    Formats, BluefishSingleCapture,
    testing::Values(CaptureRow{"1080p25", 5, 2, 1, PixelLayout::Uyvy8, "01:00:00:00", true},
                    CaptureRow{"1080p25", 5, 2, 2, PixelLayout::V210, "10:59:59:20", true},
                    CaptureRow{"1080p29.97", 5, 3, 1, PixelLayout::Uyvy8, "00:00:59;26", false}));

TEST(BluefishSingleInputSrc, TheFirstFrameOfAStreamIsBlackAndSilent)
{
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("1080p25"), {bluefishChannel(0)});
    // Attached before opening so that no change is missed. The count of one below means streaming
    // was announced once, not per frame.
    QSignalSpy streaming(input.source.get(), &TessarayInputSrc::streamingChanged);
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(3);
    input.stop();
    const auto frames = input.sink.frames();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_TRUE(isBlack(*frames[0]->videoBuffer()));
    const auto audio = frames[0]->audioBuffer();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(std::all_of(audio->data(), audio->data() + audio->usedLength(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(isBlack(*frames[1]->videoBuffer()));
    EXPECT_TRUE(input.source->isStreaming());
    EXPECT_EQ(streaming.count(), 1);
    DetectedFormat detected;
    EXPECT_TRUE(input.source->getDetectedFormat(detected));
    EXPECT_EQ(detected.resolution, 5);
    EXPECT_EQ(detected.frameRate, 2);
}

TEST(BluefishSingleInputSrc, SkippedTicksAreReportedAsDrops)
{
    // The two missing ticks show up as a sum of 2 in the picture gaps, yet dropped() is expected
    // to be 1, so the two figures must not be treated as the same measure.
    const std::vector<vcard::ScriptEvent> skip{{vcard::ScriptEvent::Kind::Skip, 6, 2, {}}};
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("1080p25", skip), {bluefishChannel(0)});
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(12);
    input.stop();
    EXPECT_EQ(input.sink.dropped(), 1);
    // The frames on either side of the gap are two ticks apart.
    std::vector<uint64_t> ticks;
    for (const auto& frame : input.sink.frames()) {
        if (auto tick = tickOf(*frame->videoBuffer(), "1080p25", PixelLayout::Uyvy8))
            ticks.push_back(*tick);
    }
    size_t gaps = 0;
    // Neighbouring ticks add nothing, while 5 followed by 8 adds 2. The subtraction is unsigned,
    // so a repeated picture would wrap to a huge number and fail the check too.
    for (size_t i = 1; i < ticks.size(); ++i)
        gaps += ticks[i] - ticks[i - 1] - 1;
    EXPECT_EQ(gaps, 2u);
}

TEST(BluefishTwoPartSources, FrameStoreDropsComeFromTheFieldCount)
{
    const std::vector<vcard::ScriptEvent> skip{{vcard::ScriptEvent::Kind::Skip, 6, 2, {}}};
    BluefishInput<Bluefish3DInputSrc> input(bluefishBoard("1080p25", skip), {bluefishChannel(0), bluefishChannel(1)});
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(12);
    input.stop();
    EXPECT_EQ(input.sink.dropped(), 1);
}

struct LossRow {
    int32_t behavior;
    int stopped;
    int lost;
    bool held; // replacements show the last good picture, else black
};

class BluefishSignalLoss : public testing::TestWithParam<LossRow> {};

TEST_P(BluefishSignalLoss, ReplacementsFollowTheBehaviour)
{
    const LossRow row = GetParam();
    // Built before the input and therefore destroyed after it, so it is alive for the source's
    // whole life.
    LossBehavior behavior(row.behavior);
    // The length of 1000 is far beyond the 24 frames run, so the signal does not come back during
    // the test.
    const std::vector<vcard::ScriptEvent> loss{{vcard::ScriptEvent::Kind::Loss, 8, 1000, {}}};
    // 720p pictures: what is checked is which picture each replacement shows, not its raster.
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("720p25", loss), {bluefishChannel(0)});
    ASSERT_EQ(input.open(bluefishSettings(3, 2, 1)), 0);
    input.run(24);
    input.stop();

    EXPECT_EQ(input.sink.stopped(), row.stopped);
    EXPECT_EQ(input.sink.lost(), row.lost);
    EXPECT_FALSE(input.source->isStreaming());
    const auto frames = input.sink.frames();
    ASSERT_GE(frames.size(), 24u);
    // The last captured picture, then only replacements (six fillers among them).
    size_t lastGood = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (tickOf(*frames[i]->videoBuffer(), "720p25", PixelLayout::Uyvy8))
            lastGood = i;
    }
    ASSERT_GT(lastGood, 0u);
    const auto& good = *frames[lastGood]->videoBuffer();
    for (size_t i = lastGood + 1; i < frames.size(); ++i) {
        const auto& video = *frames[i]->videoBuffer();
        if (row.held)
            EXPECT_EQ(std::memcmp(video.data(), good.data(), good.size()), 0) << i;
        else
            EXPECT_TRUE(isBlack(video)) << i;
        const auto audio = frames[i]->audioBuffer();
        ASSERT_TRUE(audio) << i;
        EXPECT_TRUE(std::all_of(audio->data(), audio->data() + audio->usedLength(), [](uint8_t b) { return b == 0; }));
    }
    // Frame ids run on without repeats through the fillers.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i]->frameId(), frames[i - 1]->frameId()) << i;
}

// Behaviour 0 expects one stop and no loss report; 1 and 2 expect one loss report and no stop.
INSTANTIATE_TEST_SUITE_P(Behaviours, BluefishSignalLoss,
                         testing::Values(LossRow{0, 1, 0, false}, LossRow{1, 0, 1, false}, LossRow{2, 0, 1, true}));

TEST(BluefishTwoPartSources, TheStereoSourceFillsBothEyes)
{
    BluefishInput<Bluefish3DInputSrc> input(bluefishBoard("1080p25"), {bluefishChannel(0), bluefishChannel(1)});
    EXPECT_TRUE(input.source->isStereo3D());
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(6);
    input.stop();
    size_t matched = 0;
    for (const auto& frame : input.sink.frames()) {
        const auto video = frame->videoBuffer();
        ASSERT_TRUE(video && video->isStereo());
        // size() covers one eye, so this recognises the left picture alone. The right eye is then
        // compared with the signal of the same tick, and a pair made of ticks 3 and 4 would fail.
        const auto tick = tickOf(*video, "1080p25", PixelLayout::Uyvy8);
        if (!tick)
            continue;
        ++matched;
        const auto expected = signalFrame("1080p25", PixelLayout::Uyvy8, 0, *tick);
        EXPECT_EQ(std::memcmp(video->rightEyeData(), expected->video.data(), expected->video.size()), 0);
    }
    EXPECT_GE(matched, 3u);
}

TEST(BluefishTwoPartSources, TheArriSourceJoinsItsTwoHalves)
{
    BluefishChannelConfig linkA = bluefishChannel(0);
    BluefishChannelConfig linkB = bluefishChannel(1);
    // Each route is written as one word with the third number in the upper half, the second in
    // bits 8 to 15 and the first in the low byte: {5, 15, 0x3000} becomes 0x30000F05. The expected
    // list also fixes the order, link A before link B.
    linkA.crosspoints = {{5, 15, 0x3000}, {13, 9, 0x3000}};
    linkB.crosspoints = {{6, 16, 0x3000}, {14, 10, 0x3000}};
    BluefishInput<BluefishArriInputSrc> input(bluefishBoard("1080p25"), {linkA, linkB});
    EXPECT_FALSE(input.source->isStereo3D());
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 6)), 0);
    EXPECT_EQ(bluefish::crosspointWrites(input.rig.board()),
              (std::vector<uint32_t>{0x30000F05, 0x3000090D, 0x30001006, 0x30000A0E}));
    // Channels 0 and 1 of the configuration appear as 2 and 3 in the board's properties. Opening
    // sets the raw type on both links, and closing has to put it back to 0, as the last check
    // shows for the first link.
    EXPECT_EQ(bluefish::propertyValue(input.rig.board(), 2, bpRawVideoType), 34u);
    EXPECT_EQ(bluefish::propertyValue(input.rig.board(), 3, bpRawVideoType), 34u);
    input.run(4);
    input.stop();
    for (const auto& frame : input.sink.frames()) {
        const auto video = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
        // The buffer is stereo although the source says it is not 3D: the two halves travel in the
        // two eye planes. The used length is 5760 * 1080 = 6220800 bytes.
        ASSERT_TRUE(video && video->isStereo());
        EXPECT_EQ(video->lines(), 1080u);
        EXPECT_EQ(video->pitch(), 5760u);
        EXPECT_EQ(video->usedLength(), 6220800u);
        EXPECT_NE(video->data(), video->rightEyeData());
    }
    ASSERT_EQ(input.source->close(), 0);
    EXPECT_EQ(bluefish::propertyValue(input.rig.board(), 2, bpRawVideoType), 0u);
}

TEST(BluefishBaseInputSrc, OpenSetsUpChannelAndAudio)
{
    BluefishChannelConfig config = bluefishChannel(1);
    // The three numbers are packed in the order first, third, second, which is why 1, 2, 3 is
    // expected as 0x010302.
    config.audioRoutes = {{1, 2, 3}};
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("1080p25"), {config});
    TessarayInputSrcSettings settings = bluefishSettings(5, 2, 2, 7); // AES 8 channels
    settings.dolbyEMask = 5;
    settings.syncSource = 0; // unknown: the genlock input's value
    ASSERT_EQ(input.open(settings), 0);
    EXPECT_TRUE(input.source->isOpen());
    const vcard::Board& board = input.rig.board();
    struct Expected {
        int32_t property;
        uint32_t value;
    };
    for (const Expected e : {Expected{bpInputAudioRoute, 0x010302}, Expected{bpInputUpdateFormat, 1},
                             Expected{bpInputMemoryFormat, 3}, Expected{bpInputVideoEngine, 4},
                             Expected{bpInputSyncSource, 0}, Expected{bpInputAudioPort, 0}, Expected{bpAesDolbyE, 5}}) {
        // Some properties belong to the channel and others to the card as a whole, so the card is
        // asked only when the channel has no value. A property written in neither place leaves the
        // optional empty and fails the comparison.
        std::optional<uint32_t> value = bluefish::propertyValue(board, 3, e.property);
        if (!value)
            value = bluefish::propertyValue(board, bluefish::kCardWide, e.property);
        EXPECT_EQ(value, e.value) << e.property;
    }
    ASSERT_EQ(input.source->close(), 0);
    EXPECT_FALSE(input.source->isOpen());
}

TEST(BluefishBaseInputSrc, RefusesWhatItCannotOpenAndStartsOnce)
{
    BluefishChannelConfig missing = bluefishChannel(0);
    missing.cardIndex = 9;
    BluefishInput<BluefishSingleInputSrc> nowhere(bluefishBoard("1080p25"), {missing});
    // Opened directly on the source so that the error code itself can be checked. After the
    // failure the source must report closed and still accept a stop.
    EXPECT_EQ(nowhere.source->open(bluefishSettings(5, 2, 1), &nowhere.sink), TSY_E_FAIL);
    EXPECT_FALSE(nowhere.source->isOpen());
    EXPECT_EQ(nowhere.source->stop(), 0); // never started

    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("1080p25"), {bluefishChannel(0)});
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    ASSERT_EQ(input.source->start(), 0);
    EXPECT_TRUE(input.source->isStarted());
    // A refused second start must leave the running capture as it was, so that the stop below ends
    // it normally.
    EXPECT_EQ(input.source->start(), TSY_E_FAIL);
    input.stop();
    EXPECT_FALSE(input.source->isStarted());
    // A second start after a stop runs again.
    input.run(2);
    input.stop();
}

TEST(BluefishBaseInputSrc, AMismatchedSignalGivesBlackAndNoStream)
{
    // These settings go with 1080p25 in the other tests, while the board sends 720p50.
    BluefishInput<BluefishSingleInputSrc> input(bluefishBoard("720p50"), {bluefishChannel(0)});
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(4);
    input.stop();
    EXPECT_FALSE(input.source->isStreaming());
    for (const auto& frame : input.sink.frames())
        EXPECT_TRUE(isBlack(*frame->videoBuffer()));
}

TEST(BluefishBaseInputSrc, TheDetectedPixelFormatFollowsTheLinkType)
{
    struct Row {
        int linkType;
        int32_t pixelFormat;
        int32_t detected;
    };
    // Link type 3 is the one whose result also depends on the pixel format the source was opened
    // with. The bare 1 is the format number that the capture rows pair with 8-bit pictures.
    for (const Row row : {Row{3, TsyPixelFormat::YUV10, TsyPixelFormat::RGB12}, Row{3, TsyPixelFormat::RGB10, 1},
                          Row{2, TsyPixelFormat::RGB10, TsyPixelFormat::YUV10}, Row{1, TsyPixelFormat::YUV10, 1}}) {
        vcard::RigDescription spec = bluefishBoard("1080p25");
        // The link type is part of the board's description, so it has to be set before the input
        // is built, and each row gets a board of its own.
        spec.boards[0].inputs[0].linkType = row.linkType;
        BluefishInput<BluefishSingleInputSrc> input(spec, {bluefishChannel(0)});
        ASSERT_EQ(input.open(bluefishSettings(5, 2, row.pixelFormat)), 0);
        input.run(2);
        input.stop();
        DetectedFormat detected;
        EXPECT_TRUE(input.source->getDetectedFormat(detected));
        EXPECT_EQ(detected.pixelFormat, row.detected) << row.linkType << " " << row.pixelFormat;
    }
}

TEST(BluefishTwoPartSources, AStereoPairInTwoFormatsHasNoSignal)
{
    vcard::RigDescription spec = bluefishBoard("1080p25");
    spec.boards[0].inputs[1].format = vcard::parseVideoFormat("720p50");
    BluefishInput<Bluefish3DInputSrc> input(spec, {bluefishChannel(0), bluefishChannel(1)});
    ASSERT_EQ(input.open(bluefishSettings(5, 2, 1)), 0);
    input.run(3);
    input.stop();
    DetectedFormat detected;
    EXPECT_FALSE(input.source->getDetectedFormat(detected));
    // The resolution is filled in even though the call returns false, so callers have to go by the
    // return value and not by the contents.
    EXPECT_EQ(detected.resolution, 5);
    EXPECT_FALSE(input.source->isStreaming());
    for (const auto& frame : input.sink.frames()) {
        const auto video = frame->videoBuffer();
        EXPECT_TRUE(isBlack(*video));
        ASSERT_TRUE(video->isStereo());
        // The left eye has just been found black, so equality with it proves the right eye black
        // as well.
        EXPECT_EQ(std::memcmp(video->rightEyeData(), video->data(), video->size()), 0);
    }
}
