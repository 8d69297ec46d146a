// H.264 samples for the software H.264 decoder after one choice byte: bit 0 set, Annex B input
// (the first sample gives the parameter sets); clear, a 2-byte big-endian length and that many
// bytes of 'avcC' record, then length-prefixed samples. Each sample follows its own 4-byte
// big-endian size. Pictures are asked for at 64 x 48, so that any other size goes through the
// scalers; the stream is drained, flushed and started again at its first sample.

#include "FuzzSupport.h"

#include "decode/SoftwareH264Decoder.h"

#include <vector>

namespace {

uint32_t bigEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

constexpr int kWidth = 64, kHeight = 48;
constexpr int kDrainCalls = 15;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > (size_t(1) << 22))
        return -1;
    const bool annexB = data[0] & 1;
    size_t offset = 1;
    std::vector<uint8_t> config;
    if (!annexB) {
        const size_t length = bigEndian(data + offset, 2);
        offset += 2;
        if (length > size - offset)
            return -1;
        config.assign(data + offset, data + offset + length);
        offset += length;
    }
    std::vector<std::vector<uint8_t>> samples;
    while (size - offset >= 4) {
        const size_t length = bigEndian(data + offset, 4);
        offset += 4;
        if (length > size - offset)
            break;
        samples.emplace_back(data + offset, data + offset + length);
        offset += length;
    }
    if (samples.empty())
        return -1;
    if (annexB)
        config = samples.front();
    SoftwareH264Decoder decoder(annexB);
    if (!decoder.init(config.data(), int(config.size()), kWidth, kHeight, samples[0].data(), int(samples[0].size())))
        return 0;
    std::vector<uint8_t> picture(kWidth * kHeight * 2);
    const auto run = [&](size_t count) {
        for (size_t n = 0; n < count; ++n) {
            const int result = decoder.decode(samples[n].data(), int(samples[n].size()));
            FUZZ_CHECK(result >= 0 && result <= 2);
            if (result == h264base::kPictureReady)
                decoder.getFrame(picture.data(), kWidth * 2);
        }
        for (int call = 0; call < kDrainCalls && decoder.decode(nullptr, 0) == h264base::kPictureReady; ++call)
            decoder.getFrame(picture.data(), kWidth * 2);
    };
    run(samples.size());
    decoder.flush();
    run(1);
    decoder.close();
    return 0;
}
