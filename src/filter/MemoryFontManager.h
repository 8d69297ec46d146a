#pragma once
// The processor font manager: a canvas of half the frame's width and height, the fonts of the
// built-in bitmap font drawing into it (one per family and size, made on first request), box
// filling and the conversion of drawn areas into the blending form. Each user makes its own
// for the frame size it works on; the built-in font must be loaded first.

#include "base/ColourMatrix.h"
#include "filter/TessarayFont.h"

#include <map>
#include <memory>
#include <vector>

class MemoryFont;

class MemoryFontManager : public TessarayOutputFontManager {
public:
    // The frame size served, in frame pixels; the canvas is made by init(). Colours are coded with
    // `matrix`, by default that of a frame of that height.
    MemoryFontManager(int32_t frameWidth, int32_t frameHeight)
        : MemoryFontManager(frameWidth, frameHeight, colourMatrixOfRaster(frameHeight))
    {
    }
    MemoryFontManager(int32_t frameWidth, int32_t frameHeight, ColourMatrix matrix);
    ~MemoryFontManager() override;
    MemoryFontManager(const MemoryFontManager&) = delete;
    MemoryFontManager& operator=(const MemoryFontManager&) = delete;

    // Makes an all-zero canvas; cannot fail.
    int32_t init() override;
    TessarayFont* getFont(const char* family, int32_t size) override;
    void beginDraw(const OverlayBoxes& boxes) override;
    void endDraw() override {}
    const uint8_t* getPixels(const OverlayBoxes& rects, bool rgb) override;
    int32_t width() const override { return m_width; }
    int32_t height() const override { return m_height; }

private:
    int32_t m_width;
    int32_t m_height;
    ColourMatrix m_matrix;
    std::vector<uint32_t> m_canvas;
    std::map<uint32_t, std::unique_ptr<MemoryFont>> m_fonts;
};

// Transparency of a coverage: 255 - floor(sqrt(256 x alpha)). Nothing drawn stays fully
// transparent, full coverage becomes opaque, faint coverage markedly more opaque.
uint8_t transparencyOf(uint8_t alpha);

// A canvas pixel 0xAARRGGBB turned into the YCbCr blending form: studio-range Y of `matrix` in
// the red byte, Cb in the green byte, Cr in the blue byte; the top byte is kept.
uint32_t toYCbCrForm(uint32_t pixel, ColourMatrix matrix);
