// The helper's own pieces: the request line and the start timecode as the record counts it.

#include "ProbeScan.h"
#include "ScanRequest.h"

#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ScanRequest, LastCharacterIsTheThumbnailFlag)
{
    struct Case {
        std::string line;
        std::string path;
        bool skipThumbnail;
    };
    // In the line without a flag, the final "v" is taken as the flag; not being "-", it asks for a
    // thumbnail. A lone "-" is still a request, with an empty path.
    const Case cases[] = {
        {"/media/a.mov-", "/media/a.mov", true},
        {"/media/a.mov+", "/media/a.mov", false},
        {"/media/a.mov?", "/media/a.mov", false}, // any flag but "-" asks for a thumbnail
        {"/media/a.mov", "/media/a.mo", false}, // without a flag the path loses its last byte
        {"-", "", true},
        {"/m/T\xc3\xaate.mov-", "/m/T\xc3\xaate.mov", true},
    };
    for (const Case& c : cases) {
        const auto request = parseScanRequest(c.line);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(request.has_value()) << c.line;
        EXPECT_EQ(request->path, c.path);
        EXPECT_EQ(request->skipThumbnail, c.skipThumbnail) << c.line;
    }
    // An empty line has no character to serve as the flag, so there is no request at all.
    EXPECT_FALSE(parseScanRequest("").has_value());
}

TEST(ProbeScan, StartTimecodeCountsFramesAtItsOwnBase)
{
    struct Case {
        TessarayTimecode timecode;
        uint32_t frames;
    };
    // Drop-frame counting at 30 skips 2 numbers a minute except each tenth: one hour is 108000 - 2
    // * 54 = 107892 and ten minutes are 18000 - 18 = 17982. At 60 it skips 4, so 0:01:00;04 is
    // 3600 + 4 - 4 = 3600.
    const Case cases[] = {
        {TessarayTimecode(1, 0, 0, 0, false, 30), 108000},
        {TessarayTimecode(1, 0, 0, 0, true, 30), 107892},
        {TessarayTimecode(0, 10, 0, 0, true, 30), 17982},
        {TessarayTimecode(0, 1, 0, 4, true, 60), 3600},
        {TessarayTimecode(10, 0, 0, 0, false, 25), 900000},
        {TessarayTimecode(0, 0, 0, 0, false, 30), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startTimecodeFramesOf(c.timecode), c.frames) << c.timecode.hours << ":" << c.timecode.minutes;
    TessarayTimecode irig(12, 30, 0, 0, false, 25);
    // The flag alone forces 0; without it 12:30:00:00 at 25 would count 1125000 frames.
    irig.irig = true;
    EXPECT_EQ(startTimecodeFramesOf(irig), 0u);
}

TEST(ProbeScan, MissingPathAndUnknownExtensionAreNotFound)
{
    // Three ways to fail: a path that does not exist, a folder, and an existing file whose
    // extension is not a media one.
    for (const std::string path : {"/nonexistent/clip.mov", TSY_SOURCE_DIR "/cmake", TSY_SOURCE_DIR "/README.md"}) {
        FileScanResult record;
        QImage image;
        EXPECT_FALSE(assetprobeScanFile(path, record, image, false)) << path;
        uint8_t expected[kFileScanResultSize];
        uint8_t got[kFileScanResultSize];
        // Comparing the serialised bytes covers whatever the record sends, and shows that a failed
        // scan leaves it equal to a default one.
        writeFileScanResult(FileScanResult(), expected);
        writeFileScanResult(record, got);
        EXPECT_EQ(0, std::memcmp(expected, got, sizeof got)) << path;
        EXPECT_TRUE(image.isNull());
    }
}
