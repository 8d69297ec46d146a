#include "encode/TessarayJ2KEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/J2kEngine.h"
#include "encode/TessarayStopwatch.h"
#include "utils/FrameRate.h"
#include "video/TessarayCSC.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kLossless = 1601;
constexpr size_t kLosslessBufferBytes = 0x400000;

int32_t megabitsOf(int32_t quality)
{
    switch (quality) {
    case 1603: return 250;
    case 1604: return 500;
    case 1605: return 120;
    case 1606: return 160;
    default: return 200;
    }
}

} // namespace

TessarayJ2KEncoder::TessarayJ2KEncoder(const TessarayEncoderParams& params)
    : TessarayVideoEncoder(params.resolution, params.pixelFormat, params.quality), m_params(params)
{
}

bool TessarayJ2KEncoder::isLossless() const
{
    return quality() == kLossless;
}

int32_t TessarayJ2KEncoder::frameBytes() const
{
    const int64_t bytesPerSecond = int64_t(megabitsOf(quality())) * 1000000 / 8;
    return int32_t(double(bytesPerSecond) / frameRateToFps(m_params.frameRate, isInterlaced()));
}

int TessarayJ2KEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                  int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                  int64_t /*captureTime*/)
{
    if (!data || width() < 2 || height() < 2)
        return 0;
    if (m_frameBuffer.empty()) {
        // A lossless codestream can come close to the raw picture, which at UHD is far beyond
        // the usual 4 MiB block.
        m_frameBuffer.resize(isLossless() ? std::max(kLosslessBufferBytes, size_t(frameSize()) * 2)
                                          : size_t(frameBytes()));
    }
    J2kMemoryTarget target(m_frameBuffer.data(), int32_t(m_frameBuffer.size()));

    J2kSource source;
    source.width = width();
    source.precision = pixelFormat() == TsyPixelFormat::YUV10 ? 10 : 8;
    const uint8_t* picture = data;
    ptrdiff_t pitch = this->pitch();
    if (pixelFormat() == TsyPixelFormat::YUV10) {
        m_unpacked.resize(size_t(width()) * size_t(height()) * 4);
        TessarayCSC unpack(width(), height(), isInterlaced(), V210, Uyvy16);
        unpack.setDestination(m_unpacked.data(), width() * 4);
        unpack.convert(data, this->pitch());
        picture = m_unpacked.data();
        pitch = width() * 4;
        source.sixteenBit = true;
    }

    const int passes = isInterlaced() ? 2 : 1;
    source.height = height() / passes;
    source.lineStep = pitch * passes;
    J2kCoding coding;
    coding.lossless = isLossless();
    coding.maxBytes = coding.lossless ? 0 : frameBytes() / passes;
    // Standard-definition bottom-field-first video codes its second line first.
    const bool bottomFirst = passes == 2 && width() == 720 && !m_params.isTopFirst;
    for (int pass = 0; pass < passes; ++pass) {
        const int firstLine = bottomFirst ? 1 - pass : pass;
        source.firstLine = picture + firstLine * pitch;
        TessarayStopwatch stopwatch;
        if (!encodeJ2kCodestream(source, coding, target)) {
            TSY_LOG("TessarayJ2KEncoder: the codestream of pass %d did not fit its %d bytes\n", pass,
                    int32_t(m_frameBuffer.size()));
            return 0;
        }
        TSY_LOG("j2k perf: %u\n", unsigned(stopwatch.elapsedMs()));
    }

    const size_t length = coding.lossless ? size_t(target.written()) : m_frameBuffer.size();
    uint8_t* block = output.allocate(length);
    if (!block)
        return 0;
    std::memcpy(block, m_frameBuffer.data(), length);
    encodedSize = uint32_t(length);
    return 1;
}
