// After each transport command the frame the window reports (the playback manager's clip
// timecode and playlist position) and the one the deck protocols report (the output manager's
// current timecode, which the emulated deck's time sense reads over 9-pin and AMP) is the frame
// on the simulated card's output: within one frame at every tick, and the same once it holds.
// On DeckLink-, Bluefish444- and AJA-shaped outputs, behind either output manager, a PAL clip of
// a few dozen tiny pictures is played, paused, stepped both ways and cued to a timecode.

#include "PlaybackMgrTestSupport.h"

#include "output/AJAOutputStreamer.h"
#include "output/BluefishVideoOutputStreamer.h"
#include "output/DeckLinkOutputMaker.h"
#include "output/TessarayOutputMgrImpl.h"
#include "output/TessarayOutputMgrImplOld.h"
#include "sdk/bluefish/BlueCardState.h"
#include "sdk/ntv2/NTV2CardState.h"
#include "videoio/DeckLinkEndpointMakers.h"

#include "../output/AjaOutputRig.h"
#include "../output/BluefishOutputRig.h"
#include "../sdk/decklink/TestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Named apart: the suite's files are built as one.
namespace {
namespace airedpos {

constexpr size_t kPalV210Frame = 1920 * 576;
constexpr uint32_t kClipStart = 1000; // timecode frame of the clip's first frame, at 25
constexpr uint32_t kClipFrames = 40;

enum class Card { DeckLink, Bluefish, Aja };
enum class Manager { ThreadBased, FilterGraph };

// A board of the card's shape on a manual clock, its first output captured, and a streamer of
// that output; `waiting` tells when the card's output thread waits for the next interrupt.
struct CardOutput {
    std::unique_ptr<dltest::ActiveRig> deckLink;
    std::unique_ptr<outputtest::BluefishOutputRig> bluefish;
    std::unique_ptr<ajatest::AjaRig> aja;
    std::unique_ptr<ajatest::CardOwner> ajaOwner;
    std::shared_ptr<vcard::MemoryCapture> capture = std::make_shared<vcard::MemoryCapture>(4);
    std::shared_ptr<TessarayOutputStreamer> streamer;
    std::function<vcard::Board&()> board;
    std::function<bool()> waiting;

    explicit CardOutput(Card card)
    {
        switch (card) {
        case Card::DeckLink:
            deckLink = std::make_unique<dltest::ActiveRig>(dltest::manualBoard(0, 1));
            registerDeckLinkOutputMaker();
            streamer = deckLinkOutputMaker()(dltest::firstDevice().get(), 0, 0,
                                             std::make_shared<TessarayMediaAllocator>(kPalV210Frame, 4096, 12));
            setDeckLinkOutputMaker(nullptr);
            board = [this]() -> vcard::Board& { return deckLink->board(); };
            waiting = [] { return true; };
            break;
        case Card::Bluefish:
            bluefish = std::make_unique<outputtest::BluefishOutputRig>();
            streamer = std::make_shared<bluefish444::VideoOutputStreamer>(0, 0, 1, 3, 4);
            board = [this]() -> vcard::Board& { return bluefish->board(); };
            waiting = [this] { return bluefish::syncWaiters(board()) >= 1; };
            break;
        case Card::Aja:
            aja = std::make_unique<ajatest::AjaRig>(1);
            ajaOwner = std::make_unique<ajatest::CardOwner>();
            streamer = std::make_shared<AJAOutputStreamer>(
                0, 0, *ajaOwner, std::make_shared<TessarayMediaAllocator>(kPalV210Frame, 4096, 12),
                std::make_shared<TessarayMediaAllocator>(256256, 4096, 2));
            board = [this]() -> vcard::Board& { return aja->board(); };
            waiting = [this] { return ntv2::interruptWaiters(board()) >= 1; };
            break;
        }
        EXPECT_TRUE(streamer);
        board().output(0).setSink(capture);
    }

    // The timecode frame the card airs now, -1 before it aired one with a timecode.
    int64_t aired() const
    {
        const auto frames = capture->frames();
        return frames.empty() || !frames.back()->timecode ? -1 : frames.back()->timecode->frameCount(25);
    }
};

struct Case {
    const char* name;
    Card card;
    Manager manager;
};

class AiredPosition : public ::testing::TestWithParam<Case> {};

TEST_P(AiredPosition, TheWindowAndTheProtocolsReportTheFrameOnTheCardsOutputAfterEachCommand)
{
    CardOutput card(GetParam().card);
    ASSERT_TRUE(card.streamer);
    TSYThreadPoolImpl pool{4};
    std::unique_ptr<TessarayOutputMgr> outputs;
    if (GetParam().manager == Manager::ThreadBased)
        outputs = std::make_unique<TessarayOutputMgrImplOld>(0, card.streamer.get(), nullptr, nullptr, pool);
    else
        outputs = std::make_unique<TessarayOutputMgrImpl>(0, card.streamer.get(), nullptr, nullptr, nullptr);
    std::atomic<uint64_t> syncs{0};
    QObject::connect(outputs.get(), &TessarayOutputMgr::outputFrameSync, [&] { ++syncs; });
    TessarayPlaybackMgr manager(0, nullptr, pool);

    auto playlist = std::make_shared<TessarayPlaylist>();
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "D:\\clips\\clip0.mov");
    const auto reader = std::make_shared<CountingReader>(kClipFrames, kClipStart, TsyCodec::Uncompressed, 1);
    ASSERT_TRUE(clip->open(-1, nullptr, reader));
    playlist->appendClip(clip);
    playlist->setFrameRate(5); // PAL: 50 fields a second
    playlist->resolution = 1;
    playlist->pixel_format = TsyPixelFormat::YUV10;
    playlist->use_clips_tc = true;
    TessarayPlaybackMgr::LoadRequest request;
    request.playlist = playlist;
    request.outputMgr = outputs.get();
    ASSERT_TRUE(manager.loadPlaylist(request));
    ASSERT_TRUE(spinUntil([&] { return card.streamer->isRunning(); }));

    // One card frame once the frame due is ready, run until the manager's tick is done.
    const auto tick = [&] {
        settlePlayback(manager, *playlist);
        ASSERT_TRUE(spinUntil(card.waiting));
        card.board().advance(1);
        ASSERT_TRUE(spinUntil([&] { return manager.ticksProcessed() + manager.ticksDropped() >= syncs.load(); }));
    };
    // What the window and the protocols report, as timecode frames at 25.
    const auto reported = [&] {
        TessarayTimecode protocols;
        outputs->getCurrentTimecode(protocols);
        return std::array<int64_t, 3>{int64_t(manager.getCurrentTimecode().toFrames(25)),
                                      int64_t(kClipStart + manager.getPlaylistPosition()),
                                      int64_t(protocols.toFrames(25))};
    };

    for (int i = 0; i < 30 && manager.getState() != TessarayPlaybackMgr::StatePaused; ++i)
        tick();
    ASSERT_EQ(manager.getState(), TessarayPlaybackMgr::StatePaused);
    // Each command, and the frame the card holds after it given the one the pause held (-1:
    // any, while it plays).
    int64_t paused = -1;
    const struct {
        const char* command;
        std::function<void()> run;
        std::function<int64_t()> holds;
    } commands[] = {
        {"play", [&] { manager.play(); }, [] { return -1; }},
        {"pause", [&] { manager.pause(); }, [] { return -1; }},
        {"step forward", [&] { manager.stepForward(false); }, [&] { return paused + 1; }},
        {"step reverse", [&] { manager.stepReverse(false); }, [&] { return paused; }},
        {"cue", [&] { manager.jumpToTimecode(TessarayTimecode(kClipStart + 20, false, 25), false); },
         [] { return int64_t(kClipStart + 20); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        command.run();
        for (int i = 0; i < 20; ++i) {
            tick();
            // Until the clip's first picture airs, the card shows the output's black.
            const int64_t onAir = card.aired();
            if (onAir < int64_t(kClipStart) || onAir >= int64_t(kClipStart + kClipFrames))
                continue;
            for (const int64_t frame : reported())
                EXPECT_LE(std::abs(frame - onAir), 1) << "tick " << i << ": " << frame << " reported, " << onAir
                                                       << " on air";
        }
        const int64_t onAir = card.aired();
        EXPECT_EQ(reported(), (std::array<int64_t, 3>{onAir, onAir, onAir}));
        if (const int64_t holds = command.holds(); holds >= 0) {
            EXPECT_EQ(onAir, holds);
        }
        if (std::string(command.command) == "pause")
            paused = onAir;
    }
    EXPECT_GT(paused, int64_t(kClipStart)) << "the clip played before the pause";

    std::atomic<bool> done{false};
    std::thread unloader([&] {
        manager.unload();
        done = true;
    });
    spinUntil([&] {
        if (card.waiting())
            card.board().advance(1);
        return done.load();
    });
    unloader.join();
}

INSTANTIATE_TEST_SUITE_P(PlaybackMgr, AiredPosition,
                         ::testing::Values(Case{"DeckLinkThreadBased", Card::DeckLink, Manager::ThreadBased},
                                           Case{"DeckLinkFilterGraph", Card::DeckLink, Manager::FilterGraph},
                                           Case{"BluefishThreadBased", Card::Bluefish, Manager::ThreadBased},
                                           Case{"BluefishFilterGraph", Card::Bluefish, Manager::FilterGraph},
                                           Case{"AjaThreadBased", Card::Aja, Manager::ThreadBased},
                                           Case{"AjaFilterGraph", Card::Aja, Manager::FilterGraph}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace airedpos
} // namespace
