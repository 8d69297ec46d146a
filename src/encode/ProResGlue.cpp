#include "encode/ProResGlue.h"

#include "base/TessarayDbg.h"
#include "prores/ProResFourcc.h"
#include "utils/FrameGeometry.h"

#include <climits>

uint32_t proResProfileOfQuality(int32_t quality)
{
    switch (quality) {
    case TsyProResQuality::Proxy: return proResFourcc("apco");
    case TsyProResQuality::LT: return proResFourcc("apcs");
    case TsyProResQuality::Normal: return proResFourcc("apcn");
    case TsyProResQuality::HQ: return proResFourcc("apch");
    case TsyProResQuality::P4444: return proResFourcc("ap4h");
    default:
        TSY_LOG("pro_code: unknown qual %d", quality);
        return proResFourcc("apcn");
    }
}

uint32_t proResSourceOfPixelFormat(TessarayPixelFormat_t pixelFormat)
{
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8: return ProResPixelFormat::k2vuy;
    case TsyPixelFormat::YUV10: return ProResPixelFormat::kV210;
    case TsyPixelFormat::RGB10: return ProResPixelFormat::kR210;
    case TsyPixelFormat::RGB12: return ProResPixelFormat::kB64a;
    default: return 0;
    }
}

ProResEncoderHandle pro_code(int32_t quality, int32_t width, int32_t height, int32_t& outFrameBytes)
{
    ProResEncoderHandle handle = createProResEncoder(0, nullptr);
    if (!handle) {
        TSY_LOG("can't init prores");
        return nullptr;
    }
    proResFrameSize(proResProfileOfQuality(quality), 0, width, height, &outFrameBytes, nullptr);
    return handle;
}

uint32_t pro_encode_frame(ProResEncoderHandle handle, const uint8_t* source, uint8_t* destination, int32_t width,
                          int32_t height, int32_t pitch, int32_t quality, TessarayPixelFormat_t pixelFormat,
                          bool interlaced, uint32_t capacity, bool wideColour, bool constantRate)
{
    if (reinterpret_cast<uintptr_t>(source) % 16 != 0)
        TSY_LOG("##### misaligned FB address");
    if (pitch % 16 != 0)
        TSY_LOG("#### pitch not multiple of 16, %d", pitch);
    if (width % 16 != 0)
        TSY_LOG("#### width not multiple of 16 %d", width);

    ProResEncodeSettings settings;
    settings.profile = proResProfileOfQuality(quality);
    settings.wideColour = wideColour ? 1 : 0;
    settings.constantRate = constantRate ? 1 : 0;
    // NTSC is coded bottom field first, every other interlaced picture top field first.
    if (interlaced)
        settings.interlaceMode = getResolutionCode(width, height, true) == TsyResolution::NTSC ? 2 : 1;
    const uint32_t format = proResSourceOfPixelFormat(pixelFormat);
    if (format == 0)
        TSY_LOG("unknown pixel format %d", int(pixelFormat));

    // The codec reads the caller's memory without writing it.
    ProResPixelBuffer src{const_cast<uint8_t*>(source), pitch, format, width, height};
    int32_t size = 0;
    const int32_t room = capacity > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(capacity);
    if (encodeProResFrame(handle, settings, src, destination, room, &size, nullptr) != 0) {
        TSY_LOG("######### prores encode frame failed");
        return 0;
    }
    return uint32_t(size);
}
