/*
 * Carries one test picture through the forms an encoder test needs: 10-bit planes, packed 16-bit
 * words and a headerless planar file. The planes from makeTestPicture are the reference for the
 * other functions. packSource and unpackDecoded mirror each other, so a changed word offset in one
 * must be changed in the other. unpackDecoded returns Y, then Cb, then Cr in one list, the order
 * in which writePlanar writes and psnr10 lines up its source.
 */
#include "ProResSourcePicture.h"

#include "prores/ProResFourcc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>

// The seeded generator is drawn in a fixed order, a row's luma first and then its Cb and Cr in
// turn, so reordering the loops changes every noisy picture. noise must not be negative.
TestPicture makeTestPicture(int width, int height, bool chroma444, int noise, uint32_t seed, int shift)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.chroma444 = chroma444;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> n(-noise, noise);
    // Clamping matters only with noise: the luma ramp alone spans 64 to 939, so noise of +20 at
    // its top is held at 940.
    auto code = [&](int base, int lo, int hi) { return uint16_t(std::clamp(base + (noise ? n(random) : 0), lo, hi)); };
    const int cw = p.chromaWidth();
    // Columns are taken modulo a common period of the three ramps, so a shift never makes them
    // negative and a shift of 0 gives the unmoved picture.
    const int period = 876 * 3000;
    // A 4:2:2 chroma column covers two pixels and moves half as far, rounded down: a shift of 3
    // moves luma by 3 columns and chroma by 1.
    const int lumaShift = period - shift % period, chromaShift = period - (chroma444 ? shift : shift / 2) % period;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            p.y.push_back(code(64 + ((x + lumaShift) * 3 + y * 5) % 876, 64, 940));
        for (int x = 0; x < cw; ++x) {
            const int cx = x + chromaShift;
            p.cb.push_back(code(512 + ((cx * 7 + y * 2) % 600) - 300, 64, 960));
            p.cr.push_back(code(512 + ((cx * 2 + y * 9) % 500) - 250, 64, 960));
        }
    }
    return p;
}

std::vector<uint8_t> packSource(const TestPicture& p, int32_t& pitch, uint32_t& format)
{
    format = p.chroma444 ? ProResPixelFormat::kY416 : ProResPixelFormat::kV216;
    const int bytesPerPixel = p.chroma444 ? 8 : 4;
    // Rows are rounded up to 16 bytes: 6 pixels of 4:2:2 take 24 bytes and get a pitch of 32. This
    // also leaves room for the full last pair of an odd width, whose second luma stays 0.
    pitch = (p.width * bytesPerPixel + 15) & ~15;
    std::vector<uint8_t> out(size_t(pitch) * size_t(p.height) + 16);
    const int cw = p.chromaWidth();
    auto put = [](uint8_t* at, uint16_t code) {
        // The code fills the top ten bits, low byte first: 1023 becomes 0xFFC0, stored as C0 FF.
        const uint16_t v = uint16_t(code << 6);
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
    };
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = out.data() + size_t(y) * size_t(pitch);
        for (int x = 0; x < p.width; ++x) {
            const size_t i = size_t(y) * size_t(p.width) + size_t(x);
            if (p.chroma444) {
                const size_t c = size_t(y) * size_t(cw) + size_t(x);
                put(row + 8 * x, 1023);
                put(row + 8 * x + 2, p.y[i]);
                put(row + 8 * x + 4, p.cb[c]);
                put(row + 8 * x + 6, p.cr[c]);
            } else {
                const size_t c = size_t(y) * size_t(cw) + size_t(x / 2);
                uint8_t* pair = row + 4 * (x & ~1);
                // Both pixels of a pair share one chroma sample, so it is written once, at the
                // even pixel.
                if (x % 2 == 0) {
                    put(pair, p.cb[c]);
                    put(pair + 4, p.cr[c]);
                }
                put(pair + (x % 2 ? 6 : 2), p.y[i]);
            }
        }
    }
    return out;
}

bool writePlanar(const TestPicture& p, const std::string& path, int frames)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    for (int i = 0; i < frames; ++i) {
        std::fwrite(p.y.data(), 2, p.y.size(), f);
        std::fwrite(p.cb.data(), 2, p.cb.size(), f);
        std::fwrite(p.cr.data(), 2, p.cr.size(), f);
    }
    return std::fclose(f) == 0;
}

double psnr10(const TestPicture& p, const std::vector<uint16_t>& decoded)
{
    std::vector<uint16_t> source(p.y);
    source.insert(source.end(), p.cb.begin(), p.cb.end());
    source.insert(source.end(), p.cr.begin(), p.cr.end());
    // A short or empty decode scores 0 rather than being read past its end; samples beyond the
    // source's length are ignored.
    if (decoded.size() < source.size())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double d = double(source[i]) - double(decoded[i]);
        sum += d * d;
    }
    const double mse = sum / double(source.size());
    // Identical planes would divide by zero, so they score 99. An error of one code in every
    // sample gives about 60.2 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(1023.0 * 1023.0 / mse);
}

std::vector<uint16_t> unpackDecoded(const TestPicture& p, const std::vector<uint8_t>& data, int32_t pitch)
{
    const int cw = p.chromaWidth();
    std::vector<uint16_t> y(size_t(p.width) * size_t(p.height)), cb(size_t(cw) * size_t(p.height)), cr(cb.size());
    // Adding 32 rounds to the nearest code: 4127 gives 64 and 4128 gives 65. Words from 65504 up
    // would round to 1024, hence the limit.
    auto get = [](const uint8_t* at) { return uint16_t(std::min(1023, ((at[0] | at[1] << 8) + 32) >> 6)); };
    for (int r = 0; r < p.height; ++r) {
        const uint8_t* row = data.data() + size_t(r) * size_t(pitch);
        for (int x = 0; x < p.width; ++x) {
            const size_t i = size_t(r) * size_t(p.width) + size_t(x);
            if (p.chroma444) {
                const size_t c = size_t(r) * size_t(cw) + size_t(x);
                y[i] = get(row + 8 * x + 2);
                cb[c] = get(row + 8 * x + 4);
                cr[c] = get(row + 8 * x + 6);
            } else {
                const uint8_t* pair = row + 4 * (x & ~1);
                const size_t c = size_t(r) * size_t(cw) + size_t(x / 2);
                if (x % 2 == 0) {
                    cb[c] = get(pair);
                    cr[c] = get(pair + 4);
                }
                y[i] = get(pair + (x % 2 ? 6 : 2));
            }
        }
    }
    y.insert(y.end(), cb.begin(), cb.end());
    y.insert(y.end(), cr.begin(), cr.end());
    return y;
}

std::vector<uint16_t> readPlanar(const std::string& path)
{
    std::vector<uint16_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    uint16_t chunk[4096];
    size_t got;
    // fread counts whole two-byte samples, so an odd last byte is dropped.
    while ((got = std::fread(chunk, 2, 4096, f)) > 0)
        out.insert(out.end(), chunk, chunk + got);
    std::fclose(f);
    return out;
}
