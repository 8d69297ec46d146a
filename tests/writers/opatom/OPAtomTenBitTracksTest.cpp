// OP-Atom tracks of uncompressed 10-bit pictures: v210 frames stored as a plane of low bits and
// a plane of high bits, and big-endian RGB frames stored as little-endian words two bits up,
// each frame at the size of the raster whatever size the caller hands in.

#include "OPAtomClipFixture.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomR210Track.h"
#include "writers/opatom/OPAtomV210Track.h"

#include "../../support/TempFolder.h"

using namespace mxf;

namespace {

// The raster of every track and picture in these tests. The plane and frame sizes below are
// computed from it, so the parameters and the expected sizes change together.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

OPAtomTrackParams params(const std::string& base, int32_t code)
{
    return singleTrackParams(base, code, kWidth, kHeight, {50, 1});
}

// The path serves the readers of header and index, while the bytes are the whole file as it was
// after completion, for comparing stored pictures.
struct Written {
    std::string path;
    Bytes file;
};

// Writes a finished clip of one track and reads it back. The caller keeps the track, and the
// failures met here are recorded without ending the test, so callers check the file size
// themselves before they look into the bytes.
Written writeFrames(std::shared_ptr<OPAtomTrack> track, const std::vector<Bytes>& frames)
{
    OPAtomClip clip;
    clip.tracks.push_back(track);
    EXPECT_TRUE(clip.start());
    for (const Bytes& frame : frames)
        EXPECT_TRUE(track->writeData(frame.data(), uint32_t(frame.size())));
    EXPECT_TRUE(clip.complete());
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format_Profile% %Format_Settings%' " + shellQuote(track->path())),
              "OP-Atom Closed / Complete\n");
    return {track->path(), readFileBytes(track->path())};
}

TEST(OPAtomTenBitTracks, V210FramesAreStoredAsLowBitsThenHighBits)
{
    std::mt19937 random(17);
    std::vector<Bytes> pictures;
    std::vector<Bytes> frames;
    for (int f = 0; f < 2; ++f) {
        pictures.push_back(movingNoisyUyvy(kWidth, kHeight, f, random));
        frames.push_back(v210Of(pictures.back(), kWidth, kHeight));
    }
    TempFolder folder;
    auto track = OPAtomV210Track::create(params(folder / "v210", 75));
    const Written written = writeFrames(track, frames);

    // A pixel has two samples, and each gives two of its ten bits to the low plane: 1280 * 720 * 4
    // / 8 = 460800 bytes. The other eight bits of each sample fill 1843200 bytes, four times as
    // much, so a frame is five times the low plane.
    const size_t lowBytes = size_t(kWidth) * kHeight / 2;
    const size_t frameBytes = lowBytes * 5;
    ASSERT_GE(written.file.size(), size_t(OPAtomTrack::kEssenceOffset) + 2 * frameBytes);
    for (size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        const auto stored = written.file.begin() + OPAtomTrack::kEssenceOffset + int64_t(f * frameBytes);
        // The pictures start with 8 bits a sample, so their 10-bit form has nothing in the two
        // lowest bits. The first plane must be all zero, and the second must equal the original
        // UYVY bytes.
        EXPECT_TRUE(std::all_of(stored, stored + int64_t(lowBytes), [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::equal(pictures[f].begin(), pictures[f].end(), stored + int64_t(lowBytes)));
    }
    const IndexTableSegment index = footerIndex(written.path);
    EXPECT_EQ(index.editUnitByteCount, frameBytes);
    ReadHeader read(written.path);
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getComponentDepth(), 10u);
    EXPECT_EQ(descriptor->getWhiteReflevel(), 940u);
    EXPECT_EQ(read.partition.essenceContainers,
              std::vector<Ul>{ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.07.02.03")});

    // A frame shorter than the raster is refused rather than read past.
    const Bytes shortFrame(frames[0].begin(), frames[0].end() - 1);
    auto another = OPAtomV210Track::create(params(folder / "short", 75));
    OPAtomClip clip;
    clip.tracks.push_back(another);
    // The track is started first, so that the refusal below is due to the missing byte and not to
    // a file that is not open.
    ASSERT_TRUE(clip.start());
    EXPECT_FALSE(another->writeData(shortFrame.data(), uint32_t(shortFrame.size())));
}

TEST(OPAtomTenBitTracks, R210FramesAreStoredAtTheRasterSizeWhateverSizeIsGiven)
{
    std::mt19937 random(19);
    const size_t frameBytes = size_t(kWidth) * kHeight * 4;
    // The caller's buffer is larger than the frame: only the frame reaches the file.
    std::vector<Bytes> frames(2, Bytes(frameBytes + 4096));
    for (Bytes& frame : frames) {
        for (size_t i = 0; i < frameBytes; i += 4) {
            // Three components of 10 bits use 30 bits. The two upper bits stay clear, so moving
            // the word up by two places loses nothing.
            const uint32_t pixel = uint32_t(random()) & 0x3FFFFFFF;
            for (int b = 0; b < 4; ++b)
                frame[i + size_t(b)] = uint8_t(pixel >> (24 - 8 * b));
        }
    }
    TempFolder folder;
    auto track = OPAtomR210Track::create(params(folder / "r210", 78));
    // The descriptor does not exist until the metadata is created, so callers must not use it on a
    // track fresh from create.
    EXPECT_EQ(track->fileDescriptor(), nullptr);
    const Written written = writeFrames(track, frames);

    ASSERT_GE(written.file.size(), size_t(OPAtomTrack::kEssenceOffset) + 2 * frameBytes);
    for (size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        const uint8_t* stored = written.file.data() + OPAtomTrack::kEssenceOffset + f * frameBytes;
        // Mismatches are counted and checked once a frame. A separate check for each of the 921600
        // pixels could bury the log in messages.
        size_t wrong = 0;
        for (size_t i = 0; i < frameBytes; i += 4) {
            const uint32_t pixel = uint32_t(loadBE(frames[f].data() + i, 4));
            const uint32_t word = uint32_t(stored[i]) | uint32_t(stored[i + 1]) << 8 | uint32_t(stored[i + 2]) << 16 |
                                  uint32_t(stored[i + 3]) << 24;
            // The shift binds more tightly than the comparison, so each pixel that differs adds
            // one. A pixel of 0x3FFFFFFF must be stored as 0xFFFFFFFC, which is the bytes FC FF FF
            // FF.
            wrong += word != pixel << 2;
        }
        EXPECT_EQ(wrong, 0u);
    }
    const IndexTableSegment index = footerIndex(written.path);
    // The size in the index must be that of the raster, 3686400, although each buffer handed in
    // was 4096 bytes larger.
    EXPECT_EQ(index.editUnitByteCount, frameBytes);
    EXPECT_EQ(index.indexDuration, 2);
    ReadHeader read(written.path);
    auto* descriptor = setAs<RGBAEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getContainerDuration(), 2);
    EXPECT_EQ(descriptor->get<int32_t>("FrameSampleSize"), int32_t(frameBytes));
    EXPECT_EQ(descriptor->getComponentMaxRef(), 940u);
}

// Until the file is completed the RGB descriptor says its duration is unknown.
TEST(OPAtomTenBitTracks, R210DurationIsUnknownUntilCompletion)
{
    // Both settings are tried because files used while they grow could be expected to carry a
    // preset duration. This descriptor must say -1 either way.
    for (uint8_t editWhileCapture : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int(editWhileCapture));
        OPAtomTrackParams p = params("/media/r210", 76);
        p.editWhileCapture = editWhileCapture;
        auto track = OPAtomR210Track::create(p);
        OPAtomClip clip;
        ASSERT_TRUE(track->createMetadata(clip.created, clip.materialUmid, clip.tapeUmid, kOpAtomSingleTrack,
                                          "TAPE"));
        EXPECT_EQ(setAs<FileDescriptor>(track->fileDescriptor())->getContainerDuration(), -1);
    }
}

} // namespace
