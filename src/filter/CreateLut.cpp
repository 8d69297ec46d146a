#include "filter/AAE3DLut.h"
#include "filter/AppleColor3DLut.h"

namespace {
constexpr int32_t kCubeFile = 1;         // "LUT_3D_SIZE"
constexpr int32_t kInValuesFile = 3;     // "in" / "values"
} // namespace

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
                                        ColourMatrix matrix)
{
    switch (fileType) {
    case kCubeFile:
        return std::make_shared<AAE3DLut>(path, type, matrix);
    case kInValuesFile:
        return std::make_shared<AppleColor3DLut>(path, type);
    default:
        return nullptr;
    }
}
