#include "video/FrameHalver.h"

#include "video/ByteIo.h"
#include "video/VideoSimd.h"
#include "video/x86/FrameHalverSse41.h"

using namespace byteio;

namespace {

// Sample s of a v210 line (Cb Y0 Cr Y1 order, two samples a pixel).
uint32_t getSample(const uint8_t* line, int s)
{
    return loadLe32(line + s / 12 * 16 + s % 12 / 3 * 4) >> (s % 3 * 10) & 0x3FF;
}

void putSample(uint8_t* line, int s, uint32_t v)
{
    uint8_t* word = line + s / 12 * 16 + s % 12 / 3 * 4;
    const int shift = s % 3 * 10;
    storeLe32(word, (loadLe32(word) & ~(0x3FFu << shift)) | v << shift);
}

// The source sample of destination sample j: Cb and Cr of pair k from source pair 2k, the lumas
// from source pixels 4k and 4k + 2.
int sourceSample(int j)
{
    constexpr int kOffset[4] = {0, -1, -2, -1};
    return 2 * j + kOffset[j % 4];
}

} // namespace

void halveLineYuv8(const uint8_t* source, uint8_t* destination, int sourceWidth)
{
    const int width = sourceWidth / 2;
    const int done = videoSimdEnabled() ? csc::sse41::halveYuv8Blocks(source, destination, sourceWidth) : 0;
    for (int x = done; x < width; ++x) {
        destination[2 * x + 1] = source[4 * x + 1];
        if (x % 2 == 0) {
            destination[2 * x] = source[4 * x];
            destination[2 * x + 2] = source[4 * x + 2];
        }
    }
}

void halveLineV210(const uint8_t* source, uint8_t* destination, int sourceWidth)
{
    const int width = sourceWidth / 2;
    int x = videoSimdEnabled() ? csc::sse41::halveV210Blocks(source, destination, sourceWidth) : 0;
    for (; x + 6 <= width; x += 6) { // whole destination groups are written whole
        uint32_t s[12];
        for (int i = 0; i < 12; ++i)
            s[i] = getSample(source, sourceSample(2 * x + i));
        for (int w = 0; w < 4; ++w)
            storeLe32(destination + 8 * x / 3 + 4 * w, s[3 * w] | s[3 * w + 1] << 10 | s[3 * w + 2] << 20);
    }
    for (; x < width; ++x) {
        putSample(destination, 2 * x + 1, getSample(source, sourceSample(2 * x + 1)));
        if (x % 2 == 0) {
            putSample(destination, 2 * x, getSample(source, sourceSample(2 * x)));
            putSample(destination, 2 * x + 2, getSample(source, sourceSample(2 * x + 2)));
        }
    }
}

void halveLineRgb10(const uint8_t* source, uint8_t* destination, int sourceWidth)
{
    for (int x = 0; x < sourceWidth / 2; ++x)
        storeLe32(destination + 4 * x, loadLe32(source + 8 * x + 4));
}
