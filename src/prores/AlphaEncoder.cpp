#include "prores/AlphaEncoder.h"

#include "prores/ProResFourcc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Bits into big-endian 32-bit words, most significant first.
class AlphaBitWriter {
public:
    AlphaBitWriter(uint8_t* output, int32_t capacity) : out_(output), words_(std::max(capacity, 0) / 4) {}

    // n is 1 to 17.
    void put(uint32_t value, int n)
    {
        if (full_)
            return;
        accumulator_ = accumulator_ << n | (value & ((1u << n) - 1));
        bits_ += n;
        if (bits_ >= 32) {
            bits_ -= 32;
            storeWord(uint32_t(accumulator_ >> bits_));
        }
    }

    // Pads to a byte boundary and returns the bytes written.
    int32_t finish()
    {
        if (!full_ && bits_ > 0) {
            const int bytes = (bits_ + 7) / 8;
            if (written_ + bytes <= 4 * words_) {
                const uint64_t padded = accumulator_ << (8 * bytes - bits_);
                for (int i = 0; i < bytes; ++i)
                    out_[written_++] = uint8_t(padded >> (8 * (bytes - 1 - i)));
            }
        }
        return written_;
    }

private:
    void storeWord(uint32_t word)
    {
        if (written_ + 4 > 4 * words_) {
            full_ = true;
            return;
        }
        for (int i = 0; i < 4; ++i)
            out_[written_++] = uint8_t(word >> (24 - 8 * i));
    }

    uint8_t* out_;
    int32_t words_;
    int32_t written_ = 0;
    uint64_t accumulator_ = 0;
    int bits_ = 0;
    bool full_ = false;
};

// step is the change from the previous value, modulo 2^Bits: the short form takes changes of up
// to the limit either way round the circle (255 -> 0 is +1), the long form any other.
template <int Bits> void emit(AlphaBitWriter& writer, int32_t change, int32_t repeats)
{
    constexpr int32_t kShortLimit = Bits == 8 ? 8 : 64;
    constexpr int32_t kModulus = 1 << Bits;
    constexpr int kMagnitudeBits = Bits == 8 ? 3 : 6;
    int32_t step = change & (kModulus - 1);
    if (step >= kModulus - kShortLimit)
        step -= kModulus;
    const int32_t magnitude = std::abs(step);
    if (magnitude >= 1 && magnitude <= kShortLimit) {
        writer.put(0, 1);
        writer.put(uint32_t(magnitude - 1), kMagnitudeBits);
        writer.put(step < 0 ? 1 : 0, 1);
    } else {
        writer.put(1, 1);
        writer.put(uint32_t(step) & ((1u << Bits) - 1), Bits);
    }
    if (repeats == 0)
        writer.put(1, 1);
    else if (repeats < 16)
        writer.put(uint32_t(repeats), 5);
    else
        writer.put(uint32_t(repeats), 16);
}

std::array<uint8_t, 256> fullRangeTable()
{
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::clamp(int(std::floor((v - 16) * 255.0 / 219.0 + 0.5)), 0, 255));
    return table;
}

const std::array<uint8_t, 256> kFromVideoRange = fullRangeTable();

// Sample readers: the alpha of the pixel at p, as a coded value.
struct Byte8Reader {
    static constexpr int kBits = 8, kPixelBytes = 4;
    static uint32_t read(const uint8_t* p, int32_t position) { return p[position]; }
};
struct VideoByte8Reader {
    static constexpr int kBits = 8, kPixelBytes = 4;
    static uint32_t read(const uint8_t* p, int32_t position) { return kFromVideoRange[p[position]]; }
};
struct LittleEndian16Reader {
    static constexpr int kBits = 16, kPixelBytes = 8;
    static uint32_t read(const uint8_t* p, int32_t position)
    {
        p += 2 * position;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    }
};
struct BigEndian16Reader {
    static constexpr int kBits = 16, kPixelBytes = 8;
    static uint32_t read(const uint8_t* p, int32_t position)
    {
        p += 2 * position;
        return uint32_t(p[0]) << 8 | p[1];
    }
};
struct Float16Reader {
    static constexpr int kBits = 16, kPixelBytes = 16;
    static uint32_t read(const uint8_t* p, int32_t position)
    {
        float f;
        std::memcpy(&f, p + 4 * position, 4);
        // NaN compares false both ways and ends at 0.
        const float clamped = f > 0.0f ? std::min(f * 65535.0f, 65535.0f) : 0.0f;
        return uint32_t(clamped + 0.5f);
    }
};

template <class Reader>
int32_t encodeAlpha(const AlphaSource& source, uint8_t* output, int32_t capacity, uint8_t* opaque)
{
    constexpr uint32_t kMax = (1u << Reader::kBits) - 1;
    AlphaBitWriter writer(output, capacity);
    auto sample = [&source](int32_t x, int32_t y) {
        const int32_t cx = std::min(x, source.visibleWidth - 1), cy = std::min(y, source.visibleRows - 1);
        return Reader::read(source.pixels + std::ptrdiff_t(cy) * source.pitch + std::ptrdiff_t(cx) * Reader::kPixelBytes,
                            source.alphaPosition);
    };
    uint32_t previous = kMax, current = sample(0, 0), allMax = kMax;
    int32_t repeats = 0;
    for (int32_t y = 0; y < source.codedRows; ++y) {
        for (int32_t x = y == 0 ? 1 : 0; x < source.codedWidth; ++x) {
            const uint32_t s = sample(x, y);
            if (s == current) {
                ++repeats;
                continue;
            }
            emit<Reader::kBits>(writer, int32_t(current) - int32_t(previous), repeats);
            previous = current;
            allMax &= current;
            repeats = 0;
            current = s;
        }
    }
    emit<Reader::kBits>(writer, int32_t(current) - int32_t(previous), repeats);
    if (opaque)
        *opaque = (allMax & current) == kMax ? 1 : 0;
    return writer.finish();
}

} // namespace

AlphaEncoderChoice selectAlphaEncoder(uint32_t sourceFormat)
{
    using namespace ProResPixelFormat;
    // The worst case is 10 bits a sample for 8-bit alpha and 18 for 16-bit alpha.
    constexpr int32_t k8 = 512, k16 = 768;
    switch (sourceFormat) {
    case kArgb: case kR408: case kY408:
        return {&encodeAlpha<Byte8Reader>, 1, 0, k8};
    case kV408:
        return {&encodeAlpha<VideoByte8Reader>, 1, 3, k8};
    case kY416:
        return {&encodeAlpha<LittleEndian16Reader>, 2, 0, k16};
    case kB64a:
        return {&encodeAlpha<BigEndian16Reader>, 2, 0, k16};
    case kR4fl:
        return {&encodeAlpha<Float16Reader>, 2, 0, k16};
    default:
        return {};
    }
}
