// The timecode source of a channel's character output: one for capture, one for playback, the
// mode choosing between them, and both kept by the copies the output and its overlay work on.

#include "settings/CharacterOutputSettings.h"

#include <gtest/gtest.h>

TEST(CharacterOutputSettings, TheModeChoosesTheShownSourceAndCopiesKeepBothSources)
{
    CharacterOutputSettings channel;
    EXPECT_EQ(channel.tcSource(), TimecodeSourceSdi) << "a new channel shows the card's timecode";
    channel.captureTcSource = TimecodeSourceGen;
    channel.playbackTcSource = TimecodeSourceIrigClip;
    EXPECT_EQ(channel.tcSource(), TimecodeSourceGen);
    channel.playbackMode = true;
    EXPECT_EQ(channel.tcSource(), TimecodeSourceIrigClip);

    const CharacterOutputSettings copy(channel);
    EXPECT_EQ(copy.captureTcSource, TimecodeSourceGen);
    EXPECT_EQ(copy.playbackTcSource, TimecodeSourceIrigClip);
    EXPECT_FALSE(copy.playbackMode) << "the mode follows the state of the channel that owns the settings";

    CharacterOutputSettings overlay;
    overlay.playbackMode = true;
    overlay.assignFrom(channel);
    EXPECT_EQ(overlay.tcSource(), TimecodeSourceIrigClip);
}
