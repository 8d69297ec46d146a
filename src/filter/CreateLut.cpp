#include "filter/AAE3DLut.h"
#include "filter/AppleColor3DLut.h"

LutProcessingType lutProcessingTypeFor(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV10:
        return LutYuv10;
    case TsyPixelFormat::RGB10:
        return LutRgb10;
    case TsyPixelFormat::RGB12:
        return LutRgb12;
    default:
        return LutYuv8;
    }
}

std::shared_ptr<LUTProcessor> CreateLut(const std::string& path, int32_t fileType, LutProcessingType type,
                                        ColourMatrix matrix, LutInterpolation interpolation)
{
    switch (fileType) {
    case kCubeLutFile:
        return std::make_shared<AAE3DLut>(path, type, matrix, interpolation);
    case kInValuesLutFile:
        return std::make_shared<AppleColor3DLut>(path, type);
    default:
        return nullptr;
    }
}
