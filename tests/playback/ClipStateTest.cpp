// The clip record: media values from a start timecode, clamped in and out points, and the
// active range under the playlist and edit modes.

#include "playback/TessarayClipState.h"

#include <gtest/gtest.h>

namespace {

// The clip most checks start from: 250 frames at 25 a second from 01:00:00:00, so its frames are
// numbered from 3600 * 25 = 90000 to 90249, not from 0.
TessarayClipState pal250()
{
    TessarayClipState state("C:\\media\\take01.mov");
    state.setMediaInfo(1, 2, 250, 8, 2, 2, 0, 2000, 1, TessarayTimecode(1, 0, 0, 0, false, 25));
    return state;
}

} // namespace

TEST(ClipState, MediaInfoGivesFramesAndTimecodesOfTheRange)
{
    TessarayClipState state = pal250();
    EXPECT_EQ(state.getStartFrame(), 90000u);
    EXPECT_EQ(state.getEndFrame(), 90249u);
    EXPECT_EQ(state.getEndTimecode().toString(), "01:00:09:24");
    EXPECT_EQ(state.getDurationTimecode().toString(), "00:00:10:00");
    EXPECT_EQ(state.getCurrentFrame(), 90000u);
    TessarayTimecode at;
    // 90030 is 30 frames after the start, one second and five frames at 25.
    state.getTimecodeAtFrame(at, 90030);
    EXPECT_EQ(at.toString(), "01:00:01:05");
    EXPECT_EQ(state.getGeometry().width, 720u);
    EXPECT_EQ(state.getGeometry().height, 576u);

    TessarayClipState empty("x");
    // With no frames the last frame, 0 + 0 - 1, wraps round in unsigned arithmetic to 0xFFFFFFFF,
    // so the end of an empty clip is no usable frame number.
    empty.setMediaInfo(1, 0, 0, -1, 2, 2, 0, 2000, 1, TessarayTimecode());
    EXPECT_EQ(empty.getEndFrame(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.getGeometry().width, 0u);
}

TEST(ClipState, PointsClampToTheClipAndModesChooseTheActiveRange)
{
    TessarayClipState state = pal250();
    state.setClipInPoint(99999);
    EXPECT_EQ(state.getClipInPoint(), 90249u);
    state.setClipInPoint(90010);
    // Points are clamped to the clip, not to each other: 5 becomes the first frame, 90000,
    // although the in point already stands at 90010.
    state.setClipOutPoint(5);
    EXPECT_EQ(state.getClipOutPoint(), 90000u);
    state.setClipOutPoint(90100);
    EXPECT_EQ(state.getInFrame(), 90010u);
    // Both ends count: 90100 - 90010 + 1 = 91.
    EXPECT_EQ(state.getInOutDuration(), 91u);

    state.setPlaylistInPoint(90020);
    state.setPlaylistOutPoint(90030);
    state.setPlaylistMode(true);
    EXPECT_EQ(state.getClipInFrame(), 90000u) << "playlist mode ignores the clip's own points";
    EXPECT_EQ(state.getInFrame(), 90020u);
    EXPECT_EQ(state.getOutFrame(), 90030u);
    EXPECT_EQ(state.clampToActiveRange(1), 90020u);
    EXPECT_EQ(state.getMarkedDuration(), 11u);
    // Playlist mode is still on here. The in frame goes back to the clip's first, while the marked
    // duration is again that of the clip's own points, 90010 to 90100.
    state.setEditMode(true);
    EXPECT_EQ(state.getInFrame(), 90000u) << "edit mode never narrows to the playlist pair";
    EXPECT_EQ(state.getMarkedDuration(), 91u);

    // The copy is taken before the playlist points are cleared, and has to carry both the mode and
    // those points.
    TessarayClipState copy(state);
    EXPECT_TRUE(copy.getEditMode());
    EXPECT_EQ(copy.getPlaylistInPoint(), 90020u);
    state.clearPlaylistInPoint();
    state.clearPlaylistOutPoint();
    state.setEditMode(false);
    EXPECT_EQ(state.getMarkedDuration(), 1u) << "two cleared points";

    // Frame 3 lies far before the clip's first frame, 90000, and counts as inside only while the
    // preroll mode is set.
    state.setPlayMode(kPlayModePreroll);
    EXPECT_TRUE(state.isFrameInClip(3));
    state.setPlayMode(0);
    EXPECT_FALSE(state.isFrameInClip(3));
}
