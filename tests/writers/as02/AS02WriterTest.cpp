// AS-02 bundles as the write manager records them: a ProRes take with four sound channels and
// captions gives a picture component and two stereo components that ffmpeg decodes, sound that
// follows the 29.97 cadence sample for sample, an ancillary data component, a version file that
// refers to every component, and a manifest and shim that xmllint reads; every MXF file of it
// is complete as a strict reader demands (index, footer, random index pack, one duration). A
// take of raw VBI lines gives a VBI data component instead. The timecode starts at the first
// frame's at every rate, and a 59.94 take's sound pairs hold a frame for every picture.

#include "../../support/ProResFrames.h"
#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "utils/AudioCadence.h"
#include "writers/as02/AS02BundleXml.h"
#include "writers/as02/TessarayAS02Writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Seven frames run past the five-frame sound cadence of 29.97, so the recording also covers the
// start of a second round.
constexpr int kFrames = 7;
// Must stay even: the sound is split into kChannels / 2 stereo components, here two, and
// kComponents names exactly that many.
constexpr uint32_t kChannels = 4;
constexpr TessarayFramerate_t kRate = 3; // 29.97
// One ANC packet list: a caption packet of one byte.
const uint8_t kPacket[] = {0x61, 0x01, 0x00, 0x0c, 0x01, 0x5a};

// The settings every bundle here starts from. Each call returns a fresh copy, so a test can change
// the raster, rate, sound or captions for itself without touching the others.
TessarayEncoderParams proresParams()
{
    TessarayEncoderParams params;
    params.resolution = 5;
    params.frameRate = kRate;
    params.codec = TsyCodec::ProRes;
    params.quality = 103;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = 14;
    params.numAudioChannels = kChannels;
    // This value leads to the ancillary data component (_vanc0). The raw VBI test sets 4 instead
    // and gets a _vbi0 component; 0 is used where no data is recorded.
    params.closedCaptions = 1;
    return params;
}

// Gives the frame `size` bytes of ancillary data.
void carryAncillary(TessarayFrameBuffer& video, const uint8_t* bytes, size_t size)
{
    FrameBufferMetadata metadata;
    // The bytes are copied into memory the metadata owns, so the frame does not depend on the
    // caller's array. The length has to travel beside it, since the pointer does not know its
    // size.
    metadata.ancillaryData.reset(new uint8_t[size]);
    std::copy(bytes, bytes + size, metadata.ancillaryData.get());
    metadata.ancillaryLength = size;
    video.setMetadata(metadata);
}

// Gives null when the file cannot be opened or has no readable header partition, which callers
// assert on before they look for packages.
std::unique_ptr<mxf::HeaderMetadata> readHeader(const std::string& path)
{
    auto file = mxf::MxfFile::openRead(path);
    mxf::Partition partition;
    if (!file || !mxf::readHeaderPartition(*file, &partition))
        return nullptr;
    // The partition has to be read first, because its headerByteCount says how much metadata
    // follows.
    auto header = std::make_unique<mxf::HeaderMetadata>();
    header->read(*file, partition.headerByteCount);
    return header;
}

// What a strict MXF reader demands of a finished file: a closed, complete header partition, a
// footer partition and a random index pack that lists every partition; index table segments
// that cover each edit unit of the essence once, in order (a constant-size index also gives
// the essence's length); and every track of every package, and each file descriptor, lasting
// `frames`.
void expectCompleteForAStrictReader(const std::string& path, int64_t frames)
{
    // The helper runs on many files, so the trace names the one that failed. A failed assertion
    // leaves just this function, and the caller goes on to its next file.
    SCOPED_TRACE(path);
    auto file = mxf::MxfFile::openRead(path);
    ASSERT_TRUE(file);
    std::vector<mxf::Partition> partitions;
    mxf::PartitionSource source{};
    ASSERT_TRUE(mxf::discoverPartitions(*file, &partitions, &source));
    // The partitions could be found in other ways too; that they came from the random index pack
    // shows the file has one and that it can be used.
    EXPECT_EQ(source, mxf::PartitionSource::RandomIndexPack);
    // Header and footer at least, so that front() and back() below are two different partitions.
    ASSERT_GE(partitions.size(), 2u);
    EXPECT_EQ(partitions.front().status, mxf::PartitionStatus::ClosedComplete);
    EXPECT_EQ(partitions.back().kind, mxf::PartitionKind::Footer);

    // Segments from all the partitions are gathered into one list in file order, because an index
    // may be spread over several partitions and its continuity can only be judged as a whole.
    std::vector<mxf::IndexTableSegment> segments;
    for (const mxf::Partition& partition : partitions)
        EXPECT_TRUE(mxf::readPartitionIndexSegments(*file, partition, &segments));
    std::vector<mxf::EssencePiece> pieces;
    ASSERT_TRUE(mxf::listEssencePieces(*file, partitions, &pieces));
    // The essence may lie in several pieces, so its length is the sum of their extents. It stays 0
    // for a file that holds no essence of its own.
    int64_t essenceBytes = 0;
    for (const mxf::EssencePiece& piece : pieces)
        essenceBytes += piece.fileEnd - piece.filePosition;
    // The running total is also the position where the next segment must start. Segments of 3 and
    // 4 edit units have to start at 0 and 3 and end at 7; a gap or an overlap breaks the first
    // comparison, a missing tail the one after the loop.
    int64_t indexed = 0;
    for (const mxf::IndexTableSegment& segment : segments) {
        EXPECT_EQ(segment.indexStartPosition, indexed);
        indexed += segment.indexDuration;
        // A byte count of zero means that the edit units vary in size, and then there is no
        // product to compare. With a constant size, duration times unit size must give every
        // essence byte, which also means that one segment covers the whole essence.
        if (segment.editUnitByteCount > 0) {
            EXPECT_EQ(segment.indexDuration * segment.editUnitByteCount, essenceBytes);
        }
    }
    // Without essence there must be no indexed units either, though the tracks below still have to
    // last `frames`. This lets the same helper check the bundle's version file.
    EXPECT_EQ(indexed, essenceBytes > 0 ? frames : 0) << "edit units indexed";

    const auto header = readHeader(path);
    ASSERT_TRUE(header);
    for (const mxf::GenericPackage* package : mxf::packagesOf(*header)) {
        for (const mxf::GenericTrack* track : package->getTracks())
            EXPECT_EQ(mxf::trackDuration(*track), frames) << track->getTrackName();
        // The material package fails the first cast and a source package without a file descriptor
        // the second, so the container duration is asked only of packages that describe a file.
        if (auto* source = dynamic_cast<const mxf::SourcePackage*>(package))
            if (auto* descriptor = dynamic_cast<mxf::FileDescriptor*>(source->getDescriptor())) {
                EXPECT_EQ(descriptor->getContainerDuration(), frames);
            }
    }
}

// One bundle recorded for the suite: small ProRes pictures of a moving, noisy source and 24-bit
// sound whose every sample is different, kept per pair as the components must give it back.
class AS02Writer : public testing::Test {
protected:
    // Runs once before the tests of the suite and leaves its results in the static members. The
    // order matters: frames are written, the writer is closed, and then the file list is taken and
    // the files are read back.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        std::vector<std::vector<uint8_t>> pictures =
            proresFrames(*s_folder, "testsrc2=s=320x180:r=30000/1001,noise=alls=20:allf=t", kFrames);
        // The loop below indexes `pictures` by frame number, so a short result from the tool has
        // to stop the setup here.
        ASSERT_EQ(pictures.size(), static_cast<size_t>(kFrames));

        // The space is deliberate input for the checks: the folder name becomes the start of the
        // member names, so it must survive in the paths, the locators and the manifest.
        s_bundle = *s_folder / "Take 12";
        TessarayAS02Writer writer;
        ASSERT_TRUE(writer.open(s_bundle, proresParams()));
        s_pairs.assign(kChannels / 2, {});
        // Runs on across frames and channels without starting over. The seven frames hold about
        // 44,800 samples, below 65,536, so the two low bytes alone tell them all apart.
        uint32_t value = 1;
        for (int frame = 0; frame < kFrames; ++frame) {
            auto video = std::make_shared<TessarayFrameBuffer>(pictures[frame].data(), pictures[frame].size(), nullptr, false, nullptr);
            video->setUsedLength(pictures[frame].size());
            // One frame alone carries data, so the others show what the data component holds for a
            // picture without any.
            if (frame == 1)
                carryAncillary(*video, kPacket, sizeof kPacket);
            // The number of samples changes from frame to frame with the cadence, so buffers and
            // byte counts below are worked out anew for each.
            const uint32_t samples = getAudioSamplesForFrame(frame, kRate, false);
            std::vector<uint8_t> sound(size_t{samples} * kChannels * 3);
            for (size_t i = 0; i < sound.size(); i += 3, ++value) {
                // Samples are interleaved, three bytes each: i = 21 is sample 7, which is channel
                // 3 and so goes to pair 1.
                const uint32_t channel = static_cast<uint32_t>(i / 3 % kChannels);
                // Low byte first, with the channel in the top byte. The first frame's value 258 is
                // sample 257, channel 1, and is stored as 02 01 11, so a swapped channel or byte
                // order shows up in the comparison.
                sound[i] = static_cast<uint8_t>(value);
                sound[i + 1] = static_cast<uint8_t>(value >> 8);
                sound[i + 2] = static_cast<uint8_t>(0x10 + channel);
                // Keeps the samples of two neighbouring channels interleaved as they were fed,
                // which is the layout ffmpeg later copies out of the pair's component.
                s_pairs[channel / 2].insert(s_pairs[channel / 2].end(), sound.begin() + static_cast<ptrdiff_t>(i),
                                            sound.begin() + static_cast<ptrdiff_t>(i + 3));
            }
            auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kChannels, samples, 3, nullptr, 0, false, nullptr);
            int32_t bytes = 0;
            ASSERT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, true, 30), bytes)) << frame;
            // The count covers the payload: the picture, two channels of 3 bytes per sample for
            // each pair, and the packet on frame 1. A frame of 1602 samples adds 1602 * 6 * 2 =
            // 19224 bytes of sound.
            EXPECT_EQ(bytes, static_cast<int32_t>(pictures[frame].size() + size_t{samples} * 6 * (kChannels / 2) +
                                                  (frame == 1 ? sizeof kPacket : 0)));
            // The shim must be there once the first frame is written, while the manifest has to
            // wait for close: it records file sizes, which are not final before that.
            if (frame == 0) {
                EXPECT_TRUE(std::filesystem::exists(s_bundle + "/shim.xml"));
            }
        }
        EXPECT_FALSE(std::filesystem::exists(s_bundle + "/manifest.xml"));
        writer.close();
        writer.getFileList(s_files);
    }
    static void TearDownTestSuite()
    {
        s_pairs.clear();
        s_files.clear();
        s_folder.reset();
    }

    // The checks are static since they work on the suite's shared recording. Each is a void
    // function, so an assertion that fails ends that check alone and the test goes on to the next.
    static void checkEveryComponentDecodesAndTheSoundFollowsTheCadence();
    static void checkTheVersionFileRefersToEveryComponent();
    static void checkTheManifestListsEveryFileWithItsIdentifierAndSize();

    // Takes a path relative to the bundle, the same form that the version file's locators and the
    // manifest use.
    static std::string member(const std::string& path) { return s_bundle + "/" + path; }

    static std::unique_ptr<TempFolder> s_folder;
    static std::string s_bundle;
    // The bytes fed to each stereo pair, in order; index 0 holds channels 0 and 1, index 1
    // channels 2 and 3.
    static std::vector<std::vector<uint8_t>> s_pairs;
    static std::vector<WriterFileEntry> s_files;
};

std::unique_ptr<TempFolder> AS02Writer::s_folder;
std::string AS02Writer::s_bundle;
std::vector<std::vector<uint8_t>> AS02Writer::s_pairs;
std::vector<WriterFileEntry> AS02Writer::s_files;

// The order carries meaning: picture, the two sound pairs, then data. Entry k belongs to track k +
// 1 of the version file and to row k + 2 of the manifest, so a new component has to be put in the
// matching place in all of them.
const char* const kComponents[] = {"media/Take 12_v0.mxf", "media/Take 12_a0.mxf", "media/Take 12_a1.mxf",
                                   "media/Take 12_vanc0.mxf"};

} // namespace

void AS02Writer::checkEveryComponentDecodesAndTheSoundFollowsTheCadence()
{
    EXPECT_TRUE(std::filesystem::is_directory(member("extra")));
    // The comparison includes the order. The list names the version file, the bundle folder with a
    // trailing slash, and the picture and sound components; the ancillary component is not
    // reported in it.
    EXPECT_EQ(s_files, (std::vector<WriterFileEntry>{{member("Take 12.mxf"), TsyMediaFileType::AS02Version},
                                                     {s_bundle + "/", TsyMediaFileType::AS02Bundle},
                                                     {member(kComponents[0]), 4},
                                                     {member(kComponents[1]), 4},
                                                     {member(kComponents[2]), 4}}));
    for (const char* component : kComponents) {
        SCOPED_TRACE(component);
        // The data component has no picture or sound to decode, so it is left out. For the others
        // error output is joined to the result, and a single message from ffmpeg fails the check.
        if (component != kComponents[3]) {
            EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(member(component)) + " -f null - 2>&1"), "");
        }
        EXPECT_EQ(runTool("ffprobe -v error -show_entries format=nb_streams -of csv=p=0 " + shellQuote(member(component))),
                  "1\n"); // the essence; the timecode is a property of the file
    }
    // Counting makes ffprobe decode the pictures, so the number comes from the essence and not
    // from a duration in the header.
    EXPECT_EQ(runTool("ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 " +
                      shellQuote(member(kComponents[0]))),
              std::to_string(kFrames) + "\n");
    const std::string pcm = *s_folder / "pair.raw";
    for (size_t pair = 0; pair < s_pairs.size(); ++pair) {
        // The stream is copied, not converted, so the bytes can be compared exactly with what was
        // fed. Component 0 is the picture, hence 1 + pair.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(member(kComponents[1 + pair])) +
                             " -map 0:a -c copy -f s24le -y " + shellQuote(pcm)),
                  0);
        const std::vector<uint8_t> got = readFileBytes(pcm);
        // All the samples before frame 7 at 6 bytes each. A wrong length is reported as numbers
        // here, while the content check below gives a plain true or false instead of printing both
        // arrays.
        EXPECT_EQ(got.size(), static_cast<size_t>(getAudioSamplesBeforeFrame(kFrames, kRate, false)) * 6);
        EXPECT_TRUE(got == s_pairs[pair]) << "pair " << pair;
    }
    // One element a frame: empty ones, and the packet's.
    const std::string anc = *s_folder / "anc.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(member(kComponents[3])) + " -map 0:d -c copy -f data -y " +
                         shellQuote(anc)),
              0);
    // Six frames at 4 bytes and one at 20 make 44. A frame without a packet still takes up an
    // element, which keeps the data in step with the pictures.
    EXPECT_EQ(readFileBytes(anc).size(), (kFrames - 1) * 4u + 20u);
}

// Follows the chain a player would take: from a track of the material package to its clip, from
// the clip's package identifier to a file package, and from that package's locator to the
// component. The identifier must be the one in the component's own header, or the link would lead
// to a different package.
void AS02Writer::checkTheVersionFileRefersToEveryComponent()
{
    const auto version = readHeader(member("Take 12.mxf"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->preface()->getOperationalPattern(), mxf::kOp1bExternalMultiTrack);
    const mxf::MaterialPackage* material = mxf::materialPackageOf(*version);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getName(), "Take 12");
    const auto tracks = material->getTracks();
    // The timecode track comes first, then one track for each component; the loop indexes tracks[k
    // + 1] and needs all five.
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(tracks[0]->getTrackName(), "Timecode");
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(kComponents[k]);
        const auto component = readHeader(member(kComponents[k]));
        ASSERT_TRUE(component);
        ASSERT_TRUE(mxf::topFilePackage(*component));
        // Looks up the component's own identifier in the version file. If no package has it, the
        // cast of the null result is null as well and the assertion reports it.
        auto* file = dynamic_cast<mxf::SourcePackage*>(mxf::findPackage(*version, mxf::topFilePackage(*component)->getPackageUID()));
        ASSERT_TRUE(file);
        auto* sequence = dynamic_cast<mxf::Sequence*>(tracks[k + 1]->getSequence());
        ASSERT_TRUE(sequence);
        EXPECT_EQ(sequence->getDuration(), kFrames);
        auto* clip = dynamic_cast<mxf::SourceClip*>(sequence->getStructuralComponents().front());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->getSourcePackageID(), file->getPackageUID());
        const auto locators = file->getDescriptor()->getLocators();
        ASSERT_EQ(locators.size(), 1u);
        // The locator is relative to the bundle and keeps the space as it is, so the references
        // hold when the whole folder is moved.
        EXPECT_EQ(dynamic_cast<mxf::NetworkLocator*>(locators.front())->getURLString(), kComponents[k]);
    }
}

// Compares the manifest column by column with lists in the expected order, so a missing, extra or
// misplaced file shows up in each column.
void AS02Writer::checkTheManifestListsEveryFileWithItsIdentifierAndSize()
{
    // With --noout xmllint prints nothing for a well-formed file, so any text at all is an error.
    for (const char* xml : {"manifest.xml", "shim.xml"})
        EXPECT_EQ(runTool("xmllint --noout " + shellQuote(member(xml)) + " 2>&1"), "") << xml;
    EXPECT_EQ(xpathText(member("shim.xml"), "string(/*[local-name()='Shim']/*[local-name()='ApplicationSpec'])"), "AS-02");
    // local-name() matches elements whatever their namespace, which a plain element name in XPath
    // would not do.
    const std::string file = "/*[local-name()='Manifest']/*[local-name()='FileList']/*[local-name()='File']";
    // The manifest's own order: the shim and the media folder, the four components, and the
    // version file at the end. `roles` must keep the same order.
    const std::vector<std::string> paths = {"shim.xml",     "media",        kComponents[0], kComponents[1],
                                            kComponents[2], kComponents[3], "Take 12.mxf"};
    const std::vector<std::string> roles = {"shim",             "folder",           "essencecomponent", "essencecomponent",
                                            "essencecomponent", "essencecomponent", "version"};
    // Each child of the File elements in one call, one value a line.
    auto column = [&](const char* child) {
        return xpathText(member("manifest.xml"), file + "/*[local-name()='" + child + "']/text()");
    };
    std::string expectedPaths, expectedRoles, expectedSizes, expectedComponentIds;
    for (size_t k = 0; k < paths.size(); ++k) {
        // Values are parted by line breaks with none after the last, which is the form the query
        // results are compared in.
        const char* end = k + 1 < paths.size() ? "\n" : "";
        expectedPaths += paths[k] + end;
        expectedRoles += roles[k] + end;
        // Row 1 is the media folder, listed with size 0; file_size is not asked for it, as it
        // gives no portable answer for a directory. The other sizes are those of the files on disk
        // after close.
        expectedSizes += (k == 1 ? "0" : std::to_string(std::filesystem::file_size(member(paths[k])))) + end;
    }
    EXPECT_EQ(column("Path"), expectedPaths);
    EXPECT_EQ(column("Role"), expectedRoles);
    EXPECT_EQ(column("Size"), expectedSizes);
    // The added line break gives the last identifier the same ending as the others, so the search
    // below can demand that an identifier ends its line.
    const std::string ids = column("FileID") + "\n";
    // Rows 2 to 5 are the components. Their identifiers are made during recording, so they are
    // read from each header and not written out here.
    for (size_t k = 2; k <= 5; ++k) {
        const auto component = readHeader(member(paths[k]));
        ASSERT_TRUE(component && mxf::topFilePackage(*component));
        EXPECT_NE(ids.find(as02UmidText(mxf::topFilePackage(*component)->getPackageUID()) + "\n"), std::string::npos);
    }
}

// One recording serves every check.
TEST_F(AS02Writer, EveryFileOfTheBundleReadsBack)
{
    {
        SCOPED_TRACE("strict reader");
        for (const char* component : kComponents)
            expectCompleteForAStrictReader(member(component), kFrames);
        // The version file is held to the full length as well, although its pictures and sound lie
        // in the components.
        expectCompleteForAStrictReader(member("Take 12.mxf"), kFrames);
    }
    {
        SCOPED_TRACE("components");
        checkEveryComponentDecodesAndTheSoundFollowsTheCadence();
    }
    {
        SCOPED_TRACE("version file");
        checkTheVersionFileRefersToEveryComponent();
    }
    {
        SCOPED_TRACE("manifest");
        checkTheManifestListsEveryFileWithItsIdentifierAndSize();
    }
}

TEST(AS02VbiLines, TheFramesRawVbiLinesGoToAVbiDataComponent)
{
    TempFolder folder;
    std::vector<std::vector<uint8_t>> pictures =
        proresFrames(folder, "testsrc2=s=320x180:r=30000/1001,noise=alls=20:allf=t", 3);
    ASSERT_EQ(pictures.size(), 3u);
    // Starts from the common settings and changes the caption mode and the sound. With no
    // channels, writeFrame below is given no sound buffer.
    TessarayEncoderParams params = proresParams();
    params.closedCaptions = 4; // raw VBI lines
    params.numAudioChannels = 0;
    const std::string bundle = folder / "Take 13";
    TessarayAS02Writer writer;
    ASSERT_TRUE(writer.open(bundle, params));
    // Line 21 with 6 samples, on the second frame only.
    const uint8_t record[] = {0x00, 0x00, 0x00, 0x15, 0x06, 0x10, 0x80, 0xEB, 0x10, 0x80, 0xEB};
    for (size_t frame = 0; frame < pictures.size(); ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(pictures[frame].data(), pictures[frame].size(), nullptr, false, nullptr);
        video->setUsedLength(pictures[frame].size());
        // The middle one of three frames, so an empty element lies both before and after the one
        // with the line.
        if (frame == 1)
            carryAncillary(*video, record, sizeof record);
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, video, nullptr, TessarayTimecode(1, 0, 0, int(frame), true, 30), bytes));
    }
    writer.close();

    const std::string vbi = bundle + "/media/Take 13_vbi0.mxf";
    // The caption mode chooses one kind of data component; the ancillary one must not be made
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(bundle + "/media/Take 13_vanc0.mxf"));
    EXPECT_EQ(runTool("ffprobe -v error -show_entries format=nb_streams -of csv=p=0 " + shellQuote(vbi)), "1\n");
    const auto header = readHeader(vbi);
    ASSERT_TRUE(header && mxf::topFilePackage(*header));
    auto* descriptor = dynamic_cast<mxf::VBIDataDescriptor*>(mxf::topFilePackage(*header)->getDescriptor());
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->getEssenceContainer(), mxf::kEcVbiData);

    // Empty elements, and the line's: count, 14 header bytes and the samples in 8 array slots.
    const std::string data = folder / "vbi.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(vbi) + " -map 0:d -c copy -f data -y " + shellQuote(data)), 0);
    const std::vector<uint8_t> elements = readFileBytes(data);
    // 4 + 24 + 4 = 32 bytes, one element for each of the three frames.
    ASSERT_EQ(elements.size(), 4u + (2 + 14 + 8) + 4u);
    // Skips the first frame's empty element and takes the 24 bytes of the second. The six samples
    // close with two zero bytes that fill the eight slots.
    const std::vector<uint8_t> line(elements.begin() + 4, elements.begin() + 4 + 24);
    EXPECT_EQ(line, (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x15, 0x01, 0x04, 0x00, 0x06, 0x00, 0x00, 0x00, 0x08, 0x00,
                                          0x00, 0x00, 0x01, 0x10, 0x80, 0xEB, 0x10, 0x80, 0xEB, 0x00, 0x00}));

    const auto version = readHeader(bundle + "/Take 13.mxf");
    ASSERT_TRUE(version && mxf::materialPackageOf(*version));
    EXPECT_EQ(mxf::materialPackageOf(*version)->getTracks().size(), 3u); // timecode, picture, VBI
}

// The components' timecode tracks count at the edit rate's base: a first frame's timecode is
// kept as it is where the take's rate is its base, and counted in frames where the timecode
// counts fields.
TEST(AS02Timecode, TheBundleStartsAtTheFirstFramesTimecode)
{
    TempFolder folder;
    std::vector<std::vector<uint8_t>> pictures = proresFrames(folder, "testsrc2=s=320x180:r=60000/1001", 2);
    ASSERT_EQ(pictures.size(), 2u);
    // All three must read back as frame 02. The first two already count in frames at their own
    // rate; in the third, 4 counted in fields at base 60 is 4 / 2 = 2 at base 30.
    const struct {
        const char* name;
        TessarayResolution_t resolution;
        TessarayTimecode first;
    } kCases[] = {
        {"720p5994", TsyResolution::HD720p, TessarayTimecode(15, 40, 19, 2, false, 60)},
        {"1080i2997", TsyResolution::HD1080i, TessarayTimecode(15, 40, 19, 2, false, 30)},
        {"1080i2997InFields", TsyResolution::HD1080i, TessarayTimecode(15, 40, 19, 4, false, 60)},
    };
    for (const auto& c : kCases) {
        TessarayEncoderParams params = proresParams();
        // The coded pictures stay 320 by 180 in every case. The raster in the settings is what
        // makes the same 59.94 rate mean frames for 720p and fields for 1080i.
        params.resolution = c.resolution;
        params.frameRate = TsyRate::Fps59_94;
        params.numAudioChannels = 0;
        params.closedCaptions = 0;
        const std::string bundle = folder / c.name;
        TessarayAS02Writer writer;
        ASSERT_TRUE(writer.open(bundle, params)) << c.name;
        for (std::vector<uint8_t>& picture : pictures) {
            auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
            video->setUsedLength(picture.size());
            int32_t bytes = 0;
            // Both frames carry the same timecode, since the check looks at the start alone.
            ASSERT_TRUE(writer.writeFrame(0, video, nullptr, c.first, bytes)) << c.name;
        }
        writer.close();
        // The colon before the frame number is how ffprobe shows a timecode that does not drop
        // frames, as given in the cases.
        EXPECT_EQ(runTool("ffprobe -v error -show_entries format_tags=timecode -of csv=p=0 " +
                          shellQuote(bundle + "/media/" + c.name + "_v0.mxf")),
                  "15:40:19:02\n")
            << c.name;
    }
}

// At 59.94 frames a second the input's five-frame cadence of sound samples is not the one the
// components' packages follow, so the sound of a take can end a sample short of its pictures'
// packages: the pair then ends with that much silence rather than a frame short.
TEST(AS02Sound, EveryPairHoldsAFrameForEveryPicture)
{
    // At 48 kHz three frames of 59.94 last 2402.4 samples. A take that ends between whole samples
    // is where two cadences can differ by one.
    constexpr int kTakeFrames = 3;
    TempFolder folder;
    std::vector<std::vector<uint8_t>> pictures = proresFrames(folder, "testsrc2=s=320x180:r=60000/1001", kTakeFrames);
    ASSERT_EQ(pictures.size(), size_t{kTakeFrames});
    TessarayEncoderParams params = proresParams();
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps59_94;
    params.numAudioChannels = 2;
    params.closedCaptions = 0;
    const std::string bundle = folder / "Take 14";
    TessarayAS02Writer writer;
    ASSERT_TRUE(writer.open(bundle, params));
    std::vector<uint8_t> fed;
    for (int frame = 0; frame < kTakeFrames; ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(pictures[frame].data(), pictures[frame].size(), nullptr, false, nullptr);
        video->setUsedLength(pictures[frame].size());
        const uint32_t samples = getAudioSamplesForFrame(frame, TsyRate::Fps59_94, false);
        std::vector<uint8_t> sound(size_t{samples} * 6);
        // Values run from 1 to 251 and start over, so no fed byte is zero and the silence at the
        // end can be told apart. The pattern carries on across frames through fed.size(), which is
        // why `fed` grows only after this loop.
        for (size_t i = 0; i < sound.size(); ++i)
            sound[i] = static_cast<uint8_t>(1 + (fed.size() + i) % 251);
        fed.insert(fed.end(), sound.begin(), sound.end());
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), 2, samples, 3, nullptr, 0, false, nullptr);
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, false, 60), bytes)) << frame;
    }
    writer.close();

    const std::string pair = bundle + "/media/Take 14_a0.mxf";
    // Holds the pair to three edit units, so a last frame that was dropped for want of a sample
    // would fail here.
    expectCompleteForAStrictReader(pair, kTakeFrames);
    const std::string pcm = folder / "pair.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(pair) + " -map 0:a -c copy -f s24le -y " + shellQuote(pcm)), 0);
    const std::vector<uint8_t> got = readFileBytes(pcm);
    // Needed before the comparison: std::equal reads as many bytes from `got` as `fed` has and
    // would run past a shorter result.
    ASSERT_GE(got.size(), fed.size());
    EXPECT_TRUE(std::equal(fed.begin(), fed.end(), got.begin())) << "every sample fed, in place";
    // An empty remainder passes too, so the test does not depend on the take really ending short.
    EXPECT_TRUE(std::all_of(got.begin() + static_cast<ptrdiff_t>(fed.size()), got.end(), [](uint8_t b) { return b == 0; }))
        << got.size() - fed.size() << " bytes of silence after them";
}

TEST(AS02Texts, IdentifiersAndDatesHaveTheirTextForms)
{
    mxf::Uuid uuid;
    mxf::Umid umid;
    // Each byte gets its own value, so a swapped or skipped byte changes the text. The UUID has 16
    // bytes, the last 0x11 * 15 = 0xff; the UMID has 32 and ends at 0xa0 + 31 = 0xbf.
    for (uint8_t k = 0; k < 32; ++k) {
        if (k < 16)
            uuid.bytes[k] = static_cast<uint8_t>(0x11 * k);
        umid.bytes[k] = static_cast<uint8_t>(0xa0 + k);
    }
    EXPECT_EQ(as02UuidText(uuid), "urn:uuid:00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(as02UmidText(umid), "urn:smpte:umid:a0a1a2a3.a4a5a6a7.a8a9aaab.acadaeaf.b0b1b2b3.b4b5b6b7.b8b9babb.bcbdbebf");
    // Single digits are padded to two places, and the last of the seven values, 100, leaves no
    // trace in the text.
    EXPECT_EQ(as02DateText({2016, 3, 5, 7, 8, 9, 100}), "2016-03-05T07:08:09");
}

// Member names come from the take's folder name: one that would reach outside the bundle, or
// name no file, is refused before anything is made; so are settings the bundle cannot record.
TEST(AS02Refusal, AFolderNameThatCannotNameMembersMakesNothing)
{
    TempFolder folder;
    // A trailing slash is accepted, as a name still comes before it. Two dots are refused even
    // inside a name, and so is a backslash; the root and the empty path leave no name to build on.
    const struct {
        std::string path;
        bool accepted;
    } kCases[] = {
        {folder / "Take 1", true}, {folder / "Take 1/", true}, {folder / "..", false},   {folder / "a..b", false},
        {folder / ".", false},     {"/", false},               {folder / "a\\b", false}, {"", false},
    };
    for (const auto& c : kCases) {
        TessarayAS02Writer writer;
        EXPECT_EQ(writer.open(c.path, proresParams()), c.accepted) << c.path;
    }
    // The folder name is a good one, so the refusal can come only from the frame rate.
    TessarayEncoderParams unknownRate = proresParams();
    unknownRate.frameRate = 9;
    TessarayAS02Writer writer;
    EXPECT_FALSE(writer.open(folder / "Take 2", unknownRate));
    // Covers the accepted names as well: a writer that was opened and dropped without a frame
    // leaves nothing in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
