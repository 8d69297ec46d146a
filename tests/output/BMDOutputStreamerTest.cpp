#include "output/DeckLinkOutputMaker.h"
#include "output/TessarayBMDOutputStreamer.h"

#include "../sdk/decklink/TestRig.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "decode/captions/AncData.h"
#include "sdk/vcard/MemoryCapture.h"
#include "videoio/DeckLinkEndpointMakers.h"
#include "utils/FrameGeometry.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr size_t kRowBytes = 1920; // 720 pixels of v210
constexpr size_t kFrameBytes = kRowBytes * 576;
constexpr uint32_t kSamples = 1920; // one frame at 25
constexpr uint32_t kSourceChannels = 16;
constexpr int kFrames = 3;

class CountingClock final : public TessarayOutputStreamerCallback {
public:
    void frameSync() override { ++ticks; }
    std::atomic<int> ticks{0};
};

// PAL v210 with eight audio channels and captions.
TessarayOutputStreamerSettings palV210()
{
    TessarayOutputStreamerSettings settings;
    settings.resolution = 1;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, 1);
    settings.frameRate = 5; // 50 fields
    settings.pixelFormat = 2;
    settings.rowBytes = int32_t(kRowBytes);
    settings.audioChannels = 8;
    settings.ancillaryOutput = 1;
    return settings;
}

TEST(BMDOutputStreamer, AirsPicturesTimecodeTopAudioBitsAndCaptionsFrameByFrame)
{
    TempFolder folder;
    int status = 0;
    runTool("ffmpeg -v error -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 3 "
            "-c:v v210 -f rawvideo -y " + folder / "pictures.v210", &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> pictures = readFileBytes(folder / "pictures.v210");
    ASSERT_EQ(pictures.size(), kFrames * kFrameBytes);

    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto ring = std::make_shared<vcard::MemoryCapture>(8);
    rig.board().output(0).setSink(ring);
    // The streamer a DeckLink device gets from the maker the output library registers.
    registerDeckLinkOutputMaker();
    const std::shared_ptr<TessarayOutputStreamer> made = deckLinkOutputMaker()(
        dltest::firstDevice().get(), 0, 0, std::make_shared<TessarayMediaAllocator>(kFrameBytes, 4096, 4));
    setDeckLinkOutputMaker(nullptr);
    ASSERT_TRUE(made);
    TessarayOutputStreamer& output = *made;
    CountingClock clock;
    ASSERT_EQ(output.open(palV210(), &clock), 0);
    TessarayOutputStreamerSettings other = palV210();
    other.audioChannels = 2;
    EXPECT_EQ(output.open(other, nullptr), -2);
    EXPECT_EQ(output.getSettings()->audioChannels, 8) << "a refused open changes nothing";
    EXPECT_EQ(output.sendFrame(std::make_shared<TessarayFrame>(0)), -9) << "not running yet";
    ASSERT_EQ(output.run(), 0);

    SeededRandom random(38);
    std::vector<std::vector<uint8_t>> audio(kFrames, std::vector<uint8_t>(kSamples * kSourceChannels * 3));
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x09, 0x04, 0x96, 0x69, 0x55, 0x3F};
    for (int k = 0; k < kFrames; ++k) {
        TessarayVideoFrameBuffer* device = output.allocVideoFrame();
        ASSERT_TRUE(device);
        std::shared_ptr<TessarayVideoFrameBuffer> picture(device,
                                                          [&output](TessarayVideoFrameBuffer* b) { output.freeVideoFrame(b); });
        std::memcpy(picture->data(), &pictures[k * kFrameBytes], kFrameBytes);
        if (k == 1) {
            FrameBufferMetadata captions;
            captions.ancillaryData.reset(new uint8_t[sizeof packet]);
            std::memcpy(captions.ancillaryData.get(), packet, sizeof packet);
            captions.ancillaryLength = sizeof packet;
            picture->setMetadata(captions);
        }
        for (uint8_t& byte : audio[k])
            byte = uint8_t(random());
        auto sound = std::make_shared<TessarayAudioFrameBuffer>(audio[k].data(), kSourceChannels, kSamples, 3, nullptr,
                                                                0, false, nullptr);
        auto frame = std::make_shared<TessarayFrame>(k, picture, sound);
        frame->setTimecode(1, TessarayTimecode(10, 0, 0, k, false, 25));
        frame->setTimecodeKey(1);
        ASSERT_EQ(output.sendFrame(frame), 0);
    }
    rig.board().advance(kFrames);

    const auto aired = ring->frames();
    ASSERT_EQ(aired.size(), size_t(kFrames));
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::memcmp(aired[k]->video.data(), &pictures[k * kFrameBytes], kFrameBytes), 0);
        ASSERT_TRUE(aired[k]->timecode);
        EXPECT_EQ(aired[k]->timecode->hours, 10);
        EXPECT_EQ(aired[k]->timecode->frames, k);
        ASSERT_EQ(aired[k]->audioChannels, 8u);
        ASSERT_EQ(aired[k]->audioSampleFrames(), kSamples);
        // The first eight source channels, each cut to its top 16 bits.
        bool equal = true;
        for (uint32_t s = 0; s < kSamples; ++s)
            for (uint32_t c = 0; c < 8; ++c) {
                const uint8_t* source = &audio[k][(s * kSourceChannels + c) * 3];
                const int32_t top = int32_t(uint32_t(source[2]) << 24 | uint32_t(source[1]) << 16);
                equal = equal && aired[k]->audio[s * 8 + c] == top;
            }
        EXPECT_TRUE(equal);
    }
    // The caption packet is in the blanking lines of its frame only.
    std::vector<uint8_t> found(4096);
    AncData reader;
    reader.buffer = found.data();
    reader.capacity = int32_t(found.size());
    reader.lineFormat = AncData::kFormatV210;
    reader.lineCount = 30;
    reader.lineBytes = int32_t(kRowBytes);
    ASSERT_EQ(aired[1]->vanc.size(), kRowBytes * 32);
    ASSERT_EQ(reader.parseFromLines(aired[1]->vanc.data(), false), int32_t(sizeof packet));
    EXPECT_EQ(std::memcmp(found.data(), packet, sizeof packet), 0);
    reader.length = 0;
    EXPECT_TRUE(aired[0]->vanc.empty() || reader.parseFromLines(aired[0]->vanc.data(), false) == 0);

    EXPECT_GE(clock.ticks.load(), kFrames - 1) << "every frame the card is done with ticks the owner";
    EXPECT_EQ(output.stop(), 0);
    EXPECT_EQ(output.close(), 0);
}

} // namespace
