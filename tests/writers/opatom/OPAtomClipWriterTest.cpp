// The OP-Atom clip writer: clips of a second and a few frames of every picture coding FFmpeg
// decodes, with four audio channels, as FFmpeg and MediaInfo read them; names and operational
// patterns by track count; what an open refuses and what a failed open leaves; and the AAF file's
// rewrites while the clip grows.

#include "OPAtomCodedFrames.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/PackageUtils.h"
#include "readers/mxf_reader/OPAtomClipReader.h"
#include "utils/PathHelpers.h"
#include "writers/opatom/OPAtomClipWriter.h"

#include "../../support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

using namespace mxf;
using testing::HasSubstr;

namespace {

constexpr int32_t kBytesPerSample = 3;

std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// The samples of one channel that go with frame `frame` at `rate`.
uint32_t samplesBefore(int frame, const Rational& rate)
{
    return uint32_t(int64_t{frame} * 48000 * rate.denominator / rate.numerator);
}

// A clip of one picture track of `essenceType` and `channels` audio channels of 3 bytes a
// sample, named "Take1".
TessarayWriterFileSet fileSetOf(int32_t essenceType, const Rational& rate, int32_t width, int32_t height,
                                int32_t channels)
{
    TessarayWriterFileSet fileSet;
    fileSet.essenceTypes = {essenceType};
    fileSet.tapeName = "TAPE 07";
    fileSet.clipName = "Take1";
    fileSet.editRate = rate;
    fileSet.storedWidth = width;
    fileSet.storedHeight = height;
    fileSet.componentDepth = 8;
    fileSet.audioEssenceType = channels ? 105 : 0;
    fileSet.audioTrackCount = channels;
    fileSet.audioBytesPerSample = kBytesPerSample;
    fileSet.startTimecode.hours = 10;
    return fileSet;
}

// DNxHD 720p at 50 frames a second, 1 frame of our encoder written as often as needed.
TessarayWriterFileSet dnxFileSet(int32_t channels)
{
    TessarayWriterFileSet fileSet = fileSetOf(26, {50, 1}, DnxFrames::kWidth, DnxFrames::kHeight, channels);
    fileSet.dnxCompressionId = DnxFrames::kCompressionId;
    return fileSet;
}

// The material package UMID as ffprobe tags it.
std::string materialUmidTag(const std::string& path)
{
    return runTool("ffprobe -v error -show_entries format_tags=material_package_umid -of default=nw=1:nk=1 " +
                   shellQuote(path));
}

std::string umidTag(const Umid& umid)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (uint8_t byte : umid.bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text + "\n";
}

// _EWC_KNOWN_MEDIA_DUR of the AAF file's material package; none in the final form.
std::optional<int32_t> knownMediaDuration(const std::string& aafPath)
{
    ReadHeader read(aafPath);
    for (MetadataSet* set : materialPackageOf(*read.header)->getRefArray("MobAttributeList")) {
        auto* bundle = dynamic_cast<AvidTaggedValue*>(set);
        if (!bundle || bundle->getName() != "_EWC_BUNDLE")
            continue;
        for (AvidTaggedValue* attribute : bundle->getAttributes()) {
            if (attribute->getName() == "_EWC_KNOWN_MEDIA_DUR")
                return attribute->getInt32Value();
        }
    }
    return std::nullopt;
}

struct CodecCase {
    const char* name;
    int32_t essenceType;
    Rational editRate;
    int32_t storedWidth;
    int32_t storedHeight;
    int32_t bitRate;
    int32_t dnxCompressionId;
    std::function<std::vector<Bytes>(int count)> frames;
    // The decoder FFmpeg chooses.
    const char* codecName;
};

void PrintTo(const CodecCase& c, std::ostream* out)
{
    *out << c.name;
}

// A clip's frames: past the refresh the writer makes once a second of frames, and at 59.94 frames a
// second through a whole five-frame cadence of sound samples after it.
int clipFrames(const CodecCase& c)
{
    return (c.editRate.numerator + c.editRate.denominator - 1) / c.editRate.denominator + 5;
}

std::vector<Bytes> dnxFrames(int count)
{
    DnxFrames dnx;
    std::vector<Bytes> frames;
    for (int f = 0; dnx.ready() && f < count; ++f)
        frames.push_back(dnx.frame(f));
    return frames;
}

std::vector<Bytes> uyvyFrames(int count)
{
    std::mt19937 random(31);
    std::vector<Bytes> frames;
    for (int f = 0; f < count; ++f)
        frames.push_back(movingNoisyUyvy(720, 576, f, random));
    return frames;
}

const CodecCase kCodecCases[] = {
    {"DNxHD", 26, {50, 1}, DnxFrames::kWidth, DnxFrames::kHeight, 0, DnxFrames::kCompressionId, dnxFrames, "dnxhd"},
    {"ProRes", 102, {25, 1}, 640, 360, 0, 0, [](int count) { return proresFrames(640, 360, count); }, "prores"},
    {"XDCAM", 1, {25, 1}, 1920, 540, 50000000, 0, [](int count) { return xdcamFrames(count); }, "mpeg2video"},
    {"AVCIntra", 20, {60000, 1001}, 960, 720, 0, 0, [](int count) { return avcIntraFrames(count); }, "h264"},
    {"DVCPROHD", 42, {50, 1}, 960, 720, 0, 0,
     [](int count) {
         return toolkitFrames<TessarayDVCEncoder>(TsyCodec::DV, TsyResolution::HD720p, TsyRate::Fps50, 1302, count);
     },
     "dvvideo"},
    {"IMX", 13, {25, 1}, 720, 304, 0, 0,
     [](int count) {
         return toolkitFrames<TessarayIMXEncoder>(TsyCodec::MpegIMX, TsyResolution::PAL, TsyRate::Fps50, 1502, count);
     },
     "mpeg2video"},
    {"Uncompressed", 71, {25, 1}, 720, 576, 0, 0, uyvyFrames, "rawvideo"},
};

class OPAtomClipCodecs : public testing::TestWithParam<CodecCase> {};

TEST_P(OPAtomClipCodecs, ASecondOfFramesAndFourChannelsReadBackThroughOutsideToolsAndOurReader)
{
    constexpr int kChannels = 4;
    const CodecCase& c = GetParam();
    const int clipLength = clipFrames(c);
    const std::vector<Bytes> frames = c.frames(clipLength);
    ASSERT_EQ(frames.size(), size_t(clipLength));
    TempFolder folder;
    const std::string base = folder / "Take1";
    TessarayWriterFileSet fileSet = fileSetOf(c.essenceType, c.editRate, c.storedWidth, c.storedHeight, kChannels);
    fileSet.bitRate = c.bitRate;
    fileSet.dnxCompressionId = c.dnxCompressionId;

    std::vector<std::string> pictureSums;
    Bytes sound[kChannels];
    OPAtomClipWriter writer;
    ASSERT_TRUE(writer.open(base, fileSet));
    for (int f = 0; f < clipLength; ++f) {
        const Bytes& frame = frames[size_t(f)];
        pictureSums.push_back(MediaFixtures::md5(frame.data(), frame.size()));
        ASSERT_TRUE(writer.writeVideo(0, frame.data(), uint32_t(frame.size())));
        const uint32_t first = samplesBefore(f, c.editRate);
        for (int ch = 0; ch < kChannels; ++ch) {
            const Bytes samples = noisyTone(samplesBefore(f + 1, c.editRate) - first, ch, first);
            sound[ch].insert(sound[ch].end(), samples.begin(), samples.end());
            ASSERT_TRUE(writer.writeAudio(uint32_t(ch), samples.data(), uint32_t(samples.size())));
        }
    }
    writer.close();

    const std::string picture = base + "_V01.mxf";
    const std::vector<std::string> audio = {base + "_A01.mxf", base + "_A02.mxf", base + "_A03.mxf",
                                            base + "_A04.mxf"};
    EXPECT_EQ(writer.getVideoFileNames(), std::vector<std::string>{picture});
    EXPECT_EQ(writer.getAudioFileNames(), audio);
    EXPECT_EQ(writer.getAAFPath(), base + ".aaf");
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"Take1.aaf", "Take1_V01.mxf", "Take1_A01.mxf",
                                                             "Take1_A02.mxf", "Take1_A03.mxf", "Take1_A04.mxf"}));

    EXPECT_EQ(probe(picture, "stream=codec_name,nb_read_frames"),
              std::string("codec_name=") + c.codecName + "\nnb_read_frames=" + std::to_string(clipLength) + "\n");
    EXPECT_EQ(pictureMd5s(picture), pictureSums);
    // The program's own reader, which plays the take back, hands out the same pictures.
    std::unique_ptr<OPAtomClipReader> reader;
    const auto [opened, failedFile] = OPAtomClipReader::Open({picture}, reader);
    ASSERT_EQ(opened, OP_ATOM_SUCCESS) << failedFile << ": " << OPAtomClipReader::ErrorToString(opened);
    std::vector<std::string> readSums;
    while (const OPAtomContentPackage* package = reader->Read())
        readSums.push_back(MediaFixtures::md5(package->GetEssenceDataIBytes(0), package->GetEssenceDataISize(0)));
    EXPECT_EQ(readSums, pictureSums);
    EXPECT_THAT(probe(picture, "format_tags=operational_pattern_ul"), HasSubstr("0d010201.10020000"));
    // The tape's timecode, which FFmpeg finds in the tape package's Sequence.
    EXPECT_EQ(probe(picture, "stream_tags=timecode"), "TAG:timecode=10:00:00:00\n");
    EXPECT_EQ(mediaInfoFormat(base + ".aaf"), "MXF OP-Atom Closed / Complete\n");
    for (int ch = 0; ch < kChannels; ++ch) {
        SCOPED_TRACE(audio[size_t(ch)]);
        EXPECT_EQ(probe(audio[size_t(ch)], "stream=codec_name,sample_rate,channels"),
                  "codec_name=pcm_s24le\nsample_rate=48000\nchannels=1\n");
        EXPECT_EQ(soundMd5(audio[size_t(ch)]), MediaFixtures::md5(sound[ch].data(), sound[ch].size()));
    }

    ReadHeader aaf(base + ".aaf");
    const std::string materialUmid = umidTag(materialPackageOf(*aaf.header)->getPackageUID());
    std::vector<std::string> trackFiles = audio;
    trackFiles.insert(trackFiles.begin(), picture);
    for (const std::string& path : trackFiles) {
        SCOPED_TRACE(path);
        EXPECT_EQ(decodeErrors(path), "");
        EXPECT_EQ(mediaInfoFormat(path), "MXF OP-Atom Closed / Complete\n");
        EXPECT_EQ(materialUmidTag(path), materialUmid);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, OPAtomClipCodecs, testing::ValuesIn(kCodecCases),
                         [](const testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// The track count chooses the label; audio tracks are numbered after the picture track and
// counted from 1 among themselves; the AAF file waits for close.
TEST(OPAtomClipWriter, TrackCountsNameTheFilesAndChooseTheOperationalPattern)
{
    DnxFrames dnx;
    ASSERT_TRUE(dnx.ready());
    const Bytes frame = dnx.frame(0);
    const struct {
        int32_t channels;
        const char* label;
        const char* lastFile;
    } cases[] = {
        {0, "0d010201.10000000", "Take1_V01.mxf"},
        {2, "0d010201.10020000", "Take1_A02.mxf"},
        {12, "0d010201.10020000", "Take1_A12.mxf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        TempFolder folder;
        const std::string base = folder / "Take1";
        OPAtomClipWriter writer;
        ASSERT_TRUE(writer.open(base, dnxFileSet(c.channels)));
        const Bytes samples = noisyTone(960, 0, 0);
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(writer.writeVideo(0, frame.data(), uint32_t(frame.size())));
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_TRUE(writer.writeAudio(uint32_t(ch), samples.data(), uint32_t(samples.size())));
        }
        // The AAF file names the clip's files from the start.
        EXPECT_TRUE(exists(base + ".aaf"));
        writer.close();
        writer.close();

        EXPECT_EQ(filesIn(folder.path()).size(), size_t(c.channels) + 2);
        EXPECT_TRUE(exists(base + ".aaf"));
        const std::vector<std::string> audio = writer.getAudioFileNames();
        ASSERT_EQ(audio.size(), size_t(c.channels));
        EXPECT_EQ(getFileName(c.channels ? audio.back() : writer.getVideoFileNames().back()), c.lastFile);
        EXPECT_THAT(probe(base + "_V01.mxf", "format_tags=operational_pattern_ul"), HasSubstr(c.label));
        if (c.channels == 2) {
            ReadHeader read(base + "_A02.mxf");
            std::vector<uint32_t> ids, numbers;
            for (GenericTrack* track : materialPackageOf(*read.header)->getTracks()) {
                ids.push_back(track->getTrackID());
                numbers.push_back(track->getTrackNumber());
            }
            // The file's own track first, then the clip's others in order.
            EXPECT_EQ(ids, (std::vector<uint32_t>{3, 1, 2}));
            EXPECT_EQ(numbers, (std::vector<uint32_t>{2, 1, 1}));
        }
    }
}

// Each refusal comes before the disk is touched: the folder stays empty and no file is named.
TEST(OPAtomClipWriter, OpenRefusesWhatItCannotWriteSafelyBeforeTouchingTheDisk)
{
    using Change = std::function<void(TessarayWriterFileSet&, std::string& baseName)>;
    const auto essenceType = [](int32_t code) -> Change {
        return [code](TessarayWriterFileSet& set, std::string&) { set.essenceTypes = {code}; };
    };
    const auto clipName = [](const char* name) -> Change {
        return [name](TessarayWriterFileSet& set, std::string& baseName) { set.clipName = baseName = name; };
    };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"essence type 23", essenceType(23)},
        {"essence type 33", essenceType(33)},
        {"essence type 79", essenceType(79)},
        {"PCM as a picture", essenceType(105)},
        {"essence type 116", essenceType(116)},
        {"audio other than PCM", [](TessarayWriterFileSet& set, std::string&) { set.audioEssenceType = 104; }},
        {"one byte a sample", [](TessarayWriterFileSet& set, std::string&) { set.audioBytesPerSample = 1; }},
        {"no track", [](TessarayWriterFileSet& set, std::string&) {
             set.essenceTypes.clear();
             set.audioTrackCount = 0;
         }},
        {"clip name climbing out", clipName("../Take1")},
        {"clip name with a folder", clipName("sub/Take1")},
        {"clip name with a backslash", clipName("sub\\Take1")},
        {"clip name ..", clipName("..")},
        {"empty clip name", clipName("")},
        {"base name climbing out", [](TessarayWriterFileSet&, std::string& baseName) { baseName = ".."; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder parent;
        const std::string folder = parent / "media";
        std::filesystem::create_directory(folder);
        TessarayWriterFileSet fileSet = dnxFileSet(2);
        std::string baseName = fileSet.clipName;
        c.change(fileSet, baseName);
        OPAtomClipWriter writer;
        EXPECT_FALSE(writer.open(folder + "/" + baseName, fileSet));
        EXPECT_FALSE(writer.isOpen());
        const uint8_t byte = 0;
        EXPECT_FALSE(writer.writeVideo(0, &byte, 1));
        EXPECT_FALSE(writer.writeAudio(0, &byte, 1));
        writer.close();
        EXPECT_TRUE(writer.getVideoFileNames().empty());
        EXPECT_TRUE(writer.getAudioFileNames().empty());
        EXPECT_EQ(writer.getAAFPath(), "");
        EXPECT_EQ(filesIn(parent.path()), std::set<std::string>{"media"});
        EXPECT_TRUE(filesIn(folder).empty());
    }
}

// A track file that cannot be made fails the open: the files the other tracks started are
// removed, what was there before stays, and no AAF file is written.
TEST(OPAtomClipWriter, AFailedOpenLeavesNoFileItStarted)
{
    TempFolder folder;
    const std::string base = folder / "Take1";
    std::filesystem::create_directory(base + "_A01.mxf");
    {
        OPAtomClipWriter writer;
        EXPECT_FALSE(writer.open(base, dnxFileSet(2)));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"Take1_A01.mxf"});
        EXPECT_TRUE(writer.getVideoFileNames().empty());
        const uint8_t byte = 0;
        EXPECT_FALSE(writer.writeVideo(0, &byte, 1));
        writer.close();
        EXPECT_FALSE(writer.open(base, dnxFileSet(2)));
    }
    EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"Take1_A01.mxf"});
    EXPECT_TRUE(std::filesystem::is_directory(base + "_A01.mxf"));
}

// With edit-while-capture the AAF file is written before the first frame and before every
// 128th after it, with the frames written so far; destroying the writer closes the clip.
TEST(OPAtomClipWriter, EditWhileCaptureRewritesTheAafBeforeEvery128thFrame)
{
    DnxFrames dnx;
    ASSERT_TRUE(dnx.ready());
    const Bytes frame = dnx.frame(0);
    TempFolder folder;
    const std::string base = folder / "Take1";
    const std::string aafPath = base + ".aaf";
    TessarayWriterFileSet fileSet = dnxFileSet(1);
    fileSet.editWhileCapture = 1;
    auto writer = std::make_unique<OPAtomClipWriter>();
    ASSERT_TRUE(writer->open(base, fileSet));
    EXPECT_FALSE(exists(aafPath));

    const Bytes samples = noisyTone(960, 0, 0);
    Bytes afterFirst;
    for (int f = 1; f <= 257; ++f) {
        ASSERT_TRUE(writer->writeVideo(0, frame.data(), uint32_t(frame.size())));
        ASSERT_TRUE(writer->writeAudio(0, samples.data(), uint32_t(samples.size())));
        SCOPED_TRACE(f);
        if (f == 1) {
            ASSERT_TRUE(exists(aafPath));
            EXPECT_EQ(knownMediaDuration(aafPath), std::nullopt);
            afterFirst = readFileBytes(aafPath);
        } else if (f == 128) {
            EXPECT_EQ(readFileBytes(aafPath), afterFirst);
        } else if (f == 129) {
            EXPECT_EQ(knownMediaDuration(aafPath), 128);
        } else if (f == 257) {
            EXPECT_EQ(knownMediaDuration(aafPath), 256);
        }
    }
    writer.reset();

    EXPECT_EQ(knownMediaDuration(aafPath), std::nullopt);
    ReadHeader aaf(aafPath);
    EXPECT_EQ(trackDuration(*materialPackageOf(*aaf.header)->getTracks().at(0)), 257);
    for (const char* suffix : {"_V01.mxf", "_A01.mxf"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(mediaInfoFormat(base + suffix), "MXF OP-Atom Closed / Complete\n");
    }
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"Take1.aaf", "Take1_V01.mxf", "Take1_A01.mxf"}));
}

// A video write that the track refuses (a v210 frame shorter than its lines) still counts
// towards the next AAF rewrite.
TEST(OPAtomClipWriter, RefusedVideoWritesAdvanceTheFrameCounter)
{
    TempFolder folder;
    const std::string base = folder / "Take1";
    TessarayWriterFileSet fileSet = fileSetOf(75, {50, 1}, 1280, 720, 0);
    fileSet.componentDepth = 10;
    fileSet.editWhileCapture = 1;
    OPAtomClipWriter writer;
    ASSERT_TRUE(writer.open(base, fileSet));
    const Bytes frame(size_t(3456) * 720, 0x40);
    ASSERT_TRUE(writer.writeVideo(0, frame.data(), uint32_t(frame.size())));
    for (int f = 2; f <= OPAtomClipWriter::kAafRewriteInterval; ++f)
        ASSERT_FALSE(writer.writeVideo(0, frame.data(), 1));
    EXPECT_EQ(knownMediaDuration(base + ".aaf"), std::nullopt);
    EXPECT_FALSE(writer.writeVideo(0, frame.data(), 1));
    EXPECT_EQ(knownMediaDuration(base + ".aaf"), OPAtomClipWriter::kAafRewriteInterval);
}

} // namespace

namespace {

// The samples FFmpeg decodes from a sound track file of 3 bytes a sample.
int64_t decodedSamples(const std::string& path)
{
    const std::string bytes =
        runTool("ffmpeg -v error -i " + shellQuote(path) + " -f s24le -c:a pcm_s24le - | wc -c");
    return std::atoll(bytes.c_str()) / kBytesPerSample;
}

// A copy of the open clip's files is what a crash or a kill leaves.
std::string copyOfTheOpenClip(const TempFolder& folder)
{
    const std::string left = folder / "left";
    std::filesystem::create_directory(left);
    for (const std::string& name : filesIn(folder.path())) {
        if (name != "left")
            std::filesystem::copy_file(folder / name, left + "/" + name);
    }
    return left;
}

// A recording that ends without close (a crash, a kill) leaves the files as they are on the disk
// while the clip is open: a copy of them then is what it leaves. They hold every frame up to the
// last refresh, a second of frames, in every track, and the AAF file names them.
TEST(OPAtomClipWriter, AClipNeverClosedKeepsTheFramesOfItsLastRefresh)
{
    constexpr int kRefreshFrames = 50;
    constexpr int kChannels = 2;
    DnxFrames dnx;
    const Bytes frame = dnx.frame(0);
    TempFolder folder;
    const std::string base = folder / "Take1";
    OPAtomClipWriter writer;
    ASSERT_TRUE(writer.open(base, dnxFileSet(kChannels)));
    const Bytes samples = noisyTone(960, 0, 0);
    for (int f = 0; f < kRefreshFrames + 3; ++f) {
        ASSERT_TRUE(writer.writeVideo(0, frame.data(), uint32_t(frame.size())));
        for (int ch = 0; ch < kChannels; ++ch)
            ASSERT_TRUE(writer.writeAudio(uint32_t(ch), samples.data(), uint32_t(samples.size())));
    }
    const std::string left = copyOfTheOpenClip(folder);

    const std::string video = left + "/Take1_V01.mxf";
    EXPECT_EQ(probe(video, "stream=nb_read_frames"), "nb_read_frames=" + std::to_string(kRefreshFrames) + "\n");
    EXPECT_EQ(decodeErrors(video), "");
    // The header says it may still change.
    EXPECT_EQ(mediaInfoFormat(video), "MXF OP-Atom Open / Incomplete\n");
    for (const char* sound : {"/Take1_A01.mxf", "/Take1_A02.mxf"}) {
        SCOPED_TRACE(sound);
        EXPECT_EQ(decodedSamples(left + sound), int64_t{kRefreshFrames} * 960);
    }
    ReadHeader aaf(left + "/Take1.aaf");
    for (GenericTrack* track : materialPackageOf(*aaf.header)->getTracks())
        EXPECT_EQ(trackDuration(*track), kRefreshFrames);
}

// Before the first refresh the files' header partitions already count their header metadata,
// so that a clip killed within its first second opens in a strict reader, with no frame yet.
TEST(OPAtomClipWriter, AClipKilledBeforeItsFirstRefreshHasItsHeaderWhole)
{
    DnxFrames dnx;
    const Bytes frame = dnx.frame(0);
    TempFolder folder;
    OPAtomClipWriter writer;
    ASSERT_TRUE(writer.open(folder / "Take1", dnxFileSet(1)));
    const Bytes samples = noisyTone(960, 0, 0);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(writer.writeVideo(0, frame.data(), uint32_t(frame.size())));
        ASSERT_TRUE(writer.writeAudio(0, samples.data(), uint32_t(samples.size())));
    }
    const std::string left = copyOfTheOpenClip(folder);
    for (const char* name : {"/Take1_V01.mxf", "/Take1_A01.mxf"}) {
        SCOPED_TRACE(name);
        ReadHeader read(left + name);
        EXPECT_GT(read.partition.headerByteCount, 0u);
        EXPECT_NO_THROW(read.header->preface());
        EXPECT_EQ(mediaInfoFormat(left + name), "MXF OP-Atom Open / Incomplete\n");
        EXPECT_THAT(probe(left + name, "stream=codec_type"), HasSubstr("codec_type="));
    }
}

} // namespace
