// Paths name atoms by type and index, as the movie readers and editors spell them.

#include "MovieFixtures.h"

#include "base/FourCC.h"

#include <gtest/gtest.h>

TEST(AtomPath, FindsAtomsByTypeAndIndex)
{
    TempFolder folder;
    // The tracks come out as picture, sound and timecode, so trak[0] to trak[2] exist and trak[3]
    // is the first index past the end.
    const std::string path =
        makeMovie(folder, "h264.mov", "-frames:v 4 -t 0.16 -c:v libx264 -c:a aac -timecode 10:00:00:00");
    OpenedMovie opened;
    ASSERT_TRUE(opened.open(path)) << opened.movie.error();
    const mp4::Mp4File& movie = opened.movie;
    const mp4::Atom* sound = movie.find("moov.trak[1]");
    ASSERT_TRUE(sound);
    // The pointers are compared, not the contents: find() must return the very node of the tree
    // that the track refers to.
    EXPECT_EQ(sound, movie.tracks().at(1).trak);

    // An index counts atoms of the named type, while '*' counts children of all types: moov.*[1]
    // is the first 'trak' because 'mvhd' comes before it. A malformed index, a short type or an
    // empty step finds nothing and doesn't fall back to a near match.
    const struct {
        const char* path;
        uint32_t type; // 0: not found
    } cases[] = {
        {"moov.trak[1].mdia.hdlr", fourCC("hdlr")},
        {"moov.trak[0].mdia.minf.stbl.stsd.avc1.avcC", fourCC("avcC")},
        {"moov.trak[1].mdia.minf.stbl.stsd.*[0]", fourCC("mp4a")},
        {"moov.trak[1].mdia.minf.stbl.stsd.mp4a.wave.esds", fourCC("esds")}, // a version 1 sound entry
        {"moov.trak[2].mdia.minf.stbl.stsd.tmcd", fourCC("tmcd")},
        {"moov.trak[0].edts.elst", fourCC("elst")},
        {"moov.*[1]", fourCC("trak")},
        {"moov.trak[3]", 0},
        {"moov.trak[", 0},
        {"moov.trak[]", 0},
        {"moov.trak[1x]", 0},
        {"moov.tra", 0},
        {"moov..mvhd", 0},
        {"moov.mvhd.", 0},
    };
    for (const auto& c : cases) {
        const mp4::Atom* atom = movie.find(c.path);
        EXPECT_EQ(atom ? atom->type : 0, c.type) << c.path;
    }
    // Paths below a track start at its 'trak'.
    EXPECT_EQ(sound->find("mdia.minf.stbl.stsz"), movie.find("moov.trak[1].mdia.minf.stbl.stsz"));
}
