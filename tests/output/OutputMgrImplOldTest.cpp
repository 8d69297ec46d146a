#include "output/TessarayOutputMgrImplOld.h"

#include "OutputTestPeers.h"
#include "OutputTestStreamer.h"
#include "PalOutputSettings.h"

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayMediaAllocator.h"
#include "filter/MemorySymbols.h"
#include "video/VideoThreadPool.h"
#include "videoio/TessarayPreviewHandler.h"

#include "../support/TempFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

constexpr uint8_t kPattern = 0x55;

class OutputMgrImplOldTest : public ::testing::Test {
protected:
    OutputMgrImplOldTest() : manager(0, &card, nullptr, nullptr, pool)
    {
        // The text blocks a playback engine asks for.
        const TessarayOverlaySwitches switches{
            .timecode = true, .remTimecode = true, .fileName = true, .userText = true};
        EXPECT_EQ(manager.open(palSettings(), switches, &source, player, false), TSY_OK);
        // Every open primes an idle card with three black frames.
        EXPECT_TRUE(card.waitForFrames(3));
    }

    // Frame `id` (its timecode's frame count) with a patterned picture and audio.
    void push(uint32_t id)
    {
        const TessarayOutputStreamerSettings settings = palSettings();
        const size_t bytes = size_t(settings.rowBytes) * settings.height;
        auto picture = std::make_shared<TessarayVideoFrameBuffer>(memory->alloc(bytes), uint32_t(settings.height),
                                                                  uint32_t(settings.rowBytes), nullptr, true, memory);
        std::fill_n(picture->data(), picture->size(), kPattern);
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(memory->alloc(2 * 1920 * 3), 2, 1920, 3, nullptr, 0,
                                                                true, memory);
        std::fill_n(audio->data(), audio->size(), uint8_t(id));
        TessarayFrame frame(id, picture, audio);
        frame.setTimecode(1, TessarayTimecode(id, false, 25));
        frame.setTimecodeKey(1);
        ASSERT_EQ(manager.pushFrame(player, frame), TSY_OK);
    }
    // Pushes and waits until the frame is queued for the card.
    void pushPrepared(uint32_t id)
    {
        const uint64_t before = manager.preparedFrames();
        push(id);
        ASSERT_TRUE(spinUntil([&] { return manager.preparedFrames() > before; }));
    }
    // One tick; what the card got for it: "B" for black with silence, else the frame's id,
    // with "L" behind it when the picture is not the one pushed.
    std::string tick()
    {
        const size_t before = card.frames().size();
        card.tick();
        if (!card.waitForFrames(before + 1))
            return "none";
        return describe(*card.frames()[before]);
    }
    static std::string describe(const TessarayFrame& frame)
    {
        const uint8_t* picture = frame.videoBuffer()->data();
        const auto audio = frame.audioBuffer();
        const bool silent = audio && audio->size() > 0 &&
                            std::all_of(audio->data(), audio->data() + audio->size(), [](uint8_t b) { return b == 0; });
        if (picture[0] == 0x80 && picture[1] == 0x10 && silent)
            return "B";
        const uint64_t size = frame.videoBuffer()->size();
        const bool pushed = std::all_of(picture, picture + size, [](uint8_t b) { return b == kPattern; });
        return std::to_string(frame.getTimecode().frames) + (pushed ? "" : "L");
    }
    // Runs the steps: 'p' pushes the next frame, 't' ticks; returns what the ticks put out.
    std::string run(const std::string& steps)
    {
        std::string out;
        for (char step : steps) {
            if (step == 'p') {
                pushPrepared(++pushed);
                continue;
            }
            // Appended piece by piece: g++ 12 at -O3 takes a literal added to a text for an overrun.
            if (!out.empty())
                out += ' ';
            out += tick();
        }
        return out;
    }

    std::shared_ptr<TessarayAllocator> memory = std::make_shared<TessarayMediaAllocator>(829440, 64, 8);
    TSYThreadPoolImpl pool{4};
    OutputTestStreamer card;
    CountingSource source;
    TessarayOutputMgrImplOld manager;
    TessarayPlayerHandle player = 0;
    uint32_t pushed = 0;
};

struct PacingCase {
    const char* name;
    const char* steps;
    const char* expected;
};

class OutputPacing : public OutputMgrImplOldTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(OutputPacing, StartsAfterFiveFramesAndShowsBlackWithSilenceWhenDry)
{
    EXPECT_EQ(run(GetParam().steps), GetParam().expected);
    EXPECT_EQ(source.ticks.load(), int(std::count(GetParam().steps, GetParam().steps + strlen(GetParam().steps), 't')))
        << "the frame source is clocked on every tick, also while the output shows black";
    EXPECT_EQ(manager.droppedFrames(), 0u);
    // Black put out when dry repeats the last frame's timecode.
    const std::string& expected = GetParam().expected;
    const std::string last = expected.substr(expected.find_last_of(' ') + 1);
    const int lastFrame = last == "B" ? int(pushed) : std::stoi(last);
    EXPECT_EQ(card.frames().back()->getTimecode().frames, lastFrame);
    TessarayTimecode current;
    manager.getCurrentTimecode(current);
    EXPECT_EQ(current.frames, lastFrame);
    // About six thumbnails a second: at 25 frames, one every fifth tick.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(manager.saveThumbnail(&png));
    EXPECT_EQ(QImage::fromData(png.data(), "PNG").size(), QSize(200, 112));
}

INSTANTIATE_TEST_SUITE_P(
    OutputMgrImplOld, OutputPacing,
    ::testing::Values(PacingCase{"PreRoll", "ptptptptptt", "B B B B 1 2"},
                      PacingCase{"DrySource", "ppppptttttt", "1 2 3 4 5 B"},
                      PacingCase{"RestartNeedsFiveAgain", "pppppttttttptpppptt", "1 2 3 4 5 B B 6 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputMgrImplOldTest, TheNewestPushedFrameWinsAndTheOthersAreCounted)
{
    // Hold the output thread inside a send, push ten frames, let it go on.
    card.setGateOpen(false);
    card.tick();
    ASSERT_TRUE(card.waitForSenders(4));
    for (uint32_t id = 1; id <= 10; ++id)
        push(id);
    card.setGateOpen(true);
    ASSERT_TRUE(spinUntil([&] { return manager.preparedFrames() == 1; }));
    EXPECT_EQ(manager.droppedFrames(), 9u);
    pushed = 10;
    EXPECT_EQ(run("pppptt"), "10 11");
}

TEST_F(OutputMgrImplOldTest, EveryTickPutsOutAFrameAlsoWhenTicksComeWhileTheThreadIsBusy)
{
    // Hold the output thread inside the first tick's send while two more ticks come: a card
    // that completes a late frame and the frame on screen in one go ticks twice at once.
    card.setGateOpen(false);
    card.tick();
    ASSERT_TRUE(card.waitForSenders(4));
    card.tick();
    card.tick();
    card.setGateOpen(true);
    EXPECT_TRUE(card.waitForFrames(3 + 3)) << "one frame for every tick, or the card runs dry";
    EXPECT_EQ(source.ticks.load(), 3);
}

// A preview that keeps every picture it is shown, so that none of them is handed out again.
class KeepingPreview final : public TessarayPreviewHandler {
public:
    int32_t open() override { return 0; }
    int32_t close() override { return 0; }
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> picture) override
    {
        std::lock_guard hold(m_lock);
        m_kept.push_back(std::move(picture));
        return 0;
    }
    size_t distinctPictures()
    {
        std::lock_guard hold(m_lock);
        std::set<const uint8_t*> pictures;
        for (const auto& picture : m_kept)
            pictures.insert(picture->data());
        return pictures.size();
    }

private:
    std::mutex m_lock;
    std::vector<std::shared_ptr<TessarayVideoFrameBuffer>> m_kept;
};

TEST_F(OutputMgrImplOldTest, TicksWithNothingToPlayShowOneBlackPictureMadeOnce)
{
    // Filling black 4K pictures every tick takes most of the tick, and a thread behind its ticks
    // loses pushed frames: the idle ticks share one picture.
    auto preview = std::make_shared<KeepingPreview>();
    manager.setPreviewHandler(preview);
    EXPECT_EQ(run("tttttttt"), "B B B B B B B B");
    EXPECT_EQ(preview->distinctPictures(), 1u);
    // Still so once a played run has run dry again.
    EXPECT_EQ(run("pppppttttttt"), "1 2 3 4 5 B B");
    EXPECT_EQ(preview->distinctPictures(), 1u + 5u);
}

TEST_F(OutputMgrImplOldTest, TheLutKeepsFrameOrderOnAndOff)
{
    TempFolder folder;
    manager.setLut(player, true, writeWhiteLut(folder));
    EXPECT_EQ(run("ppppptt"), "1L 2L");
    manager.setLut(player, false, "");
    EXPECT_EQ(run("pptttttt"), "3L 4L 5L 6 7 B");
    EXPECT_EQ(manager.droppedFrames(), 0u);
}

TEST_F(OutputMgrImplOldTest, CharacterOutputIsBurntInOnlyWhileOn)
{
    ASSERT_TRUE(loadMemorySymbols()); // as the system loads it at start-up
    std::atomic<int> sizeReports{0};
    QObject::connect(&manager, &TessarayOutputMgr::userTextSizeUpdated, [&](int, int) { ++sizeReports; });
    CharacterOutputSettings layout;
    showUserText(layout);
    manager.setCharacterOutputSettings(player, layout);
    manager.setCharacterOverlayEnabled(player, true);
    EXPECT_TRUE(manager.isCharacterOverlayEnabled());
    EXPECT_EQ(run("ppppptt"), "1L 2L");
    EXPECT_GT(sizeReports.load(), 0) << "the block reports the size its text needs";
    manager.setCharacterOverlayEnabled(player, false);
    EXPECT_EQ(run("pptttttt"), "3L 4L 5L 6 7 B");
}

TEST_F(OutputMgrImplOldTest, StaleHandlesAndASecondOpenAreRefused)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    EXPECT_FALSE(manager.saveThumbnail(&png)) << "no frame has been put out yet";
    TessarayPlayerHandle second = 0;
    EXPECT_EQ(manager.open(palSettings(), {}, &source, second, false), TSY_E_FAIL);
    EXPECT_EQ(manager.pushFrame(player + 1, TessarayFrame(1)), TSY_E_FAIL);
    manager.close(player, false);
    EXPECT_EQ(manager.pushFrame(player, TessarayFrame(1)), TSY_E_FAIL);
    ASSERT_EQ(manager.open(palSettings(), {}, &source, second, false), TSY_OK);
    EXPECT_EQ(second, player + 1) << "identical settings reuse the running output";
}

TEST(OutputMgrImplOld, WithoutOutputsEveryFrameGoesStraightToThePreview)
{
    TSYThreadPoolImpl pool(2);
    TessarayOutputMgrImplOld manager(1, nullptr, nullptr, nullptr, pool);
    auto preview = std::make_shared<CountingPreview>();
    manager.setPreviewHandler(preview);
    TessarayPlayerHandle player = 0;
    ASSERT_EQ(manager.open(palSettings(), {}, nullptr, player, false), TSY_OK);
    TessarayFrame frame(7);
    frame.setTimecode(1, TessarayTimecode(7, false, 25));
    frame.setTimecodeKey(1);
    ASSERT_EQ(manager.pushFrame(player, frame), TSY_OK);
    ASSERT_TRUE(spinUntil([&] { return preview->frames.load() == 1; })) << "no card paces a manager without outputs";
    TessarayTimecode current;
    manager.getCurrentTimecode(current);
    EXPECT_EQ(current.frames, 7);
}

TEST(OutputMgrImplOld, TheHeadphonesHearThePlayedSoundWhileMonitoringIsOn)
{
    TSYThreadPoolImpl pool(2);
    auto headphones = std::make_shared<KeepingHeadphones>();
    TessarayOutputMgrImplOld manager(1, nullptr, nullptr, nullptr, pool, headphones);
    TessarayPlayerHandle player = 0;
    ASSERT_EQ(manager.open(palSettings(), {}, nullptr, player, false), TSY_OK);
    std::shared_ptr<TessarayAllocator> memory = std::make_shared<TessarayMediaAllocator>(2 * 1920 * 2, 64, 4);
    const auto push = [&](int16_t sample) {
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(memory->alloc(2 * 1920 * 2), 2, 1920, 2, nullptr, 0,
                                                                true, memory);
        std::fill_n(reinterpret_cast<int16_t*>(audio->data()), 2 * 1920, sample);
        TessarayFrame frame(uint64_t(sample), nullptr, audio);
        makeDefaultAudioRouting(frame.audioRouting(), 2, 2);
        ASSERT_EQ(manager.pushFrame(player, frame), TSY_OK);
        // Without outputs every frame is put out as soon as it is prepared.
        ASSERT_TRUE(spinUntil([&] { return manager.preparedFrames() == uint64_t(sample); }));
    };
    push(1);
    manager.setAudioMonitorEnabled(player, true);
    push(2);
    ASSERT_TRUE(spinUntil([&] { return headphones->count() == 1920; }));
    manager.setAudioMonitorEnabled(player, false);
    push(3);
    manager.close(player, true);
    std::lock_guard hold(headphones->lock);
    ASSERT_EQ(headphones->left.size(), 1920u) << "frames 1 and 3 came while monitoring was off";
    EXPECT_EQ(headphones->left.front(), 2);
}

// The video pool striped picture work runs on, whose stripes wait at a gate the test opens: a
// picture conversion that takes as long as the test wants, as on a loaded machine.
class GatedVideoPool final : public TSYThreadPool {
public:
    GatedVideoPool() : m_thread(*this) { setVideoThreadPool(this); }
    ~GatedVideoPool() { setVideoThreadPool(nullptr); }
    TSYThread* acquire() override { return &m_thread; }
    void release(TSYThread*) override {}
    int32_t reserved() override { return 0; }
    void setOpen(bool open)
    {
        std::lock_guard hold(m_lock);
        m_open = open;
        m_changed.notify_all();
    }

private:
    struct Stripe {
        GatedVideoPool& owner;
        void* arg;
        TSYJobFunction fn;
    };
    // Hands every stripe to a thread of the real pool, which waits for the gate before it runs it.
    class Forwarder final : public TSYThread {
    public:
        explicit Forwarder(GatedVideoPool& owner) : m_owner(owner) {}
        int run(void* arg, TSYJobFunction fn) override
        {
            return m_owner.m_threads.acquire()->run(new Stripe{m_owner, arg, fn}, &GatedVideoPool::runStripe);
        }
        uint64_t id() const override { return 0; }

    private:
        GatedVideoPool& m_owner;
    };
    static void runStripe(void* arg)
    {
        const std::unique_ptr<Stripe> stripe(static_cast<Stripe*>(arg));
        {
            std::unique_lock hold(stripe->owner.m_lock);
            stripe->owner.m_changed.wait(hold, [&] { return stripe->owner.m_open; });
        }
        stripe->fn(stripe->arg);
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    TSYThreadPoolImpl m_threads{4};
    Forwarder m_thread;
};

// A player of a clip: at each tick of the card it pushes the clip's next frame, as playback does.
// The frames share one patterned 4096 x 2160 picture; frame n has timecode n and audio bytes n.
class ClipPlayer final : public TessarayOutputStreamerCallback {
public:
    ClipPlayer(const TessarayOutputStreamerSettings& settings, uint32_t length) : m_length(length)
    {
        const size_t bytes = size_t(settings.rowBytes) * settings.height;
        m_picture = std::make_shared<TessarayVideoFrameBuffer>(new uint8_t[bytes], uint32_t(settings.height),
                                                               uint32_t(settings.rowBytes), nullptr, false, nullptr);
        std::fill_n(m_picture->data(), bytes, kPattern);
        m_picture->setUsedLength(bytes);
    }
    ~ClipPlayer() override { delete[] m_picture->data(); }
    void play(TessarayOutputMgrImplOld& manager, TessarayPlayerHandle player)
    {
        m_manager = &manager;
        m_player = player;
    }
    void frameSync() override
    {
        if (!m_manager || m_pushed.load() == m_length)
            return;
        const uint32_t id = m_pushed.load() + 1;
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(m_audio->alloc(2 * 1920 * 3), 2, 1920, 3, nullptr, 0,
                                                                true, m_audio);
        std::fill_n(audio->data(), audio->size(), uint8_t(id));
        TessarayFrame frame(id, m_picture, audio);
        frame.setTimecode(1, TessarayTimecode(id, false, 25));
        frame.setTimecodeKey(1);
        m_manager->pushFrame(m_player, frame);
        m_pushed.store(id);
    }
    void frameAired(const TessarayFrame&) override {}
    uint32_t pushed() const { return m_pushed.load(); }

private:
    const uint32_t m_length;
    std::shared_ptr<TessarayVideoFrameBuffer> m_picture;
    std::shared_ptr<TessarayAllocator> m_audio = std::make_shared<TessarayMediaAllocator>(2 * 1920 * 3, 64, 8);
    TessarayOutputMgrImplOld* m_manager = nullptr;
    TessarayPlayerHandle m_player = 0;
    std::atomic<uint32_t> m_pushed{0};
};

TEST(OutputMgrImplOld4K, EveryFrameOfAClipAirsOnceInOrderWhileItsDownscaleTakesLongerThanATick)
{
    // The card answers every tick, also while the 4K pictures wait to be down-scaled for it: a
    // thread that down-scales before it answers the next tick falls behind a loaded machine's
    // card, and of the frames pushed meanwhile it keeps only the newest.
    TessarayOutputStreamerSettings settings = palSettings();
    settings.resolution = 7;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, settings.resolution);
    settings.rowBytes = getPitch(settings.pixelFormat, settings.width);
    GatedVideoPool video;
    TSYThreadPoolImpl pool{4};
    OutputTestStreamer card;
    ClipPlayer clip(settings, 6);
    TessarayOutputMgrImplOld manager(0, &card, nullptr, nullptr, pool);
    struct OpenAtEnd {
        GatedVideoPool& video;
        ~OpenAtEnd() { video.setOpen(true); }
    } openAtEnd{video};
    TessarayPlayerHandle player = 0;
    ASSERT_EQ(manager.open(settings, {}, &clip, player, false), TSY_OK);
    ASSERT_TRUE(card.waitForFrames(3));
    ASSERT_EQ(card.getSettings()->resolution, 5) << "a card without 4K gets the down-scaled pictures";
    clip.play(manager, player);

    std::string aired;
    const auto tick = [&] {
        const size_t before = card.frames().size();
        card.tick();
        ASSERT_TRUE(card.waitForFrames(before + 1)) << "tick " << before - 2 << " got no frame";
        const TessarayFrame& frame = *card.frames()[before];
        const auto audio = frame.audioBuffer();
        const uint8_t* picture = frame.videoBuffer()->data();
        const bool pictured = picture[size_t(card.getSettings()->rowBytes) * 540] == kPattern;
        if (!aired.empty())
            aired += ' ';
        aired += audio->data()[0] == 0 ? std::string("B") : std::to_string(frame.getTimecode().frames);
        if (audio->data()[0] != 0 && !pictured)
            aired += 'L';
    };
    // The first five frames are pushed while no picture can be down-scaled.
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(tick());
    video.setOpen(true);
    ASSERT_TRUE(waitWhileProgressing([&] { return manager.preparedFrames() == 5; },
                                     [&] { return manager.preparedFrames(); }));
    for (int i = 0; i < 7; ++i) {
        ASSERT_NO_FATAL_FAILURE(tick());
        ASSERT_TRUE(spinUntil([&] { return manager.preparedFrames() == clip.pushed(); }));
    }
    EXPECT_EQ(aired, "B B B B B 1 2 3 4 5 6 B");
    EXPECT_EQ(manager.droppedFrames(), 0u);
}

} // namespace
