/*
 * Turns encoder settings and a start timecode into the attribute text from which the toolkit
 * creates a clip. buildAvidMxfXml first decides between uncompressed essence, which gets a
 * description file chosen by rate, resolution and bit depth, and compressed essence, which gets a
 * compression name and its extra elements. It then adds raster, rate, sound layout and tape
 * values, and hands the whole to writeAmtDescription. The choices rest on constant tables, and the
 * functions here keep no state between calls.
 */
#include "writers/avid/AvidMxfXml.h"

#include "base/TessarayDbg.h"
#include "sdk/amt/AmtCompressionNames.h"
#include "sdk/amt/AmtDescription.h"
#include "utils/CodecTables.h"
#include "utils/FrameGeometry.h"
#include "writers/opatom/OPAtomClipDescription.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kYuv10 = 2;
constexpr int32_t kLastRateCode = 7;

// One range of rate codes, both ends included, with the file for 8-bit and the one for 10-bit
// pixels.
struct DescriptionFileRow {
    int32_t firstRate;
    int32_t lastRate;
    int32_t resolution; // -1 any other
    const char* eightBit;
    const char* tenBit;
};

// Rows of one rate range: the exact resolution first, then the one for any other.
constexpr DescriptionFileRow kDescriptionFiles[] = {
    {0, 0, -1, "XML\\UNC_1080p_23976_2A.XML", "XML\\UNC_1080p_23976_2A_10_2_8.XML"},
    {1, 1, -1, "XML\\UNC_1080p_24.XML", "XML\\UNC_1080p_2A_10bit_CT_10Bit_2_8_24.XML"},
    {2, 2, 5, "XML\\UNC_1080p_25_2A.XML", "XML\\UNC_1080p_25_10Bit_0A.XML"},
    {2, 2, -1, "XML\\UNC_1080i_25_274_0A.XML", "XML\\UNC_1080i_25_274_10bit_2A.XML"},
    {3, 4, 4, "XML\\UNC_1080i_2997_2A.XML", "XML\\UNC_1080i_2997_10Bit_2A.XML"},
    {3, 4, -1, "XML\\UNC_1080p_2997.XML", "XML\\UNC_1080p_2997_10_2_8.XML"},
    {5, 5, 4, "XML\\UNC_1080i_25_274_0A.XML", "XML\\UNC_1080i_25_274_10bit_2A.XML"},
    {5, 5, 5, "XML\\UNC_1080p_25_2A.XML", "XML\\UNC_1080p_2A_10bit_CT_10Bit_2_8_24.XML"},
    {5, 5, -1, "XML\\UNC_720p_50_2A.XML", "XML\\UNC_720p_50_10Bit.XML"},
    {6, 7, 4, "XML\\UNC_1080i_2997_2A.XML", "XML\\UNC_1080i_2997_10Bit_2A.XML"},
    {6, 7, 5, "XML\\UNC_1080p_2997_2A.XML", "XML\\UNC_1080p_2997_10_2_8.XML"},
    {6, 7, -1, "XML\\UNC_720p_0A_8bit_CT_50.XML", "XML\\UNC_720p_5994_10Bit_2A.XML"},
};

// The bit rate and component depth the toolkit is told for one DNxHD compression id.
struct DnxhdRateRow {
    int32_t compressionId;
    const char* megabits;
    const char* bits;
};

constexpr DnxhdRateRow kDnxhdRates[] = {
    {1235, "220", "10"}, {1241, "220", "10"}, {1250, "220", "10"}, {1237, "145", "8"}, {1242, "145", "8"},
    {1244, "145", "8"},  {1252, "145", "8"},  {1253, "36", "8"},   {1256, "440", "10"},
};

// Returns the first matching row, or null when none matches. The pointer leads into the table
// itself, so it stays valid as long as the table does.
template <class Row, size_t N, class Match>
const Row* findRow(const Row (&rows)[N], Match match)
{
    const Row* row = std::find_if(std::begin(rows), std::end(rows), match);
    return row == std::end(rows) ? nullptr : row;
}

struct Compression {
    std::string type;
    AmtDescriptionText::Elements extra; // the further "format" children
};

// Maps codec and quality to the toolkit's compression name. It is asked only for compressed clips;
// a codec without a case gets an empty name.
Compression compressionOf(const TessarayEncoderParams& params, int32_t resolution)
{
    const int32_t quality = params.quality;
    switch (params.codec) {
    case TsyCodec::DNxHD: {
        int compressionId = 0;
        getDNxCompressionId(compressionId, quality, resolution, params.frameRate, params.pixelFormat);
        // Id 1237 gives 145 Mbit/s and 8 bits. An id missing from the table, including the initial
        // 0, falls back to 220 and 8.
        const DnxhdRateRow* row =
            findRow(kDnxhdRates, [compressionId](const DnxhdRateRow& r) { return r.compressionId == compressionId; });
        return {"Avid::HD::DNxHD",
                {{"dnxhdMbitsPerSecond", row ? row->megabits : "220"}, {"dnxhdComponentBits", row ? row->bits : "8"}}};
    }
    case TsyCodec::DNxHR: {
        const AmtCompressionName* row = amtCompressionOfQuality(params.codec, quality, false);
        Compression compression{row ? row->name : "Avid::DNxHR ", {}};
        // Quality 1022 is the one DNxHR quality described without a chroma subsampling element.
        if (quality != 1022)
            compression.extra.emplace_back("chromaSubSampling", "CSS_4220");
        compression.extra.emplace_back("componentBits", row ? row->componentBits : "");
        return compression;
    }
    case TsyCodec::JFIF:
    case TsyCodec::AVCIntra:
    case TsyCodec::DV:
    case TsyCodec::MpegIMX: {
        // Rate codes 0 and 1 are passed on as a flag, since the name lookup for these codecs takes
        // it besides the quality.
        const bool filmRate = params.frameRate == 0 || params.frameRate == 1;
        const AmtCompressionName* row = amtCompressionOfQuality(params.codec, quality, filmRate);
        return {row ? row->name : "", {}};
    }
    default: return {"", {}};
    }
}

// 1080i at the two rates whose 36 and 45 Mbit/s qualities code progressive frames.
bool isProgressiveSegmented1080(const TessarayEncoderParams& params)
{
    return (params.frameRate == 5 && (params.quality == 1000 || params.quality == 1020))
           || (params.frameRate == 6 && (params.quality == 1001 || params.quality == 1021));
}

} // namespace

std::string selectAmtXmlDescription(int32_t frameRate, int32_t resolution, int32_t pixelFormat)
{
    if (frameRate < 0 || frameRate > kLastRateCode) {
        TSY_LOG("Unsupported frame rate");
        return "";
    }
    // The first fitting row wins, so an exact resolution must stand before the -1 row of its
    // range. Rate 2 with resolution 5 takes the first rate 2 row, and with resolution 4 the
    // second. Each rate code from 0 to 7 has a -1 row, so a new range needs one too.
    for (const DescriptionFileRow& row : kDescriptionFiles) {
        if (frameRate >= row.firstRate && frameRate <= row.lastRate && (row.resolution == -1 || row.resolution == resolution))
            return pixelFormat == kYuv10 ? row.tenBit : row.eightBit;
    }
    return "";
}

AvidMxfXml buildAvidMxfXml(const TessarayEncoderParams& params, const TessarayTimecode& start)
{
    const int32_t resolution = params.effectiveResolution();
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, resolution);

    AvidMxfXml xml;
    // Mode 1 makes AvidMxfWriter load the description file and pass its text to the toolkit; mode
    // 0 describes the compression in the XML itself.
    xml.descriptionMode = params.codec == TsyCodec::Uncompressed ? 1 : 0;
    if (xml.descriptionMode == 1)
        xml.descriptionFile = selectAmtXmlDescription(params.frameRate, resolution, params.pixelFormat);

    // A resolution without a raster row keeps an empty standard and a stored size of 0 by 0.
    std::string standard, storedHeight = "0", storedWidth = "0";
    if (const AmtRaster* row = amtRasterOf(resolution)) {
        const bool segmented = resolution == 4 && isProgressiveSegmented1080(params);
        // Resolution 4 ignores the interlaced flag and counts as interlaced unless the rate and
        // quality code progressive frames. Rate 5 with quality 1000 is thus described by the
        // progressive standard and height, and with other qualities outside that pair by the
        // interlaced ones.
        const bool progressive = resolution == 4 ? segmented : !interlaced;
        standard = progressive ? row->progressiveStandard : row->interlacedStandard;
        storedHeight = std::to_string(progressive ? row->progressiveHeight : row->interlacedHeight);
        storedWidth = std::to_string(row->width);
    }

    AmtDescriptionText text;
    text.format = {{"mediaFormat", xml.descriptionMode == 1 ? "Uncompressed" : "Compressed"},
                   {"signalStandard", standard},
                   {"dropFrame", params.dropFrame ? "kAVXTrue" : "kAVXFalse"}};
    if (xml.descriptionMode == 0) {
        Compression compression = compressionOf(params, resolution);
        text.format.emplace_back("compressionType", compression.type);
        // The extra elements follow compressionType directly, in the order compressionOf listed
        // them.
        text.format.insert(text.format.end(), compression.extra.begin(), compression.extra.end());
    }
    const std::string tapeName = params.getTapeName();
    // A JFIF clip that keeps every other frame runs at half the rate, so that its pictures
    // keep time with its sound; its timecodes count the frames it keeps.
    const bool halfRate = isJfifHalfRate(params);
    // audioTracks is the size of the audio routing, the same count from which AvidMxfWriter
    // creates its sound tracks, and 24 bits is the width AmtSoundBlock converts to. The two must
    // change together. The tape timecode halves its frames for all clips, the clip timecode only
    // for half-rate JFIF.
    text.root = {{"timecode", start.toString({.halveFrames = halfRate})},
                 {"bitRateMode", "CONSTANT BIT RATE"},
                 {"framesPerSecond", amtFramesPerSecond(params.frameRate, interlaced || halfRate)},
                 {"storedHeight", storedHeight},
                 {"storedWidth", storedWidth},
                 {"audioTracks", std::to_string(params.audioRouting.size())},
                 {"audioBits", "24"},
                 {"audioBitRate", "48000"},
                 {"audioCompressionType", "Avid::WAVE::Uncompressed"},
                 {"tapeName", tapeName},
                 {"tapeTimecode", start.toString({.halveFrames = true})}};
    // The tape name is repeated as a user bin attribute, and the extended attributes group is
    // passed on without entries.
    text.groups = {{"userBinAttributes", {{"TapeID", tapeName}}}, {"extendedAttributes", {}}};
    xml.text = writeAmtDescription(text);
    return xml;
}
