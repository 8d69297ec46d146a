#include "CaptureMgrTestRig.h"

#include "../support/LogCapture.h"
#include "../support/Waiting.h"
#include "capture/CaptureResults.h"
#include "encode/ProResGlue.h"
#include "utils/TakeJournal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

using capturetest::ChannelRig;
using capturetest::framesInFile;

TEST(CaptureMgr, LoadsOnlyWhenIdleOrLoadedAndUnloadsOnlyWhenLoaded)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    int loaded = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::loaded, [&] { ++loaded; });
    int timecodes = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::currentTimecodeChanged, [&] { ++timecodes; });
    EXPECT_EQ(channel.manager().unload(), TSY_E_FAIL);
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    EXPECT_EQ(channel.state(), CaptureState::LOADED);
    EXPECT_TRUE(channel.output().isOpen()) << "load opens the E-E player";
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    EXPECT_EQ(loaded, 1) << "a reload does not announce the load again";
    EXPECT_FALSE(channel.output().lastCloseReleased()) << "a reload keeps the output running";

    channel.feed(2);
    EXPECT_EQ(channel.output().framesDropped(), 2u) << "every frame reaches the preview";
    EXPECT_EQ(timecodes, 2) << "every frame announces its timecode";
    channel.manager().record();
    channel.feed(2);
    EXPECT_EQ(channel.manager().load(channel.loadParams()), TSY_E_FAIL) << "not while recording";
    EXPECT_EQ(channel.manager().unload(), TSY_E_FAIL);
    ASSERT_TRUE(channel.finishTake());
    ASSERT_EQ(channel.manager().load(channel.loadParams("second.avi")), TSY_OK);
    ASSERT_EQ(channel.manager().unload(), TSY_OK);
    EXPECT_EQ(channel.state(), CaptureState::IDLE);
    EXPECT_FALSE(channel.output().isOpen());
    EXPECT_TRUE(channel.output().lastCloseReleased()) << "the card is let go, for a load at another rate";
}

// The interface asks whether an encoder is open from its own thread while loads and unloads
// replace and free the slot's encode manager (a ThreadSanitizer build reports any unguarded read).
TEST(CaptureMgr, TheEncoderOpenGetterIsSafeWhileLoadsReplaceTheEncodeManager)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    std::atomic<bool> done{false};
    std::thread asking([&] {
        while (!done.load()) {
            channel.manager().isEncoderOpen(0);
            channel.manager().getNumQueuedEnc(0);
        }
    });
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
        EXPECT_EQ(channel.manager().unload(), TSY_OK);
    }
    done = true;
    asking.join();
}

// A slot connected directly runs on the thread that emits, which may be in the middle of a
// frame: it can still ask the manager anything (the question waits for the state lock).
TEST(CaptureMgr, ADirectlyConnectedSlotCanAskTheManagerFromEverySignalOfATake)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    TessarayCaptureMgr& manager = channel.manager();
    std::atomic<int> answered{0};
    const auto ask = [&] {
        TessarayTimecode timecode;
        manager.getCurrentTimecode(timecode);
        manager.isRecording();
        ++answered;
    };
    QObject::connect(&manager, &TessarayCaptureMgr::loaded, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::recordStateChanged, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::currentTimecodeChanged, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::recordStarted, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::elapsedTimecodeChanged, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::recordFilenameChanged, ask);
    QObject::connect(&manager, &TessarayCaptureMgr::recordFinished, ask);
    ASSERT_EQ(manager.load(channel.loadParams()), TSY_OK);
    manager.record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    channel.feed(3);
    ASSERT_TRUE(channel.finishTake());
    // The load, each frame's timecode, the take's states, its start, steps and end.
    EXPECT_GT(answered.load(), 12);
}

// Commands that arrive in a burst behind a stop apply one a frame; the end of the take, which
// the record thread reports once the encoders have closed, does not wait behind them.
TEST(CaptureMgr, TheEndOfATakeIsNotHeldBehindTheCommandsThatFollowItsStop)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    channel.feed(3);
    ASSERT_EQ(channel.manager().stopRecord(), TSY_OK);
    channel.feed(); // applies the stop
    const size_t burst = Capture::MgrImpl::kMaxQueuedCommands;
    for (size_t i = 0; i < burst; ++i) // alternating: a repeat of the last command is not queued
        ASSERT_EQ(i % 2 == 0 ? channel.manager().waitForRecord() : channel.manager().record(), TSY_OK);
    // Frames fed before the record thread has sent its report would be counted against it.
    ASSERT_TRUE(spinUntil([&] { return channel.impl().queuedEngineEvents() > 0; }));
    // The report applies at the next frame; behind the burst it would take a frame per command.
    size_t frames = 0;
    while (channel.finished() == 0 && frames < burst + 1) {
        channel.feed();
        ++frames;
    }
    EXPECT_EQ(channel.finished(), 1);
    EXPECT_LT(frames, burst / 2) << "frames fed before the take ended";
}

TEST(CaptureMgr, AReloadWithoutATriggerDropsTheInputRecordRunMachine)
{
    FakeCaptureSystem system;
    for (const bool reloadWithoutTrigger : {false, true}) {
        SCOPED_TRACE(reloadWithoutTrigger);
        ChannelRig channel;
        CaptureLoadParams params = channel.loadParams();
        params.trigger.trigger = TsyRecordTrigger::InputRecRun;
        ASSERT_EQ(channel.manager().load(params), TSY_OK);
        if (reloadWithoutTrigger) {
            params.trigger.trigger = TsyRecordTrigger::No;
            ASSERT_EQ(channel.manager().load(params), TSY_OK);
        }
        channel.feed(10); // the generator's timecode runs: an input record run
        EXPECT_EQ(channel.state() == CaptureState::LOADED, reloadWithoutTrigger);
        EXPECT_EQ(channel.started(), reloadWithoutTrigger ? 0 : 1);
        if (!reloadWithoutTrigger) {
            ASSERT_TRUE(channel.finishTake());
        }
    }
}

TEST(CaptureMgr, RecordsFromTheFrameAfterTheCommandAndWritesEveryFrameButTheStopFrame)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.feed(); // nothing queued: stays loaded
    channel.manager().record();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH) << "the frame that carries the command only applies it";
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    channel.feed(9);
    channel.manager().stopRecord();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(channel.started(), 1);
    EXPECT_EQ(channel.finished(), 1);
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 10);
}

// A take keeps its journal beside it while it records, so that a kill leaves it listed for
// recovery; the close of its file removes the journal.
TEST(CaptureMgr, ATakeKeepsItsJournalBesideItUntilItsFileCloses)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.manager().record();
    channel.feed(4);
    const std::string take = channel.folder() / "take.avi";
    const auto written = [&] {
        std::error_code error;
        return std::filesystem::file_size(take, error);
    };
    EXPECT_TRUE(waitWhileProgressing([&] { return std::filesystem::exists(takeJournalPath(take)); }, written));
    ASSERT_TRUE(channel.finishTake());
    EXPECT_GT(framesInFile(take), 0);
    EXPECT_FALSE(std::filesystem::exists(takeJournalPath(take)));
}

TEST(CaptureMgr, ACommandQueuedWhileNoFramesArriveWaitsForTheNextFrame)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.manager().record();
    channel.manager().stopRecord(); // two commands: two frames
    EXPECT_EQ(channel.state(), CaptureState::LOADED);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::RECORDING) << "a stop waits until the record has started";
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 1);
}

TEST(CaptureMgr, AnEncoderThatCannotOpenEndsTheTakeAndEverySlotRecordsTheNextOne)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    channel.manager().addEncoder(nullptr, "proxy");
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[1] = params.recordParams[0];
    params.recordParams[1].primaryPath = channel.folder() / "proxy.avi";
    writeFileBytes(channel.folder() / "proxy.avi", {1, 2, 3}); // refused: a take never overwrites
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the take ends once the first encoder has closed";
    EXPECT_EQ(channel.lastWriterError(), 29);

    // The first encoder's closing is over before the channel is idle, so a new load enables
    // every slot and both record.
    std::filesystem::remove(channel.folder() / "proxy.avi");
    std::filesystem::remove(channel.folder() / "take.avi");
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(4);
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 3);
    EXPECT_EQ(framesInFile(channel.folder() / "proxy.avi"), 3);
}

// Frames come faster than the proxy codes them: a frame its full queue cannot take goes to
// neither file, so master and proxy of every take hold the same frames. Three takes: each
// later one starts behind a proxy that fell behind in the take before.
TEST(CaptureMgr, MasterAndProxyOfEveryTakeHoldTheSameFramesWhenOneEncoderFallsBehind)
{
    FakeCaptureSystem system;
    ChannelRig channel(TsyResolution::HD720p, TsyRate::Fps50);
    channel.manager().addEncoder(nullptr, "proxy");
    for (int take = 0; take < 3; ++take) {
        SCOPED_TRACE(take);
        const std::string n = std::to_string(take);
        CaptureLoadParams params = channel.loadParams("master" + n + ".avi");
        RecordParams& proxy = params.recordParams[1] = params.recordParams[0];
        proxy.encoderParams.codec = TsyCodec::ProRes;
        proxy.encoderParams.quality = TsyProResQuality::HQ;
        proxy.encoderParams.wrapper = TsyWrapper::MOV;
        proxy.primaryPath = channel.folder() / ("proxy" + n + ".mov");
        ASSERT_EQ(channel.manager().load(params), TSY_OK);
        channel.manager().record();
        channel.burst(int(TessarayEncodeMgr::kQueueLimit) + 15);
        ASSERT_TRUE(channel.finishTake());
        const int masterFrames = framesInFile(params.recordParams[0].primaryPath);
        EXPECT_GT(masterFrames, 0);
        EXPECT_EQ(framesInFile(proxy.primaryPath), masterFrames);
    }
}

// A slot after the first whose settings ask for it is told the master slot's first file name;
// one whose settings do not ask is not.
TEST(CaptureMgr, AFollowingSlotIsToldTheMasterFileName)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    channel.manager().addEncoder(nullptr, "follower");
    channel.manager().addEncoder(nullptr, "other");
    CaptureLoadParams params = channel.loadParams();
    for (int slot : {1, 2}) {
        params.recordParams[slot] = params.recordParams[0];
        params.recordParams[slot].primaryPath = channel.folder() / ("slot" + std::to_string(slot) + ".avi");
    }
    params.recordParams[1].followMasterFileName = true;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    LogCapture log;
    channel.manager().record();
    // The master's file list is ready when its first frame is written, just before its name is
    // passed on: the take runs until then and two frames more.
    std::vector<WriterFileEntry> primary, secondary;
    ASSERT_TRUE(spinUntil([&] {
        channel.feed();
        channel.manager().getEncoderFiles(0, primary, secondary);
        return !primary.empty();
    }));
    channel.feed(2);
    ASSERT_TRUE(channel.finishTake());
    const std::string text = log.text();
    const std::string told = "master file name " + (channel.folder() / "take.avi");
    EXPECT_NE(text.find("WriteMgr[0:1]: " + told), std::string::npos) << text;
    EXPECT_EQ(text.find("WriteMgr[0:2]: " + told), std::string::npos);
    EXPECT_EQ(text.find("WriteMgr[0:0]: " + told), std::string::npos);
}

TEST(CaptureMgr, TwoChannelsRecordAtOnceWithoutSharingState)
{
    FakeCaptureSystem system;
    ChannelRig first(1, 2, TsyPixelFormat::YUV8, 0, 0);
    ChannelRig second(1, 2, TsyPixelFormat::YUV8, 0, 1);
    ASSERT_EQ(first.manager().load(first.loadParams()), TSY_OK);
    ASSERT_EQ(second.manager().load(second.loadParams()), TSY_OK);
    const auto recordOn = [](ChannelRig* channel, int frames) {
        channel->manager().record();
        channel->feed(frames + 1);
        channel->finishTake();
    };
    std::thread a(recordOn, &first, 20);
    std::thread b(recordOn, &second, 30);
    a.join();
    b.join();
    EXPECT_EQ(first.state(), CaptureState::IDLE);
    EXPECT_EQ(second.state(), CaptureState::IDLE);
    EXPECT_EQ(framesInFile(first.folder() / "take.avi"), 20);
    EXPECT_EQ(framesInFile(second.folder() / "take.avi"), 30);
    EXPECT_EQ(first.manager().getChannel(), 0u);
    EXPECT_EQ(second.manager().getChannel(), 1u);
}

namespace {

// An output whose frames can be held up, which holds up the channel's frame job with them.
class GatedOutput final : public capturetest::PlayedFramesOutput {
public:
    TessarayResult pushFrame(TessarayPlayerHandle, const TessarayFrame&) override
    {
        std::unique_lock hold(m_lock);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(hold, [&] { return m_open; });
        return TSY_OK;
    }

    bool waitUntilHeld()
    {
        std::unique_lock hold(m_lock);
        return m_changed.wait_for(hold, kMustSucceed, [&] { return m_waiting > 0; });
    }
    void release()
    {
        std::lock_guard hold(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

} // namespace

TEST(CaptureMgr, FramesBeyondTheJobQueueAreDroppedAndReportedNotHeld)
{
    FakeCaptureSystem system;
    GatedOutput output;
    auto manager = createCaptureMgr(0, &output);
    auto& impl = static_cast<Capture::MgrImpl&>(*manager);
    std::atomic<int> dropped{0};
    QObject::connect(manager.get(), &TessarayCaptureMgr::captureError, [&](int code) {
        if (code == TsyCaptureError::DroppedFrames)
            ++dropped;
    });
    CaptureLoadParams params;
    ASSERT_EQ(manager->load(params), TSY_OK);
    manager->receive(std::make_shared<TessarayFrame>(0));
    ASSERT_TRUE(output.waitUntilHeld()); // the first frame's job waits in the output
    for (size_t i = 0; i < Capture::MgrImpl::kFrameJobLimit + 3; ++i)
        manager->receive(std::make_shared<TessarayFrame>(i + 1));
    EXPECT_EQ(impl.framesRefused(), 3u);
    output.release();
    impl.waitForFrameJobs();
    EXPECT_EQ(impl.framesRefused(), 3u);
    EXPECT_EQ(dropped.load(), 0) << "reported only while recording";
    ASSERT_EQ(manager->unload(), TSY_OK);
}

TEST(CaptureMgr, AnEncoderWithoutAQualityIsEnabledButItsTakeEndsWithoutAFile)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    std::atomic<int> encoderError{0};
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::encoderError,
                     [&](int code, bool master) { encoderError = master ? code : -code; });
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].encoderParams.quality = -1;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(encoderError.load(), 19) << "no quality selected, on the master encoder";
    EXPECT_TRUE(std::filesystem::is_empty(channel.folder().path()));
}

// Names carry the hour of the clock the generated timecode runs on: local time for the local
// source, UTC for the others.
TEST(CaptureMgr, FileNamesTakeTheirTimeFromTheGeneratedTimecodesClock)
{
    FakeCaptureSystem system;
    const char* const previousZone = std::getenv("TZ");
    const std::string keptZone = previousZone ? previousZone : "";
    setenv("TZ", "XYZ-5", 1); // five hours ahead of UTC, no daylight saving
    tzset();
    auto utcHour = [] {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        gmtime_r(&now, &parts);
        return parts.tm_hour;
    };
    struct Row {
        int32_t genSource;
        int hoursAhead;
    };
    for (const Row row : {Row{1, 5}, Row{2, 0}}) {
        SCOPED_TRACE(row.genSource);
        ChannelRig channel;
        CaptureLoadParams params = channel.loadParams("take_%H.avi");
        params.timecode.genSource = row.genSource;
        ASSERT_EQ(channel.manager().load(params), TSY_OK);
        const int before = utcHour();
        channel.manager().record();
        channel.feed(3);
        ASSERT_TRUE(channel.finishTake());
        const int after = utcHour();
        auto name = [&](int hour) {
            char text[32];
            std::snprintf(text, sizeof text, "take_%02d.avi", (hour + row.hoursAhead) % 24);
            return std::string(text);
        };
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(channel.folder().path()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0] == name(before) || names[0] == name(after)) << names[0];
    }
    if (previousZone)
        setenv("TZ", keptZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
