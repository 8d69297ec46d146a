/*
 * Chooses the OP-Atom track class, essence type and component depth for a clip from its
 * description and, for DNxHD and DNxHR, from the compression ID in the first picture.
 * amtWritesPictures judges the description alone; makeAmtPictureTrack repeats that test, fills the
 * track parameters and branches into DNxHD, XDCAM or the table of named compressions. Throughout
 * the helpers an essence type of 0 means that no type fits, which the makers turn into
 * kAmtErrorUnsupportedFormat.
 */
#include "sdk/amt/write/AmtPictureTracks.h"

#include "sdk/amt/AmtCompressionNames.h"
#include "sdk/amt/AmtToolkit.h"
#include "utils/MediaCodes.h"
#include "writers/op1a/EssenceTypeMapping.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomTrackFactory.h"
#include "writers/opatom/OPAtomXDCAMTrack.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct RateRow {
    const char* text;
    mxf::Rational rate;
};

// Rates are matched by their exact text, so "25.0" or "23.98" is not found. The fractional rates
// are kept as exact ratios over 1001, since a decimal such as 29.97 only approximates 30000/1001.
constexpr RateRow kRates[] = {
    {"23.976", {24000, 1001}}, {"24", {24, 1}}, {"25", {25, 1}},          {"29.97", {30000, 1001}},
    {"30", {30, 1}},           {"50", {50, 1}}, {"59.94", {60000, 1001}}, {"60", {60, 1}},
};

bool startsWith(const std::string& text, std::string_view prefix)
{
    // compare cuts the length down to the text's own, so a text shorter than the prefix is unequal
    // and does not throw.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The DNxHD compression ID in a frame's header (bytes 0x28 to 0x2b, big-endian).
bool dnxCompressionId(const uint8_t* picture, int32_t size, int32_t& id)
{
    constexpr int32_t kIdOffset = 0x28;
    // The four ID bytes end at offset 0x2b, so at least 44 bytes are needed.
    if (!picture || size < kIdOffset + 4)
        return false;
    const uint8_t* at = picture + kIdOffset;
    // The bytes are widened to unsigned before shifting, as a first byte of 0x80 or more would
    // overflow a signed int. Such an ID turns negative and is refused together with 0. Bytes 00 00
    // 04 D3 give 1235.
    id = int32_t(uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]);
    return id > 0;
}

// The essence type of DNxHD pictures: 36 Mbit/s and 4:4:4 have their own, the others one per
// raster and component depth, which the compression ID tells.
int32_t dnxhdEssenceType(int32_t compressionId, int32_t width, bool interlaced, int32_t& bits)
{
    constexpr int32_t kTenBitIds[] = {1235, 1241, 1250, 1256};
    // The depth is set ahead of the early returns, so the caller has it for those IDs too: 1256
    // gives type 21 with 10 bits, 1253 gives type 34 with 8.
    bits = std::find(std::begin(kTenBitIds), std::end(kTenBitIds), compressionId) != std::end(kTenBitIds) ? 10 : 8;
    if (compressionId == 1253)
        return 34;
    if (compressionId == 1256)
        return 21;
    const bool tenBit = bits == 10;
    // Scan type matters only at width 1920: ID 1235 gives 27 there when progressive and 28 when
    // interlaced, but 29 at width 1280 either way. Other widths end in 0.
    if (width == 1280)
        return tenBit ? 29 : 32;
    if (width == 1920)
        return interlaced ? (tenBit ? 28 : 31) : (tenBit ? 27 : 30);
    return 0;
}

// The essence type and depth must be in params before the track is created from them. The
// compression ID goes along separately, because several IDs share one essence type.
int32_t makeDnxhd(const AmtDescription& description, OPAtomTrackParams& params, const uint8_t* picture, int32_t size,
                  std::shared_ptr<OPAtomTrack>& track)
{
    int32_t compressionId = 0;
    if (!dnxCompressionId(picture, size, compressionId))
        return kAmtErrorBadSample;
    int32_t bits = 8;
    params.essenceType = dnxhdEssenceType(compressionId, description.storedWidth, params.interlaced != 0, bits);
    if (params.essenceType == 0)
        return kAmtErrorUnsupportedFormat;
    params.componentDepth = bits;
    track = OPAtomDNXTrack::create(params, compressionId);
    return 0;
}

// XDCAM formats: essence type by name (or, for the generic long-GOP name, by width) and the
// bit rate the descriptor carries.
int32_t xdcamEssenceType(const AmtDescription& description, bool interlaced, uint32_t& bitRate)
{
    const std::string& name = description.compressionType;
    // The rate for branches that set none of their own. It is also left in place when 0 is
    // returned, so the type has to be tested before the rate is used.
    bitRate = 35000000;
    // Each width test applies only to names that do not begin with "XDCAM", so a specific name is
    // never overruled by the described width. The generic name at width 1280 gives type 3 at 50
    // Mbit/s.
    if (startsWith(name, "XDCAM-HD 50mbps 720") || (!startsWith(name, "XDCAM") && description.storedWidth == 1280)) {
        bitRate = 50000000;
        return 3;
    }
    if (startsWith(name, "XDCAM-EX 35mbps 720"))
        return 8;
    if (startsWith(name, "XDCAM-EX 35mbps 1080"))
        return interlaced ? 4 : 5;
    if (startsWith(name, "XDCAM-HD 17.5") || startsWith(name, "XDCAM-HD 35")
        || (!startsWith(name, "XDCAM") && description.storedWidth == 1440)) {
        // Both bit rates share the essence types 6 and 7, so only the descriptor's rate tells them
        // apart. The generic name at width 1440 keeps 35 Mbit/s.
        if (startsWith(name, "XDCAM-HD 17.5"))
            bitRate = 17500000;
        return interlaced ? 6 : 7;
    }
    if (startsWith(name, "XDCAM-HD 50mbps 1080") || (!startsWith(name, "XDCAM") && description.storedWidth == 1920)) {
        bitRate = 50000000;
        return interlaced ? 1 : 2;
    }
    return 0;
}

bool isXdcam(const std::string& compressionType)
{
    return startsWith(compressionType, "XDCAM-") || compressionType == "Avid::MPEG2::LONGGOP";
}

// The essence type of a named compression: the settings' quality of the name, at the raster and
// rate the description gives, as the OP-Atom writer picks it for a recording of that quality.
int32_t namedEssenceType(const AmtDescription& description, const AmtCompressionName& name, bool interlaced)
{
    const int32_t resolution =
        amtResolutionOf(description.signalStandard, description.storedWidth, description.storedHeight);
    const int32_t rate = amtRateCodeOf(description.framesPerSecond, interlaced);
    // A raster or rate without a code is negative. It is turned into 0 here so that it never
    // reaches the mapping.
    if (resolution < 0 || rate < 0)
        return 0;
    const int32_t pixelFormat =
        std::string_view(name.componentBits) == "10" ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8;
    return mapQualityToEssenceType(name.quality, resolution, rate, interlaced, pixelFormat);
}

// A picture track of a named compression, by the class its essence type selects; DNxHR tells
// its compression ID in its first picture.
int32_t makeNamed(const AmtDescription& description, const AmtCompressionName& name, OPAtomTrackParams& params,
                  const uint8_t* picture, int32_t size, std::shared_ptr<OPAtomTrack>& track)
{
    params.essenceType = namedEssenceType(description, name, params.interlaced != 0);
    if (params.essenceType == 0)
        return kAmtErrorUnsupportedFormat;
    if (std::string_view(name.componentBits) == "10")
        params.componentDepth = 10;
    TessarayWriterFileSet fileSet;
    // Only DNxHR looks at the first picture; for the other named compressions it may be null or
    // short without effect.
    if (name.codec == TsyCodec::DNxHR && !dnxCompressionId(picture, size, fileSet.dnxCompressionId))
        return kAmtErrorBadSample;
    // The factory may return no track for an essence type, which counts as an unsupported format.
    track = createOPAtomPictureTrack(params, fileSet);
    return track ? 0 : kAmtErrorUnsupportedFormat;
}

} // namespace

bool amtEditRate(const std::string& framesPerSecond, mxf::Rational& rate)
{
    const auto row = std::find_if(std::begin(kRates), std::end(kRates),
                                  [&](const RateRow& r) { return framesPerSecond == r.text; });
    // An unknown text leaves the caller's rate untouched.
    if (row == std::end(kRates))
        return false;
    rate = row->rate;
    return true;
}

bool amtInterlaced(const AmtDescription& description)
{
    const std::string& standard = description.signalStandard;
    // The length test comes first because size() - 2 would wrap round for a shorter text. An empty
    // standard therefore counts as progressive.
    return standard.size() > 2 && standard.compare(standard.size() - 2, 2, "_I") == 0;
}

bool amtWritesPictures(const AmtDescription& description)
{
    if (description.mediaFormat != "Compressed" || description.storedWidth == 0 || description.storedHeight == 0)
        return false;
    // DNxHD and XDCAM are accepted by name here; their raster, and the DNxHD compression ID, are
    // tested only when the track is made. Named compressions must already map to an essence type.
    if (description.compressionType == "Avid::HD::DNxHD" || isXdcam(description.compressionType))
        return true;
    const AmtCompressionName* name = amtCompressionNamed(description.compressionType);
    return name && namedEssenceType(description, *name, amtInterlaced(description)) != 0;
}

// params is taken by value, so the fields filled in here do not change the caller's copy.
int32_t makeAmtPictureTrack(const AmtDescription& description, OPAtomTrackParams params, const uint8_t* firstPicture,
                            int32_t size, std::shared_ptr<OPAtomTrack>& track)
{
    if (!amtWritesPictures(description))
        return kAmtErrorUnsupportedFormat;
    params.storedWidth = description.storedWidth;
    params.storedHeight = description.storedHeight;
    params.interlaced = amtInterlaced(description) ? 1 : 0;
    // The starting depth, which XDCAM keeps. The DNxHD and named branches replace it with 10 where
    // the compression ID or the name calls for it.
    params.componentDepth = 8;
    if (description.compressionType == "Avid::HD::DNxHD")
        return makeDnxhd(description, params, firstPicture, size, track);
    if (isXdcam(description.compressionType)) {
        uint32_t bitRate = 0;
        params.essenceType = xdcamEssenceType(description, params.interlaced != 0, bitRate);
        if (params.essenceType == 0)
            return kAmtErrorUnsupportedFormat;
        track = OPAtomXDCAMTrack::create(params, bitRate);
        return 0;
    }
    // The lookup can be dereferenced without a test: a name that is neither DNxHD nor XDCAM passes
    // amtWritesPictures above only if amtCompressionNamed finds it.
    return makeNamed(description, *amtCompressionNamed(description.compressionType), params, firstPicture, size, track);
}
