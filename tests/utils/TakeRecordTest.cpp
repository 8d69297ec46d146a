/*
 * Pins the default values of take, playlist and thumbnail records, and that a copied take is
 * independent of its source. Code that fills these records can tell an unset field by its default,
 * which is -1 for some fields and 0 for others. One test also sends a take through QVariant and
 * reads it back.
 */
#include "utils/PlaylistEntry.h"
#include "utils/TYDbThumbnailInfo.h"

#include <gtest/gtest.h>

TEST(TakeRecord, NewTakeStartsWithNoCodes)
{
    const TYDbTakeInfo take;
    EXPECT_EQ(take.id, 0);
    EXPECT_EQ(take.timecodeSource, 0);
    EXPECT_EQ(take.endTimecodeFrames, 0);
    EXPECT_EQ(take.inFrames, -1);
    EXPECT_EQ(take.outFrames, -1);
    // For these eight codes the unset value is -1, not 0 as for id and timecodeSource above.
    for (int32_t code : {take.codec, take.quality, take.resolution, take.inputSource, take.audioSource, take.fps,
                         take.wrapper, take.pixelFormat})
        EXPECT_EQ(code, -1);
    EXPECT_TRUE(take.name.empty() && take.uuid.empty() && take.tapeId.empty() && take.metadata.empty());
}

TEST(TakeRecord, CopiesCarryTheirOwnMetadata)
{
    TYDbTakeInfo take;
    take.name = "A001";
    take.metadata["scene"] = QVariant(12);
    TYDbTakeInfo copy = take;
    // The source changes after the copy was made; metadata shared between the two would make the
    // copy read 13.
    take.metadata["scene"] = QVariant(13);
    EXPECT_EQ(copy.name, "A001");
    EXPECT_EQ(copy.metadata.at("scene").toInt(), 12);
    const QVariant carried = QVariant::fromValue(copy);
    EXPECT_EQ(carried.value<TYDbTakeInfo>().metadata.at("scene").toInt(), 12);
}

TEST(TakeRecord, NewPlaylistEntriesHaveNoPositionOrPoints)
{
    const PlaylistClipEntry clip;
    const PlaylistSequenceEntry sequence;
    // The casts give the list a single element type, which the loop needs to visit both kinds
    // through their base.
    for (const PlaylistEntry* entry : {static_cast<const PlaylistEntry*>(&clip), static_cast<const PlaylistEntry*>(&sequence)}) {
        EXPECT_EQ(entry->position, -1);
        EXPECT_EQ(entry->in, -1);
        EXPECT_EQ(entry->out, -1);
    }
    // A clip has its wrapper inside its take, whereas a sequence has one of its own beside its
    // list of takes.
    EXPECT_EQ(clip.take.wrapper, -1);
    EXPECT_TRUE(clip.fileName.empty());
    EXPECT_TRUE(sequence.fileNames.empty() && sequence.takes.empty());
    EXPECT_EQ(sequence.wrapper, -1);
}

TEST(TakeRecord, NewThumbnailHasNoImage)
{
    const TYDbThumbnailInfo thumbnail;
    EXPECT_EQ(thumbnail.take_id, 0);
    EXPECT_TRUE(thumbnail.image.isNull());
}
