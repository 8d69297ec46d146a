// The filter-graph output manager on the test card: what reaches the card, the preview, the
// timecode record and the headphones, when the graph is rebuilt, and who is clocked.
#include "output/TessarayOutputMgrImpl.h"

#include "OutputTestPeers.h"
#include "OutputTestStreamer.h"
#include "PalOutputSettings.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayMediaAllocator.h"
#include "filter/TessarayAudioEngine.h"
#include "filter/MemorySymbols.h"
#include "filter/TessarayFilter.h"
#include "videoio/TessarayPreviewHandler.h"

#include "../support/TempFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every open primes the test card with three black frames.
constexpr size_t kPrimed = 3;

// A card output that takes 4K.
class Card4K final : public TessarayOutputStreamer {
public:
    Card4K() : TessarayOutputStreamer(0, 0, 0, 0) {}
    // Frames are accepted and dropped: the test using this card looks at the settings it was
    // opened with, not at pictures.
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override { return 0; }
    int32_t flush() override { return 0; }
    int32_t run() override { return 0; }
    int32_t stop() override { return 0; }
    bool isRunning() override { return true; }
    TessarayVideoFrameBuffer* allocVideoFrame() override { return nullptr; }
    void freeVideoFrame(TessarayVideoFrameBuffer*) override {}
    // This answer is what sets the card apart from the ordinary test card, which is given
    // down-scaled pictures.
    bool is4K() const override { return true; }
};

// Holds a manager for channel 2 with a primary card, no secondary, a counting frame source and
// recording headphones. The tests push numbered frames and read back from picture, timecode or
// sound which frame came out and whether it was changed.
class OutputMgrImplTest : public ::testing::Test {
protected:
    // Stores the new handle in player, so later calls through the fixture use the latest open. A
    // failed assertion here leaves this helper but does not stop the calling test.
    void openPal(TessarayOutputStreamerSettings settings = palSettings(), bool previewOnly = false)
    {
        ASSERT_EQ(manager.open(settings, {}, &source, player, previewOnly), TSY_OK);
    }
    // Frame `id` with its timecode, a picture and stereo audio whose samples are all `id`
    // (16-bit), routed straight through as the playback engine routes it.
    TessarayFrame frame(uint32_t id, bool muted = false)
    {
        const TessarayOutputStreamerSettings settings = palSettings();
        const size_t bytes = size_t(settings.rowBytes) * settings.height;
        auto picture = std::make_shared<TessarayVideoFrameBuffer>(memory->alloc(bytes), uint32_t(settings.height),
                                                                  uint32_t(settings.rowBytes), nullptr, true, memory);
        // One fixed byte value over the whole picture lets airsPattern() notice a change to a
        // single byte.
        std::fill_n(picture->data(), picture->size(), uint8_t(0x55));
        // 2 channels of 1920 samples at 2 bytes each take 7680 bytes, filled below as 3840 16-bit
        // samples.
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(memory->alloc(2 * 1920 * 2), 2, 1920, 2, nullptr, 0,
                                                                true, memory);
        auto* samples = reinterpret_cast<int16_t*>(audio->data());
        // Ids must fit into 16 bits, and a test that tells sound from silence needs an id other
        // than 0.
        std::fill_n(samples, 2 * 1920, int16_t(id));
        TessarayFrame made(id, picture, audio);
        // The timecode is stored under source 1 and the key then selects that source, so
        // getTimecode() without an argument gives the id.
        made.setTimecode(1, TessarayTimecode(id, false, 25));
        made.setTimecodeKey(1);
        made.setAudioMuted(muted);
        makeDefaultAudioRouting(made.audioRouting(), 2, 2);
        return made;
    }
    void push(uint32_t id, bool muted = false) { ASSERT_EQ(manager.pushFrame(player, frame(id, muted)), TSY_OK); }
    // Pushes frame `id`; whether the card got its picture as pushed (the pattern untouched).
    bool airsPattern(uint32_t id)
    {
        // Earlier frames, the black ones included, must have reached the card before this count is
        // taken. A late one would satisfy the wait below, and the newest frame would then be the
        // wrong one to examine.
        const size_t before = card.frames().size();
        push(id);
        EXPECT_TRUE(card.waitForFrames(before + 1));
        const auto& picture = *card.frames().back()->videoBuffer();
        return std::all_of(picture.data(), picture.data() + picture.size(), [](uint8_t b) { return b == 0x55; });
    }
    // The list starts with the black frames of the priming, so callers skip those or count them
    // in.
    std::vector<int> cardTimecodes()
    {
        std::vector<int> timecodes;
        for (const auto& sent : card.frames())
            timecodes.push_back(sent->getTimecode().frames);
        return timecodes;
    }

    std::shared_ptr<TessarayAllocator> memory = std::make_shared<TessarayMediaAllocator>(829440, 64, 8);
    OutputTestStreamer card;
    CountingSource source;
    std::shared_ptr<KeepingHeadphones> headphones = std::make_shared<KeepingHeadphones>();
    TessarayOutputMgrImpl manager{2, &card, nullptr, nullptr, headphones};
    TessarayPlayerHandle player = 0;
};

TEST_F(OutputMgrImplTest, PushedFramesReachTheCardThePreviewAndTheTimecodeRecordInOrder)
{
    auto preview = std::make_shared<CountingPreview>();
    manager.setPreviewHandler(preview);
    EXPECT_EQ(manager.getPreviewHandler(), preview.get());
    // Starting from 9 shows that the manager writes a zero timecode rather than leaving the
    // caller's value alone.
    TessarayTimecode current(9, false, 25);
    manager.getCurrentTimecode(current);
    EXPECT_EQ(current.frames, 0) << "no frame has gone out yet";
    openPal();
    ASSERT_TRUE(card.waitForFrames(kPrimed));
    for (uint32_t id = 1; id <= 6; ++id) {
        TessarayFrame pushed = frame(id);
        pushed.audioRouting().clear(); // no routing: the frame's own sound goes out
        ASSERT_EQ(manager.pushFrame(player, pushed), TSY_OK);
        // The caller may reuse its sound once the push returns.
        std::fill_n(pushed.audioBuffer()->data(), pushed.audioBuffer()->size(), uint8_t(0xEE));
    }
    ASSERT_TRUE(card.waitForFrames(kPrimed + 6));
    const std::vector<int> sent = cardTimecodes();
    EXPECT_EQ(std::vector<int>(sent.begin() + kPrimed, sent.end()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The caller's buffers were overwritten with 0xEE after each push, so samples equal to the id
    // show that the card's sound does not depend on them.
    for (size_t k = kPrimed; k < sent.size(); ++k) {
        const auto audio = card.frames()[k]->audioBuffer();
        ASSERT_NE(audio, nullptr);
        ASSERT_EQ(audio->channelCount(), 2u);
        const auto* samples = reinterpret_cast<const int16_t*>(audio->data());
        EXPECT_TRUE(std::all_of(samples, samples + 2 * 1920, [&](int16_t v) { return v == sent[k]; }))
            << "the sound of frame " << sent[k];
    }
    // The card having its six frames does not tell how far the preview is, so the preview is
    // waited for separately.
    ASSERT_TRUE(spinUntil([&] { return preview->frames.load() == 6; }));
    manager.getCurrentTimecode(current);
    EXPECT_EQ(current.frames, 6);
    // current still holds 6 from the call above; reading 0 means that asking for an unknown source
    // resets it.
    manager.getTimecode(5, current);
    EXPECT_EQ(current.frames, 0) << "a source the frames do not carry";
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(manager.saveThumbnail(&png));
    // Decoding the PNG checks that a complete image was written, beyond the success the call
    // reported.
    EXPECT_EQ(QImage::fromData(png.data(), "PNG").size(), QSize(200, 112));
}

TEST_F(OutputMgrImplTest, TheLutRecoloursTheOutputOnlyWhileOnNeedsAFileAndOutlivesARebuild)
{
    TempFolder folder;
    const std::string white = writeWhiteLut(folder);
    openPal();
    ASSERT_TRUE(card.waitForFrames(kPrimed));
    manager.setLut(player, true, ""); // no file: nothing changes
    EXPECT_TRUE(airsPattern(1));
    manager.setLut(player, true, white);
    EXPECT_FALSE(airsPattern(2));
    // A second recoloured frame shows that the table stays in use after the first one.
    EXPECT_FALSE(airsPattern(3));
    // A graph built again for another rate keeps the table.
    manager.close(player, false);
    // The reopen at another rate primes the card with three more black frames. Counting from here
    // lets the test wait for them before airsPattern() looks at the newest frame.
    const size_t aired = card.frames().size();
    openPal(palSettings(1, 5));
    ASSERT_TRUE(card.waitForFrames(aired + kPrimed));
    EXPECT_FALSE(airsPattern(4));
    // player holds the handle of the second open by now; the one from before the close would be
    // stale.
    manager.setLut(player, false, "");
    EXPECT_TRUE(airsPattern(5));
}

TEST_F(OutputMgrImplTest, CharacterOutputIsBurntInOnlyWhileOn)
{
    ASSERT_TRUE(loadMemorySymbols()); // as the system loads it at start-up
    // A function connected without a receiver object runs in the thread that emits the signal,
    // hence the atomic counter.
    std::atomic<int> sizeReports{0};
    QObject::connect(&manager, &TessarayOutputMgr::userTextSizeUpdated, [&](int, int) { ++sizeReports; });
    // The text blocks a playback engine asks for.
    const TessarayOverlaySwitches switches{.timecode = true, .remTimecode = true, .fileName = true, .userText = true};
    // Opened directly because openPal() passes no overlay switches, and the text blocks have to be
    // asked for at the open.
    ASSERT_EQ(manager.open(palSettings(), switches, &source, player, false), TSY_OK);
    ASSERT_TRUE(card.waitForFrames(kPrimed));
    CharacterOutputSettings layout;
    showUserText(layout);
    manager.setCharacterOutputSettings(player, layout);
    // The layout is already set here, so an untouched picture shows that setting it does not
    // switch the overlay on.
    EXPECT_TRUE(airsPattern(1)) << "the overlay starts off";
    manager.setCharacterOverlayEnabled(player, true);
    EXPECT_TRUE(manager.isCharacterOverlayEnabled());
    EXPECT_FALSE(airsPattern(2));
    EXPECT_GT(sizeReports.load(), 0) << "the block reports the size its text needs";
    manager.setCharacterOverlayEnabled(player, false);
    EXPECT_TRUE(airsPattern(3));
    manager.close(player, false);
    EXPECT_FALSE(manager.isCharacterOverlayEnabled()) << "closing switches it off";
}

TEST_F(OutputMgrImplTest, EveryNodeIsNamedForItsChannel)
{
    OutputTestStreamer second;
    // Never opened, so the nodes looked up below have to exist from construction on. The
    // headphones are null as well, yet their node is expected.
    const TessarayOutputMgrImpl named(3, &card, &second, nullptr, nullptr);
    // The full name is the node's name with the channel in brackets, such as "Scaler[3]".
    for (const char* node : {"Scaler", "4kTee", "OverlayOut", "LUT", "AudioRouter", "OverlayFilter", "Preview",
                             "AudioMonHeadphones", "AudioStats", "TCUpdater", "PrimaryOutput", "SecondaryOutput"})
        EXPECT_NE(named.filterNamed(std::string(node) + "[3]"), nullptr) << node;
    EXPECT_EQ(manager.filterNamed("SecondaryOutput[2]"), nullptr) << "no secondary streamer, no node for it";
}

struct ReopenCase {
    const char* name;
    TessarayOutputStreamerSettings settings;
    // Whether the second open needs a new graph, which the card shows as a second set of three
    // black frames.
    bool rebuilds;
};

TessarayOutputStreamerSettings withRowBytes(TessarayOutputStreamerSettings settings)
{
    // The record now differs from the first open's, but the case expects the running graph to be
    // kept: a different row length alone is no reason to rebuild.
    settings.rowBytes += 64;
    return settings;
}

class OutputMgrReopen : public OutputMgrImplTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(OutputMgrReopen, OnlyAnotherOutputFormatRebuildsTheGraph)
{
    openPal();
    ASSERT_TRUE(card.waitForFrames(kPrimed));
    TessarayPlayerHandle second = 0;
    EXPECT_EQ(manager.open(palSettings(), {}, &source, second, false), TSY_E_FAIL) << "already open";
    manager.close(player, false);
    ASSERT_EQ(manager.open(GetParam().settings, {}, &source, second, false), TSY_OK);
    // Two opens have succeeded by now, so the handle is 2; the refused one in between uses up
    // none.
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(manager.pushFrame(player, frame(1)), TSY_E_FAIL) << "the first player's handle is stale";
    ASSERT_EQ(manager.pushFrame(second, frame(7)), TSY_OK);
    // A rebuilt graph opens the card again, which primes it again.
    const size_t primed = GetParam().rebuilds ? 2 * kPrimed : kPrimed;
    ASSERT_TRUE(card.waitForFrames(primed + 1));
    EXPECT_EQ(cardTimecodes().back(), 7);
    // With a rebuild this is 2 * 3 + 1 = 7 frames, without one 3 + 1 = 4. The wait above would
    // also be met by more frames, so the exact number is compared here.
    EXPECT_EQ(cardTimecodes().size(), primed + 1);
}

INSTANTIATE_TEST_SUITE_P(OutputMgrImpl, OutputMgrReopen,
                         ::testing::Values(ReopenCase{"SameRecord", palSettings(), false},
                                           ReopenCase{"OtherRowBytes", withRowBytes(palSettings()), false},
                                           ReopenCase{"OtherFrameRate", palSettings(1, 5), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputMgrImplTest, TheCardClocksThePlayerOnlyWhileOpenAndIsAlwaysAnnounced)
{
    std::atomic<int> announced{0};
    QObject::connect(&manager, &TessarayOutputMgr::outputFrameSync, [&] { ++announced; });
    openPal();
    card.tick();
    card.tick();
    // Read straight after the ticks without waiting, so a tick has to reach the player before
    // tick() returns.
    EXPECT_EQ(source.ticks.load(), 2);
    // Closing with false keeps the graph and the card running, which is why the next tick still
    // arrives and is announced.
    manager.close(player, false);
    card.tick();
    EXPECT_EQ(source.ticks.load(), 2) << "a closed manager forwards no tick";
    // Two ticks while open and one after the close make three: the announcement does not depend on
    // a player.
    EXPECT_EQ(announced.load(), 3);
    ASSERT_EQ(manager.open(palSettings(), {}, &source, player, false), TSY_OK);
    card.tick();
    EXPECT_EQ(source.ticks.load(), 3);
    manager.close(player, true);
    EXPECT_FALSE(card.isOpen()) << "releasing the graph closes the card";
}

TEST_F(OutputMgrImplTest, PreviewOnlyLeavesTheCardClosed)
{
    auto preview = std::make_shared<CountingPreview>();
    manager.setPreviewHandler(preview);
    openPal(palSettings(), true);
    push(1);
    push(2);
    // Both frames must have gone through the graph before the card is checked, or an empty card
    // would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return preview->frames.load() == 2; }));
    EXPECT_FALSE(card.isOpen());
    EXPECT_TRUE(card.frames().empty());
    TessarayTimecode current;
    manager.getCurrentTimecode(current);
    EXPECT_EQ(current.frames, 2);
}

TEST_F(OutputMgrImplTest, WithoutAPrimaryTheSecondaryGetsEveryFrame)
{
    OutputTestStreamer second;
    TessarayOutputMgrImpl secondaryOnly(1, nullptr, &second, nullptr, nullptr);
    // player now belongs to this manager; the fixture's own manager stays closed throughout the
    // test.
    ASSERT_EQ(secondaryOnly.open(palSettings(), {}, &source, player, false), TSY_OK);
    for (uint32_t id = 1; id <= 3; ++id)
        ASSERT_EQ(secondaryOnly.pushFrame(player, frame(id)), TSY_OK);
    ASSERT_TRUE(second.waitForFrames(kPrimed + 3));
    EXPECT_EQ(second.frames().back()->getTimecode().frames, 3);
    second.tick();
    EXPECT_EQ(source.ticks.load(), 0) << "only the primary clocks the player";
}

TEST_F(OutputMgrImplTest, TheHeadphonesHearTheChosenChannelWhileMonitoringIsOnAndTheFrameIsNotMuted)
{
    openPal();
    push(1);
    // The card must have the frame before monitoring is touched, so that a later switch is not
    // applied to a frame pushed earlier. The same wait follows frame 2.
    ASSERT_TRUE(card.waitForFrames(kPrimed + 1));
    manager.setAudioMonitorEnabled(player + 1, true); // a stale handle changes nothing
    push(2);
    ASSERT_TRUE(card.waitForFrames(kPrimed + 2));
    manager.setAudioMonitorEnabled(player, true);
    // Monitoring is on at this point, so the mute flag is the one thing that can keep frame 3 from
    // the headphones.
    push(3, true);
    push(4);
    ASSERT_TRUE(card.waitForFrames(kPrimed + 4));
    // The count is in samples per side, 1920 for one frame. Frame 4 has to be heard in full before
    // the pair changes, or its left side could turn silent too.
    ASSERT_TRUE(spinUntil([&] { return headphones->count() >= 1920; }));
    manager.setAudioMonitorPair(player, {-1, 1});
    push(5);
    ASSERT_TRUE(spinUntil([&] { return headphones->count() >= 2 * 1920; }));
    manager.setAudioMonitorEnabled(player, false);
    push(6);
    ASSERT_TRUE(card.waitForFrames(kPrimed + 6));
    // Frame 6 went to the card after the monitor was switched off; the monitor's own queue is
    // done once it has played what it took.
    manager.close(player, true);
    std::vector<int16_t> heard;
    {
        std::lock_guard hold(headphones->lock);
        heard = headphones->left;
    }
    // Two frames were heard, 4 and 5, which makes 2 * 1920 = 3840 samples on the left. Frame 3
    // played as silence, or frame 6 slipping through, would make it more.
    ASSERT_EQ(heard.size(), 2u * 1920);
    EXPECT_EQ(heard.front(), 4) << "frames 1 and 2 came while monitoring was off, 3 was muted";
    EXPECT_EQ(heard.back(), 0) << "the left side of the pair (none, 1) is silent";
}

TEST(OutputMgrImpl4K, A4KCardGetsTheUndividedRecordAnotherTheDownscaledOne)
{
    TessarayOutputStreamerSettings uhd;
    uhd.resolution = 16;
    // Fills in width, height and interlacing from the resolution. It has to come before the row
    // length is worked out, which needs the width.
    getFrameGeometry(uhd.width, uhd.height, uhd.interlaced, 16);
    uhd.frameRate = 2;
    uhd.pixelFormat = 1;
    uhd.rowBytes = getPitch(1, uhd.width);
    Card4K card4K;
    OutputTestStreamer hd;
    TessarayOutputMgrImpl manager(0, &card4K, &hd, nullptr, nullptr);
    TessarayPlayerHandle player = 0;
    // No frame is pushed in this test: the settings each card is opened with are what is compared.
    ASSERT_EQ(manager.open(uhd, {}, nullptr, player, false), TSY_OK);
    ASSERT_TRUE(card4K.isOpen());
    EXPECT_EQ(card4K.getSettings()->resolution, 16);
    ASSERT_TRUE(hd.isOpen());
    EXPECT_EQ(hd.getSettings()->resolution, 5);
    EXPECT_EQ(hd.getSettings()->width, 1920);
    // The row length has to be worked out anew for 1920 pixels; one carried over from the 4K
    // record would not match the smaller picture.
    EXPECT_EQ(hd.getSettings()->rowBytes, getPitch(1, 1920)) << "rows of the down-scaled width";
}

} // namespace
