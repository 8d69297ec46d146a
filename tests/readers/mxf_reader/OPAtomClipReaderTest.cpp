/*
 * Opens OP-Atom track files through OPAtomClipReader and checks the result codes, the choice of
 * essence label and frame size, and the frames read back. Most files are written by writeTrackFile
 * from a recipe whose fields each test changes; a few are altered as bytes afterwards. Open takes
 * the list of track files and returns a result with a file name, and hands over a reader only on
 * success. Read then gives one content package per frame, holding one piece of essence for each
 * track, and returns null at the end. Packages are asked by index in the I-named calls and by
 * material track ID in the others.
 */
#include "MjpegTestFrames.h"
#include "OPAtomTestFiles.h"

#include "../../support/TempFolder.h"
#include "mxf/MxfLog.h"
#include "readers/mxf_reader/OPAtomClipReader.h"
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include <gmock/gmock.h>

using namespace mxf;
using testing::HasSubstr;

namespace {

// Labels put in the partitions of the test files; they decide which parser reads the essence.
constexpr Ul kDv625Clip = ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.02.02");
constexpr Ul kVc3Clip = ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00");
constexpr Ul kBwfClip = ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00");

// Every frame of a single-track clip in order.
std::vector<Bytes> readAll(OPAtomClipReader& reader)
{
    std::vector<Bytes> frames;
    while (const OPAtomContentPackage* package = reader.Read()) {
        // The bytes are copied out before the next Read, so the result does not depend on how long
        // a package stays valid.
        frames.emplace_back(package->GetEssenceDataIBytes(0),
                            package->GetEssenceDataIBytes(0) + package->GetEssenceDataISize(0));
    }
    return frames;
}

// A failed open is recorded but does not stop the test, and the pointer may then be null, so
// callers assert it before use.
std::unique_ptr<OPAtomClipReader> openClip(const std::vector<std::string>& files)
{
    std::unique_ptr<OPAtomClipReader> reader;
    const auto [result, name] = OPAtomClipReader::Open(files, reader);
    EXPECT_EQ(result, OP_ATOM_SUCCESS) << name << ": " << OPAtomClipReader::ErrorToString(result);
    return reader;
}

} // namespace

TEST(OPAtomClipReader, NamesEveryOpenResult)
{
    const char* const texts[] = {"success",
                                 "general error",
                                 "could not open for reading",
                                 "no header partition found",
                                 "file is not OP-Atom",
                                 "error reading header metadata",
                                 "no file source package found",
                                 "essence data not found"};
    // Results run from 0 down to -7, and the negated result is the index of its text. The clip
    // reader and the track reader must agree on all eight.
    for (int32_t result = 0; result >= -7; --result) {
        EXPECT_STREQ(OPAtomClipReader::ErrorToString(result), texts[-result]);
        EXPECT_STREQ(OPAtomTrackReader::ErrorToString(result), texts[-result]);
    }
    // -8 would be index 8, one past the eight texts. 1 would be a negative index, which turns into
    // a huge number when compared with the unsigned sizeof.
    for (int32_t outside : {-8, 1})
        EXPECT_THAT(mxfErrorOf([&] { OPAtomClipReader::ErrorToString(outside); }),
                    HasSubstr("'index < (sizeof(ERROR_STRINGS) / sizeof(char*))' failed, at "));
    std::unique_ptr<OPAtomClipReader> reader;
    // An empty file list is an error thrown at the caller, not one of the results.
    EXPECT_THAT(mxfErrorOf([&] { OPAtomClipReader::Open({}, reader); }), HasSubstr("'!track_filenames.empty()' failed"));
}

TEST(OPAtomClipReader, ReportsWhichStepOfOpeningFailedAndForWhichFile)
{
    TempFolder folder;
    const Bytes essence = countingBytes(3 * 144000);
    struct Case {
        const char* name;
        std::function<void(TrackFileRecipe&)> change;
        OPAtomOpenResult result;
    };
    // Each change breaks one step of opening. The label that no parser reads differs from
    // kDv625Clip only in its eighth byte, 02 for 01, and is still refused. The PCM label selects a
    // parser that rejects a picture descriptor, and that error has to come out as a result, not as
    // an exception.
    const Case cases[] = {
        {"an OP1a file", [](TrackFileRecipe& r) { r.operationalPattern = kOp1aSingleTrack; }, OP_ATOM_NOT_OP_ATOM},
        {"a material track that refers elsewhere", [](TrackFileRecipe& r) { r.materialRefersToFile = false; },
         OP_ATOM_HEADER_ERROR},
        {"no file package", [](TrackFileRecipe& r) { r.tapeDescriptor = true; }, OP_ATOM_NO_FILE_PACKAGE},
        {"no label and no ResolutionID", [](TrackFileRecipe& r) { r.partitionLabels.clear(); }, OP_ATOM_GENERAL_ERROR},
        {"ResolutionID 0",
         [](TrackFileRecipe& r) {
             r.partitionLabels.clear();
             r.resolutionId = 0;
         },
         OP_ATOM_GENERAL_ERROR},
        {"a label no parser reads",
         [](TrackFileRecipe& r) { r.partitionLabels = {ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.02.02.02")}; },
         OP_ATOM_GENERAL_ERROR},
        {"a PCM label over a picture descriptor", [](TrackFileRecipe& r) { r.partitionLabels = {kBwfClip}; },
         OP_ATOM_GENERAL_ERROR},
    };
    const std::string good = writeTrackFile(folder / "good.mxf", {.partitionLabels = {kDv625Clip}, .essence = essence});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recipe is made afresh for each case, so a change does not carry over into the next
        // one.
        TrackFileRecipe recipe{.partitionLabels = {kDv625Clip}, .essence = essence};
        c.change(recipe);
        const std::string bad = writeTrackFile(folder / "bad.mxf", recipe);
        std::unique_ptr<OPAtomClipReader> reader;
        // The good file comes first, so the returned name has to be that of the file that failed,
        // not simply the first. One bad track refuses the clip, and the reader stays null even
        // though the first file could be opened.
        EXPECT_EQ(OPAtomClipReader::Open({good, bad}, reader), std::make_pair(c.result, bad));
        EXPECT_EQ(reader, nullptr);
    }
    writeFileBytes(folder / "text.mxf", Bytes(300, 'x'));
    std::unique_ptr<OPAtomClipReader> reader;
    EXPECT_EQ(OPAtomClipReader::Open({good, folder / "text.mxf"}, reader),
              std::make_pair(OP_ATOM_NO_HEADER_PARTITION, std::string(folder / "text.mxf")));
    // Here the failing file is the first of the two, and its name is returned in the same way.
    EXPECT_EQ(OPAtomClipReader::Open({folder / "missing.mxf", good}, reader),
              std::make_pair(OP_ATOM_FAILED_TO_OPEN, std::string(folder / "missing.mxf")));
}

TEST(OPAtomClipReader, ChoosesTheLabelAndFrameSizeFromThePartitionDescriptorAndIndex)
{
    TempFolder folder;
    const Bytes essence = countingBytes(3 * 144000 + 10);
    struct Case {
        const char* name;
        TrackFileRecipe recipe;
        Ul label;
        uint32_t frameSize;
        int64_t duration;
    };
    const Ul avidMjpeg = ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00");
    // The first partition label wins over a second one and over the ResolutionID, which counts
    // only when there is no label. An index at the track's rate gives the frame size: 432010 /
    // 4000 is 108 frames. At another rate it is passed over for the raster: 100 x 20 x 2 bytes x 2
    // fields is 8000, giving 54. A source clip shorter than the essence limits the duration.
    const Case cases[] = {
        {"two labels: the first", {.partitionLabels = {kDv625Clip, avidMjpeg}, .resolutionId = 76, .essence = essence},
         kDv625Clip, 144000, 3},
        {"no label: the ResolutionID's", {.resolutionId = 1256, .essence = countingBytes(2 * 1835008)},
         ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.04.04"), 1835008, 2},
        {"the index's frame size at the track's rate",
         {.partitionLabels = {kVc3Clip}, .essence = essence, .index = indexSegment({25, 1}, 4000)}, kVc3Clip, 4000,
         108},
        {"another rate's index: the raster's size",
         {.partitionLabels = {kVc3Clip}, .storedWidth = 100, .storedHeight = 20, .essence = essence,
          .index = indexSegment({50, 1}, 4000)},
         kVc3Clip, 8000, 54},
        {"a shorter source clip", {.partitionLabels = {kDv625Clip}, .sourceClipDuration = 2, .essence = essence},
         kDv625Clip, 144000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTrackFile(folder / "track.mxf", c.recipe);
        auto reader = openClip({path});
        ASSERT_TRUE(reader);
        const OPAtomTrackReader& track = *reader->GetTrackReaders().front();
        EXPECT_EQ(track.GetEssenceContainerLabel(), c.label);
        EXPECT_EQ(track.GetMaterialTrackId(), 2u);
        // The segment is kept whenever the file has one, even where its rate does not match and
        // its frame size goes unused.
        EXPECT_EQ(track.GetIndexTableSegment() != nullptr, c.recipe.index.has_value());
        EXPECT_EQ(reader->GetDuration(), c.duration);
        const OPAtomContentPackage* package = reader->Read();
        ASSERT_TRUE(package);
        EXPECT_EQ(package->GetEssenceDataSize(2), c.frameSize);
        // The second frame is the telling one: a wrong frame size would move its offset, while the
        // first frame starts at 0 whatever the size.
        ASSERT_TRUE(reader->Seek(1));
        package = reader->Read();
        ASSERT_TRUE(package);
        const OPAtomEssenceData* frame = package->GetEssenceData(2);
        EXPECT_EQ(frame->GetEssenceOffset(), int64_t(c.frameSize));
        EXPECT_EQ(Bytes(frame->GetBytes(), frame->GetBytes() + frame->GetSize()),
                  Bytes(c.recipe.essence.begin() + c.frameSize, c.recipe.essence.begin() + 2 * c.frameSize));
        // Asking for a track ID that the clip does not have is an error, not a null result.
        EXPECT_THAT(mxfErrorOf([&] { package->GetEssenceData(7); }), HasSubstr("'result != mEssenceData.end()' failed"));
    }
}

TEST(OPAtomClipReader, ScansMotionJpegWithoutAnIndexAndWorksItsDurationOutAtTheEnd)
{
    TempFolder folder;
    // Two images make one frame, so the scanner has to pair them. Each image also carries an FF D9
    // inside its application segment, which would end the image early if the segment were not
    // skipped by its length.
    const MjpegClip clip = mjpegClip(7, 2);
    const std::string path = writeTrackFile(folder / "mjpeg.mxf", {.resolutionId = 76, .essence = clip.essence});
    auto reader = openClip({path});
    ASSERT_TRUE(reader);
    // Without an index the frame count is unknown until the scan has reached the end, and -1 says
    // so. Reading all frames settles it at 7.
    EXPECT_EQ(reader->GetDuration(), -1);
    EXPECT_EQ(readAll(*reader), clip.frames);
    EXPECT_EQ(reader->GetDuration(), 7);
    // Frame sizes vary, so this seek cannot be worked out by multiplying; it has to land on the
    // start found for frame 3.
    ASSERT_TRUE(reader->Seek(3));
    const OPAtomContentPackage* package = reader->Read();
    ASSERT_TRUE(package);
    EXPECT_EQ(Bytes(package->GetEssenceDataIBytes(0), package->GetEssenceDataIBytes(0) + package->GetEssenceDataISize(0)),
              clip.frames[3]);
}

TEST(OPAtomClipReader, ReadsTracksInStepAndLeavesAllWhereTheyWereWhenOneEnds)
{
    TempFolder folder;
    const Bytes picture = countingBytes(5 * 144000);
    // Three frames of 24-bit mono at 25 frames a second: 48000 / 25 = 1920 samples, 5760 bytes a
    // frame. The picture has five frames, so the tracks end at different points.
    const Bytes sound = countingBytes(3 * 1920 * 3, 7);
    const std::string pictureFile = writeTrackFile(folder / "v.mxf", {.partitionLabels = {kDv625Clip}, .essence = picture});
    const std::string soundFile =
        writeTrackFile(folder / "a.mxf", {.partitionLabels = {kBwfClip}, .sound = true, .materialTrackId = 3, .essence = sound});
    auto reader = openClip({pictureFile, soundFile});
    ASSERT_TRUE(reader);
    // The clip is as long as its shortest track.
    EXPECT_EQ(reader->GetDuration(), 3);
    // The size is that of the picture file alone, not the sum of both files.
    EXPECT_EQ(reader->GetFileSize(), int64_t(trackFileBytes({.partitionLabels = {kDv625Clip}, .essence = picture}).size()));
    for (int f = 0; f < 3; ++f) {
        const OPAtomContentPackage* package = reader->Read();
        ASSERT_TRUE(package);
        ASSERT_EQ(package->NumEssenceData(), 2u);
        EXPECT_EQ(package->GetEssenceDataSize(2), 144000u);
        EXPECT_EQ(package->GetEssenceData(3)->GetNumSamples(), 1920u);
        EXPECT_EQ(package->GetEssenceData(3)->GetEssenceOffset(), f * 1920 * 3);
    }
    // The sound ends first: the picture track goes back with it, and stays there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The picture still has a fourth frame, so its read succeeds before the sound's fails. If
        // it were not put back, the tracks would be one frame apart, and each further attempt
        // would widen the gap.
        EXPECT_EQ(reader->Read(), nullptr);
        EXPECT_EQ(reader->GetPosition(), 3);
        EXPECT_EQ(reader->GetTrackReaders()[0]->GetPosition(), 3);
        EXPECT_EQ(reader->GetTrackReaders()[1]->GetPosition(), 3);
    }
    // Frame 4 exists in the picture but not in the sound, so the seek fails for the clip and the
    // picture must not stay there.
    EXPECT_FALSE(reader->Seek(4));
    EXPECT_EQ(reader->GetTrackReaders()[0]->GetPosition(), 3);
    // After a failed read and a failed seek the clip is still usable: a seek to 1 and one read
    // leave it at 2.
    ASSERT_TRUE(reader->Seek(1));
    ASSERT_NE(reader->Read(), nullptr);
    EXPECT_EQ(reader->GetPosition(), 2);
}

TEST(OPAtomClipReader, DamagedFilesGiveAnErrorOrFewerFramesNeverACrash)
{
    TempFolder folder;
    const MjpegClip mjpeg = mjpegClip(5, 2);
    const Bytes essence = countingBytes(5 * 3000);
    const Ul avidMpeg = ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.03.00.00");
    // Three ways of finding frames are put under damage: one constant size from the index, a table
    // of offsets for five frames of unequal size, and a scan of Motion-JPEG with no index.
    const TrackFileRecipe recipes[] = {
        {.partitionLabels = {kVc3Clip}, .essence = essence, .index = indexSegment({25, 1}, 3000)},
        {.partitionLabels = {avidMpeg}, .essence = essence,
         .index = indexSegment({25, 1}, 0, {0, 100, 2000, 2100, 9000, 15000})},
        {.resolutionId = 76, .essence = mjpeg.essence},
    };
    for (const TrackFileRecipe& recipe : recipes) {
        const Bytes whole = trackFileBytes(recipe);
        std::vector<Bytes> damaged;
        // Cuts are spread over the whole file, starting with an empty one. The added 1 keeps the
        // step above zero.
        for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 37 + 1)
            damaged.emplace_back(whole.begin(), whole.begin() + int64_t(cut));
        // Eight bytes at a time are overwritten with FF, FE or FD, depending on the place, so that
        // keys, lengths and counts turn into large values. The loop condition keeps the fill
        // inside the file.
        for (size_t at = 0; at + 8 < whole.size(); at += whole.size() / 53 + 1) {
            Bytes changed = whole;
            std::fill_n(changed.begin() + int64_t(at), 8, uint8_t(0xff - at % 3));
            damaged.push_back(std::move(changed));
        }
        for (size_t d = 0; d < damaged.size(); ++d) {
            SCOPED_TRACE(d);
            const std::string path = folder / "damaged.mxf";
            writeFileBytes(path, damaged[d]);
            std::unique_ptr<OPAtomClipReader> reader;
            // A refused file is a good outcome as long as no reader is handed out with it.
            if (OPAtomClipReader::Open({path}, reader).first != OP_ATOM_SUCCESS) {
                EXPECT_EQ(reader, nullptr);
                continue;
            }
            int frames = 0;
            // The limit ends the loop for a file whose changed bytes describe far more frames than
            // were written.
            while (frames < 100 && reader->Read())
                ++frames;
            // A cut file cannot hold more than the five frames written. Overwritten files are not
            // held to this, since a changed size can yield more frames.
            if (damaged[d].size() < whole.size()) {
                EXPECT_LE(frames, 5);
            }
            // The results do not matter here; after damaged reads both calls still have to return
            // without a crash or an exception.
            reader->Seek(0);
            reader->GetDuration();
        }
    }
}

TEST(OPAtomClipReader, FindsEssenceOutsideAnyElementAtItsFirstSequenceHeader)
{
    TempFolder folder;
    Bytes essence = countingBytes(37);
    const Bytes sequenceHeader = {0x00, 0x00, 0x01, 0xb3};
    const Bytes frames = countingBytes(3000, 9);
    essence.insert(essence.end(), sequenceHeader.begin(), sequenceHeader.end());
    essence.insert(essence.end(), frames.begin(), frames.end());
    // The index offsets count from the sequence header, not from the 37 bytes before it: 0, 1004
    // and 3004 bound two frames, and 3004 is the 4-byte header plus the 3000 bytes after it.
    Bytes file = trackFileBytes({.partitionLabels = {ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.03.00.00")},
                                 .essence = essence,
                                 .index = indexSegment({25, 1}, 0, {0, 1004, 3004})});
    // The element's key becomes one of no essence.
    const auto key = std::search(file.begin(), file.end(), std::begin(kPictureElementKey.bytes),
                                 std::end(kPictureElementKey.bytes));
    // The search has to succeed before the key is written to, since the next line would otherwise
    // write past the end of the file's bytes.
    ASSERT_NE(key, file.end());
    key[4] = 0x7f;
    writeFileBytes(folder / "track.mxf", file);
    auto reader = openClip({folder / "track.mxf"});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetDuration(), 2);
    const OPAtomContentPackage* package = reader->Read();
    ASSERT_TRUE(package);
    // The first frame is the sequence header and the 1000 bytes after it, 1004 in all. Had reading
    // begun at the start of the essence, the 37 leading bytes would appear here.
    Bytes first(sequenceHeader);
    first.insert(first.end(), frames.begin(), frames.begin() + 1000);
    EXPECT_EQ(Bytes(package->GetEssenceDataIBytes(0), package->GetEssenceDataIBytes(0) + package->GetEssenceDataISize(0)),
              first);
}
