// Recordings of a moving, noisy picture with tone on one to sixteen sound channels through the
// capture manager, one for every codec each writer takes, at 1080i29.97, 1080p25, 720p59.94 and
// 1080i25 where the codec offers that raster and at UHD for the codecs that code it, and the sound
// layouts of the further QuickTime and MXF wrappers. FFmpeg must read every frame back, decode the
// file without a word, label the picture with the matrix it is coded in, find the timecode the
// first and last frames had, and give every sound sample as it was fed from the first on; every
// MXF file must keep the rules a strict MXF reader applies.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../support/MxfStructureCheck.h"
#include "../support/TempFolder.h"

#include "encode/ProResGlue.h"
#include "utils/AudioCadence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace movingpicture;

constexpr int kFrames = 50;
// A JPEG 2000, AVC-Intra or DNxHD frame costs several times what a frame of the other codecs
// does, and a UHD frame four HD ones. Those codecs code every frame on its own, and a take of
// theirs writes nothing between frame 20 and 50 that the first 20 lack: the next MXF body
// partition is ten seconds in, an index segment holds thousands of entries, and a movie's
// chunks of up to 4 MiB hold a handful of such frames each. 20 frames hold four turns of the
// 29.97 and 59.94 sound cadence; at 25 frames a second, where every frame holds the same
// samples, ten frames do. Those rows record no more. The long-GOP codecs keep 50 frames, a few
// groups of pictures.
constexpr int kCostlyFrames = 20;
constexpr int kCostlySteadyCadenceFrames = 10;

// A codec and the wrappers it records into at each of `rasters`, at the first of its qualities
// that the quality table offers for the raster (with none named, the first the table offers); a
// codec the table does not list records the rasters named with its first quality.
struct CodecRows {
    const char* name;
    TessarayCodec codec;
    std::vector<int32_t> qualities;
    TessarayPixelFormat_t pixelFormat;
    std::vector<std::pair<const char*, TessarayWrapper>> wrappers;
    std::vector<Raster> unlistedRasters;
    std::vector<Raster> rasters = {k1080i2997, k1080p25, k720p5994, k1080i25};
};

// One recording of the matrix.
struct MatrixRow {
    std::string name;
    TessarayCodec codec;
    int32_t quality;
    TessarayPixelFormat_t pixelFormat;
    TessarayWrapper wrapper;
    Raster raster;
    int32_t channels = 8;
};

void PrintTo(const MatrixRow& row, std::ostream* out)
{
    *out << row.name;
}

// DNxHD HQX, 10-bit: its quality code differs from raster to raster.
const std::vector<int32_t> kDnxHqx = {1017, 1018};

const std::pair<const char*, TessarayWrapper> kAvi{"Avi", TsyWrapper::AVI};
const std::pair<const char*, TessarayWrapper> kMov{"Mov", TsyWrapper::MOV};
const std::pair<const char*, TessarayWrapper> kMp4{"Mp4", TsyWrapper::MP4};
const std::pair<const char*, TessarayWrapper> kOp1a{"Op1a", TsyWrapper::OP1aMXF};
const std::pair<const char*, TessarayWrapper> kOpAtom{"OpAtom", TsyWrapper::AvidMXF};
const std::pair<const char*, TessarayWrapper> kAs02{"As02", TsyWrapper::AS02};

// Every codec of the writers: AVI takes uncompressed pictures and CineForm, QuickTime every
// codec but JPEG 2000, OP1a the compressed broadcast codecs, OP-Atom the edit codecs and
// uncompressed 8-bit pictures, AS-02 JPEG 2000. CineForm 3D needs a stereo input; XAVC has no
// raster here. FFmpeg knows no layout of OP-Atom's 10-bit uncompressed pictures, and maps no MXF
// coding to JPEG: OP-Atom's JFIF takes are checked from the frames FFmpeg copies out of them.
std::vector<CodecRows> codecRows()
{
    const std::vector<Raster> hd = {k1080i2997, k1080p25, k720p5994, k1080i25};
    return {
        {"Uncompressed", TsyCodec::Uncompressed, {2000}, TsyPixelFormat::YUV10, {kAvi, kMov}, {}},
        {"Uncompressed8", TsyCodec::Uncompressed, {2000}, TsyPixelFormat::YUV8, {kOpAtom}, {}},
        {"CineForm", TsyCodec::CineForm, {3}, TsyPixelFormat::YUV10, {kAvi, kMov}, {}},
        {"DnxHdHqx", TsyCodec::DNxHD, kDnxHqx, TsyPixelFormat::YUV10, {kMov, kOp1a, kOpAtom}, {}},
        {"DnxHr", TsyCodec::DNxHR, {}, TsyPixelFormat::YUV10, {kOp1a, kOpAtom}, {}, {kUhd25}},
        {"ProResHq", TsyCodec::ProRes, {TsyProResQuality::HQ}, TsyPixelFormat::YUV10, {kMov, kOp1a, kOpAtom}, {},
         {k1080i2997, k1080p25, k720p5994, k1080i25, kUhd25}},
        {"ProResSdHq", TsyCodec::ProResSD, {TsyProResQuality::HQ}, TsyPixelFormat::YUV8, {kMov}, {}},
        {"Xdcam", TsyCodec::XDCAM, {}, TsyPixelFormat::YUV8, {kMov, kOp1a, kOpAtom}, {}},
        {"AvcIntra100", TsyCodec::AVCIntra, {1201}, TsyPixelFormat::YUV10, {kMov, kOp1a, kOpAtom}, {}},
        {"DvcProHd", TsyCodec::DV, {1302}, TsyPixelFormat::YUV8, {kMov, kOpAtom}, {}},
        {"Imx50", TsyCodec::MpegIMX, {1502}, TsyPixelFormat::YUV8, {kMov, kOp1a}, {}},
        {"H264", TsyCodec::H264Cpu, {1400}, TsyPixelFormat::YUV8, {kMov, kMp4}, hd},
        {"H264Gpu", TsyCodec::H264Gpu, {1400}, TsyPixelFormat::YUV8, {kMov, kMp4}, {}},
        {"J2k", TsyCodec::J2K, {1606}, TsyPixelFormat::YUV10, {kOp1a, kAs02}, hd},
    };
}

// The sound channels of a recording: each raster takes another count of one to sixteen, as
// far as the wrapper carries it (MP4 two, H.264 movies eight).
int32_t channelsFor(const std::string_view raster, TessarayCodec codec, TessarayWrapper wrapper)
{
    int32_t channels = raster == k1080p25.name ? 16 : raster == k720p5994.name ? 2 : raster == k1080i25.name ? 1 : 8;
    if (wrapper == TsyWrapper::MP4)
        channels = std::min(channels, 2);
    if (codec == TsyCodec::H264Cpu || codec == TsyCodec::H264Gpu)
        channels = std::min(channels, 8);
    return channels;
}

// The further wrappers differ from MOV and OP1a only in how the sound is laid out: one codec each.
const MatrixRow kLayoutRows[] = {
    {"DnxHdHqx_MovMono_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::MOVMono, k1080i2997},
    {"DnxHdHqx_MovWav_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::MOVWav, k1080i2997},
    {"DnxHdHqx_Mov2And51_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::MOV2And51, k1080i2997},
    {"DnxHdHqx_MovDiscrete_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::MOVDiscrete, k1080i2997},
    {"DnxHdHqx_Op1aStereo_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::OP1aStereo, k1080i2997},
    {"DnxHdHqx_Op1aInterleaved_1080i2997", TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, TsyWrapper::OP1aInterleaved,
     k1080i2997},
    {"AvcIntra100_P2_1080i2997", TsyCodec::AVCIntra, 1201, TsyPixelFormat::YUV10, TsyWrapper::P2, k1080i2997},
    {"AvcIntra100_Dpp_1080i25", TsyCodec::AVCIntra, 1201, TsyPixelFormat::YUV10, TsyWrapper::DPP, k1080i25, 16},
};

std::vector<MatrixRow> matrixRows()
{
    std::vector<MatrixRow> rows;
    for (const CodecRows& codec : codecRows()) {
        for (const Raster& raster : codec.rasters) {
            const bool named = std::any_of(codec.unlistedRasters.begin(), codec.unlistedRasters.end(),
                                           [&](const Raster& r) { return r.name == raster.name; });
            const int32_t quality =
                named ? codec.qualities.front() : offeredQuality(codec.codec, codec.qualities, codec.pixelFormat, raster);
            if (quality == 0)
                continue;
            for (const auto& [wrapperName, wrapper] : codec.wrappers)
                rows.push_back({std::string(codec.name) + "_" + wrapperName + "_" + raster.name, codec.codec, quality,
                                codec.pixelFormat, wrapper, raster, channelsFor(raster.name, codec.codec, wrapper)});
        }
    }
    for (MatrixRow row : kLayoutRows) {
        row.quality = offeredQuality(row.codec, {row.quality}, row.pixelFormat, row.raster);
        rows.push_back(row);
    }
    return rows;
}

bool isMxf(TessarayWrapper wrapper)
{
    switch (wrapper) {
    case TsyWrapper::OP1aMXF:
    case TsyWrapper::OP1aStereo:
    case TsyWrapper::OP1aInterleaved:
    case TsyWrapper::P2:
    case TsyWrapper::DPP:
    case TsyWrapper::AvidMXF:
    case TsyWrapper::AS02: return true;
    default: return false;
    }
}

// The take's path; a take of several files is a folder of that name.
const char* extensionOf(TessarayWrapper wrapper)
{
    switch (wrapper) {
    case TsyWrapper::AVI: return ".avi";
    case TsyWrapper::MOVWav:
    case TsyWrapper::AvidMXF:
    case TsyWrapper::AS02: return "";
    case TsyWrapper::MP4: return ".mp4";
    default: return isMxf(wrapper) ? ".mxf" : ".mov";
    }
}

// The file of the take that holds its picture.
std::string pictureFileOf(TessarayWrapper wrapper, const std::string& take)
{
    switch (wrapper) {
    case TsyWrapper::MOVWav: return take + "/takeV0.mov";
    case TsyWrapper::AvidMXF: return take + "/take_V01.mxf";
    case TsyWrapper::AS02: return take + "/media/take_v0.mxf";
    default: return take;
    }
}

// The files of the take that hold its sound, in the order of its channels: the picture file
// itself, or the files beside it (an AS-02 bundle's components, not its version file).
std::vector<std::string> soundFilesOf(TessarayWrapper wrapper, const std::string& take)
{
    if (wrapper != TsyWrapper::MOVWav && wrapper != TsyWrapper::AvidMXF && wrapper != TsyWrapper::AS02)
        return {take};
    const std::string picture = pictureFileOf(wrapper, take);
    const std::filesystem::path folder = std::filesystem::path(picture).parent_path();
    const char* extension = wrapper == TsyWrapper::MOVWav ? ".wav" : ".mxf";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path() != picture && entry.path().extension() == extension)
            files.push_back(entry.path().string());
    // Channel numbers run past nine: a shorter name comes first.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return files;
}

// AVI and MP4 files carry no timecode.
bool carriesTimecode(TessarayWrapper wrapper)
{
    return wrapper != TsyWrapper::AVI && wrapper != TsyWrapper::MP4;
}

// A movie at 59.94 or 60 frames a second counts its timecode in frame pairs: ffprobe gives the
// first frame's timecode at half the channel's base.
bool countsFramePairs(const MatrixRow& row)
{
    return carriesTimecode(row.wrapper) && !isMxf(row.wrapper) && std::string_view(row.raster.name) == k720p5994.name;
}

// `timecode` counted in frame pairs.
TessarayTimecode inFramePairs(const TessarayTimecode& timecode)
{
    TessarayTimecode pairs = timecode;
    pairs.fromFrames(timecode.toFrames() / 2, timecode.tcBase / 2);
    pairs.tcBase = timecode.tcBase / 2;
    return pairs;
}

// Sound coded as AAC (H.264 movies and the 5.1 layout) is decoded in blocks of 1024 samples: a
// reader may give up to a block of the coder's priming and a block of padding beyond the sound.
bool aacSound(const MatrixRow& row)
{
    const bool h264 = row.codec == TsyCodec::H264Cpu || row.codec == TsyCodec::H264Gpu;
    return row.wrapper == TsyWrapper::MOV2And51 ||
           (h264 && (row.wrapper == TsyWrapper::MOV || row.wrapper == TsyWrapper::MP4));
}

// Whether `decoded` (24-bit samples of `channels` channels interleaved) holds, from the first
// sample to the last, the sound fed on the take's channels `firstChannel` on, of the `recorded`
// channels the take records.
bool soundAsFed(const std::string& decoded, const std::vector<FedFrame>& take, int32_t recorded, int32_t firstChannel,
                int32_t channels)
{
    std::string fed;
    for (const FedFrame& frame : take)
        for (uint32_t s = 0; s < frame.samples; ++s)
            for (int32_t c = firstChannel; c < firstChannel + channels; ++c) {
                const size_t at = (size_t(s) * frame.channels + size_t(c)) * 3;
                if (c >= recorded)
                    fed.append(3, '\0'); // the silence beside an odd last channel in a pair
                else if (at + 3 <= frame.sound.size())
                    fed.append(reinterpret_cast<const char*>(&frame.sound[at]), 3);
            }
    return decoded == fed;
}

// The timecode `frames` frames after `start`, as ffprobe writes it.
std::string timecodeAfter(const TessarayTimecode& start, uint32_t frames)
{
    TessarayTimecode later = start;
    later.fromFrames(start.toFrames() + frames, start.tcBase);
    return later.toString();
}

} // namespace

class RecordMatrix : public ::testing::TestWithParam<MatrixRow> {};

TEST_P(RecordMatrix, RecordsEveryFrameAndSampleOfAMovingPictureWithItsTimecode)
{
    const MatrixRow& row = GetParam();
    const bool costly = row.raster.resolution == TsyResolution::UHD || row.codec == TsyCodec::J2K ||
                        row.codec == TsyCodec::AVCIntra || row.codec == TsyCodec::DNxHD;
    const bool steadyCadence = row.raster.perSeconds == 1;
    const int frames = !costly ? kFrames : steadyCadence ? kCostlySteadyCadenceFrames : kCostlyFrames;
    const bool heldAcrossThreads = std::string_view(row.raster.name) == k1080i2997.name &&
                                   (row.codec == TsyCodec::H264Cpu || row.codec == TsyCodec::AVCIntra);
    if (kThreadSanitizerBuild && !heldAcrossThreads)
        GTEST_SKIP() << "the address-sanitizer build records this row";
    ASSERT_NE(row.quality, 0) << "the quality table offers the codec nothing at " << row.raster.name;
    TempFolder folder;
    const std::string path = folder / (std::string("take") + extensionOf(row.wrapper));
    const std::string movie = pictureFileOf(row.wrapper, path);
    const TessarayInputSrcSettings input = movingSignalInput(row.raster, row.pixelFormat, row.channels);
    MovingPictureChannel channel(input);
    ASSERT_EQ(channel.load(movingRecord(input, row.codec, row.wrapper, row.quality, row.channels, path)), TSY_OK);

    // The frame that applies the record command is posted, and so is the one that applies the
    // stop command; the frames between them are the take.
    ASSERT_TRUE(channel.feed());
    channel.manager().record();
    ASSERT_TRUE(channel.feed());
    for (int i = 0; i < frames; ++i)
        ASSERT_TRUE(channel.feed()) << "frame " << i << ": the recording holds " << channel.queued()
                                    << " frames and takes no more";
    channel.manager().stopRecord();
    ASSERT_TRUE(channel.feedUntilIdle());
    EXPECT_EQ(channel.errors(), std::vector<std::string>{});

    TessarayTimecode started;
    channel.manager().getStartedTimecode(started);
    const int64_t first = channel.fedIndexOf(started);
    ASSERT_GE(first, 0) << "no frame had the started timecode " << started.toString();
    ASSERT_LE(first + frames, int64_t(channel.fed().size()));
    const std::vector<FedFrame> take(channel.fed().begin() + first, channel.fed().begin() + first + frames);
    const TessarayTimecode& firstTimecode = take.front().timecode;
    const TessarayTimecode& lastTimecode = take.back().timecode;
    int64_t samples = 0;
    for (const FedFrame& fed : take)
        samples += fed.samples;

    const ProbedFile file = probeRecording(movie);
    ASSERT_TRUE(file.readable) << file.output;
    const auto video = file.ofType("video");
    ASSERT_EQ(video.size(), 1u) << file.output;
    EXPECT_EQ(video[0]->framesRead, frames) << file.output;
    EXPECT_EQ(file.errors, "");
    // HD and UHD pictures are coded in BT.709; the SD codecs code their pictures in BT.601,
    // which FFmpeg names after either line standard. AVI has no place for colour labels: there
    // a coding that carries none leaves them unknown.
    const std::string colour = video[0]->colourPrimaries + " " + video[0]->colourTransfer + " " + video[0]->colourMatrix;
    if (row.codec == TsyCodec::MpegIMX || row.codec == TsyCodec::ProResSD) {
        EXPECT_TRUE(video[0]->colourMatrix == "smpte170m" || video[0]->colourMatrix == "bt470bg")
            << "the colour labels " << colour;
    } else if (row.wrapper != TsyWrapper::AVI || colour != "unknown unknown unknown") {
        EXPECT_EQ(colour, "bt709 bt709 bt709") << "the colour labels";
    }

    if (carriesTimecode(row.wrapper)) {
        const bool pairs = countsFramePairs(row);
        const int32_t base = firstTimecode.tcBase;
        EXPECT_EQ(file.startTimecode(), (pairs ? inFramePairs(firstTimecode) : firstTimecode).toString()) << file.output;
        // At the channel's base, a pair's timecode stands for its first or second frame as the
        // first recorded frame does.
        TessarayTimecode fileStart(file.startTimecode(), pairs ? base / 2 : base);
        if (pairs) {
            fileStart.fromFrames(fileStart.toFrames() * 2 + (firstTimecode.toFrames() & 1), base);
            fileStart.tcBase = base;
        }
        EXPECT_EQ(timecodeAfter(fileStart, uint32_t(video[0]->framesRead - 1)), lastTimecode.toString())
            << "the last frame's timecode";
    }

    // Every sound stream, in the order of the channels it holds, every file's decoded in one pass.
    const std::vector<std::string> soundFiles = soundFilesOf(row.wrapper, path);
    std::vector<ProbedFile> probedSounds;
    std::vector<SoundStreams> decodedStreams;
    for (const std::string& soundFile : soundFiles) {
        probedSounds.push_back(soundFile == movie ? file : probeRecording(soundFile));
        decodedStreams.push_back({soundFile, aacSound(row) ? 0 : probedSounds.back().ofType("audio").size()});
    }
    const std::vector<std::vector<std::string>> decodedFiles = decodedSounds(decodedStreams);
    int32_t channelsFound = 0;
    for (size_t f = 0; f < soundFiles.size(); ++f) {
        const std::string& soundFile = soundFiles[f];
        const ProbedFile& probed = probedSounds[f];
        EXPECT_EQ(probed.errors, "") << soundFile;
        const auto sound = probed.ofType("audio");
        const std::vector<std::string>& decoded = decodedFiles[f];
        for (size_t index = 0; index < sound.size(); ++index) {
            const ProbedStream& stream = *sound[index];
            SCOPED_TRACE(soundFile + " sound stream " + std::to_string(index));
            if (aacSound(row)) {
                EXPECT_GE(stream.samples, samples) << "AAC sound";
                EXPECT_LT(stream.samples, samples + 2 * 1024) << "AAC sound";
            } else {
                EXPECT_EQ(stream.samples, samples) << "every sample of the cadence";
                EXPECT_TRUE(soundAsFed(decoded[index], take, row.channels, channelsFound, int32_t(stream.channels)))
                    << "the sound differs from what channels " << channelsFound + 1 << " on were fed";
            }
            // A pair that holds an odd last channel has silence beside it, which counts for none.
            channelsFound += std::min(int32_t(stream.channels), row.channels - channelsFound);
        }
    }
    EXPECT_EQ(channelsFound, row.channels) << file.output;

    if (isMxf(row.wrapper)) {
        const mxf::Rational frameRate{row.raster.framesPerSecond, row.raster.perSeconds};
        EXPECT_EQ(mxfStructureProblems(mxfFilesOfTake(path), frames, frameRate), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordMatrix, ::testing::ValuesIn(matrixRows()),
                         [](const ::testing::TestParamInfo<MatrixRow>& info) { return info.param.name; });
