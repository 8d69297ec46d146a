// The E-E player on the channel's output, the preview mode with its audio playthrough, and the
// output face through which a playback engine plays into the channel.

#include "CaptureMgrTestRig.h"

#include "../support/LogCapture.h"

#include "settings/CharacterOutputSettings.h"

#include <gtest/gtest.h>

using capturetest::ChannelRig;

// The channel is never loaded here, so no input frame competes for the queue and the test takes
// the played frames itself. The frame goes in with its position under the playback source and
// comes out with 01:02:03:04 under the SDI source, where an input frame would carry its timecode.
TEST(CaptureMgrPreview, PlayedFramesWaitAsPlayerFramesWithThePlayedPositionAsInputTimecode)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    auto* face = static_cast<Capture::EePlayer*>(channel.manager().getOutputMgr());
    TessarayPlayerHandle handle = 0;
    ASSERT_EQ(face->open({}, {}, nullptr, handle, false), TSY_OK);
    EXPECT_EQ(handle, 1u);
    auto played = std::make_shared<TessarayFrame>(7);
    played->setTimecode(TimecodeSourcePlayback, TessarayTimecode(1, 2, 3, 4, false, 25));
    ASSERT_EQ(face->pushFrame(handle, *played), TSY_OK);
    const auto taken = face->takePlayedFrame();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->getTimecode(TimecodeSourceSdi).toString(), "01:02:03:04");
    EXPECT_FALSE(face->takePlayedFrame());

    // Queues a frame again, since the take above emptied the queue and the check after close would
    // otherwise pass without close doing anything.
    ASSERT_EQ(face->pushFrame(handle, *played), TSY_OK);
    face->close(handle, false);
    EXPECT_FALSE(face->isOpen());
    EXPECT_FALSE(face->takePlayedFrame()) << "closing empties the queue";
}

TEST(CaptureMgrPreview, EachInputFrameTakesOnePlayedFrameAlsoFromAPlayerWithoutClockSource)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    auto* face = static_cast<Capture::EePlayer*>(channel.manager().getOutputMgr());
    TessarayPlayerHandle handle = 0;
    ASSERT_EQ(face->open({}, {}, nullptr, handle, false), TSY_OK);
    // Two frames make the count exact: the one input frame takes the first, the test takes the
    // second, and a third take finds nothing.
    for (int i = 0; i < 2; ++i) {
        auto played = std::make_shared<TessarayFrame>(i);
        played->setTraceTiming(true);
        ASSERT_EQ(face->pushFrame(handle, *played), TSY_OK);
    }
    // Must exist before the feed so that it catches the trace line; feed returns only after the
    // frame's job has run, so the text is complete when read.
    LogCapture log;
    channel.feed();
    const std::string text = log.text();
    ASSERT_TRUE(face->takePlayedFrame()) << "one input frame takes one played frame";
    EXPECT_FALSE(face->takePlayedFrame());
    // A timed played frame is traced with every input frame, not only with one carrying a command.
    EXPECT_NE(text.find("Capture::MgrImpl::receive: player frame TC = "), std::string::npos) << text;
}

TEST(CaptureMgrPreview, SwitchingToPlaybackAppliesItsPlaythroughPairAndSwitch)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    TessarayOutputMgr* face = channel.manager().getOutputMgr();
    face->setAudioMonitorPair(1, {4, 5});
    face->setAudioMonitorEnabled(1, true);
    EXPECT_FALSE(channel.output().audioMonitorEnabled()) << "in E-E the playback settings are only kept";
    // Gives E-E a pair starting at channel 0, against 4 for playback, so the first channel alone
    // tells which pair is applied after each mode switch.
    channel.manager().setAudioPlaythroughRouting({0, 1});

    channel.manager().setPreviewMode(1, {});
    EXPECT_TRUE(channel.output().audioMonitorEnabled());
    EXPECT_EQ(channel.output().audioMonitorPair().first, 4);
    channel.manager().setPreviewMode(0, {});
    EXPECT_FALSE(channel.output().audioMonitorEnabled());
    EXPECT_EQ(channel.output().audioMonitorPair().first, 0);
}

TEST(CaptureMgrPreview, AnUltraHdInputOpensThePlayerLinked)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    // Only the input is replaced; the record parameters keep the rig's default resolution, which
    // does not matter as no take is started.
    params.input = inputtest::generatorSettings(16, 2, TsyPixelFormat::YUV8, 1, capturetest::barsAndTone(0));
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    EXPECT_TRUE(channel.output().previewOnly());
    EXPECT_EQ(channel.output().settings().width, 3840);
    ChannelRig hd;
    ASSERT_EQ(hd.manager().load(hd.loadParams()), TSY_OK);
    EXPECT_FALSE(hd.output().previewOnly());
}

namespace {

// An output that keeps the overlay timecode text of the last frame played into it.
class OverlayTextOutput final : public capturetest::PlayedFramesOutput {
public:
    // Called from the frame's job while the test thread reads the text, hence the lock on both
    // sides.
    TessarayResult pushFrame(TessarayPlayerHandle, const TessarayFrame& frame) override
    {
        std::lock_guard hold(m_lock);
        m_timecodeText = frame.textLines().count(2) ? frame.textLines().at(2) : std::string();
        return TSY_OK;
    }

    std::string timecodeText()
    {
        std::lock_guard hold(m_lock);
        return m_timecodeText;
    }

private:
    std::mutex m_lock;
    std::string m_timecodeText;
};

} // namespace

TEST(CaptureMgrPreview, TheOverlayShowsTheTimecodeOfTheSourceItsSettingsChoose)
{
    FakeCaptureSystem system;
    // Declared before the manager, which keeps a pointer to it, so that it is destroyed after the
    // manager.
    OverlayTextOutput output;
    auto manager = createCaptureMgr(0, &output);
    auto& impl = static_cast<Capture::MgrImpl&>(*manager);
    ASSERT_EQ(manager->load(CaptureLoadParams()), TSY_OK);
    CharacterOutputSettings overlay;
    // Sends one frame carrying both timecodes, told apart by their hour: 1 for SDI, 2 for external
    // LTC. Only the chosen source differs between calls, so the hour shown reveals which one the
    // overlay read.
    const auto shown = [&](TimecodeSource source) {
        overlay.setCaptureTcSource(source);
        manager->setOverlaySettings(overlay, 0, 0);
        auto frame = std::make_shared<TessarayFrame>(0);
        frame->setTimecode(TimecodeSourceSdi, TessarayTimecode(1, 0, 0, 0, false, 25));
        frame->setTimecode(TimecodeSourceExtLtc, TessarayTimecode(2, 0, 0, 0, false, 25));
        manager->receive(frame);
        // The frame is played into the output by its job, after receive may have returned; reading
        // sooner could give the previous call's text.
        impl.waitForFrameJobs();
        return output.timecodeText();
    };
    EXPECT_EQ(shown(TimecodeSourceExtLtc), "02:00:00:00");
    EXPECT_EQ(shown(TimecodeSourceSdi), "01:00:00:00");
    ASSERT_EQ(manager->unload(), TSY_OK);
}
