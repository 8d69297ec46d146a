#pragma once
// The small integer codes that describe media everywhere in the system: video standard,
// frame rate, pixel format, codec, quality, wrapper, inputs and audio setup. The numbers
// are stored in projects, clip databases and sidecar files, so none may ever change.
// -1 means "invalid" wherever the settings use it.

#include "base/FourCC.h"

#include <cstdint>

using TessarayResolution_t = int32_t;
using TessarayFramerate_t = int32_t;
using TessarayPixelFormat_t = int32_t;
using TessarayCodec = int32_t;
using TessarayQuality = int32_t;
using TessarayWrapper = int32_t;
using TessarayMediaFileType = int32_t;
using TessarayVideoInput = int32_t;
using TessaraySyncSource = int32_t;
using TessarayAudioInput = int32_t;
using TessarayAnalogAudioDevice = int32_t;
using TessarayWriteMode = int32_t;

// Video standards. Codes 9 to 15 are further SD codes that only the frame geometry knows.
namespace TsyResolution {
constexpr TessarayResolution_t NTSC = 0; // 720x486 interlaced
constexpr TessarayResolution_t PAL = 1; // 720x576 interlaced
constexpr TessarayResolution_t NTSCp = 2;
constexpr TessarayResolution_t HD720p = 3;
constexpr TessarayResolution_t HD1080i = 4;
constexpr TessarayResolution_t HD1080p = 5;
constexpr TessarayResolution_t DCI2K = 6; // 2048x1080
constexpr TessarayResolution_t DCI4K = 7; // 4096x2160
constexpr TessarayResolution_t PALp = 8;
constexpr TessarayResolution_t UHD = 16; // 3840x2160
} // namespace TsyResolution

// Frame rates. Interlaced video carries the field rate (50, 59.94, 60) with an interlaced flag.
namespace TsyRate {
constexpr TessarayFramerate_t Fps23_98 = 0;
constexpr TessarayFramerate_t Fps24 = 1;
constexpr TessarayFramerate_t Fps25 = 2;
constexpr TessarayFramerate_t Fps29_97 = 3;
constexpr TessarayFramerate_t Fps30 = 4;
constexpr TessarayFramerate_t Fps50 = 5;
constexpr TessarayFramerate_t Fps59_94 = 6;
constexpr TessarayFramerate_t Fps60 = 7;
} // namespace TsyRate

namespace TsyPixelFormat {
constexpr TessarayPixelFormat_t YUV8 = 1; // 8-bit 4:2:2, bytes Cb Y Cr Y
constexpr TessarayPixelFormat_t YUV10 = 2; // packed 10-bit 4:2:2 (v210)
constexpr TessarayPixelFormat_t RGB10 = 3; // 10-bit RGB in 32-bit words
constexpr TessarayPixelFormat_t YUV10Unpacked = 5;
constexpr TessarayPixelFormat_t ARRIRAW = 6;
constexpr TessarayPixelFormat_t RGB12 = 7; // 12-bit RGB in 64-bit pixels
} // namespace TsyPixelFormat

namespace TsyCodec {
constexpr TessarayCodec Uncompressed = 0;
constexpr TessarayCodec CineForm = 1;
constexpr TessarayCodec DNxHD = 2;
constexpr TessarayCodec ProRes = 3;
constexpr TessarayCodec JFIF = 4;
constexpr TessarayCodec CineForm3D = 5;
constexpr TessarayCodec XDCAM = 6;
constexpr TessarayCodec AVCIntra = 7;
constexpr TessarayCodec H264Cpu = 8;
constexpr TessarayCodec H264Gpu = 9;
constexpr TessarayCodec DV = 10;
constexpr TessarayCodec DPX = 11;
constexpr TessarayCodec MpegIMX = 12;
constexpr TessarayCodec J2K = 13;
constexpr TessarayCodec J2KGpu = 14;
constexpr TessarayCodec ARRIRAW = 15;
constexpr TessarayCodec ProResSD = 16;
constexpr TessarayCodec DNxHR = 17;
constexpr TessarayCodec XAVC = 18;
} // namespace TsyCodec

// The quality code of pictures stored without a coding profile ("uncomp").
constexpr TessarayQuality kUncompressedQuality = 2000;

// Wrapping formats.
namespace TsyWrapper {
constexpr TessarayWrapper MOV = 1; // QuickTime, stereo pairs
constexpr TessarayWrapper AVI = 2;
constexpr TessarayWrapper ASF = 3;
constexpr TessarayWrapper AvidMXF = 4; // OP-Atom
constexpr TessarayWrapper OP1aMXF = 5; // mono tracks
constexpr TessarayWrapper MP4 = 6;
constexpr TessarayWrapper P2 = 7;
constexpr TessarayWrapper DPX = 8; // full range
constexpr TessarayWrapper ARRIRAW = 9;
constexpr TessarayWrapper Image = 10;
constexpr TessarayWrapper MOVMono = 11;
constexpr TessarayWrapper MOVWav = 12; // QuickTime video with WAV audio files
constexpr TessarayWrapper DPP = 13; // OP1a with UK DPP metadata
constexpr TessarayWrapper AS02 = 14;
constexpr TessarayWrapper MOV2And51 = 15; // stereo pair and 5.1
constexpr TessarayWrapper MXFInterplay = 16; // OP-Atom checked in to the asset service
constexpr TessarayWrapper OP1aStereo = 17;
constexpr TessarayWrapper OP1aInterleaved = 18;
constexpr TessarayWrapper DPXHeadRange = 19; // head/video range
constexpr TessarayWrapper MOVDiscrete = 20;
} // namespace TsyWrapper

// Pixel formats of the card and codec interfaces, as four-character codes. They are types of
// their own so that the helpers taking them cannot be confused with our pixel-format codes.
enum class DeckLinkPixelFormat : uint32_t {
    YUV8 = fourCC("2vuy"),
    YUV10 = fourCC("v210"),
    RGB10 = fourCC("r210"),
};
enum class CineFormPixelFormat : uint32_t {
    None = 0,
    YUV8 = fourCC("2vuy"),
    YUV10 = fourCC("v210"),
    RGB10 = fourCC("r210"),
};

// A DeckLink display mode as a four-character code.
using DeckLinkDisplayMode = uint32_t;
