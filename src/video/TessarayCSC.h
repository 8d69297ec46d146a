#pragma once
// The pixel-format line converter: one object per (source layout, destination layout, size),
// pointed at its destination and then run once per frame. It allocates nothing, starts no
// threads and reports nothing; a pair without a conversion leaves the destination as it was
// (ask isSupported() to find out beforehand).

#include "base/ColourMatrix.h"

#include <cstdint>

// Layout codes of the converter. They are not TessarayPixelFormat_t values: every user maps
// its own pixel format onto one of these when it makes a converter.
enum CscFormat : int32_t {
    Nv12 = 0,            // 8-bit 4:2:0, luma plane then interleaved CbCr plane (destination only)
    Uyvy8 = 1,           // 8-bit 4:2:2: Cb Y0 Cr Y1
    R210 = 2,            // big-endian word: R bits 20-29, G 10-19, B 0-9
    V210 = 3,            // 10-bit 4:2:2, six pixels in four little-endian words
    Argb16 = 5,          // little-endian 16-bit A R G B, samples aligned high
    Bgra8 = 6,           // bytes B G R A
    Rgb12 = 7,           // the same bytes as Argb16
    Rgb10Le = 8,         // little-endian word: R bits 22-31, G 12-21, B 2-11
    TwoPlusEight = 9,    // plane of low two bits, then plane of high eight bits (no padding)
    Uyvy16 = 10,         // 16-bit little-endian Cb Y0 Cr Y1, samples aligned high
    Yuv422Planar16 = 11, // Y, Cb, Cr planes of 16-bit little-endian samples (destination only)
    Argb16Be = 12,       // as Argb16, big-endian words
    Rgb15BottomUp = 13,  // little-endian A R G B, full scale 0x8000, bottom line first (source only)
    Dpx10 = 14,          // big-endian word: R bits 22-31, G 12-21, B 2-11
    Dpx12Packed = 15,    // 12-bit R G B packed through big-endian words from bit 0 up (source only)
};

class TessarayCSC {
public:
    TessarayCSC(int32_t width, int32_t height, bool interlaced, int32_t sourceFormat, int32_t destinationFormat);

    // Plane 0 for every destination layout but Nv12; the pitch for all of them.
    void setDestination(uint8_t* buffer, int32_t pitch);
    // The form for Nv12: both planes use the one pitch; the chroma plane holds (height + 1) / 2 lines.
    void setDestinationPlanes(uint8_t* luma, uint8_t* chroma, int32_t pitch);

    // Converts one picture whose lines are sourcePitch bytes apart. Every conversion writes the
    // whole width of every line and nothing beyond it (for V210, nothing beyond the six-pixel
    // group that holds the last pixel; the rest of that group is written as black). Pairs with a
    // 4:2:2 side convert an even number of pixels a line. TwoPlusEight pictures have no padding,
    // so the source pitch is not used when they are the source.
    // The picture is cut into `stripes` horizontal stripes (at most one a line) that run in
    // parallel on the video thread pool (StripedWork.h); 0 converts on the calling thread. The
    // result is the same either way; the call returns when the whole picture is done.
    void convert(const uint8_t* source, int32_t sourcePitch, int32_t stripes = kDefaultStripes) const;
    static constexpr int32_t kDefaultStripes = 8;

    // The matrix of the conversions between RGB and YCbCr: at first the one of a raster of the
    // converter's height (ColourMatrix.h); a picture converted for another raster, or for a wide
    // colour setting, is given that one.
    void setMatrix(ColourMatrix matrix) { matrix_ = matrix; }
    ColourMatrix matrix() const { return matrix_; }

    // True when convert() changes the destination for this pair.
    bool isSupported() const;
    static bool isSupportedPair(int32_t sourceFormat, int32_t destinationFormat);

    int32_t sourceFormat() const { return sourceFormat_; }
    int32_t destinationFormat() const { return destinationFormat_; }
    uint8_t* plane(int index) const { return planes_[index]; }
    int32_t destinationPitch() const { return destinationPitch_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool interlaced() const { return interlaced_; }

private:
    void convertLines(const uint8_t* source, int32_t sourcePitch, int32_t firstLine, int32_t endLine) const;

    int32_t sourceFormat_;
    int32_t destinationFormat_;
    uint8_t* planes_[4] = {};
    int32_t destinationPitch_ = 0;
    bool interlaced_; // kept with the geometry; no conversion depends on it
    int32_t width_;
    int32_t height_;
    ColourMatrix matrix_;
};
