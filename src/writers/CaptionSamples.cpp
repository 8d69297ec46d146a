#include "writers/CaptionSamples.h"

#include <algorithm>
#include <iterator>

namespace {

struct CdpRate {
    int32_t timeScale;
    int32_t frameDuration;
    int code;
    uint8_t ccCount; // caption constructs per frame
};

constexpr CdpRate kRates[] = {
    {24000, 1001, 1, 25}, {24000, 1000, 2, 25}, {25000, 1000, 3, 24}, {30000, 1001, 4, 20},
    {30000, 1000, 5, 20}, {50000, 1000, 6, 12}, {60000, 1001, 7, 10}, {60000, 1000, 8, 10},
};

const CdpRate* findRate(int code)
{
    const auto row = std::find_if(std::begin(kRates), std::end(kRates), [code](const CdpRate& r) { return r.code == code; });
    return row == std::end(kRates) ? nullptr : row;
}

std::vector<uint8_t> wrapSample(const uint8_t* data, size_t length)
{
    const auto size = uint32_t(length + 8);
    std::vector<uint8_t> sample(size);
    const uint8_t head[8] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size),
                             'c', 'c', 'd', 'p'};
    std::copy(head, head + 8, sample.begin());
    std::copy(data, data + length, sample.begin() + 8);
    return sample;
}

} // namespace

int cdpFrameRateCode(int32_t timeScale, int32_t frameDuration)
{
    const auto row = std::find_if(std::begin(kRates), std::end(kRates), [&](const CdpRate& r) {
        return r.timeScale == timeScale && r.frameDuration == frameDuration;
    });
    return row == std::end(kRates) ? 0 : row->code;
}

std::vector<uint8_t> makeFillerCdp(int frameRateCode, uint16_t sequenceCounter)
{
    const CdpRate* rate = findRate(frameRateCode);
    const uint8_t ccCount = rate ? rate->ccCount : 20;
    std::vector<uint8_t> cdp = {0x96, 0x69, 0, uint8_t(frameRateCode << 4 | 0x0F),
                                0x43, // caption data present, caption service active, reserved bit
                                uint8_t(sequenceCounter >> 8), uint8_t(sequenceCounter), 0x72, uint8_t(0xE0 | ccCount)};
    for (uint8_t i = 0; i < ccCount; ++i) {
        // The first two constructs are empty line-21 pairs, the rest DTVCC padding.
        const bool line21 = i < 2;
        cdp.insert(cdp.end(), {uint8_t(line21 ? 0xF8 | i : 0xFA), uint8_t(line21 ? 0x80 : 0x00),
                               uint8_t(line21 ? 0x80 : 0x00)});
    }
    cdp.insert(cdp.end(), {0x74, uint8_t(sequenceCounter >> 8), uint8_t(sequenceCounter), 0});
    cdp[2] = uint8_t(cdp.size());
    uint8_t sum = 0;
    for (uint8_t byte : cdp)
        sum = uint8_t(sum + byte);
    cdp.back() = uint8_t(0x100 - sum);
    return cdp;
}

std::vector<uint8_t> captionSample(const FrameBufferMetadata& metadata, int frameRateCode, uint16_t sequenceCounter)
{
    const uint8_t* packets = metadata.ancillaryData.get();
    const uint64_t length = packets ? std::min<uint64_t>(metadata.ancillaryLength, kAncillaryBlockSize) : 0;
    // Each packet: DID, SDID, two line bytes, data count, then the data.
    for (uint64_t at = 0; length >= 5 && at + 5 <= length;) {
        const uint8_t did = packets[at], sdid = packets[at + 1], count = packets[at + 4];
        if (at + 5 + count > length)
            break;
        if ((did == 0x61 && (sdid == 1 || sdid == 2)) || did == 0x80)
            return wrapSample(packets + at + 5, count);
        at += 5 + uint64_t(count);
    }
    const std::vector<uint8_t> filler = makeFillerCdp(frameRateCode, sequenceCounter);
    return wrapSample(filler.data(), filler.size());
}
