// Header metadata of files FFmpeg writes, read by our reader: the tracks, durations, edit
// rates, start timecode and descriptor values must be those ffprobe reports. Header metadata
// laid out as another writer might, with fill and dark items between its sets, reads whole.

#include "HandWrittenOPAtomFiles.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfFile.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace mxf;

namespace {

using Fields = std::map<std::string, std::string>;

// ffprobe's streams (key=value lines, one block per stream) and the format's timecode tag.
std::vector<Fields> probeStreams(const std::string& path, std::string* timecode)
{
    const std::string text = runTool("ffprobe -v error -show_streams -of default=noprint_wrappers=1 " +
                                     shellQuote(path));
    std::vector<Fields> streams;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (line.rfind("index=", 0) == 0)
            streams.emplace_back();
        if (!streams.empty())
            streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
    }
    *timecode = runTool("ffprobe -v error -show_entries format_tags=timecode -of default=nw=1:nk=1 " +
                        shellQuote(path));
    while (!timecode->empty() && timecode->back() == '\n')
        timecode->pop_back();
    return streams;
}

std::string timecodeText(int64_t frames, uint16_t base)
{
    char text[64];
    const int64_t perHour = 3600LL * base;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", int(frames / perHour), int(frames / (60 * base) % 60),
                  int(frames / base % 60), int(frames % base));
    return text;
}

struct Case {
    const char* name;
    const char* ffmpegArguments;
    const char* expectedTimecode;
};

const Case kCases[] = {
    {"op1a_dnxhr_pcm",
     "-f lavfi -i testsrc=s=256x144:r=25 -f lavfi -i sine=r=48000 -t 0.12 -c:v dnxhd -profile:v dnxhr_lb "
     "-pix_fmt yuv422p -c:a pcm_s16le -ac 2 -timecode 10:00:00:12 -f mxf",
     "10:00:00:12"},
    {"op1a_dnxhd_1080",
     "-f lavfi -i testsrc=s=1920x1080:r=25 -t 0.04 -c:v dnxhd -b:v 120M -pix_fmt yuv422p -f mxf", "00:00:00:00"},
    {"op1a_mpeg2_long_gop",
     "-f lavfi -i testsrc=s=320x240:r=25 -f lavfi -i sine=r=48000 -t 0.2 -c:v mpeg2video -g 3 -bf 1 "
     "-pix_fmt yuv422p -c:a pcm_s24le -f mxf",
     "00:00:00:00"},
    {"d10_imx50",
     "-f lavfi -i testsrc=s=720x608:r=25 -f lavfi -i sine=r=48000 -t 0.08 -c:v mpeg2video -pix_fmt yuv422p "
     "-intra_vlc 1 -non_linear_quant 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 "
     "-rc_init_occupancy 2000000 -dc 10 -g 1 -flags +ildct+low_delay -ps 1 -qmax 3 -c:a pcm_s16le -ac 2 "
     "-timecode 01:02:03:04 -f mxf_d10",
     "01:02:03:04"},
    {"opatom_dnxhr", "-f lavfi -i testsrc=s=256x144:r=25 -t 0.12 -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p "
                     "-f mxf_opatom",
     "00:00:00:00"},
    {"opatom_pcm24", "-f lavfi -i sine=r=48000 -t 0.1 -c:a pcm_s24le -f mxf_opatom", "00:00:00:00"},
};

class MxfForeignHeader : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(MxfForeignHeader, TracksDurationsTimecodeAndDescriptorsAreWhatFfprobeReports)
{
    const Case& c = GetParam();
    TempFolder folder;
    const std::string path = folder / (std::string(c.name) + ".mxf");
    ASSERT_EQ(runQuietly(std::string("ffmpeg -nostdin -v error -y ") + c.ffmpegArguments + " " + shellQuote(path)), 0);
    std::string probedTimecode;
    const std::vector<Fields> streams = probeStreams(path, &probedTimecode);
    ASSERT_FALSE(streams.empty());

    auto file = MxfFile::openRead(path);
    ASSERT_TRUE(file);
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*file, &partition));
    HeaderMetadata header;
    header.read(*file, partition.headerByteCount);

    MaterialPackage* material = materialPackageOf(header);
    ASSERT_NE(material, nullptr);
    TimecodeComponent* timecode = firstTimecodeComponent(*material, TimecodeSearch::InsideSequences);
    ASSERT_NE(timecode, nullptr);
    EXPECT_EQ(timecodeText(timecode->getStartTimecode(), timecode->getRoundedTimecodeBase()), c.expectedTimecode);
    if (!probedTimecode.empty()) {
        EXPECT_EQ(probedTimecode, c.expectedTimecode);
    }

    // ffprobe makes a stream of every material track that refers to essence, in track order.
    size_t index = 0;
    for (GenericTrack* generic : material->getTracks()) {
        auto* track = dynamic_cast<Track*>(generic);
        GenericTrack* sourceTrack = referencedTrack(header, *generic);
        if (!track || !sourceTrack)
            continue;
        auto* sourcePackage = dynamic_cast<SourcePackage*>(referencedPackage(header, *generic));
        ASSERT_NE(sourcePackage, nullptr);
        GenericDescriptor* descriptor = trackDescriptor(*sourcePackage, *sourceTrack);
        ASSERT_NE(descriptor, nullptr);
        ASSERT_LT(index, streams.size());
        const Fields& stream = streams[index++];
        SCOPED_TRACE("stream " + stream.at("index"));

        const Rational rate = track->getEditRate();
        const std::optional<int64_t> duration = trackDuration(*track);
        ASSERT_TRUE(duration.has_value());
        EXPECT_NEAR(double(*duration) * rate.denominator / rate.numerator, std::stod(stream.at("duration")), 1e-6);

        if (auto* picture = dynamic_cast<GenericPictureEssenceDescriptor*>(descriptor)) {
            EXPECT_EQ(stream.at("codec_type"), "video");
            EXPECT_EQ(stream.at("time_base"), std::to_string(rate.denominator) + "/" + std::to_string(rate.numerator));
            // ffprobe shows the size the decoder gives, which lies between the display
            // rectangle and the stored one (1080 lines of a 1088-line DNxHD frame, all 608
            // lines of a D-10 frame that displays 576); a frame of two fields stores the
            // height of one.
            const uint8_t layout = picture->getFrameLayout();
            const uint32_t fields = layout == 1 || layout == 3 ? 2 : 1;
            const uint32_t width = std::stoul(stream.at("width"));
            const uint32_t height = std::stoul(stream.at("height"));
            EXPECT_LE(width, picture->getStoredWidth());
            EXPECT_LE(height, picture->getStoredHeight() * fields);
            EXPECT_GE(width, picture->haveDisplayWidth() ? picture->getDisplayWidth() : picture->getStoredWidth());
            EXPECT_GE(height, (picture->haveDisplayHeight() ? picture->getDisplayHeight() : picture->getStoredHeight()) *
                                  fields);
        } else if (auto* sound = dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor)) {
            EXPECT_EQ(stream.at("codec_type"), "audio");
            const Rational samplingRate = sound->getAudioSamplingRate();
            EXPECT_EQ(std::to_string(samplingRate.numerator / samplingRate.denominator), stream.at("sample_rate"));
            EXPECT_EQ(std::to_string(sound->getChannelCount()), stream.at("channels"));
            EXPECT_EQ(std::to_string(sound->getQuantizationBits()), stream.at("bits_per_sample"));
        } else {
            ADD_FAILURE() << "descriptor of class " << descriptor->className();
        }
    }
    EXPECT_EQ(index, streams.size());
}

INSTANTIATE_TEST_SUITE_P(Files, MxfForeignHeader, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MxfForeignHeader, FillAndDarkItemsBetweenTheSetsAreSkippedAndEverySetIsRead)
{
    struct Read {
        size_t sets;
        size_t packages;
        bool endsAtBodyPartition; // reading stopped after the trailing fill
    };
    auto read = [](const handwritten::Extras& extras) {
        handwritten::Clip clip;
        clip.frames = 2;
        clip.samples = handwritten::Bytes(2 * 1920 * 3, 0x11);
        clip.extras = extras;
        auto file = MxfFile::openMemory(handwritten::trackFile(clip));
        Partition partition;
        EXPECT_TRUE(readHeaderPartition(*file, &partition));
        HeaderMetadata header;
        header.read(*file, partition.headerByteCount);
        EXPECT_NE(header.preface(), nullptr);
        Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        const bool atBody = readKl(*file, &key, &llen, &length) && isBodyPartitionPack(key);
        return Read{header.sets().size(), packagesOf(header).size(), atBody};
    };
    const Read plain = read({false, false, false, false});
    EXPECT_EQ(plain.packages, 3u);
    EXPECT_TRUE(plain.endsAtBodyPartition);
    const struct {
        const char* what;
        handwritten::Extras extras;
        size_t moreSets; // the dark set is kept as a set of an unknown class
    } cases[] = {
        {"fill of both keys", {true, false, false, false}, 0},
        {"a dark set", {false, true, false, false}, 1},
        {"a dark item", {false, false, true, false}, 0},
        {"a KLV keyed by a UUID", {false, false, false, true}, 0},
        {"all of them", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read(c.extras);
        EXPECT_EQ(got.sets, plain.sets + c.moreSets);
        EXPECT_EQ(got.packages, 3u);
        EXPECT_TRUE(got.endsAtBodyPartition);
    }
}
