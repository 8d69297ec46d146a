// Track files of FFmpeg and of our own OP-Atom writer read back frame by frame: each frame as
// FFmpeg copies it out of the file, and the same frame after a seek as in order.

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"
#include "../../writers/MediaFixtures.h"
#include "../../writers/opatom/OPAtomClipFixture.h"

#include "readers/mxf_reader/OPAtomClipReader.h"
#include "writers/opatom/OPAtomH264Track.h"
#include "writers/opatom/OPAtomXDCAMTrack.h"

#include <gmock/gmock.h>

namespace {

// True only when the run gives 0. -nostdin keeps FFmpeg from waiting on the terminal, and -y lets
// it replace an existing output without asking. The arguments join the command line as they stand,
// so callers pass paths through shellQuote.
bool ffmpeg(const std::string& arguments)
{
    return runQuietly("ffmpeg -nostdin -v error -y " + arguments) == 0;
}


// The noise changes with each picture, so a frame returned in place of its neighbour differs in
// its bytes. The trailing space lets callers append options directly.
std::string noisyPicture(const std::string& size)
{
    return "-f lavfi -i " + shellQuote("testsrc2=s=" + size + ":r=25,noise=alls=40:allf=t") + " ";
}

// Where each coded picture of an elementary stream starts: the start code that opens it (a
// sequence header, a GOP or picture header for MPEG-2, an access unit delimiter for H.264)
// after the previous picture's data.
std::vector<Bytes> splitPictures(const Bytes& stream, bool h264)
{
    std::vector<size_t> starts;
    bool inPicture = false;
    for (size_t i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1)
            continue;
        const uint8_t code = stream[i + 3];
        if (h264) {
            // The low five bits are the NAL unit type. A zero before the prefix belongs to a
            // four-byte start code and goes with the new picture: for 00 00 00 01 09 at offset 100
            // the prefix matches at 101, and 100 is recorded.
            if ((code & 0x1f) == 9) // access unit delimiter
                starts.push_back(i > 0 && stream[i - 1] == 0 ? i - 1 : i);
            continue;
        }
        const bool opens = code == 0xb3 || code == 0xb8 || code == 0x00;
        // Headers in a row open one picture, not several: of b3, b8 and 00 only the offset of b3
        // is kept, as no slice came between them. A 00 after slices opens the next picture.
        if (opens && (starts.empty() || inPicture))
            starts.push_back(i);
        inPicture = code >= 0x01 && code <= 0xaf; // slices
        if (opens)
            inPicture = false;
    }
    std::vector<Bytes> pictures;
    // The last picture runs to the end of the stream; bytes before the first start go into no
    // picture.
    for (size_t p = 0; p < starts.size(); ++p)
        pictures.emplace_back(stream.begin() + int64_t(starts[p]),
                              p + 1 < starts.size() ? stream.begin() + int64_t(starts[p + 1]) : stream.end());
    return pictures;
}

// One track of pictures written as our OP-Atom writer writes a clip.
std::string writeTrack(std::shared_ptr<OPAtomTrack> track, const std::vector<Bytes>& pictures)
{
    // The track joins the clip before start(), and its pictures go in between start() and
    // complete(). The checks are EXPECT because gtest's ASSERT macros do not compile in a function
    // that returns a value.
    OPAtomClip clip;
    clip.tracks.push_back(track);
    EXPECT_TRUE(clip.start());
    for (const Bytes& picture : pictures)
        EXPECT_TRUE(track->writeData(picture.data(), uint32_t(picture.size())));
    EXPECT_TRUE(clip.complete());
    return track->path();
}

// A failed open is recorded but does not stop the test, so callers assert that the reader is not
// null before they use it.
std::unique_ptr<OPAtomClipReader> openTrack(const std::string& path)
{
    std::unique_ptr<OPAtomClipReader> reader;
    const auto [result, name] = OPAtomClipReader::Open({path}, reader);
    EXPECT_EQ(result, OP_ATOM_SUCCESS) << OPAtomClipReader::ErrorToString(result);
    return reader;
}

// Copies the bytes, so that the frames kept for comparison do not depend on how long the package
// lives.
Bytes frameOf(const OPAtomContentPackage& package)
{
    return {package.GetEssenceDataIBytes(0), package.GetEssenceDataIBytes(0) + package.GetEssenceDataISize(0)};
}

// Every frame in order, then frames reached by seeks (backwards and forwards), which must be
// the same frames.
std::vector<Bytes> readInOrderAndBySeeks(OPAtomClipReader& reader)
{
    std::vector<Bytes> frames;
    while (const OPAtomContentPackage* package = reader.Read())
        frames.push_back(frameOf(*package));
    EXPECT_EQ(reader.GetDuration(), int64_t(frames.size()));
    const int64_t count = int64_t(frames.size());
    // With 10 frames the order is 9, 0, 5, 8, 1. The clip needs at least two frames: with one,
    // count - 2 is -1 and 1 is past the end, neither of them an index into frames.
    for (int64_t f : {count - 1, int64_t(0), count / 2, count - 2, int64_t(1)}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(reader.Seek(f));
        const OPAtomContentPackage* package = reader.Read();
        EXPECT_TRUE(package);
        if (package) {
            EXPECT_EQ(frameOf(*package), frames[size_t(f)]);
        }
    }
    return frames;
}

std::vector<std::string> md5sOf(const std::vector<Bytes>& frames)
{
    std::vector<std::string> sums;
    for (const Bytes& frame : frames)
        sums.push_back(MediaFixtures::md5(frame.data(), frame.size()));
    return sums;
}

} // namespace

TEST(OPAtomOutsideFiles, FfmpegDnxAndPcmTrackFilesGiveTheFramesFfmpegCopiesOut)
{
    TempFolder folder;
    const std::string picture = folder / "v.mxf";
    const std::string sound = folder / "a.mxf";
    ASSERT_TRUE(ffmpeg(noisyPicture("256x144") + "-frames:v 10 -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p "
                       "-f mxf_opatom " + shellQuote(picture)));
    // 0.4 s at 48000 Hz is 19200 samples: ten edit units of 1920 at 25 per second.
    ASSERT_TRUE(ffmpeg("-f lavfi -i anoisesrc=r=48000:d=0.4 -ac 1 -c:a pcm_s24le -f mxf_opatom " + shellQuote(sound)));

    auto pictures = openTrack(picture);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->GetDuration(), 10);
    const std::vector<Bytes> frames = readInOrderAndBySeeks(*pictures);
    EXPECT_EQ(md5sOf(frames), pictureMd5s(picture));

    auto samples = openTrack(sound);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->GetDuration(), 10);
    Bytes all;
    int64_t expectedOffset = 0;
    while (const OPAtomContentPackage* package = samples->Read()) {
        const OPAtomEssenceData* block = package->GetEssenceDataI(0);
        EXPECT_EQ(block->GetNumSamples(), 1920u);
        // 1920 samples of 3 bytes take 5760 bytes, so the offsets run 0, 5760, 11520 and so on.
        EXPECT_EQ(block->GetEssenceOffset(), expectedOffset);
        expectedOffset += block->GetSize();
        all.insert(all.end(), block->GetBytes(), block->GetBytes() + block->GetSize());
    }
    // One sum over the joined blocks: a block lost, repeated or out of order changes it.
    EXPECT_EQ(MediaFixtures::md5(all.data(), all.size()), soundMd5(sound));
}

TEST(OPAtomOutsideFiles, LongGopTracksOfOurWriterReadByTheirIndexAsInOrder)
{
    struct Case {
        const char* name;
        std::string encode; // ffmpeg options making the elementary stream
        bool h264;
        std::function<std::shared_ptr<OPAtomTrack>(const std::string&)> track;
        bool ffmpegReadsIt; // FFmpeg does not know the Avid H.264 proxy label
    };
    // splitPictures finds H.264 pictures by their access unit delimiters alone, which x264 writes
    // here because of aud=1. The MPEG-2 case has B pictures, which the stream holds in coding
    // order, and the frames are compared in that order.
    const Case cases[] = {
        {"XDCAM HD 422 long GOP",
         noisyPicture("1920x1080") + "-frames:v 14 -c:v mpeg2video -pix_fmt yuv422p -b:v 50M -g 12 -bf 2 "
                                     "-flags +ilme+ildct -f mpeg2video",
         false,
         [](const std::string& base) {
             return OPAtomXDCAMTrack::create(singleTrackParams(base, 1, 1920, 540), 50000000);
         },
         true},
        {"H.264 proxy",
         noisyPicture("320x240") + "-frames:v 30 -c:v libx264 -preset ultrafast -g 12 -bf 0 -pix_fmt yuv420p "
                                   "-x264-params aud=1 -f h264",
         true, [](const std::string& base) { return OPAtomH264Track::create(singleTrackParams(base, 115, 320, 240)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string stream = folder / "stream.es";
        ASSERT_TRUE(ffmpeg(c.encode + " " + shellQuote(stream)));
        const std::vector<Bytes> written = splitPictures(readFileBytes(stream), c.h264);
        // Stops the case when the split finds too few pictures, since an empty list would make the
        // comparisons below meaningless.
        ASSERT_GE(written.size(), 14u);
        const std::string path = writeTrack(c.track(folder / "track"), written);
        auto reader = openTrack(path);
        ASSERT_TRUE(reader);
        EXPECT_NE(reader->GetTrackReaders().front()->GetIndexTableSegment(), nullptr);
        const std::vector<Bytes> frames = readInOrderAndBySeeks(*reader);
        EXPECT_EQ(frames, written);
        if (c.ffmpegReadsIt) {
            EXPECT_EQ(md5sOf(frames), pictureMd5s(path));
        }
    }
}
