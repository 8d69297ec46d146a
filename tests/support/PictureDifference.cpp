#include "PictureDifference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

double bytePsnr(const uint8_t* a, const uint8_t* b, size_t size)
{
    double sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += double(int(a[i]) - int(b[i])) * double(int(a[i]) - int(b[i]));
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(size) / sum);
}

int largestV210Difference(const uint8_t* ours, const uint8_t* theirs, size_t lineBytes, size_t lines, int width)
{
    int largest = 0;
    const size_t rasterBytes = size_t(width / 6 * 16);
    for (size_t line = 0; line < lines; ++line)
        for (size_t at = line * lineBytes; at < line * lineBytes + rasterBytes; at += 4) {
            uint32_t a = 0, b = 0;
            std::memcpy(&a, ours + at, 4);
            std::memcpy(&b, theirs + at, 4);
            for (int shift : {0, 10, 20}) {
                const int x = std::clamp(int(a >> shift & 0x3FF), 4, 1019), y = int(b >> shift & 0x3FF);
                largest = std::max(largest, std::abs(x - y));
            }
        }
    return largest;
}

int largestUyvyDifferenceFrom420(const uint8_t* ours, const uint8_t* planes, int width, int height)
{
    const uint8_t* cb = planes + size_t(width) * size_t(height);
    const uint8_t* cr = cb + size_t(width / 2) * size_t(height / 2);
    int largest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 2) {
            const uint8_t* pair = ours + (size_t(y) * size_t(width) + size_t(x)) * 2;
            const size_t chroma = size_t(y / 2) * size_t(width / 2) + size_t(x / 2);
            const uint8_t theirs[4] = {cb[chroma], planes[size_t(y) * size_t(width) + size_t(x)], cr[chroma],
                                       planes[size_t(y) * size_t(width) + size_t(x) + 1]};
            for (int i = 0; i < 4; ++i)
                largest = std::max(largest, std::abs(int(pair[i]) - int(theirs[i])));
        }
    }
    return largest;
}

int largestByteDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}
