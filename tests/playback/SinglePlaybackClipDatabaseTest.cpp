// A single-file clip and the databases beside its media: a file the clip database has no row
// for gets one when the clip opens, the row's length tells whether the file has grown, and the
// frame-to-IRIG database beside the file gives the frames their recorded times of day.

#include "ClipDatabaseRig.h"
#include "PlaybackTestSupport.h"

#include "decode/captions/AncData.h"
#include "library/FrameToIrigDB.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Three frames of 720x576 v210 at folder / "media/day1/take.mov", stored as C:\media\day1\take.mov.
constexpr const char* kStoredMovie = "C:\\media\\day1\\take.mov";

// Returns void because ASSERT_EQ can only be used in a function without a return value.
void makeMovie(const TempFolder& folder)
{
    // ffmpeg does not create missing folders for its output, so they must exist first.
    std::filesystem::create_directories(folder / "media/day1");
    // The test source never ends by itself; -frames:v 3 stops it and gives the length of 3 that
    // the tests below expect in the clip's row.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25' -frames:v 3 "
                         "-c:v v210 " +
                         shellQuote(folder / "media/day1/take.mov")),
              0);
}

} // namespace

TEST(SinglePlaybackClipDatabase, AFileWithoutARowGetsOneInNoProjectUnderItsFolderWithAThumbnail)
{
    ClipDatabaseRig rig;
    makeMovie(rig.folder);
    TessaraySinglePlaybackClip clip(&rig.db, kStoredMovie);
    ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
    // The inner joins give no line at all if the path or the thumbnail is missing, so this one
    // comparison also proves that both were stored. The path is kept without its drive letter. In
    // a PNG, 8 signature bytes, a 4-byte chunk length and the 4-byte chunk name come before the
    // size, so width and height start at byte 17, high byte first: 00000200 is 512.
    EXPECT_EQ(rig.sqlite("SELECT t.name, t.proj_id, p.dirpath, t.durationFrames, hex(substr(h.image, 1, 8)), "
                         "hex(substr(h.image, 17, 8)) FROM takes t JOIN paths p ON p.id = t.path_id "
                         "JOIN thumbnails h ON h.take_id = t.id"),
              "take.mov|0|\\media\\day1\\|3|89504E470D0A1A0A|0000020000000100\n")
        << "a PNG picture of 512 by 256";

    TYDbTakeInfo first;
    clip.getTakeInfo(first);
    TessaraySinglePlaybackClip again(&rig.db, kStoredMovie);
    ASSERT_TRUE(again.open(-1, nullptr, nullptr));
    TYDbTakeInfo found;
    again.getTakeInfo(found);
    // Without this check, two ids of 0 would pass as the same row.
    EXPECT_NE(first.id, 0);
    EXPECT_EQ(found.id, first.id) << "a file with a row keeps it";
    EXPECT_EQ(rig.sqlite("SELECT count(*) FROM takes"), "1\n");
}

// The row is edited by SQL after the clip has opened, so the answer has to come from the row as it
// stands at the call, held against the clip's 3 frames. A missing row counts as changed.
TEST(SinglePlaybackClipDatabase, TheDurationHasChangedWhenTheRowHoldsAnotherLength)
{
    const struct {
        const char* name;
        const char* change; // to the clip's row after opening
        bool changed;
        // The length handed back is the row's, not the clip's: 5 after the UPDATE though the file
        // still holds 3 frames, and 0 without a row.
        uint32_t duration;
    } cases[] = {
        {"RowOfTheClipsLength", "", false, 3},
        {"RowOfAnotherLength", "UPDATE takes SET durationFrames=5", true, 5},
        {"NoRow", "DELETE FROM takes", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database and movie for each case, so that one case's UPDATE or DELETE cannot reach
        // the next.
        ClipDatabaseRig rig;
        makeMovie(rig.folder);
        TessaraySinglePlaybackClip clip(&rig.db, kStoredMovie);
        ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
        if (*c.change) {
            ASSERT_EQ(rig.sqlite(c.change), "");
        }
        // 99 is none of the expected lengths, so a call that leaves it unwritten fails.
        uint32_t duration = 99;
        EXPECT_EQ(clip.hasDurationChanged(duration), c.changed);
        EXPECT_EQ(duration, c.duration);
    }
}

TEST(SinglePlaybackClipDatabase, TheFramesOfAClipWithAnIrigDatabaseBesideItCarryTheRecordedTimes)
{
    for (const bool withIrigDb : {true, false}) {
        SCOPED_TRACE(withIrigDb ? "take.db beside the file" : "no take.db");
        ClipDatabaseRig rig;
        if (withIrigDb) {
            const auto irigDb = FrameToIrigDB::create();
            // Written before the clip opens, since hasIrigDatabase() is checked right after
            // open().
            ASSERT_TRUE(irigDb->open(rig.folder / "take.db", FrameToIrigDB::kWrite));
            for (uint32_t frame = 0; frame < 3; ++frame) {
                // Rows are keyed by the frame's position in the clip, from 0, not by its own
                // number: frame 101 is position 1 and must come back with 40 ms.
                const TessarayTimecode recorded(26, 200, 9, 30, 15, int(frame) * 40, 2, false);
                ASSERT_TRUE(irigDb->insert(frame, frame, recorded));
            }
        }
        // No movie is made here; this reader supplies the three frames, numbered 100 to 102.
        auto reader = std::make_shared<CountingReader>(3, 100);
        TessaraySinglePlaybackClip clip(nullptr, "C:\\take.mov");
        ASSERT_TRUE(clip.open(-1, nullptr, reader));
        EXPECT_EQ(clip.hasIrigDatabase(), withIrigDb);
        ASSERT_TRUE(clip.activate(pictureAllocator()));
        clip.initSchedPlayQueue(0);
        const auto delivered = playOut(clip, 10);
        // Fatal, because the loop below subtracts 100 from each number, which is unsigned and
        // would wrap below 100.
        ASSERT_EQ(numbers(delivered), (std::vector<uint32_t>{100, 101, 102}));
        for (const Delivered& d : delivered) {
            SCOPED_TRACE(d.number);
            ASSERT_TRUE(d.frame.videoBuffer());
            const FrameBufferMetadata& stamped = d.frame.videoBuffer()->metadata();
            if (!withIrigDb) {
                EXPECT_EQ(d.frame.timecodeKey(), TimecodeSourcePlayback);
                EXPECT_EQ(stamped.ancillaryLength, 0u);
                // Without a database there is no time packet to read.
                continue;
            }
            EXPECT_EQ(d.frame.timecodeKey(), TimecodeSourceIrigClip);
            EXPECT_EQ(stamped.ancillaryLength, uint64_t(kTimePacketBytes)) << "one time packet";
            const AncTime time = readTimePacket(stamped.ancillaryData.get(), int32_t(stamped.ancillaryLength));
            EXPECT_EQ(time.milliseconds, int(d.number - 100) * 40);
            EXPECT_EQ(time.dayOfYear, 200);
        }
        clip.deactivate();
    }
}
