// The colour every file of a take declares, as outside tools read it: BT.709 for HD and for UHD
// that is not HDR, BT.2020 with PQ or HLG only when the settings ask for HDR, in each wrapper and
// for each codec whose label lives in a different place (the QuickTime colour atom, the H.264
// and AVC-Intra parameter sets, the MXF picture descriptor of OP1a, OP-Atom and AS-02).

#include "MovingPictureChannel.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace movingpicture;

constexpr Raster k2160p25{"2160p25", TsyResolution::UHD, TsyRate::Fps25};
constexpr int kFrames = 1;

enum class Hdr { None, Pq, Hlg };

struct LabelRow {
    const char* name;
    Raster raster;
    TessarayCodec codec;
    int32_t quality; // 0: the first the quality table offers
    TessarayPixelFormat_t pixelFormat;
    TessarayWrapper wrapper;
    Hdr hdr;
    const char* take;    // what the take's path is, under its folder
    const char* picture; // the file that holds its pictures
    // ffprobe's names of the primaries, transfer and matrix, and mediainfo's.
    const char* primaries;
    const char* transfer;
    const char* matrix;
    const char* mediaInfo;
};

constexpr const char* kBt709 = "BT.709|BT.709|BT.709";
constexpr const char* kPq = "BT.2020|PQ|BT.2020 non-constant";
constexpr const char* kHlg = "BT.2020|HLG|BT.2020 non-constant";

const LabelRow kRows[] = {
    {"MOV ProRes UHD", k2160p25, TsyCodec::ProRes, 0, TsyPixelFormat::YUV10, TsyWrapper::MOV, Hdr::None, "take.mov",
     "take.mov", "bt709", "bt709", "bt709", kBt709},
    {"MOV ProRes PQ", k1080p25, TsyCodec::ProRes, 0, TsyPixelFormat::YUV10, TsyWrapper::MOV, Hdr::Pq, "take.mov",
     "take.mov", "bt2020", "smpte2084", "bt2020nc", kPq},
    {"OP1a ProRes UHD", k2160p25, TsyCodec::ProRes, 0, TsyPixelFormat::YUV10, TsyWrapper::OP1aMXF, Hdr::None, "take.mxf",
     "take.mxf", "bt709", "bt709", "bt709", kBt709},
    {"OP1a DNxHR UHD HLG", k2160p25, TsyCodec::DNxHR, 0, TsyPixelFormat::YUV10, TsyWrapper::OP1aMXF, Hdr::Hlg,
     "take.mxf", "take.mxf", "bt2020", "arib-std-b67", "bt2020nc", kHlg},
    {"MOV DNxHD", k1080p25, TsyCodec::DNxHD, 0, TsyPixelFormat::YUV8, TsyWrapper::MOV, Hdr::None, "take.mov", "take.mov",
     "bt709", "bt709", "bt709", kBt709},
    {"MOV AVC-Intra", k1080p25, TsyCodec::AVCIntra, 0, TsyPixelFormat::YUV10, TsyWrapper::MOV, Hdr::None, "take.mov",
     "take.mov", "bt709", "bt709", "bt709", kBt709},
    {"MOV H.264", k1080p25, TsyCodec::H264Cpu, 1400, TsyPixelFormat::YUV8, TsyWrapper::MOV, Hdr::None, "take.mov",
     "take.mov", "bt709", "bt709", "bt709", kBt709},
    {"MP4 H.264", k1080p25, TsyCodec::H264Cpu, 1400, TsyPixelFormat::YUV8, TsyWrapper::MP4, Hdr::None, "take.mp4",
     "take.mp4", "bt709", "bt709", "bt709", kBt709},
    // An interlaced MPEG-2 raster is described by its field height.
    {"OP1a XDCAM 1080i", k1080i25, TsyCodec::XDCAM, 0, TsyPixelFormat::YUV8, TsyWrapper::OP1aMXF, Hdr::None, "take.mxf",
     "take.mxf", "bt709", "bt709", "bt709", kBt709},
    {"OP-Atom DNxHD", k1080p25, TsyCodec::DNxHD, 0, TsyPixelFormat::YUV8, TsyWrapper::AvidMXF, Hdr::None, "take",
     "take/take_V01.mxf", "bt709", "bt709", "bt709", kBt709},
    {"AS-02 DNxHD HLG", k1080p25, TsyCodec::DNxHD, 0, TsyPixelFormat::YUV10, TsyWrapper::AS02, Hdr::Hlg, "take",
     "take/media/take_v0.mxf", "bt2020", "arib-std-b67", "bt2020nc", kHlg},
};

} // namespace

TEST(ColourLabels, EveryWrapperDeclaresWhatThePixelsAreCodedIn)
{
    if (kThreadSanitizerBuild)
        GTEST_SKIP() << "the labels are judged in the other builds";
    for (const LabelRow& row : kRows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const TessarayInputSrcSettings input = movingSignalInput(row.raster, row.pixelFormat);
        const int32_t quality = row.quality ? row.quality : offeredQuality(row.codec, {}, row.pixelFormat, row.raster);
        ASSERT_NE(quality, 0);
        RecordParams record = movingRecord(input, row.codec, row.wrapper, quality, 2, folder / row.take);
        record.encoderParams.hdr = row.hdr != Hdr::None;
        record.encoderParams.hdrTransferPQ = row.hdr == Hdr::Pq;
        MovingPictureChannel channel(input);
        ASSERT_EQ(channel.recordTake(record, kFrames), "");

        const std::string picture = folder / row.picture;
        // Appended piece by piece: g++ 12 at -O3 takes a chain of additions for an overrun.
        std::string probed = "color_space=";
        probed += row.matrix;
        probed += "\ncolor_transfer=";
        probed += row.transfer;
        probed += "\ncolor_primaries=";
        probed += row.primaries;
        probed += "\n";
        EXPECT_EQ(ffprobe(picture, "-select_streams v:0 -show_entries stream=color_space,color_transfer,color_primaries"),
                  probed);
        std::string shown = row.mediaInfo;
        shown += "\n";
        EXPECT_EQ(runTool("mediainfo --Inform='Video;%colour_primaries%|%transfer_characteristics%|"
                          "%matrix_coefficients%' " +
                          shellQuote(picture)),
                  shown);
    }
}
