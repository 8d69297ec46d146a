// OP-Atom picture tracks of constant-size frames, one case per format family: each file's
// container label, descriptor and constant-rate index, and the frame sizes completion writes.

#include "OPAtomCodedFrames.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomAVCITrack.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomDVCTrack.h"
#include "writers/opatom/OPAtomIMXTrack.h"
#include "writers/opatom/OPAtomJFIFTrack.h"
#include "writers/opatom/OPAtomProresTrack.h"
#include "writers/opatom/OPAtomUNCOMPTrack.h"

#include "../../support/TempFolder.h"

#include <functional>
#include <optional>

using namespace mxf;

namespace {

using Factory = std::function<std::shared_ptr<OPAtomTrack>(const OPAtomTrackParams&)>;

// One row of the table: the test builds a track from the code, the stored size and the rate,
// writes noise frames of the given size, and compares the finished file with the other fields. The
// stored width and height serve twice, as input to the track and as the values expected back in
// its descriptor.
struct Case {
    const char* what;
    int32_t code;
    Rational rate;
    uint32_t frameSize;
    Factory create;
    // Container label of the header partition and the Preface; none for some formats.
    std::optional<Ul> container;
    // A default-constructed label here means that the row makes no claim about the coding, and the
    // comparison is skipped.
    Ul coding;
    uint32_t storedWidth;
    uint32_t storedHeight;
    uint32_t displayHeight;
    // An absent value is a claim of its own: the descriptor must then lack the property
    // altogether, not merely hold another number.
    std::optional<int32_t> resolutionId;
};

// Turns a track class whose create takes just the parameters into a Factory. The DNxHD rows need a
// second argument, the compression id, so they bring a lambda of their own instead.
template <class Track>
Factory plain()
{
    return [](const OPAtomTrackParams& params) { return Track::create(params); };
}

const std::vector<Case>& cases()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid. A new format needs a row here and no change to the test below.
    static const std::vector<Case> list = {
        {"IMX 50 625 lines", 13, {25, 1}, 250000, plain<OPAtomIMXTrack>(),
         ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.7f"),
         ulFromText("06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.01"), 720, 304, 288, 160},
        {"AVC-Intra 100 1080p 25", 15, {25000, 1000}, 568832, plain<OPAtomAVCITrack>(),
         ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02"),
         ulFromText("06.0e.2b.34.04.01.01.0a.04.01.02.02.01.32.31.04"), 1920, 1088, 1080, 3417},
        {"DVCPRO HD 1080i 50", 40, {25, 1}, 576000, plain<OPAtomDVCTrack>(),
         ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.61.02"),
         ulFromText("06.0e.2b.34.04.01.01.01.04.01.02.02.02.02.06.00"), 1440, 544, 540, 2400},
        // Code 21 has no container label of its own.
        {"DNxHD code 21", 21, {25, 1}, 917504,
         [](const OPAtomTrackParams& params) { return OPAtomDNXTrack::create(params, 1235); }, std::nullopt,
         ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.04.01.00"), 1920, 1080, 1080, 1235},
        // Frames of more than 64 KiB reach the file in pieces.
        {"uncompressed 625 lines", 71, {25, 1}, 720 * 576 * 2, plain<OPAtomUNCOMPTrack>(),
         ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.06"), Ul{}, 720, 576, 576, std::nullopt},
    };
    return list;
}

TEST(OPAtomConstantTracks, EachFormatDescribesItsFramesAndIndexesThemAtOneSize)
{
    constexpr int kFrames = 3;
    // The fixed seed gives the same bytes on every run. The rows draw from one running sequence,
    // so moving a row changes the contents of its frames but none of the expected values.
    std::mt19937 random(5);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const OPAtomTrackParams params =
            singleTrackParams(folder / "clip", c.code, int(c.storedWidth), int(c.storedHeight), c.rate);
        OPAtomClip clip;
        clip.tracks.push_back(c.create(params));
        ASSERT_TRUE(clip.start());
        Bytes essence;
        for (int f = 0; f < kFrames; ++f) {
            // Frames are pure noise and not valid pictures of the format, which is why this test
            // compares bytes and header values and never asks a decoder to read them.
            Bytes frame(c.frameSize);
            for (uint8_t& byte : frame)
                byte = uint8_t(random());
            ASSERT_TRUE(clip.tracks[0]->writeData(frame.data(), uint32_t(frame.size())));
            essence.insert(essence.end(), frame.begin(), frame.end());
        }
        // Everything below reads the file back, so it has to come after completion, which writes
        // the final sizes and the index in the footer.
        ASSERT_TRUE(clip.complete());
        const std::string path = clip.tracks[0]->path();

        const Bytes file = readFileBytes(path);
        // This must stop the test on failure, because the comparison after it reads as many bytes
        // as the essence has without looking for the end of the file.
        ASSERT_GE(file.size(), size_t(OPAtomTrack::kEssenceOffset) + essence.size());
        EXPECT_TRUE(std::equal(essence.begin(), essence.end(), file.begin() + OPAtomTrack::kEssenceOffset));
        EXPECT_EQ(runTool("mediainfo --Inform='General;%Format_Profile% %Format_Settings%' " + shellQuote(path)),
                  "OP-Atom Closed / Complete\n");

        const IndexTableSegment index = footerIndex(path);
        // One size for all edit units replaces a table of entries: frame n starts n times that
        // size into the essence. Frame 2 of the IMX row, for instance, starts at 2 * 250000 =
        // 500000, so no entry is needed and none may be present.
        EXPECT_EQ(index.editUnitByteCount, c.frameSize);
        EXPECT_EQ(index.indexDuration, kFrames);
        EXPECT_TRUE(index.indexEntries.empty());

        ReadHeader read(path);
        // A row without a label expects an empty list in both places, so a file that carries some
        // general label instead would fail too.
        const std::vector<Ul> expectedLabels = c.container ? std::vector<Ul>{*c.container} : std::vector<Ul>{};
        EXPECT_EQ(read.partition.essenceContainers, expectedLabels);
        EXPECT_EQ(read.header->preface()->getEssenceContainers(), expectedLabels);
        auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
        // The descriptor names the same container label in every row, even where the partition and
        // the Preface name one of their own or none.
        EXPECT_EQ(descriptor->getEssenceContainer(), kAafKlvEssenceContainer);
        if (c.coding != Ul{}) {
            EXPECT_EQ(descriptor->getPictureEssenceCoding(), c.coding);
        }
        EXPECT_EQ(descriptor->getStoredWidth(), c.storedWidth);
        EXPECT_EQ(descriptor->getStoredHeight(), c.storedHeight);
        EXPECT_EQ(descriptor->getDisplayHeight(), c.displayHeight);
        EXPECT_EQ(descriptor->haveResolutionID(), c.resolutionId.has_value());
        if (c.resolutionId) {
            EXPECT_EQ(descriptor->getResolutionID(), *c.resolutionId);
        }
        // The frame size describes a single frame, while the image size below covers all the
        // essence: 250000 and 750000 for the IMX row. The largest total here is 3 * 917504 =
        // 2752512, well inside 32 signed bits.
        EXPECT_EQ(descriptor->getFrameSampleSize(), int32_t(c.frameSize));
        EXPECT_EQ(descriptor->getImageSize(), int32_t(c.frameSize * kFrames));
        EXPECT_EQ(descriptor->getContainerDuration(), kFrames);
    }
}

// AVC-Intra 50 720p frames of our encoder come back from FFmpeg as they went in.
TEST(OPAtomConstantTracks, AvcIntraFramesOfOurEncoderDecodeInFfmpeg)
{
    constexpr int kFrames = 3;
    const std::vector<Bytes> frames = avcIntraFrames(kFrames);
    // The expected texts below name three frames, so a short result from the encoder has to end
    // the test here and not appear as a fault of the track.
    ASSERT_EQ(frames.size(), size_t{kFrames});

    TempFolder folder;
    OPAtomClip clip;
    clip.tracks.push_back(OPAtomAVCITrack::create(singleTrackParams(folder / "avci", 20, 960, 720, {60000, 1001})));
    ASSERT_TRUE(clip.start());
    std::vector<std::string> sums;
    for (const Bytes& frame : frames) {
        ASSERT_TRUE(clip.tracks[0]->writeData(frame.data(), uint32_t(frame.size())));
        // Sums are taken of the coded bytes as handed to the track and kept in writing order. The
        // comparison below therefore fails on a lost, swapped or wrongly cut frame as well as on
        // changed bytes.
        sums.push_back(MediaFixtures::md5(frame.data(), frame.size()));
    }
    ASSERT_TRUE(clip.complete());
    const std::string path = clip.tracks[0]->path();
    // Class 50 codes 960 pixels a line; the descriptor's display width is 1280.
    EXPECT_EQ(probe(path, "stream=codec_name,width,height,nb_read_frames"),
              "codec_name=h264\nwidth=960\nheight=720\nnb_read_frames=3\n");
    EXPECT_EQ(decodeErrors(path), "");
    EXPECT_EQ(pictureMd5s(path), sums);
    ReadHeader read(path);
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getResolutionID(), 3404);
    EXPECT_EQ(descriptor->getStoredWidth(), 960u);
    EXPECT_EQ(descriptor->getDisplayWidth(), 1280u);
}

// A JFIF file has no container label either, and an index entry a frame.
TEST(OPAtomConstantTracks, JfifFramesAreIndexedOneByOneWithoutAContainerLabel)
{
    TempFolder folder;
    const OPAtomTrackParams params = singleTrackParams(folder / "jfif", 46);
    OPAtomClip clip;
    clip.tracks.push_back(OPAtomJFIFTrack::create(params));
    ASSERT_TRUE(clip.start());
    // The sizes differ on purpose, so that an index built on one constant size could not give the
    // right offsets.
    const uint32_t sizes[] = {30000, 31000, 29000};
    for (uint32_t size : sizes) {
        // The frames hold filler and no JPEG data. Only the index, the labels and the descriptor
        // are checked, and these depend on the sizes alone.
        const Bytes frame(size, 0x5a);
        ASSERT_TRUE(clip.tracks[0]->writeData(frame.data(), size));
    }
    ASSERT_TRUE(clip.complete());
    const IndexTableSegment index = footerIndex(clip.tracks[0]->path());
    EXPECT_EQ(index.indexDuration, 3);
    // Entries 1 and 2 are read next, so a wrong count must end the test before they are touched.
    ASSERT_EQ(index.indexEntries.size(), 3u);
    EXPECT_EQ(index.indexEntries[1].streamOffset, 30000u);
    // Each offset is the sum of the frames before it: 30000 + 31000 = 61000 for the third.
    EXPECT_EQ(index.indexEntries[2].streamOffset, 61000u);
    ReadHeader read(clip.tracks[0]->path());
    EXPECT_TRUE(read.partition.essenceContainers.empty());
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getResolutionID(), 75);
    EXPECT_EQ(descriptor->getStoredHeight(), 296u);
    // With frames of varying size there is no single value to state, and the descriptor says 0
    // where the constant-size formats give their frame size.
    EXPECT_EQ(descriptor->getFrameSampleSize(), 0);
}

// Strict readers want a line map in every picture descriptor and a container label of the
// container, not of the coding: the formats whose tables give no raster take both from the track.
TEST(OPAtomConstantTracks, RasterFormatsCarryTheirLineMapAndContainerLabel)
{
    // The interlaced row is described by one field: 540 stored lines for a 1080-line picture, and
    // a line map with a starting line for each field, 21 and 584. The progressive rows have one
    // starting line, 42, and 0 in the second place.
    const struct {
        const char* what;
        int32_t code;
        Factory create;
        int32_t storedHeight;
        int32_t interlaced;
        std::vector<int32_t> lineMap;
        Ul container;
    } rasterCases[] = {
        {"ProRes HQ 1080i", 102, plain<OPAtomProresTrack>(), 540, 1, {21, 584},
         ulFromText("06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.1c.02.00")},
        {"ProRes 4444 1080p", 103, plain<OPAtomProresTrack>(), 1080, 0, {42, 0},
         ulFromText("06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.1c.02.00")},
        {"DNxHR HQ UHD", 37, [](const OPAtomTrackParams& p) { return OPAtomDNXTrack::create(p, 1272); }, 2160, 0,
         {42, 0}, ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00")},
    };
    for (const auto& c : rasterCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        OPAtomTrackParams params = singleTrackParams(folder / "raster", c.code, 1920, c.storedHeight);
        // The flag has to be set before the track is created from these parameters, since the line
        // map expected for the row depends on it.
        params.interlaced = c.interlaced;
        OPAtomClip clip;
        clip.tracks.push_back(c.create(params));
        ASSERT_TRUE(clip.start());
        // No frame is written in between. A clip without essence must still complete, and its
        // labels and line map must come from the track's parameters and not from anything found in
        // the frames.
        ASSERT_TRUE(clip.complete());
        ReadHeader read(clip.tracks[0]->path());
        EXPECT_EQ(read.partition.essenceContainers, std::vector<Ul>{c.container});
        EXPECT_EQ(read.header->preface()->getEssenceContainers(), std::vector<Ul>{c.container});
        auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
        EXPECT_EQ(descriptor->getVideoLineMap(), c.lineMap);
    }
}

} // namespace
