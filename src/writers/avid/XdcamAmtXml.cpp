#include "writers/avid/XdcamAmtXml.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr size_t kTemplateRoom = 4096;

// Compression names by quality (1139, 1141, 1142 or 1144, 1140, 1143) for rows of rate codes and
// one resolution (-1 any); null where the table has none. The 1440-wide names set the width.
struct XdcamNameRow {
    int32_t firstRate;
    int32_t lastRate;
    int32_t resolution;
    const char* hd422;
    const char* ex1920;
    const char* ex1440;
    const char* hd422At720;
    const char* exAt720;
    bool keeps1440Width; // the 1440 name leaves the width as it is
};

constexpr XdcamNameRow kNames[] = {
    {0, 1, -1, "XDCAM-HD 50mbps 1080p 23.976", "XDCAM-EX 35mbps 1080p 23.976", "XDCAM-HD 35 24p", nullptr, nullptr, true},
    {2, 2, 4, "XDCAM-HD 50mbps 1080i 50", "XDCAM-EX 35mbps 1080i 50", "XDCAM-HD 17.5 50i", nullptr, nullptr, false},
    {2, 2, 5, "XDCAM-HD 50mbps 1080p 25", "XDCAM-EX 35mbps 1080p 25", "XDCAM-HD 17.5 25p", nullptr, nullptr, false},
    {3, 4, 4, "XDCAM-HD 50mbps 1080i 60", "XDCAM-EX 35mbps 1080i 60", "XDCAM-HD 17.5 60i", nullptr, nullptr, false},
    {3, 4, 5, "XDCAM-HD 50mbps 1080p 29.97", "XDCAM-EX 35mbps 1080p 29.97", "XDCAM-HD 17.5 60i", nullptr, nullptr, false},
    {5, 5, 4, "XDCAM-HD 50mbps 1080i 50", "XDCAM-EX 35mbps 1080i 50", "XDCAM-HD 17.5 50i", nullptr, nullptr, false},
    {5, 5, 5, "XDCAM-HD 50mbps 1080p 25", "XDCAM-EX 35mbps 1080p 25", "XDCAM-HD 35 25p", nullptr, nullptr, false},
    {5, 5, -1, nullptr, nullptr, nullptr, "XDCAM-HD 50mbps 720p 50", "XDCAM-EX 35mbps 720p 50", false},
    {6, 7, 4, "XDCAM-HD 50mbps 1080i 60", "XDCAM-EX 35mbps 1080i 60", "XDCAM-HD 17.5 60i", nullptr, nullptr, false},
    {6, 7, 5, "XDCAM-HD 50mbps 1080p 29.97", "XDCAM-EX 35mbps 1080p 29.97", "XDCAM-HD 35 60i", nullptr, nullptr, false},
    {6, 7, 3, nullptr, nullptr, nullptr, "XDCAM-HD 50mbps 720p 60", "XDCAM-EX 35mbps 720p 60", false},
};

struct XdcamRasterRow {
    int32_t resolution;
    int32_t height;
    int32_t width;
};

constexpr XdcamRasterRow kXdcamRasters[] = {
    {0, 243, 720},   {13, 243, 720},   {1, 288, 720},   {15, 288, 720}, {2, 486, 720},
    {12, 486, 720},  {3, 720, 1280},   {4, 540, 1920},  {5, 1080, 1920}, {6, 1080, 2048},
    {7, 2160, 4096}, {8, 576, 720},    {14, 576, 720},  {16, 2160, 3840},
};

double xdcamNominalRate(int32_t rateCode)
{
    switch (rateCode) {
    case 1: return 24;
    case 2: return 25;
    case 3: return 29.97003;
    case 4: return 30;
    case 5: return 50;
    case 6: return 59.94006;
    case 7: return 60;
    default: return 23.976025;
    }
}

const char* xdcamSignalStandard(double rate, int32_t resolution)
{
    switch (int(std::lround(rate))) {
    case 24: return "SS_525_60_P";
    case 25: return resolution == 4 ? "SS_625_50_I" : resolution == 5 ? "SS_625_50_P" : "";
    case 30: return resolution == 4 ? "SS_525_60_I" : resolution == 5 ? "SS_525_60_P" : "";
    case 50: return resolution == 4 ? "SS_625_50_I" : "SS_625_50_P";
    case 60: return resolution == 4 ? "SS_525_60_I" : "SS_525_60_P";
    default: return "";
    }
}

const char* xdcamFramesPerSecond(double rate, int32_t resolution)
{
    const bool interlaced = resolution == 4;
    if (rate < 24)
        return "23.976";
    if (rate < 25)
        return "24";
    if (rate < 29)
        return "25";
    if (rate < 30)
        return "29.97";
    if (rate < 50)
        return "30";
    if (rate < 59)
        return interlaced ? "25" : "50";
    if (rate >= 60)
        return interlaced ? "30" : "60";
    return interlaced ? "29.97" : "59.94";
}

// The compression name for the quality, and whether it makes the width 1440.
const char* compressionName(int32_t quality, int32_t rateCode, int32_t resolution, bool& width1440)
{
    width1440 = false;
    const auto row = std::find_if(std::begin(kNames), std::end(kNames), [&](const XdcamNameRow& r) {
        return rateCode >= r.firstRate && rateCode <= r.lastRate && (r.resolution == -1 || r.resolution == resolution);
    });
    if (row == std::end(kNames))
        return nullptr;
    switch (quality) {
    case 1139: return row->hd422;
    case 1141: return row->ex1920;
    case 1142:
    case 1144:
        width1440 = row->ex1440 && !row->keeps1440Width;
        return row->ex1440;
    case 1140: return row->hd422At720;
    case 1143: return row->exAt720;
    default: return nullptr;
    }
}

// A text as XML character data: a tape name with markup characters stays one value.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string buildXdcamAmtXml(const TessarayEncoderParams& params, const TessarayTimecode& start)
{
    const int32_t resolution = params.effectiveResolution();
    const double rate = xdcamNominalRate(params.frameRate);
    int32_t height = 0, width = 0;
    if (const auto row = std::find_if(std::begin(kXdcamRasters), std::end(kXdcamRasters),
                                      [resolution](const XdcamRasterRow& r) { return r.resolution == resolution; });
        row != std::end(kXdcamRasters)) {
        height = row->height;
        width = row->width;
    }
    const char* compression = "Avid::MPEG2::LONGGOP";
    if (params.frameRate < 0 || params.frameRate > 7) {
        TSY_LOG("Unsupported frame rate for XDCAM");
    } else {
        bool width1440 = false;
        if (const char* name = compressionName(params.quality, params.frameRate, resolution, width1440))
            compression = name;
        if (width1440)
            width = 1440;
    }
    const std::string tapeName = escaped(params.getTapeName());
    char text[kTemplateRoom];
    const int length = std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n"
                  "<AmtMediaAttributes> \n"
                  "\t<format> \n"
                  "\t\t<mediaFormat>Compressed</mediaFormat> \n"
                  "\t\t<signalStandard>%s</signalStandard> \n"
                  "\t\t<dropFrame>%s</dropFrame> \n"
                  "\t\t<compressionType>%s</compressionType> \n"
                  "\t</format> \n"
                  "\t<timecode>%s</timecode> \n"
                  "\t<bitRateMode>CONSTANT BIT RATE</bitRateMode> \n"
                  "\t<framesPerSecond>%s</framesPerSecond> \n"
                  "\t<storedHeight>%d</storedHeight> \n"
                  "\t<storedWidth>%d</storedWidth> \n"
                  "\t<audioTracks>%d</audioTracks> \n"
                  "\t<audioBits>24</audioBits> \n"
                  "\t<audioBitRate>48000</audioBitRate> \n"
                  "\t<audioCompressionType>Avid::WAVE::Uncompressed</audioCompressionType> \n"
                  "\t<extendedAttributes></extendedAttributes> \n"
                  "\t<tapeName>%s</tapeName> \n"
                  "\t<userBinAttributes><TapeID>%s</TapeID></userBinAttributes> \n"
                  "</AmtMediaAttributes>",
                  xdcamSignalStandard(rate, resolution), start.dropFrame ? "kAVXTrue" : "kAVXFalse", compression,
                  start.toString().c_str(), xdcamFramesPerSecond(rate, resolution), height, width,
                  int(params.audioRouting.size()), tapeName.c_str(), tapeName.c_str());
    if (length < 0 || size_t(length) >= sizeof text) {
        TSY_LOG("XDCAM description does not fit its %zu bytes (tape name of %zu characters)", sizeof text,
                tapeName.size());
        return "";
    }
    return text;
}
