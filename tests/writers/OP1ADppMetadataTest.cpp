// UK DPP OP1a takes carry their programme metadata: the AS-11 core, UK DPP and segmentation
// frameworks read back through our MXF layer field by field, and mediainfo shows them.

#include "../support/ProResFrames.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "mxf/As11DppSets.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/op1a/TessarayOP1AWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records short DPP takes through the writer made by the factory and checks what the closed file
// says about the programme. The ProRes pictures are made once for the suite and shared, while each
// test records a file of its own with its own start timecode. The file's header is then parsed
// with our MXF classes, and the framework sets and descriptive tracks are compared with the values
// that went in. The first test also decodes the file with ffmpeg and asks mediainfo for the same
// fields. The writer has to be closed before the header is read, so the recording helper closes it
// before it returns the path.
constexpr int kFrames = 3;

// Every text here differs from the others, so two fields swapped on the way to the file would fail
// a comparison. Several choices are stored in another form than they are set, so the expected
// values in the tests are not always the numbers below.
TessarayDPPMetadata programmeMetadata()
{
    TessarayDPPMetadata m;
    m.seriesTitle = "Coastal Lines";
    m.programmeTitle = "Héligoland";
    m.episodeTitle = "Episode 4";
    m.productNumber = "PN/0042";
    m.synopsis = "Cliffs & birds <at> dawn";
    m.originator = "North Studio";
    m.copyrightYear = 2026;
    m.otherIdentifier = "X-77";
    m.type = "house";
    m.genre = "Nature";
    m.distributor = "Sea Films";
    m.textlessElements = 1;
    m.programmeText = true;
    m.language = 6; // French
    m.pictureRatio = 2; // 14:9
    // Reads back as two properties: the 3D flag is true and the 3D type is 1, one less than set
    // here. The audio description and the open captions, also set to 2, read back in the same way.
    m.video3D = 2;
    m.productPlacement = true;
    m.pse = 1;
    m.manufacturer = "Flash Check Co";
    m.model = "v3.1";
    // Hours, minutes, seconds and frames. The file holds this as a frame count from the start of
    // the take: with a start at 09:59:30:00 it is 20 seconds later, 20 * 25 = 500.
    m.identifier = {9, 59, 50, 0};
    // Each part is a start timecode and a duration. The first covers 10:00:00:00 and the frame
    // after it, the second begins at frame 3, so one frame between them belongs to no part.
    m.parts = {{{10, 0, 0, 0}, {0, 0, 0, 2}}, {{10, 0, 0, 3}, {0, 0, 0, 5}}};
    m.videoComments = "graded";
    m.audioComment = "R128";
    m.trackLayout = 6;
    m.audioDescription = 2;
    m.loudnessStandard = 1;
    // Languages are set as indices and read back as three-letter codes: 0 gives eng, 4 gives wel,
    // 2 gives gla, and the caption language 5 gives dut.
    m.primaryLanguage = 0;
    m.secondaryLanguage = 4;
    m.tertiaryLanguage = 2;
    m.signing = 2;
    m.signingLanguage = 1;
    m.openCaption = 2;
    m.captionLanguage = 5;
    m.completionYear = 2026;
    m.completionMonth = 11;
    m.completionDay = 30;
    m.contactTelephone = "+44 20 7946 0000";
    m.contactEmail = "qc@example.org";
    m.firstPartNumber = 3;
    return m;
}

// Small ProRes pictures of a moving, noisy source, made once for the suite.
class OP1ADppMetadata : public testing::Test {
protected:
    // googletest runs this once, before the first test of the suite. Both tests then record the
    // same pictures, which saves a second run of the encoder.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        s_pictures = proresFrames(*s_folder, "testsrc2=s=320x180:r=25,noise=alls=20:allf=t", kFrames);
    }
    static void TearDownTestSuite()
    {
        s_pictures.clear();
        s_folder.reset();
    }

    // A DPP take of the suite's pictures and four channels of silence from `start`.
    static std::string record(const std::string& name, const TessarayDPPMetadata& metadata, const TessarayTimecode& start)
    {
        TessarayEncoderParams params;
        params.resolution = 5;
        // Stands for 25 frames a second here: the timecodes below count to 25, and 48000 / 25
        // gives the 1920 samples handed over with each picture.
        params.frameRate = 2;
        params.codec = TsyCodec::ProRes;
        params.quality = 103;
        params.pixelFormat = TsyPixelFormat::YUV10;
        params.wrapper = TsyWrapper::DPP;
        params.numAudioChannels = 4;
        params.dppMetadata = metadata;
        auto writer = createWriterFromParams(params);
        const std::string path = *s_folder / name;
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns a string. The expectation records the failure, and the check after it keeps a
        // null writer from being used.
        EXPECT_TRUE(writer && writer->open(path, params));
        if (!writer)
            return path;
        // One frame of sound: 1920 samples of 4 channels at 3 bytes, 23040 bytes. The same buffer
        // serves every frame.
        std::vector<uint8_t> silence(1920 * 4 * 3, 0);
        for (int frame = 0; frame < kFrames; ++frame) {
            // at() throws if fewer pictures were made than kFrames, so the tests assert the number
            // of pictures before they call this.
            std::vector<uint8_t>& picture = s_pictures.at(static_cast<size_t>(frame));
            auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
            video->setUsedLength(picture.size());
            auto audio = std::make_shared<TessarayAudioFrameBuffer>(silence.data(), 4, 1920, 3, nullptr, 0, false, nullptr);
            // The frame number is added without a carry into the seconds, so start.frames +
            // kFrames - 1 has to stay below 25. Both tests start at frame 0.
            TessarayTimecode timecode(start.hours, start.minutes, start.seconds, start.frames + frame, false, 25);
            int32_t bytes = 0;
            EXPECT_TRUE(writer->writeFrame(0, video, audio, timecode, bytes)) << frame;
        }
        writer->close();
        return path;
    }

    // googletest builds a new fixture object for each test, so what the tests share has to be
    // static.
    static std::unique_ptr<TempFolder> s_folder;
    static std::vector<std::vector<uint8_t>> s_pictures;
};

std::unique_ptr<TempFolder> OP1ADppMetadata::s_folder;
std::vector<std::vector<uint8_t>> OP1ADppMetadata::s_pictures;

// The closed header metadata of a file, with the descriptive classes typed.
std::unique_ptr<mxf::HeaderMetadata> readHeader(const std::string& path)
{
    auto file = mxf::MxfFile::openRead(path);
    mxf::Partition header;
    // A file that cannot be opened or has no readable header partition gives null, which the tests
    // assert against before they look at any set.
    if (!file || !mxf::readHeaderPartition(*file, &header))
        return nullptr;
    auto metadata = std::make_unique<mxf::HeaderMetadata>();
    // This goes before the read, so that the sets can be made as the framework classes that the
    // casts in onlySet and in the tests ask for.
    mxf::registerAs11DppClasses(*metadata);
    metadata->read(*file, header.headerByteCount);
    return metadata;
}

// Finds the sets by the key of T's class. Unless there is exactly one, the expectation fails and
// the result is null; a set of another C++ type gives null as well. The pointer belongs to the
// metadata, which must outlive it.
template <class T>
T* onlySet(const mxf::HeaderMetadata& metadata)
{
    const auto sets = metadata.findSets(metadata.dataModel().findSetDef(T::kClassName)->key);
    EXPECT_EQ(sets.size(), 1u) << T::kClassName;
    return sets.size() == 1 ? dynamic_cast<T*>(sets.front()) : nullptr;
}

// The descriptive track `name` of the material package: its components as (class, duration)
// pairs, and the frameworks of its segments.
struct TrackContent {
    std::vector<std::pair<std::string, int64_t>> components;
    // Filled by segments only, so the index counts parts and not components: two fillers and two
    // segments give four components but two frameworks.
    std::vector<mxf::DMFramework*> frameworks;
};
// A name that no track carries gives empty lists, so a missing track shows up as a failed
// comparison in the caller.
TrackContent trackContent(const mxf::HeaderMetadata& metadata, const std::string& name)
{
    TrackContent content;
    for (mxf::GenericTrack* track : mxf::materialPackageOf(metadata)->getTracks()) {
        if (!track->haveTrackName() || track->getTrackName() != name)
            continue;
        auto* sequence = dynamic_cast<mxf::Sequence*>(track->getSequence());
        for (mxf::StructuralComponent* component : sequence->getStructuralComponents()) {
            EXPECT_EQ(component->getDataDefinition(), mxf::kDataDefDescriptiveMetadata);
            // A component without a duration is entered as -1, which cannot be mistaken for a real
            // length.
            content.components.emplace_back(component->className(), component->haveDuration() ? component->getDuration() : -1);
            if (auto* segment = dynamic_cast<mxf::DMSegment*>(component))
                content.frameworks.push_back(segment->getDMFramework());
        }
    }
    return content;
}

} // namespace

TEST_F(OP1ADppMetadata, EveryProgrammeFieldReadsBackAsSet)
{
    ASSERT_EQ(s_pictures.size(), static_cast<size_t>(kFrames));
    // A line-up start: the ident clock is counted from the first frame.
    const std::string path = record("dpp.mxf", programmeMetadata(), TessarayTimecode(9, 59, 30, 0, false, 25));
    // stderr is joined to the output and only errors are printed, so an empty string means the
    // whole file decoded without complaint.
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    const auto metadata = readHeader(path);
    ASSERT_TRUE(metadata);

    EXPECT_EQ(metadata->preface()->getDMSchemes(),
              (std::vector<mxf::Ul>{mxf::kAs11CoreScheme, mxf::kUkDppScheme, mxf::kAs11SegmentationScheme}));
    const auto* core = onlySet<mxf::AS11Fw>(*metadata);
    ASSERT_TRUE(core);
    EXPECT_EQ(core->getAS11SeriesTitle(), "Coastal Lines");
    EXPECT_EQ(core->getAS11ProgrammeTitle(), "Héligoland");
    EXPECT_EQ(core->getAS11EpisodeTitleNumber(), "Episode 4");
    EXPECT_EQ(core->getAS11ShimName(), "UK DPP HD");
    EXPECT_EQ(core->getAS11ShimVersion(), 0x0101);
    EXPECT_EQ(core->getAS11AudioTrackLayout(), 52);
    EXPECT_EQ(core->getAS11PrimaryAudioLanguage(), "eng");
    // The take's parameters leave closed captions at their default, so the flag is false and the
    // optional type is not written at all.
    EXPECT_FALSE(core->getAS11ClosedCaptionsPresent());
    EXPECT_FALSE(core->haveAS11ClosedCaptionsType());

    const auto* dpp = onlySet<mxf::DPPFw>(*metadata);
    ASSERT_TRUE(dpp);
    EXPECT_EQ(dpp->getDPPProductionNumber(), "PN/0042");
    EXPECT_EQ(dpp->getDPPSynopsis(), "Cliffs & birds <at> dawn");
    EXPECT_EQ(dpp->getDPPOriginator(), "North Studio");
    EXPECT_EQ(dpp->getDPPCopyrightYear(), 2026);
    EXPECT_EQ(dpp->getDPPOtherIdentifier(), "X-77");
    EXPECT_EQ(dpp->getDPPOtherIdentifierType(), "house");
    EXPECT_EQ(dpp->getDPPGenre(), "Nature");
    EXPECT_EQ(dpp->getDPPDistributor(), "Sea Films");
    EXPECT_EQ(dpp->getDPPPictureRatio(), (mxf::Rational{14, 9}));
    EXPECT_TRUE(dpp->getDPP3D());
    EXPECT_EQ(dpp->getDPP3DType(), 1);
    EXPECT_TRUE(dpp->getDPPProductPlacement());
    EXPECT_EQ(dpp->getDPPFPAPass(), 1);
    EXPECT_EQ(dpp->getDPPFPAManufacturer(), "Flash Check Co");
    EXPECT_EQ(dpp->getDPPFPAVersion(), "v3.1");
    EXPECT_EQ(dpp->getDPPVideoComments(), "graded");
    EXPECT_EQ(dpp->getDPPSecondaryAudioLanguage(), "wel");
    EXPECT_EQ(dpp->getDPPTertiaryAudioLanguage(), "gla");
    EXPECT_EQ(dpp->getDPPAudioLoudnessStandard(), 1);
    EXPECT_EQ(dpp->getDPPAudioComments(), "R128");
    EXPECT_EQ(dpp->getDPPLineUpStart(), 0);
    EXPECT_EQ(dpp->getDPPIdentClockStart(), 500);
    EXPECT_EQ(dpp->getDPPTotalNumberOfParts(), 2);
    // The sum of the part durations, 2 + 5, without the frame between them and independent of the
    // three frames recorded.
    EXPECT_EQ(dpp->getDPPTotalProgrammeDuration(), 7);
    EXPECT_TRUE(dpp->getDPPAudioDescriptionPresent());
    EXPECT_EQ(dpp->getDPPAudioDescriptionType(), 1);
    EXPECT_TRUE(dpp->getDPPOpenCaptionsPresent());
    EXPECT_EQ(dpp->getDPPOpenCaptionsType(), 1);
    EXPECT_EQ(dpp->getDPPOpenCaptionsLanguage(), "dut");
    EXPECT_EQ(dpp->getDPPSigningPresent(), 2);
    EXPECT_EQ(dpp->getDPPSignLanguage(), 1);
    // The date comes from the completion fields, the time of day from the start timecode of the
    // take.
    EXPECT_EQ(dpp->getDPPCompletionDate(), (mxf::Timestamp{2026, 11, 30, 9, 59, 30, 0}));
    EXPECT_TRUE(dpp->getDPPTextlessElementsExist());
    EXPECT_TRUE(dpp->getDPPProgrammeHasText());
    EXPECT_EQ(dpp->getDPPProgrammeTextLanguage(), "fre");
    EXPECT_EQ(dpp->getDPPContactEmail(), "qc@example.org");
    EXPECT_EQ(dpp->getDPPContactTelephoneNumber(), "+44 20 7946 0000");

    // Pointers are compared, so the segment on the track must refer to the very set found above
    // and not to an equal copy. The const_cast only matches the vector's element type.
    EXPECT_EQ(trackContent(*metadata, "AS_11").frameworks, (std::vector<mxf::DMFramework*>{const_cast<mxf::AS11Fw*>(core)}));
    EXPECT_EQ(trackContent(*metadata, "Tessaray DPP").frameworks,
              (std::vector<mxf::DMFramework*>{const_cast<mxf::DPPFw*>(dpp)}));
    // The parts start 750 and 753 frames after the first frame, numbered on from 3.
    const TrackContent segmentation = trackContent(*metadata, "AS_11_Segmentation");
    // From 09:59:30:00 to 10:00:00:00 is 30 * 25 = 750 frames of filler. The first part ends at
    // 752 and the second starts at 753, which leaves a filler of one frame.
    EXPECT_EQ(segmentation.components, (std::vector<std::pair<std::string, int64_t>>{
                                           {"Filler", 750}, {"DMSegment", 2}, {"Filler", 1}, {"DMSegment", 5}}));
    ASSERT_EQ(segmentation.frameworks.size(), 2u);
    for (size_t part = 0; part < 2; ++part) {
        const auto* framework = dynamic_cast<mxf::AS11SegFw*>(segmentation.frameworks[part]);
        ASSERT_TRUE(framework);
        EXPECT_EQ(framework->getAS11PartNumber(), 3 + part);
        EXPECT_EQ(framework->getAS11PartTotal(), 2);
    }

    // mediainfo shows the same values on the AS-11 core and UK DPP metadata streams.
    struct Shown {
        const char* stream;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Shown kShown[] = {
        {"AS-11 Core",
         {{"SeriesTitle", "Coastal Lines"}, {"ProgrammeTitle", "Héligoland"}, {"EpisodeTitleNumber", "Episode 4"},
          {"ShimName", "UK DPP HD"}, {"ShimVersion", "1.1"}, {"PrimaryAudioLanguage", "eng"}}},
        {"AS-11 UKDPP",
         {{"ProductionNumber", "PN/0042"}, {"Synopsis", "Cliffs & birds <at> dawn"}, {"Originator", "North Studio"},
          {"CopyrightYear", "2026"}, {"OtherIdentifier", "X-77"}, {"OtherIdentifierType", "house"}, {"Genre", "Nature"},
          {"Distributor", "Sea Films"}, {"PictureRatio", "14:9"}, {"ProductPlacement", "Yes"},
          {"FpaManufacturer", "Flash Check Co"}, {"FpaVersion", "v3.1"}, {"VideoComments", "graded"},
          {"SecondaryAudioLanguage", "wel"}, {"TertiaryAudioLanguage", "gla"}, {"AudioComments", "R128"},
          {"LineUpStart", "09:59:30:00"}, {"IdentClockStart", "09:59:50:00"}, {"TotalNumberOfParts", "2"},
          {"TotalProgrammeDuration", "00:00:00:07"}, {"OpenCaptionsLanguage", "dut"}, {"ProgrammeTextLanguage", "fre"},
          {"ContactEmail", "qc@example.org"}, {"ContactTelephoneNumber", "+44 20 7946 0000"}}},
    };
    for (const Shown& shown : kShown) {
        // The template and the expected line grow together, field by field:
        // "Other;%Format%|%SeriesTitle%..." against "AS-11 Core|Coastal Lines...".
        std::string inform = "Other;%Format%";
        std::string expected = shown.stream;
        for (const auto& [field, value] : shown.fields) {
            inform += std::string("|%") + field + "%";
            expected += std::string("|") + value;
        }
        // The backslash and n reach mediainfo as two characters, and it ends each stream's line
        // there. The newline in the search below therefore makes the last field match in full.
        const std::string lines = runTool("mediainfo --Inform=" + shellQuote(inform + "\\n") + " " + shellQuote(path));
        EXPECT_NE(lines.find(expected + "\n"), std::string::npos) << lines;
    }
}

// Without programme parts the take is one part, marked when the take is closed.
TEST_F(OP1ADppMetadata, ATakeWithoutPartsIsOnePartFromItsFirstFrame)
{
    ASSERT_EQ(s_pictures.size(), static_cast<size_t>(kFrames));
    TessarayDPPMetadata metadata = programmeMetadata();
    metadata.parts.clear();
    const auto header = readHeader(record("whole.mxf", metadata, TessarayTimecode(10, 0, 0, 0, false, 25)));
    ASSERT_TRUE(header);
    const auto* dpp = onlySet<mxf::DPPFw>(*header);
    ASSERT_TRUE(dpp);
    EXPECT_EQ(dpp->getDPPTotalNumberOfParts(), 1);
    EXPECT_EQ(dpp->getDPPTotalProgrammeDuration(), kFrames);
    // The ident clock of 09:59:50:00 lies before this take's start at 10:00:00:00, and the
    // position comes out as 0 rather than negative.
    EXPECT_EQ(dpp->getDPPIdentClockStart(), 0); // no line-up
    const TrackContent segmentation = trackContent(*header, "AS_11_Segmentation");
    EXPECT_EQ(segmentation.components, (std::vector<std::pair<std::string, int64_t>>{{"DMSegment", kFrames}}));
    ASSERT_EQ(segmentation.frameworks.size(), 1u);
    const auto* part = dynamic_cast<mxf::AS11SegFw*>(segmentation.frameworks.front());
    ASSERT_TRUE(part);
    // The metadata still asks for numbering from 3, but that applies to listed parts; the one part
    // made for the whole take is number 1.
    EXPECT_EQ(part->getAS11PartNumber(), 1);
    EXPECT_EQ(part->getAS11PartTotal(), 1);
}
