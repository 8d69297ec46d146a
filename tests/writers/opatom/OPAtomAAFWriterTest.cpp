// The AAF file of an OP-Atom clip: the packages it rebuilds from a clip of DNxHD pictures and
// four sound channels as our reader and the outside tools read them, the attributes of a clip
// still recorded and of a finished one, names that would lead readers out of the clip's folder,
// and saves that fail without losing the AAF file saved before.

#include "OPAtomClipFixture.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomAAFWriter.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomPCMTrack.h"

#include "../../support/TempFolder.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include <sys/resource.h>

using namespace mxf;
using testing::HasSubstr;

namespace {

// Starts the clip's files and writes `frames` frames of pictures and sound to every track; the
// bytes of picture written.
uint64_t startAndRecord(OPAtomClip& clip, int frames)
{
    DnxFrames pictures;
    if (!pictures.ready() || !clip.start()) {
        ADD_FAILURE() << "the clip cannot be started";
        return 0;
    }
    uint64_t pictureBytes = 0;
    for (int f = 0; f < frames; ++f) {
        const Bytes coded = pictures.frame(f);
        pictureBytes += coded.size();
        EXPECT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
        for (size_t c = 1; c < clip.tracks.size(); ++c) {
            const Bytes samples = noisyTone(kSamplesAt50, int(c), uint32_t(f) * kSamplesAt50);
            EXPECT_TRUE(clip.tracks[c]->writeData(samples.data(), uint32_t(samples.size())));
        }
    }
    return pictureBytes;
}

bool saveAaf(OPAtomAAFWriter& writer, const OPAtomClip& clip, int32_t knownFrameCount)
{
    return writer.update(clip.tracks, clip.tapeName, knownFrameCount) && writer.save();
}

struct TrackShape {
    uint32_t trackId;
    uint32_t trackNumber;
    Rational editRate;
    int64_t duration;
    // Class names of the Sequence's components.
    std::vector<std::string> components;
    std::vector<int64_t> componentDurations;
};

bool operator==(const TrackShape& a, const TrackShape& b)
{
    return a.trackId == b.trackId && a.trackNumber == b.trackNumber && a.editRate == b.editRate &&
           a.duration == b.duration && a.components == b.components && a.componentDurations == b.componentDurations;
}

void PrintTo(const TrackShape& shape, std::ostream* out)
{
    *out << "{id " << shape.trackId << ", number " << shape.trackNumber << ", rate " << shape.editRate.numerator << "/"
         << shape.editRate.denominator << ", duration " << shape.duration << ", " << testing::PrintToString(shape.components)
         << " " << testing::PrintToString(shape.componentDurations) << "}";
}

TrackShape shapeOf(GenericTrack* generic)
{
    auto* track = setAs<Track>(generic);
    auto* sequence = setAs<Sequence>(track->getSequence());
    TrackShape shape{track->getTrackID(), track->getTrackNumber(), track->getEditRate(), sequence->getDuration(), {}, {}};
    for (StructuralComponent* component : sequence->getStructuralComponents()) {
        shape.components.push_back(component->className());
        shape.componentDurations.push_back(component->getDuration());
        EXPECT_EQ(component->getDataDefinition(), sequence->getDataDefinition());
    }
    return shape;
}

// A track of the AAF file: a SourceClip `duration` long and the two fillers of no length.
TrackShape clipTrack(uint32_t trackId, uint32_t trackNumber, int64_t duration, Rational editRate = {50, 1})
{
    return {trackId, trackNumber, editRate, duration, {"SourceClip", "Filler", "Filler"}, {duration, 0, 0}};
}

// The integer attributes in the material package's attribute lists, each named after its list
// and itself ("_EXPORT.Duration").
std::map<std::string, int32_t> mobAttributes(const MaterialPackage& material)
{
    std::map<std::string, int32_t> found;
    for (MetadataSet* set : material.getRefArray("MobAttributeList")) {
        auto* bundle = setAs<AvidTaggedValue>(set);
        EXPECT_EQ(bundle->getStringValue(), "__AttributeList");
        for (AvidTaggedValue* attribute : bundle->getAttributes())
            found[bundle->getName() + "." + attribute->getName()] = attribute->getInt32Value();
    }
    return found;
}

std::vector<Umid> packageUids(const HeaderMetadata& header)
{
    std::vector<Umid> uids;
    for (GenericPackage* package : packagesOf(header))
        uids.push_back(package->getPackageUID());
    return uids;
}

TEST(OPAtomAAFWriter, ClipOfOnePictureAndFourSoundTracksIsTiedTogetherByItsTrackFilesPackages)
{
    TempFolder folder;
    OPAtomClip clip = pictureAndSound(folder / "take", 4, false);
    constexpr int kFrames = 6;
    const uint64_t pictureBytes = startAndRecord(clip, kFrames);
    ASSERT_TRUE(clip.complete());

    OPAtomAAFWriter writer(folder / "take.aaf");
    EXPECT_EQ(writer.getPath(), folder / "take.aaf");
    ASSERT_TRUE(saveAaf(writer, clip, 0));
    const std::string aaf = writer.getPath();
    EXPECT_FALSE(std::filesystem::exists(aaf + ".tmp"));

    ReadHeader read(aaf);
    EXPECT_EQ(read.partition.kind, PartitionKind::Header);
    EXPECT_EQ(read.partition.status, PartitionStatus::ClosedComplete);
    EXPECT_EQ(read.partition.kagSize, 256u);
    EXPECT_EQ(read.partition.bodySid, 0u);
    EXPECT_EQ(read.partition.operationalPattern, kAafOperationalPattern);
    Preface* preface = read.header->preface();
    EXPECT_EQ(preface->getOperationalPattern(), kAafOperationalPattern);
    EXPECT_EQ(preface->getIdentifications().size(), 2u);
    EXPECT_FALSE(preface->haveItem("ProjectEditRate"));
    EXPECT_TRUE(preface->getEssenceContainers().empty());
    EXPECT_FALSE(preface->getContentStorage()->haveEssenceContainerData());

    // Material, tape, then one file package per track file, each with the track file's own UMID.
    std::vector<Umid> expected{clip.materialUmid, clip.tapeUmid};
    for (const auto& track : clip.tracks) {
        ReadHeader trackFile(track->path());
        expected.push_back(topFilePackage(*trackFile.header)->getPackageUID());
    }
    ASSERT_EQ(packageUids(*read.header), expected);

    MaterialPackage* material = materialPackageOf(*read.header);
    EXPECT_EQ(material->getName(), "take");
    EXPECT_EQ(material->getPackageCreationDate(), clip.created);
    EXPECT_EQ(setAs<AvidTaggedValue>(material->getRefArray("UserComments").at(0))->getStringValue(), clip.tapeName);
    EXPECT_EQ(mobAttributes(*material), (std::map<std::string, int32_t>{{"_EXPORT.Duration", kFrames}}));
    // Every track at the picture rate, sound too; TrackNumber counts within pictures and sounds.
    const std::vector<uint32_t> numbers{1, 1, 2, 3, 4};
    std::vector<TrackShape> materialShapes, fileShapes, tapeShapes;
    for (uint32_t t = 0; t < 5; ++t) {
        materialShapes.push_back(clipTrack(t + 1, numbers[t], kFrames));
        fileShapes.push_back(clipTrack(t + 1, numbers[t], kFrames));
        tapeShapes.push_back(clipTrack(t + 1, numbers[t], 50 * 432000));
    }
    std::vector<TrackShape> shapes;
    for (GenericTrack* track : material->getTracks())
        shapes.push_back(shapeOf(track));
    EXPECT_EQ(shapes, materialShapes);

    const std::vector<GenericPackage*> packages = packagesOf(*read.header);
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        SCOPED_TRACE(clip.tracks[t]->path());
        // The material track plays the file package's track.
        const std::optional<TrackReference> reference = trackReference(*material->getTracks()[t]);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->sourcePackageId, expected[2 + t]);
        auto* filePackage = setAs<SourcePackage>(packages[2 + t]);
        ASSERT_EQ(filePackage->getTracks().size(), 1u);
        EXPECT_EQ(shapeOf(filePackage->getTracks()[0]), fileShapes[t]);
        GenericDescriptor* descriptor = filePackage->getDescriptor();
        EXPECT_EQ(locatorUrls(*descriptor), std::vector<std::string>{fileUrlOf(clip.tracks[t]->path())});
        if (t == 0)
            EXPECT_EQ(setAs<AvidCDCIEssenceDescriptor>(descriptor)->getResolutionID(), DnxFrames::kCompressionId);
        else
            EXPECT_EQ(setAs<WaveAudioDescriptor>(descriptor)->getQuantizationBits(), 24u);
    }

    auto* tape = setAs<SourcePackage>(packages[1]);
    EXPECT_EQ(tape->getName(), clip.tapeName);
    EXPECT_NE(dynamic_cast<TapeDescriptor*>(tape->getDescriptor()), nullptr);
    std::vector<GenericTrack*> tapeTracks = tape->getTracks();
    ASSERT_EQ(tapeTracks.size(), 6u);
    EXPECT_EQ(tapeTracks.back()->getTrackID(), 1001u);
    EXPECT_NE(firstTimecodeComponent(*tape, TimecodeSearch::InsideSequences), nullptr);
    tapeTracks.pop_back();
    shapes.clear();
    for (GenericTrack* track : tapeTracks)
        shapes.push_back(shapeOf(track));
    EXPECT_EQ(shapes, tapeShapes);

    // MediaInfo follows the references to the track files and reads their essence; FFmpeg
    // reads the header metadata and finds no essence in the file itself.
    const std::string quoted = shellQuote(aaf);
    int status = -1;
    runTool("mediainfo -f " + quoted, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runTool("mediainfo --Inform='General;%VideoCount% %AudioCount% %Format_Profile% %FrameCount%' " + quoted),
              "1 4 OP-Atom 6\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Format% %Width%x%Height% %FrameCount% %StreamSize%' " + quoted),
              "VC-3 1280x720 6 " + std::to_string(pictureBytes) + "\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Audio;%Format% %BitDepth% %SamplingCount% %StreamSize%|' " + quoted),
              "PCM 24 5760 17280|PCM 24 5760 17280|PCM 24 5760 17280|PCM 24 5760 17280|\n");
    // The walk of every KLV item reaches the end of the file.
    const std::string details = runTool("mediainfo --Details=1 " + quoted + " 2>&1", &status);
    EXPECT_EQ(status, 0);
    char finished[64];
    snprintf(finished, sizeof finished, "%05llX ---   MXF, finished   ---",
             static_cast<unsigned long long>(std::filesystem::file_size(aaf)));
    EXPECT_THAT(details, HasSubstr(finished));
    EXPECT_THAT(details, testing::Not(testing::ContainsRegex("[Ee]rror")));
    EXPECT_EQ(runTool("ffprobe -v error " + quoted + " 2>&1 | sed 's/ @ 0x[0-9a-f]*//'"),
              "[mxf] no essence\n" + aaf + ": Invalid data found when processing input\n");
}

// What the AAF file says of the clip's length: the attributes and, on every material and file
// track, the duration, at the picture rate.
struct FormCase {
    const char* name;
    bool editWhileCapture;
    Rational editRate;
    int frames;
    bool completed;
    int32_t knownFrameCount;
    int64_t duration;
    std::map<std::string, int32_t> attributes;
};

class OPAtomAAFWriterForm : public testing::TestWithParam<FormCase> {};

TEST_P(OPAtomAAFWriterForm, AttributesAndDurationsTellHowFarTheClipIsRecorded)
{
    const FormCase& row = GetParam();
    TempFolder folder;
    OPAtomClip clip = pictureAndSound(folder / "take", 2, row.editWhileCapture, "take", row.editRate);
    startAndRecord(clip, row.frames);
    if (row.completed) {
        ASSERT_TRUE(clip.complete());
    }

    OPAtomAAFWriter writer(folder / "take.aaf");
    ASSERT_TRUE(saveAaf(writer, clip, row.knownFrameCount));
    ReadHeader read(writer.getPath());
    MaterialPackage* material = materialPackageOf(*read.header);
    EXPECT_EQ(mobAttributes(*material), row.attributes);
    // The material package's tracks, then those of the file packages after the tape package.
    std::vector<GenericTrack*> tracks = material->getTracks();
    const std::vector<GenericPackage*> packages = packagesOf(*read.header);
    for (size_t p = 2; p < packages.size(); ++p)
        tracks.push_back(packages[p]->getTracks().at(0));
    ASSERT_EQ(tracks.size(), 6u);
    for (GenericTrack* track : tracks) {
        const TrackShape shape = shapeOf(track);
        EXPECT_EQ(shape, clipTrack(shape.trackId, shape.trackNumber, row.duration, row.editRate));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OPAtomAAFWriterForm,
    testing::Values(
        // Before the first frame of a clip used while it grows: four hours, no count known yet.
        FormCase{"GrowingBeforeItsFirstFrame", true, {50, 1}, 0, false, 0, 720000, {{"_EXPORT.Duration", 720000}}},
        FormCase{"GrowingWithAKnownCount",
                 true,
                 {30000, 1001},
                 2,
                 false,
                 128,
                 432000,
                 {{"_EXPORT.Duration", 432000},
                  {"_EWC_BUNDLE._EWC_EXPECTED_DUR", 432000},
                  {"_EWC_BUNDLE._EWC_KNOWN_MEDIA_DUR", 128},
                  {"_EWC_BUNDLE._EWC_MOD_TIME", 0},
                  {"_OMM_BUNDLE._OMM_MOB_COMPLETE", 0}}},
        FormCase{"Finished", true, {50, 1}, 2, true, 0, 2, {{"_EXPORT.Duration", 2}}},
        // Nothing recorded: the tracks keep their durations of 0.
        FormCase{"FinishedWithoutFrames", false, {50, 1}, 0, true, 0, 0, {{"_EXPORT.Duration", 0}}}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// Readers find the clip's files by name beside the AAF file: names that would lead them out of
// the folder are refused before anything is written.
struct NameCase {
    const char* name;
    const char* aafName;
    const char* clipName;
    const char* trackBase;
    bool refused;
};

class OPAtomAAFWriterNames : public testing::TestWithParam<NameCase> {};

TEST_P(OPAtomAAFWriterNames, NamesThatLeadOutOfTheClipsFolderAreRefused)
{
    const NameCase& row = GetParam();
    TempFolder folder;
    std::filesystem::create_directory(folder / "sub");
    OPAtomClip clip = pictureAndSound(folder / row.trackBase, 1, false, row.clipName);
    // The header metadata alone: the AAF file refers to the track files without reading them.
    for (auto& track : clip.tracks)
        ASSERT_TRUE(track->createMetadata(clip.created, clip.materialUmid, clip.tapeUmid,
                                          clip.operationalPattern(), clip.tapeName));

    OPAtomAAFWriter writer(folder / row.aafName);
    EXPECT_EQ(writer.update(clip.tracks, clip.tapeName, 0), !row.refused);
    EXPECT_EQ(writer.save(), !row.refused);
    EXPECT_EQ(std::filesystem::is_regular_file(writer.getPath()), !row.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OPAtomAAFWriterNames,
    testing::Values(NameCase{"Plain", "take.aaf", "take", "take", false},
                    NameCase{"InAClipFolder", "sub/take.aaf", "take", "sub/take", false},
                    NameCase{"ClipNameWithDots", "take.aaf", "ta..ke", "take", true},
                    NameCase{"ClipNameWithSlash", "take.aaf", "sub/take", "take", true},
                    NameCase{"ClipNameWithBackslash", "take.aaf", "sub\\take", "take", true},
                    NameCase{"TrackFilesInAnotherFolder", "take.aaf", "take", "sub/take", true},
                    NameCase{"AafNameOfTheParentFolder", "..", "take", "take", true}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A save that fails leaves the AAF file saved before it as it was, with no temporary beside it.
struct FailedSaveCase {
    const char* name;
    // Makes the next save fail; the returned function undoes it.
    std::function<std::function<void()>(const std::string& aafPath)> obstruct;
};

class OPAtomAAFWriterFailedSave : public testing::TestWithParam<FailedSaveCase> {};

TEST_P(OPAtomAAFWriterFailedSave, FailedRewriteKeepsTheAafFileSavedBefore)
{
    TempFolder folder;
    OPAtomClip clip = pictureAndSound(folder / "take", 2, true);
    startAndRecord(clip, 2);

    OPAtomAAFWriter writer(folder / "take.aaf");
    const std::string aaf = writer.getPath();
    ASSERT_TRUE(saveAaf(writer, clip, 128));
    const Bytes growing = readFileBytes(aaf);
    // Each save needs an update before it.
    EXPECT_FALSE(writer.save());

    ASSERT_TRUE(clip.complete());
    ASSERT_TRUE(writer.update(clip.tracks, clip.tapeName, 0));
    {
        const std::function<void()> undo = GetParam().obstruct(aaf);
        EXPECT_FALSE(writer.save());
        undo();
    }
    EXPECT_EQ(readFileBytes(aaf), growing);
    EXPECT_FALSE(std::filesystem::is_regular_file(aaf + ".tmp"));

    // The next save replaces the whole file with the final form.
    ASSERT_TRUE(saveAaf(writer, clip, 0));
    ReadHeader read(aaf);
    EXPECT_EQ(mobAttributes(*materialPackageOf(*read.header)),
              (std::map<std::string, int32_t>{{"_EXPORT.Duration", 2}}));
    OPAtomAAFWriter fresh(folder / "fresh.aaf");
    ASSERT_TRUE(saveAaf(fresh, clip, 0));
    EXPECT_EQ(std::filesystem::file_size(aaf), std::filesystem::file_size(fresh.getPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OPAtomAAFWriterFailedSave,
    testing::Values(FailedSaveCase{"TemporaryCannotBeMade",
                                   [](const std::string& aaf) -> std::function<void()> {
                                       std::filesystem::create_directory(aaf + ".tmp");
                                       return [aaf] { std::filesystem::remove(aaf + ".tmp"); };
                                   }},
                    // A file-size limit makes the writes past 16 KiB fail, as a full disk would.
                    FailedSaveCase{"WriteFailsPartWay", [](const std::string&) -> std::function<void()> {
                                       rlimit old{};
                                       getrlimit(RLIMIT_FSIZE, &old);
                                       signal(SIGXFSZ, SIG_IGN);
                                       rlimit limited = old;
                                       limited.rlim_cur = 16 * 1024;
                                       setrlimit(RLIMIT_FSIZE, &limited);
                                       return [old] {
                                           setrlimit(RLIMIT_FSIZE, &old);
                                           signal(SIGXFSZ, SIG_DFL);
                                       };
                                   }}),
    [](const testing::TestParamInfo<FailedSaveCase>& info) { return std::string(info.param.name); });

} // namespace
