#include "utils/MediaCodeTexts.h"

#include "utils/CodeTable.h"

namespace {

struct TextRow {
    int32_t code;
    const char* text;
};

struct LongShortRow {
    int32_t code;
    const char* longText;
    const char* shortText;
};

constexpr TextRow kResolutions[] = {
    {0, "NTSC"}, {1, "PAL"}, {2, "NTSCp"}, {3, "720p"}, {4, "1080i"},
    {5, "1080p"}, {6, "2K"}, {7, "4K"}, {8, "PALp"}, {16, "UHD"},
};

struct RateTextRow {
    int32_t code;
    const char* text;
    const char* sdScanText; // the text for NTSC and PAL, which carries the scan letter
};

constexpr RateTextRow kRateTexts[] = {
    {0, "23.98", "23.98p"}, {1, "24", "24p"}, {2, "25", "25p"}, {3, "29.97", "29.97p"},
    {4, "30", "30p"}, {5, "50", "50i"}, {6, "59.94", "59.94i"}, {7, "60", "60i"},
};

constexpr LongShortRow kPixelFormats[] = {
    {1, "4:2:2 YUV8", "YUV8"}, {2, "4:2:2 YUV10", "YUV10"}, {3, "4:4:4 RGB10", "RGB10"},
    {5, "4:2:2 YUV10 unpacked", "YUV10"}, {6, "ARRIRAW", "ARRI"}, {7, "4:4:4 RGB12", "RGB12"},
};

constexpr LongShortRow kCodecs[] = {
    {0, "UNCOMP", "Uncomp"},
    {1, "CineForm", "CF"},
    {2, "DNxHD", "DNx"},
    {3, "ProRes", "ProRes"},
    {4, "JFIF", "JFIF"},
    {5, "CineForm3D", "CF 3D"},
    {6, "XDCAM", "XDCAM"},
    {7, "AVCINTRA", "AVCINTRA"},
    {8, "H264 cpu", "H264 cpu"},
    {9, "H264 GPU", "H264 GPU"},
    {10, "DV", "DV"},
    {11, "DPX", "DPX"},
    {12, "MPEG-IMX", "MPEG-IMX"},
    {13, "J2K", "J2K"},
    {14, "J2K GPU", "J2K GPU"},
    {15, "ARRIRAW", "ARRI"},
    {16, "ProRes SD", "ProRes SD"},
    {17, "DNxHR", "DNx"},
    {18, "XAVC", "XAVC"},
};

struct WrapperRow {
    int32_t code;
    const char* name;
    const char* longText;
    const char* audioLayout;
    const char* extension;
};

constexpr WrapperRow kWrappers[] = {
    {1, "MOV", "MOV      stereo pairs", "stereo", "mov"},
    {2, "AVI", "AVI", "mono", "avi"},
    {3, "ASF", "ASF", "mono", "mov"},
    {4, "MXF-Avid", "opAtom MXF    (Avid Native)", "mono", ""},
    {5, "MXF-OP1a", "MXF OP1a      mono", "mono", "mxf"},
    {6, "MP4", "MP4", "mono", "mp4"},
    {7, "MXF-P2", "P2 MXF", "mono", ""},
    {8, "DPX", "full range DPX", "mono", ""},
    {9, "ARRI", "ARRIRAW", "mono", ""},
    {10, "IMG", "IMAGE", "", "mov"},
    {11, "MOV", "MOV MONO", "mono", "mov"},
    {12, "MOV", "MOV+WAV MONO", "mono", ""},
    {13, "OP1a DPP", "MXF OP1a DPP", "mono", "mxf"},
    {14, "AS-02", "MXF AS-02", "mono", ""},
    {15, "MOV", "MOV\n stereo+5.1", "stereo 5.1", "mov"},
    {16, "MXF-Interplay", "opAtom MXF      Interplay", "mono", ""},
    {17, "MXF-OP1a", "MXF OP1a      stereo pairs", "stereo", "mxf"},
    {18, "MXF-OP1a", "MXF OP1a      interleaved", "interleaved", "mxf"},
    {19, "DPX", "head/video range DPX", "mono", ""},
    {20, "MOV", "MOV DISCRETE", "mono", "mov"},
};

constexpr TextRow kMediaFileTypes[] = {
    {0, "MOV"}, {1, "MXF OP-Atom AAF"}, {2, "MXF OP-Atom Video"}, {3, "MXF OP-Atom Audio"},
    {4, "MXF OP1a"}, {5, "MP4"}, {6, "DPX dir"}, {7, "P2 dir"},
    {9, "MXF OP-Atom dir"}, {10, "AVI"}, {11, "MOV MONO"}, {12, "MOV WAV"},
    {15, "MOV Stereo + 5.1"}, {20, "MOV MONO DISCRETE"},
};

constexpr TextRow kVideoInputs[] = {
    {0, "SDI Single"}, {1, "HDMI"}, {2, "Component"}, {3, "Composite"},
    {4, "S-Video"}, {5, "SDI 2 Cam"}, {6, "HDMI Stereo"}, {7, "dual link/444"},
};

constexpr TextRow kSyncSources[] = {{1, "auto"}, {2, "444 link A"}, {3, "444 link B"}, {4, "Self"}};

struct AudioInputRow {
    int32_t code;
    const char* longText;
    const char* shortText;
    int channels;
};

constexpr AudioInputRow kAudioInputs[] = {
    {0, "audio off", "off", 0},   {1, "SDI 2ch", "SDI", 2},    {2, "SDI 8ch", "SDI", 8},
    {3, "Balanced", "Balanced", 2}, {4, "AES 2 ch", "AES", 2}, {5, "AES 4 ch", "AES", 4},
    {6, "SDI 16ch", "SDI", 16},   {7, "AES 8 ch", "AES", 8},   {8, "analog 2 ch", "analog", 2},
};

constexpr TextRow kAnalogAudioDevices[] = {{0x8000, "Scarlett 2i2"}, {0x8001, "Realtek"}, {0x8002, "DMM"}};

constexpr TextRow kWriteModes[] = {{0, "single"}, {1, "redundant"}, {2, "rollover"}};

constexpr const char* kInvalid = "INVALID";

} // namespace

std::string resolutionToString(TessarayResolution_t resolution)
{
    return codeText(kResolutions, resolution, &TextRow::text, "");
}

std::string frameRateToString(TessarayFramerate_t rate)
{
    return codeText(kRateTexts, rate, &RateTextRow::text, "");
}

std::string frameRateToScanString(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    if (resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL)
        return codeText(kRateTexts, rate, &RateTextRow::sdScanText, "");
    return frameRateToString(rate);
}

std::string pixelFormatToString(TessarayPixelFormat_t format)
{
    return codeText(kPixelFormats, format, &LongShortRow::longText, kInvalid);
}

std::string pixelFormatToShortString(TessarayPixelFormat_t format)
{
    return codeText(kPixelFormats, format, &LongShortRow::shortText, "");
}

std::string codecToString(TessarayCodec codec)
{
    return codeText(kCodecs, codec, &LongShortRow::longText, "");
}

std::string codecToShortString(TessarayCodec codec)
{
    return codeText(kCodecs, codec, &LongShortRow::shortText, "");
}

std::string wrapperToString(TessarayWrapper wrapper)
{
    return codeText(kWrappers, wrapper, &WrapperRow::name, "");
}

std::string wrapperToLongString(TessarayWrapper wrapper)
{
    return codeText(kWrappers, wrapper, &WrapperRow::longText, "");
}

std::string wrapperToFileExtension(TessarayWrapper wrapper)
{
    return codeText(kWrappers, wrapper, &WrapperRow::extension, "mov");
}

std::string audioLayoutToString(TessarayWrapper wrapper)
{
    return codeText(kWrappers, wrapper, &WrapperRow::audioLayout, "");
}

std::string mediaFileTypeToString(TessarayMediaFileType type)
{
    return codeText(kMediaFileTypes, type, &TextRow::text, "");
}

std::string inputToString(TessarayVideoInput input)
{
    return codeText(kVideoInputs, input, &TextRow::text, kInvalid);
}

std::string genlockToString(TessaraySyncSource source)
{
    return codeText(kSyncSources, source, &TextRow::text, kInvalid);
}

std::string audioInputToString(TessarayAudioInput input)
{
    return codeText(kAudioInputs, input, &AudioInputRow::longText, kInvalid);
}

std::string audioInputToShortString(TessarayAudioInput input)
{
    return codeText(kAudioInputs, input, &AudioInputRow::shortText, kInvalid);
}

int audioInputChannelCount(TessarayAudioInput input)
{
    const AudioInputRow* row = findCodeRow(kAudioInputs, input);
    return row ? row->channels : 0;
}

std::string audioDeviceTypeToString(TessarayAnalogAudioDevice device)
{
    return codeText(kAnalogAudioDevices, device, &TextRow::text, "");
}

std::string driveModeToString(TessarayWriteMode mode)
{
    return codeText(kWriteModes, mode, &TextRow::text, "");
}

std::string channelCountToString(unsigned count)
{
    return count == 0 ? "off" : std::to_string(count) + " ch";
}
