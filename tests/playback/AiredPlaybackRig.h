#pragma once
// A playback manager on a simulated card's output, for the tests of what is reported as the
// frame on air: a PAL clip of a few dozen tiny pictures, loaded and paused on its first frame,
// played out on a DeckLink-, Bluefish444- or AJA-shaped output behind either output manager.
// The card's clock is the test's: each tick airs one card frame.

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

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace airedplay {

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
    // Whether the card airs a picture of the clip rather than the output's black.
    bool airsTheClip() const
    {
        const int64_t onAir = aired();
        return onAir >= int64_t(kClipStart) && onAir < int64_t(kClipStart + kClipFrames);
    }
};

struct AiredPlayback {
    AiredPlayback(Card kind, Manager manager) : card(kind)
    {
        if (!card.streamer)
            return;
        if (manager == Manager::ThreadBased)
            outputs = std::make_unique<TessarayOutputMgrImplOld>(0, card.streamer.get(), nullptr, nullptr, pool);
        else
            outputs = std::make_unique<TessarayOutputMgrImpl>(0, card.streamer.get(), nullptr, nullptr, nullptr);
        QObject::connect(outputs.get(), &TessarayOutputMgr::outputFrameSync, [this] { ++syncs; });
    }
    ~AiredPlayback()
    {
        if (!outputs)
            return;
        std::atomic<bool> done{false};
        std::thread unloader([&] {
            engine.unload();
            done = true;
        });
        spinUntil([&] {
            if (card.waiting())
                card.board().advance(1);
            return done.load();
        });
        unloader.join();
    }

    // Loads the clip and ticks until the engine is paused on its first frame.
    void load()
    {
        ASSERT_TRUE(outputs);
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
        ASSERT_TRUE(engine.loadPlaylist(request));
        ASSERT_TRUE(spinUntil([&] { return card.streamer->isRunning(); }));
        // The clip's decoder brings the first frame in its own time, which a tick does not wait
        // for, and the engine pauses on it at a tick after its cueing, which runs on the engine's
        // own threads: tick until it has paused, however many ticks that takes on a loaded machine.
        ASSERT_TRUE(spinUntil([&] { return clip->isNextFrameReady(); }));
        ASSERT_TRUE(spinUntil([&] {
            if (engine.getState() == TessarayPlaybackMgr::StatePaused || ::testing::Test::HasFatalFailure())
                return true;
            tick();
            return false;
        }));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(engine.getState(), TessarayPlaybackMgr::StatePaused);
    }

    // One card frame once the frame due is ready, run until the engine's tick is done.
    void tick()
    {
        settlePlayback(engine, *playlist);
        ASSERT_TRUE(spinUntil(card.waiting));
        card.board().advance(1);
        ASSERT_TRUE(spinUntil([&] { return engine.ticksProcessed() + engine.ticksDropped() >= syncs.load(); }));
    }

    CardOutput card;
    TSYThreadPoolImpl pool{4};
    std::unique_ptr<TessarayOutputMgr> outputs;
    std::atomic<uint64_t> syncs{0};
    TessarayPlaybackMgr engine{0, nullptr, pool};
    std::shared_ptr<TessarayPlaylist> playlist = std::make_shared<TessarayPlaylist>();
};

// Plays, pauses, steps one frame each way and cues to a timecode, and after each command runs
// 20 card frames: at each frame that airs the clip every value `reported` gives is within one
// frame of the frame on air, and once it holds each is that frame, the one the command leaves
// the card on where it leaves one. Values are timecode frames at 25.
inline void checkEachTransportCommand(AiredPlayback& rig, const std::function<std::vector<int64_t>()>& reported)
{
    TessarayPlaybackMgr& engine = rig.engine;
    // The frame the card holds after each command given the one the pause held (-1: any, while
    // it plays).
    int64_t paused = -1;
    const struct {
        const char* command;
        std::function<void()> run;
        std::function<int64_t()> holds;
    } commands[] = {
        {"play", [&] { engine.play(); }, [] { return -1; }},
        {"pause", [&] { engine.pause(); }, [] { return -1; }},
        {"step forward", [&] { engine.stepForward(false); }, [&] { return paused + 1; }},
        {"step reverse", [&] { engine.stepReverse(false); }, [&] { return paused; }},
        {"cue", [&] { engine.jumpToTimecode(TessarayTimecode(kClipStart + 20, false, 25), false); },
         [] { return int64_t(kClipStart + 20); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        command.run();
        for (int i = 0; i < 20; ++i) {
            ASSERT_NO_FATAL_FAILURE(rig.tick());
            // Until the clip's first picture airs, the card shows the output's black.
            if (!rig.card.airsTheClip())
                continue;
            const int64_t onAir = rig.card.aired();
            for (const int64_t frame : reported())
                EXPECT_LE(std::abs(frame - onAir), 1) << "tick " << i << ": " << frame << " reported, " << onAir
                                                       << " on air";
        }
        ASSERT_TRUE(rig.card.airsTheClip());
        const int64_t onAir = rig.card.aired();
        const std::vector<int64_t> values = reported();
        EXPECT_EQ(values, std::vector<int64_t>(values.size(), onAir));
        if (const int64_t holds = command.holds(); holds >= 0) {
            EXPECT_EQ(onAir, holds);
        }
        if (std::string(command.command) == "pause")
            paused = onAir;
    }
    EXPECT_GT(paused, int64_t(kClipStart)) << "the clip played before the pause";
}

} // namespace airedplay
