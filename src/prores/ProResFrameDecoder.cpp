// The frame decode driver: checks a frame and its destination, fixes the decoding scale and
// the kernels, lays out the pictures (one, or two fields) and runs their row jobs.

#include "base/ColourMatrix.h"
#include "base/TessarayDbg.h"
#include "prores/ProResDecoder.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"
#include "prores/ProResPictureContext.h"
#include "prores/ProResTables.h"

#include <array>

namespace {
using namespace ProResPixelFormat;

struct Scale {
    int32_t hShift, vShift;
};

// By decoding mode 1 to 11.
constexpr std::array<Scale, 12> kModeScales = {{
    {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3},
}};

constexpr int32_t kTopFieldMode = 3;
constexpr int32_t kBottomFieldMode = 4;
constexpr int32_t kQuarterCoefficientsMode = 7;

// The smallest pitch a destination of `width` pixels needs, 0 for a format without a packer
// (which the packer selection refuses).
int64_t minimumPitch(uint32_t format, int32_t width)
{
    switch (format) {
    case k2vuy:
        return int64_t(width) * 2;
    case kArgb: case kBgra: case kR10k: case kL302: case kN302: case kR210:
    case kR408: case kV216: case kV408: case kW216: case kY408:
        return int64_t(width) * 4;
    case kB64a: case kY416:
        return int64_t(width) * 8;
    case kR4fl:
        return int64_t(width) * 16;
    case kV210:
        // Whole groups of six pixels in 16 bytes: the packed-row converter writes nothing into
        // a shorter row.
        return (int64_t(width) + 5) / 6 * 16;
    default:
        return 0;
    }
}

int32_t readBe32(const uint8_t* p) { return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]); }

// Where the pictures of a frame are written.
struct Field {
    uint8_t* destination;
    int32_t pitch;
    int32_t destinationLines;
    int32_t height;
};
} // namespace

int32_t decodeProResFrameDriver(ProResDecoder& decoder, const uint8_t* frame, int32_t size,
                                const ProResPixelBuffer& destination, int32_t mode, bool skipAlpha)
{
    if (size < 4)
        return kProResBadFrame;
    const int32_t frameSize = readBe32(frame);
    if (frameSize > size || frameSize <= 20)
        return kProResBadFrame;
    ProResFrameHeaderInfo header;
    if (!parseProResFrameHeader(frame, frameSize, header))
        return kProResBadFrame;
    if (mode < 1 || mode > 11)
        return kProResBadDestination;
    const auto [hShift, vShift] = kModeScales[size_t(mode)];
    if (destination.width < (header.width >> hShift) || destination.height < (header.height >> vShift))
        return kProResBadDestination;
    const int32_t outputWidth = header.width >> hShift;
    if (destination.pitch < minimumPitch(destination.format, outputWidth))
        return kProResBadDestination;
    const int32_t interlace = header.interlaceMode;
    if (interlace == 3 || (interlace == 0 && mode >= kTopFieldMode && mode <= 5))
        return kProResBadDestination;

    // One field of an interlaced frame is already half height.
    const bool oneField = interlace != 0 && mode != 1;
    const int32_t pictureVShift = oneField ? vShift - 1 : vShift;
    int32_t scanPositions = 64 >> (hShift + pictureVShift);
    if (mode == kQuarterCoefficientsMode)
        scanPositions /= 4;

    // The alpha channel is decoded only where the destination has one.
    const AlphaElement alphaElement = proResAlphaElement(destination.format);
    const ProResAlphaDecoder alphaDecoder =
        skipAlpha ? nullptr : selectAlphaDecoder(header.alphaChannelType, alphaElement);
    PackerSelection packers;
    selectOutputPackers(packers, destination, header.chromaFormat, hShift, pictureVShift, alphaDecoder ? 1 : 0);
    if (!packers.packAny || !packers.packAligned)
        return kProResNoKernel;
    const InverseTransform transform = selectInverseTransform(hShift, pictureVShift);
    const int32_t precision = proResSamplePrecision(packers.packFourcc);
    if (!transform || precision == 0)
        return kProResNoKernel;

    ProResPictureContext common;
    common.width = header.width;
    common.outputWidth = outputWidth;
    common.hShift = hShift;
    common.vShift = pictureVShift;
    // RGB output follows the stream's matrix where the decoder has its weights (BT.709,
    // BT.470BG, BT.601, BT.2020); an unknown code is taken from the picture size.
    const int32_t code = header.matrixCoefficients;
    const bool knownMatrix = code == 1 || code == 5 || code == 6 || code == 9;
    common.matrix = knownMatrix ? code : int32_t(colourMatrixOfRaster(header.height));
    common.lumaMatrix = header.loadLuma ? header.lumaMatrix : kProResDefaultMatrix;
    common.chromaMatrix = header.loadChroma ? header.chromaMatrix : common.lumaMatrix;
    common.precision = precision;
    common.inverseTransform = transform;
    common.packers = &packers;
    common.scan = proResReducedScan(interlace != 0, hShift);
    common.scanPositions = scanPositions;
    common.chromaFormat = header.chromaFormat;
    common.blocksPerMb = header.chromaFormat == 3 ? 12 : 8;
    common.streamHasAlpha = header.alphaChannelType != 0;
    common.alphaDecoder = alphaDecoder;
    common.alphaChannelType = header.alphaChannelType;
    common.alphaElementBytes = alphaDecoder ? proResAlphaElementBytes(alphaElement) : 0;

    // The pictures to decode, in coded order, and which of the coded pictures they are.
    const Field whole{destination.buffer, destination.pitch, destination.height, header.height};
    const Field top{destination.buffer, 2 * destination.pitch, (destination.height + 1) / 2, (header.height + 1) / 2};
    const Field bottom{destination.buffer + destination.pitch, 2 * destination.pitch, destination.height / 2,
                       header.height / 2};
    const Field& firstCoded = interlace == 2 ? bottom : top;
    const Field& secondCoded = interlace == 2 ? top : bottom;
    struct Wanted {
        int32_t codedIndex;
        Field field;
    };
    std::array<Wanted, 2> wanted{};
    int32_t pictureCount = 1;
    if (interlace == 0) {
        wanted[0] = {0, whole};
    } else if (mode == 1) {
        wanted[0] = {0, firstCoded};
        wanted[1] = {1, secondCoded};
        pictureCount = 2;
    } else {
        // A field decoded alone goes to consecutive rows of the destination: the top field
        // (mode 3), the bottom field (mode 4) or the first coded one.
        const bool topWanted = mode == kTopFieldMode || (mode != kBottomFieldMode && interlace == 1);
        const int32_t codedIndex = (mode == kTopFieldMode && interlace == 2) || (mode == kBottomFieldMode && interlace == 1);
        wanted[0] = {codedIndex, Field{destination.buffer, destination.pitch, destination.height,
                                       topWanted ? top.height : bottom.height}};
    }

    std::array<ProResPictureContext, 2> pictures;
    std::array<PictureLayout, 2> layouts;
    size_t rows = 0;
    size_t slices = 0;
    for (int32_t i = 0; i < pictureCount; ++i) {
        int32_t offset = header.pictureOffset;
        if (wanted[i].codedIndex == 1) {
            // The second picture follows the first, whose size must lie inside the frame.
            if (frameSize - offset < 8)
                return kProResBadFrame;
            const uint32_t firstSize = readPictureSize(frame + offset);
            if (firstSize < 8 || firstSize >= uint32_t(frameSize - offset))
                return kProResBadFrame;
            offset += int32_t(firstSize);
        }
        ProResPictureContext& picture = pictures[size_t(i)];
        picture = common;
        picture.data = frame + offset;
        picture.available = frameSize - offset;
        picture.destination = wanted[i].field.destination;
        picture.pitch = wanted[i].field.pitch;
        picture.destinationLines = wanted[i].field.destinationLines;
        picture.height = wanted[i].field.height;
        const PictureLayout& layout = parsePictureHeader(layouts[size_t(i)], picture);
        if (layout.mbRows == 0 || layout.sliceCount == 0)
            return kProResBadFrame;
        rows += size_t(layout.mbRows);
        slices += size_t(layout.sliceCount);
    }

    decoder.jobs.resize(rows);
    decoder.slices.resize(slices);
    DecoderRowJob* rowJobs = decoder.jobs.data();
    DecoderSliceJob* sliceJobs = decoder.slices.data();
    for (int32_t i = 0; i < pictureCount; ++i) {
        buildRowJobs(layouts[size_t(i)], rowJobs, sliceJobs);
        rowJobs += layouts[size_t(i)].mbRows;
        sliceJobs += layouts[size_t(i)].sliceCount;
    }
    decoder.rowFailed = false;
    decoder.undecodableSlices = 0;
    decoder.pool->runProResJobs(int32_t(rows));
    if (decoder.rowFailed) {
        TSY_LOG("ProRes: out of memory decoding a frame");
        return kProResBadArgument;
    }
    if (decoder.undecodableSlices > 0)
        return kProResDamagedSlices;
    return frameSize;
}
