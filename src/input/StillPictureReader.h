#pragma once
// A still picture (PNG, JPEG and the other formats Qt reads) converted once, when opened, into
// one of our pixel formats: YUV8, YUV10 (v210) or RGB10. The test-signal generator shows it.

#include "base/ColourMatrix.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class StillPictureReader {
public:
    // YUV pictures are coded with `matrix`, the one of the raster they are shown in (a picture
    // of another size is scaled to it afterwards); without one, with the matrix of the
    // picture's own size.
    explicit StillPictureReader(TessarayPixelFormat_t format, std::optional<ColourMatrix> matrix = std::nullopt);

    // Replaces the previous picture; false (and nothing open) when the file cannot be read, it
    // declares a picture larger than DCI 4K, or the pixel format has no conversion.
    bool open(const std::string& path);
    bool isOpen() const { return !m_picture.empty(); }

    // The picture, `pitch` bytes a line (the pitch of the pixel format at its width).
    const std::vector<uint8_t>& picture() const { return m_picture; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t pitch() const { return m_pitch; }
    // The resolution code whose geometry is the picture's size, or -1 for another size.
    TessarayResolution_t resolution() const { return m_resolution; }
    TessarayPixelFormat_t pixelFormat() const { return m_format; }

private:
    TessarayPixelFormat_t m_format;
    std::optional<ColourMatrix> m_matrix;
    std::vector<uint8_t> m_picture;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    TessarayResolution_t m_resolution = -1;
};
