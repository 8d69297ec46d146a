// A playing channel's tick pushes the next frame through the output graph, and the card airs it
// a frame or two later: the preview's thumbnail being written out, to a file or to a client that
// stalls, must hold up none of the frames, the ones that bring the next thumbnail included.

#include "CardChannelRig.h"
#include "ClipDatabaseRig.h"
#include "FfmpegFrames.h"

#include "../support/RunTool.h"
#include "../support/StallingDevice.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using cardrig::CardChannel;
using cardrig::OutputKind;

class PlaybackThumbnail : public ::testing::TestWithParam<OutputKind> {};

TEST_P(PlaybackThumbnail, AThumbnailBeingWrittenOutHoldsUpNoFrameOfAPlayingChannel)
{
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=720x576:rate=25 -frames:v 16 -c:v prores_ks " +
                         "-profile:v 0 -timecode 10:00:00:00 " + shellQuote(movie)),
              0);
    CardChannel channel(false, GetParam());
    ClipDatabaseRig clips;
    channel.manager().setEndOfClipMode(2);
    ASSERT_TRUE(channel.load(TessarayPlaylist::createFromTakes(clips.db, std::vector<TYDbTakeInfo>(1), {movie}, {})));
    // The cued frame goes out on every tick: at 25 fps every fifth brings a thumbnail.
    for (int i = 0; i < 30 && channel.manager().getState() != TessarayPlaybackMgr::StatePaused; ++i)
        channel.tick();
    for (int i = 0; i < 5; ++i)
        channel.tick();
    StallingDevice device;
    std::thread saver([&] { EXPECT_TRUE(channel.outputs().saveThumbnail(&device)); });
    EXPECT_TRUE(spinUntil([&] { return device.writing(); })) << "the thumbnail is written";
    // The player plays on a thread of its own, so that the write is let go however it fares.
    constexpr int kTicks = 12;
    std::atomic<int> ticked{0};
    std::thread player([&] {
        channel.manager().play();
        // Each tick waits until the output has taken the frame pushed.
        for (int i = 0; i < kTicks; ++i, ++ticked)
            channel.tick();
    });
    const bool through = waitWhileProgressing([&] { return ticked.load() == kTicks; }, [&] { return ticked.load(); });
    device.letGo();
    player.join();
    saver.join();
    EXPECT_TRUE(through) << "the channel waited for the thumbnail's write";
}

INSTANTIATE_TEST_SUITE_P(BothOutputManagers, PlaybackThumbnail,
                         ::testing::Values(OutputKind::ThreadBased, OutputKind::FilterGraph),
                         [](const auto& info) {
                             return std::string(info.param == OutputKind::ThreadBased ? "ThreadBased" : "FilterGraph");
                         });

} // namespace
