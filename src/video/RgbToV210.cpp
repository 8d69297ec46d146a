/*
 * Makes a converter for the two RGB formats and runs it over a single picture. convertRgbToV210
 * asks makeRgbToV210 for a progressive converter and turns its null, for any other format, into
 * false. All checks of pitches and buffer sizes come before the converter receives a pointer, so a
 * false result leaves the destination unwritten.
 */
#include "video/RgbToV210.h"

#include "utils/FrameGeometry.h"

bool isRgbPixelFormat(TessarayPixelFormat_t format)
{
    return format == TsyPixelFormat::RGB10 || format == TsyPixelFormat::RGB12;
}

std::unique_ptr<TessarayCSC> makeRgbToV210(TessarayPixelFormat_t format, int32_t width, int32_t height, bool interlaced)
{
    if (!isRgbPixelFormat(format))
        return nullptr;
    // The converter's Rgb12 code has no 4:2:2 conversion; the same bytes read as Argb16 have.
    return std::make_unique<TessarayCSC>(width, height, interlaced, format == TsyPixelFormat::RGB12 ? Argb16 : R210,
                                         V210);
}

bool convertRgbToV210(const uint8_t* source, size_t sourceBytes, int32_t sourcePitch, TessarayPixelFormat_t format,
                      uint8_t* destination, size_t destinationBytes, int32_t destinationPitch, int32_t width,
                      int32_t height)
{
    const std::unique_ptr<TessarayCSC> converter = makeRgbToV210(format, width, height, false);
    // These tests must come before lastLine, which subtracts 1 from the height and casts to an
    // unsigned type.
    if (!converter || !source || !destination || width <= 0 || height <= 0 || sourcePitch < getPitch(format, width) ||
        destinationPitch < getPitch(TsyPixelFormat::YUV10, width))
        return false;
    // The last line needs only its own pixels, not a whole pitch.
    const auto lastLine = [height](int32_t pitch, int32_t line) {
        return size_t(pitch) * size_t(height - 1) + size_t(line);
    };
    // Three lines with a pitch of 100 and 80 bytes of pixels need 2 x 100 + 80 = 280 bytes, not
    // 300.
    if (lastLine(sourcePitch, getPitch(format, width)) > sourceBytes ||
        lastLine(destinationPitch, getPitch(TsyPixelFormat::YUV10, width)) > destinationBytes)
        return false;
    converter->setDestination(destination, destinationPitch);
    converter->convert(source, sourcePitch);
    return true;
}
