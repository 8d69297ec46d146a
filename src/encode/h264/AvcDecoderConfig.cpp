#include "encode/h264/AvcDecoderConfig.h"

#include "codec/NalUnits.h"

namespace {

void appendSet(std::vector<uint8_t>& out, const NalUnit& unit)
{
    out.push_back(uint8_t(unit.size >> 8));
    out.push_back(uint8_t(unit.size));
    out.insert(out.end(), unit.data, unit.data + unit.size);
}

} // namespace

std::vector<uint8_t> buildAvcConfig(const uint8_t* headers, size_t length)
{
    std::vector<NalUnit> units;
    if (!headers || !splitLengthPrefixed(headers, length, units))
        return {};
    std::vector<NalUnit> sps, pps;
    for (const NalUnit& unit : units) {
        if (unit.size > 0xFFFF)
            return {};
        if (unit.type() == kNalTypeSps)
            sps.push_back(unit);
        else if (unit.type() == kNalTypePps)
            pps.push_back(unit);
    }
    // The record counts sequence sets in 5 bits and needs profile, compatibility and level.
    if (sps.empty() || sps.size() > 31 || pps.size() > 255 || sps[0].size < 4)
        return {};
    std::vector<uint8_t> config = {1, sps[0].data[1], sps[0].data[2], sps[0].data[3], 0xFF,
                                   uint8_t(0xE0 | sps.size())};
    for (const NalUnit& unit : sps)
        appendSet(config, unit);
    config.push_back(uint8_t(pps.size()));
    for (const NalUnit& unit : pps)
        appendSet(config, unit);
    return config;
}
