#include "filter/MakeImageFromFrame.h"

#include "utils/FrameGeometry.h"
#include "video/TessarayCSC.h"

#include <algorithm>
#include <array>

namespace {

CscFormat cscLayoutOf(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV10:
        return V210;
    case TsyPixelFormat::RGB10:
        return R210;
    case TsyPixelFormat::RGB12:
        return Rgb12;
    default:
        return Uyvy8;
    }
}

// Each thumbnail pixel is the mean of the picture pixels it covers. (Qt's own smooth scaling
// would hand the work to threads of its own, beside the system's pool.)
QImage boxScaled(const QImage& picture, int32_t width, int32_t height)
{
    QImage scaled(width, height, QImage::Format_RGB32);
    const int32_t pictureWidth = picture.width(), pictureHeight = picture.height();
    for (int32_t y = 0; y < height; ++y) {
        const int32_t top = y * pictureHeight / height;
        const int32_t bottom = std::max(top + 1, (y + 1) * pictureHeight / height);
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            const int32_t left = x * pictureWidth / width;
            const int32_t right = std::max(left + 1, (x + 1) * pictureWidth / width);
            uint64_t red = 0, green = 0, blue = 0;
            for (int32_t line = top; line < bottom; ++line) {
                const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(line));
                for (int32_t column = left; column < right; ++column) {
                    red += qRed(in[column]);
                    green += qGreen(in[column]);
                    blue += qBlue(in[column]);
                }
            }
            const auto count = uint64_t(bottom - top) * uint64_t(right - left);
            out[x] = qRgb(int(red / count), int(green / count), int(blue / count));
        }
    }
    return scaled;
}

// The converter keeps video levels (black 16, white 235); a picture for the screen spans the
// full range, so Y' 235 with neutral chroma is white 0xFFFFFFFF and Y' 16 black 0xFF000000.
void expandVideoLevels(QImage& picture)
{
    static const auto table = [] {
        std::array<uint8_t, 256> levels{};
        for (int v = 0; v < 256; ++v)
            levels[size_t(v)] = uint8_t(std::clamp(((v - 16) * 255 + 109) / 219, 0, 255));
        return levels;
    }();
    for (int32_t y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < picture.width(); ++x)
            line[x] = qRgb(table[size_t(qRed(line[x]))], table[size_t(qGreen(line[x]))], table[size_t(qBlue(line[x]))]);
    }
}

} // namespace

QImage makeImageFromFrame(const uint8_t* pixels, TessarayPixelFormat_t format, int32_t width, int32_t height,
                          int32_t thumbnailWidth, int32_t thumbnailHeight, int32_t pitch)
{
    if (!pixels || width <= 0 || height <= 0 || thumbnailWidth <= 0 || thumbnailHeight <= 0)
        return {};
    const CscFormat layout = cscLayoutOf(format);
    const TessarayPixelFormat_t readAs = layout == Uyvy8 ? TsyPixelFormat::YUV8 : format;
    QImage whole(width, height, QImage::Format_RGB32); // bytes B G R A on this machine
    TessarayCSC converter(width, height, false, layout, Bgra8);
    converter.setDestination(whole.bits(), static_cast<int32_t>(whole.bytesPerLine()));
    converter.convert(pixels, pitch > 0 ? pitch : getPitch(readAs, width));
    QImage scaled = boxScaled(whole, thumbnailWidth, thumbnailHeight);
    if (layout == Uyvy8 || layout == V210)
        expandVideoLevels(scaled);
    return scaled;
}
