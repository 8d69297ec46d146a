/*
 * Takes one null output manager through an open, a refused second open, pushes, audio monitor
 * calls, a close and a reopen, checking that calls count only under the handle of the player that
 * is open.
 */
#include "output/NullOutputMgr.h"

#include "buffers/TessarayFrame.h"

#include <gtest/gtest.h>

TEST(NullOutputMgr, OpensOnePlayerAtATimeAndDropsItsFrames)
{
    NullOutputMgr output(0);
    TessarayOutputStreamerSettings settings;
    settings.resolution = 5;
    TessarayPlayerHandle player = 0;
    const TessarayOverlaySwitches switches{.timecode = true, .fileName = true, .gps = true, .userText = true};
    ASSERT_EQ(output.open(settings, switches, nullptr, player, true), TSY_OK);
    EXPECT_NE(player, 0u);
    EXPECT_TRUE(output.isOpen());
    EXPECT_TRUE(output.previewOnly());
    EXPECT_EQ(output.settings().resolution, 5);

    TessarayPlayerHandle second = 0;
    // A refused open must leave the caller's handle as it was, here 0, which the first open never
    // hands out.
    EXPECT_EQ(output.open(settings, {}, nullptr, second, false), TSY_E_FAIL);
    EXPECT_EQ(second, 0u);

    EXPECT_EQ(output.pushFrame(player, TessarayFrame(1)), TSY_OK);
    // A push under a foreign handle fails and is not counted: the drop count below stays at 1, for
    // the frame the open player pushed.
    EXPECT_EQ(output.pushFrame(player + 1, TessarayFrame(2)), TSY_E_FAIL);
    EXPECT_EQ(output.framesDropped(), 1u);

    output.setAudioMonitorEnabled(player + 1, true); // not the open player: nothing
    EXPECT_FALSE(output.audioMonitorEnabled());
    output.setAudioMonitorEnabled(player, true);
    output.setAudioMonitorPair(player, {2, 3});
    EXPECT_TRUE(output.audioMonitorEnabled());
    EXPECT_EQ(output.audioMonitorPair().second, 3);

    output.close(player, false);
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(output.pushFrame(player, TessarayFrame(3)), TSY_E_FAIL);
    ASSERT_EQ(output.open(settings, {}, nullptr, second, false), TSY_OK);
    EXPECT_NE(second, player) << "a new player gets a new handle, so calls for the old one do nothing";
}
