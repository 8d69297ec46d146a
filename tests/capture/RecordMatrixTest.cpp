// Recordings of a moving, noisy picture with eight channels of tone through the capture
// manager, one for every codec each writer takes, at 1080i29.97, 1080p25 and 720p59.94 where the
// codec offers that raster, and the sound layouts of the further QuickTime and OP1a wrappers.
// FFmpeg must read every frame and every sound sample back, decode the file without a word, and
// find the timecode the first frame had.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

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
// A JPEG 2000 frame costs several times what a frame of the other codecs does. Its OP1a take
// writes nothing between frame 20 and 50 that the first 20 lack (the next body partition is ten
// seconds in, an index segment holds thousands of entries), and 20 frames hold four turns of the
// 29.97 and 59.94 sound cadence, so its rows record 20.
constexpr int kJ2kFrames = 20;
constexpr int32_t kChannels = 8;

// A codec and the wrappers it records into, at the first of its qualities that the quality table
// offers for the raster (with none named, the first the table offers); a codec the table does not
// list records the rasters named with its first quality.
struct CodecRows {
    const char* name;
    TessarayCodec codec;
    std::vector<int32_t> qualities;
    TessarayPixelFormat_t pixelFormat;
    std::vector<std::pair<const char*, TessarayWrapper>> wrappers;
    std::vector<Raster> unlistedRasters;
};

// One recording of the matrix.
struct MatrixRow {
    std::string name;
    TessarayCodec codec;
    int32_t quality;
    TessarayPixelFormat_t pixelFormat;
    TessarayWrapper wrapper;
    Raster raster;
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

// Every codec of the writers: AVI takes uncompressed pictures and CineForm, QuickTime every
// codec but JPEG 2000, OP1a the compressed broadcast codecs. CineForm 3D needs a stereo input;
// DNxHR and XAVC have no raster here.
std::vector<CodecRows> codecRows()
{
    const std::vector<Raster> all = {k1080i2997, k1080p25, k720p5994};
    return {
        {"Uncompressed", TsyCodec::Uncompressed, {2000}, TsyPixelFormat::YUV10, {kAvi, kMov}, {}},
        {"CineForm", TsyCodec::CineForm, {3}, TsyPixelFormat::YUV10, {kAvi, kMov}, {}},
        {"DnxHdHqx", TsyCodec::DNxHD, kDnxHqx, TsyPixelFormat::YUV10, {kMov, kOp1a}, {}},
        {"ProResHq", TsyCodec::ProRes, {TsyProResQuality::HQ}, TsyPixelFormat::YUV10, {kMov, kOp1a}, {}},
        {"ProResSdHq", TsyCodec::ProResSD, {TsyProResQuality::HQ}, TsyPixelFormat::YUV8, {kMov}, {}},
        {"Xdcam", TsyCodec::XDCAM, {}, TsyPixelFormat::YUV8, {kMov, kOp1a}, {}},
        {"AvcIntra100", TsyCodec::AVCIntra, {1201}, TsyPixelFormat::YUV10, {kMov, kOp1a}, {}},
        {"DvcProHd", TsyCodec::DV, {1302}, TsyPixelFormat::YUV8, {kMov}, {}},
        {"Imx50", TsyCodec::MpegIMX, {1502}, TsyPixelFormat::YUV8, {kMov, kOp1a}, {}},
        {"H264", TsyCodec::H264Cpu, {1400}, TsyPixelFormat::YUV8, {kMov, kMp4}, all},
        {"H264Gpu", TsyCodec::H264Gpu, {1400}, TsyPixelFormat::YUV8, {kMov, kMp4}, {}},
        {"J2k", TsyCodec::J2K, {1606}, TsyPixelFormat::YUV10, {kOp1a}, all},
    };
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
};

std::vector<MatrixRow> matrixRows()
{
    std::vector<MatrixRow> rows;
    for (const CodecRows& codec : codecRows()) {
        for (const Raster& raster : {k1080i2997, k1080p25, k720p5994}) {
            const bool named = std::any_of(codec.unlistedRasters.begin(), codec.unlistedRasters.end(),
                                           [&](const Raster& r) { return r.name == raster.name; });
            const int32_t quality =
                named ? codec.qualities.front() : offeredQuality(codec.codec, codec.qualities, codec.pixelFormat, raster);
            if (quality == 0)
                continue;
            for (const auto& [wrapperName, wrapper] : codec.wrappers)
                rows.push_back({std::string(codec.name) + "_" + wrapperName + "_" + raster.name, codec.codec, quality,
                                codec.pixelFormat, wrapper, raster});
        }
    }
    for (MatrixRow row : kLayoutRows) {
        row.quality = offeredQuality(row.codec, {row.quality}, row.pixelFormat, row.raster);
        rows.push_back(row);
    }
    return rows;
}

const char* extensionOf(TessarayWrapper wrapper)
{
    switch (wrapper) {
    case TsyWrapper::AVI: return ".avi";
    case TsyWrapper::MOVWav: return ""; // the take's folder
    case TsyWrapper::MP4: return ".mp4";
    case TsyWrapper::OP1aMXF:
    case TsyWrapper::OP1aStereo:
    case TsyWrapper::OP1aInterleaved:
    case TsyWrapper::P2: return ".mxf";
    default: return ".mov";
    }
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
    return carriesTimecode(row.wrapper) && std::string_view(extensionOf(row.wrapper)) != ".mxf" &&
           std::string_view(row.raster.name) == k720p5994.name;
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
    const int frames = row.codec == TsyCodec::J2K ? kJ2kFrames : kFrames;
    const bool heldAcrossThreads = std::string_view(row.raster.name) == k1080i2997.name &&
                                   (row.codec == TsyCodec::H264Cpu || row.codec == TsyCodec::AVCIntra);
    if (kThreadSanitizerBuild && !heldAcrossThreads)
        GTEST_SKIP() << "the address-sanitizer build records this row";
    ASSERT_NE(row.quality, 0) << "the quality table offers the codec nothing at " << row.raster.name;
    TempFolder folder;
    const std::string path = folder / (std::string("take") + extensionOf(row.wrapper));
    // A movie with WAV sound is a folder of that name holding the movie and a WAV file a channel.
    const std::string movie = row.wrapper == TsyWrapper::MOVWav ? path + "/takeV0.mov" : path;
    const TessarayInputSrcSettings input = movingSignalInput(row.raster, row.pixelFormat);
    MovingPictureChannel channel(input);
    ASSERT_EQ(channel.load(movingRecord(input, row.codec, row.wrapper, row.quality, kChannels, path)), TSY_OK);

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
    const TessarayTimecode& firstTimecode = channel.fed()[size_t(first)].timecode;
    const TessarayTimecode& lastTimecode = channel.fed()[size_t(first + frames - 1)].timecode;
    int64_t samples = 0;
    for (int64_t i = first; i < first + frames; ++i)
        samples += channel.fed()[size_t(i)].samples;

    const ProbedFile file = probeRecording(movie);
    ASSERT_TRUE(file.readable) << file.output;
    const auto video = file.ofType("video");
    ASSERT_EQ(video.size(), 1u) << file.output;
    EXPECT_EQ(video[0]->framesRead, frames) << file.output;
    EXPECT_EQ(file.errors, "");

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

    // Sound in the movie or in files beside it.
    std::vector<ProbedStream> sound;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file())
            continue;
        const ProbedFile probed = entry.path() == movie ? file : probeRecording(entry.path());
        for (const ProbedStream* stream : probed.ofType("audio"))
            sound.push_back(*stream);
    }
    ASSERT_FALSE(sound.empty()) << file.output;
    for (const ProbedStream& stream : sound) {
        if (aacSound(row)) {
            EXPECT_GE(stream.samples, samples) << "AAC sound";
            EXPECT_LT(stream.samples, samples + 2 * 1024) << "AAC sound";
        } else {
            EXPECT_EQ(stream.samples, samples) << "every sample of the cadence";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordMatrix, ::testing::ValuesIn(matrixRows()),
                         [](const ::testing::TestParamInfo<MatrixRow>& info) { return info.param.name; });
