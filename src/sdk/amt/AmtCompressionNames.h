#pragma once
// The compression names ("compressionType") and rasters ("signalStandard", stored size) of the
// toolkit's descriptions for the codec qualities and resolution codes of the settings: one table
// each, read one way by the writer that describes a recording and the other way by the toolkit
// that writes it, so that the two cannot disagree.

#include <cstdint>
#include <string>

struct AmtCompressionName {
    int32_t codec;
    int32_t quality;
    const char* name;
    const char* componentBits; // "" where the name tells nothing of the depth
    bool filmRatesOnly;        // the quality's name at 23.976 and 24 frames a second
    bool otherQualities;       // also the name of the codec's qualities no row names
};

// The row naming `quality` of `codec` at a film rate or another; null when none does.
const AmtCompressionName* amtCompressionOfQuality(int32_t codec, int32_t quality, bool filmRate);

// The row of a compression name; null for a name no row holds.
const AmtCompressionName* amtCompressionNamed(const std::string& name);

struct AmtRaster {
    int32_t resolution;
    const char* progressiveStandard;
    const char* interlacedStandard;
    int32_t progressiveHeight;
    int32_t interlacedHeight; // of one field
    int32_t width;
};

// The raster of a resolution code; null for a code of none.
const AmtRaster* amtRasterOf(int32_t resolution);

// The resolution code of a described raster, a progressive-only raster first where both
// scans share the standard; -1 for a raster no row holds.
int32_t amtResolutionOf(const std::string& signalStandard, int32_t storedWidth, int32_t storedHeight);

// The frame-rate code of a "framesPerSecond" text, the field-rate code for interlaced
// pictures; -1 for a text of no code.
int32_t amtRateCodeOf(const std::string& framesPerSecond, bool interlaced);
