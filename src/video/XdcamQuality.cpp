#include "video/XdcamQuality.h"

#include "video/Mpeg2Decoder.h"

TessarayQuality xdcamQuality(int32_t horizontalSize, int32_t chromaFormat)
{
    const bool chroma422 = chromaFormat == kMpeg2Chroma422;
    switch (horizontalSize) {
    case 1280:
        return chroma422 ? 1140 : 1143;
    case 1440:
        return 1142;
    case 1920:
        return chroma422 ? 1139 : 1141;
    default:
        return -1;
    }
}
