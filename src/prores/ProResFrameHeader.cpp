#include "prores/ProResFrameHeader.h"

#include "prores/BigEndianBytes.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResTables.h"

#include <cstring>

namespace {
using namespace ProResPixelFormat;

// Formats by the code the encoder records in the upper nibble of header byte 17.
constexpr uint32_t kSourceFormats[16] = {0,     k2vuy, kV210, kV216, kR408, kV408, kR4fl, kArgb,
                                         kBgra, kN302, kB64a, kR10k, kL302, kY408, kY416, kR210};

constexpr int32_t kHeaderFieldBytes = 20; // header fields before the matrices
constexpr int32_t kCompactHeaderBytes = 24;
constexpr uint32_t kFrameIdentifier = proResFourcc("icpf");
constexpr uint32_t kEncoderIdentifier = proResFourcc("aty0");

bool parseCompactHeader(const uint8_t* frame, int32_t frameSize, ProResFrameHeaderInfo& info)
{
    if (frameSize < kCompactHeaderBytes)
        return false;
    info.headerSize = kCompactHeaderBytes;
    info.pictureOffset = kCompactHeaderBytes;
    info.width = readBe16(frame + 6);
    info.height = readBe16(frame + 8);
    const uint8_t scanning = frame[16];
    info.interlaceMode = scanning < 64 ? 0 : (scanning & 15) == 14 ? 2 : 1;
    info.chromaFormat = frame[17] >> 6;
    info.colourPrimaries = frame[18];
    info.transferCharacteristic = frame[19];
    info.matrixCoefficients = frame[20];
    return true;
}
} // namespace

int32_t proResSourceFormatCode(uint32_t format)
{
    for (int32_t code = 1; code < 16; ++code) {
        if (kSourceFormats[code] == format)
            return code;
    }
    return 0;
}

uint32_t proResSourceFormat(int32_t code) { return kSourceFormats[code & 15]; }

bool parseProResFrameHeader(const uint8_t* frame, int32_t frameSize, ProResFrameHeaderInfo& info)
{
    info = ProResFrameHeaderInfo{};
    if (frameSize >= 6 && frame[4] == 1 && frame[5] == 18)
        return parseCompactHeader(frame, frameSize, info);

    constexpr int32_t start = 8; // after the frame size and "icpf"
    if (frameSize < start + kHeaderFieldBytes)
        return false;
    const uint8_t* header = frame + start;
    info.headerSize = readBe16(header);
    // The first picture must begin inside the frame; a header that claims more is damaged.
    if (info.headerSize < kHeaderFieldBytes || header[3] > 1 || info.headerSize > frameSize - start)
        return false;
    info.pictureOffset = start + info.headerSize;
    info.width = readBe16(header + 8);
    info.height = readBe16(header + 10);
    info.chromaFormat = header[12] >> 6;
    info.interlaceMode = (header[12] >> 2) & 3;
    info.reservedBits = header[12] & 3;
    info.colourPrimaries = header[14];
    info.transferCharacteristic = header[15];
    info.matrixCoefficients = header[16];
    info.sourceFormat = proResSourceFormat(header[17] >> 4);
    info.alphaChannelType = header[17] & 15;
    info.loadLuma = (header[19] & 2) != 0;
    info.loadChroma = (header[19] & 1) != 0;

    const int32_t matrixBytes = 64 * (int32_t(info.loadLuma) + int32_t(info.loadChroma));
    if (start + kHeaderFieldBytes + matrixBytes > frameSize)
        return false;
    const uint8_t* matrices = header + kHeaderFieldBytes;
    if (info.loadLuma) {
        std::memcpy(info.lumaMatrix, matrices, 64);
        matrices += 64;
    }
    if (info.loadChroma)
        std::memcpy(info.chromaMatrix, matrices, 64);
    return true;
}

int32_t writeProResFrameHeader(uint8_t* dst, const ProResFrameHeaderFields& fields)
{
    constexpr int32_t headerSize = kProResFrameHeaderBytes - 8;
    writeBe32(dst, fields.frameSize);
    writeBe32(dst + 4, kFrameIdentifier);
    uint8_t* header = dst + 8;
    writeBe16(header, headerSize);
    header[2] = 0;
    header[3] = (fields.chromaFormat == 2 && fields.alphaChannelType == 0) ? 0 : 1;
    writeBe32(header + 4, kEncoderIdentifier);
    writeBe16(header + 8, uint32_t(fields.width));
    writeBe16(header + 10, uint32_t(fields.height));
    header[12] = uint8_t((fields.chromaFormat & 3) << 6 | (fields.interlaceMode & 3) << 2);
    header[13] = uint8_t((fields.aspectRatio & 15) << 4 | (fields.frameRate & 15));
    header[14] = 2; // colour primaries: unspecified
    header[15] = 2; // transfer characteristic: unspecified
    header[16] = uint8_t(fields.matrixCoefficients);
    header[17] = uint8_t(proResSourceFormatCode(fields.sourceFormat) << 4 | (fields.alphaChannelType & 15));
    header[18] = 0;
    header[19] = 3; // both matrices follow
    const uint8_t* luma = proResLumaMatrix(fields.matrixIndex);
    const uint8_t* chroma = proResChromaMatrix(fields.matrixIndex);
    for (int i = 0; i < 64; ++i) {
        // A weight of 255 (coefficient always dropped) is carried as 63.
        header[20 + i] = luma[i] == 255 ? 63 : luma[i];
        header[84 + i] = chroma[i] == 255 ? 63 : chroma[i];
    }
    return kProResFrameHeaderBytes;
}
