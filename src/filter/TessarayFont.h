#pragma once
// The font interfaces that burnt-in text is drawn through. Text is drawn into an off-screen
// canvas of 32-bit ARGB pixels (0xAARRGGBB; in memory blue, green, red, alpha) at half the
// frame's width and height; the manager that owns the canvas fills background boxes, hands out
// one cached font per family and size, and converts the drawn areas into the form the blending
// routines read. A manager and its fonts belong to one thread at a time.
//
// Per frame: beginDraw, drawText on fonts of the manager, endDraw, getPixels, then blending.

#include <cstdint>
#include <vector>

// Canvas pixels; right and bottom are exclusive.
struct TextRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const TextRect&) const = default;
};

struct OverlayBox {
    TextRect rect;
    uint32_t colour = 0; // 0xAARRGGBB
};
using OverlayBoxes = std::vector<OverlayBox>;

class TessarayFont {
public:
    virtual ~TessarayFont() = default;
    // Draws the zero-terminated text into the canvas, centred in the rectangle, in `colour`.
    virtual void drawText(const char* text, const TextRect& rect, uint32_t colour) = 0;
    // (0, 0, width of the widest line, lines x line height); the colour is not used.
    virtual void measureText(const char* text, TextRect& rect, uint32_t colour) = 0;
};

class TessarayFontManager {
public:
    virtual ~TessarayFontManager() = default;
    // Negative on failure: the caller then gives up its text output.
    virtual int32_t init() = 0;
    // Created on first request, then the same object for the same family and size.
    virtual TessarayFont* getFont(const char* family, int32_t size) = 0;
};

class TessarayOutputFontManager : public TessarayFontManager {
public:
    // Starts a drawing pass and fills every box with its colour, alpha included.
    virtual void beginDraw(const OverlayBoxes& boxes) = 0;
    virtual void endDraw() = 0;
    // Converts the listed rectangles for blending (YCbCr unless `rgb`), each pixel once, and
    // returns the canvas: per pixel, in memory, blue/Cr, green/Cb, red/Y and the transparency
    // (255 where nothing is drawn).
    virtual const uint8_t* getPixels(const OverlayBoxes& rects, bool rgb) = 0;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
};
