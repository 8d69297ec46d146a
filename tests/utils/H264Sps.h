#pragma once
// Reads the fields of an H.264 sequence parameter set that the AVC-Intra tests check: profile,
// level, chroma format, bit depth, picture size after cropping, frame or field coding and the
// VUI timing. A small bounds-checked bit reader over the unit with its emulation-prevention
// bytes removed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

struct H264Sps {
    int profileIdc = 0;
    bool constraintSet3 = false; // with profile 110 or 122: the Intra profiles
    int levelIdc = 0;
    int chromaFormatIdc = 1;
    int bitDepthLuma = 8;
    int width = 0, height = 0;
    bool frameMbsOnly = true;
    bool mbAdaptiveFrameField = false;
    uint32_t numUnitsInTick = 0, timeScale = 0; // 0 without VUI timing
};

class RbspBitReader {
public:
    // `unit` starts at the NAL header byte.
    explicit RbspBitReader(const uint8_t* unit, size_t size)
    {
        int zeros = 0;
        for (size_t i = 0; i < size; ++i) {
            if (zeros >= 2 && unit[i] == 3) {
                zeros = 0;
                continue;
            }
            zeros = unit[i] == 0 ? zeros + 1 : 0;
            m_bytes.push_back(unit[i]);
        }
    }

    uint32_t bits(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_position >= m_bytes.size() * 8)
                throw std::out_of_range("past the end of the parameter set");
            value = (value << 1) | ((m_bytes[m_position / 8] >> (7 - m_position % 8)) & 1);
            ++m_position;
        }
        return value;
    }
    bool flag() { return bits(1) != 0; }
    uint32_t ue()
    {
        int leadingZeros = 0;
        while (!flag()) {
            if (++leadingZeros > 31)
                throw std::out_of_range("Exp-Golomb code too long");
        }
        return (leadingZeros ? bits(leadingZeros) : 0) + (1u << leadingZeros) - 1;
    }
    int32_t se()
    {
        const uint32_t code = ue();
        return code & 1 ? static_cast<int32_t>((code + 1) / 2) : -static_cast<int32_t>(code / 2);
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};

// nullopt when the unit is no sequence parameter set or ends too early.
inline std::optional<H264Sps> readH264Sps(const uint8_t* unit, size_t size)
{
    RbspBitReader r(unit, size);
    H264Sps sps;
    try {
        if ((r.bits(8) & 0x1F) != 7)
            return std::nullopt;
        sps.profileIdc = static_cast<int>(r.bits(8));
        sps.constraintSet3 = (r.bits(8) & 0x10) != 0;
        sps.levelIdc = static_cast<int>(r.bits(8));
        r.ue(); // seq_parameter_set_id
        for (int high : {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135}) {
            if (sps.profileIdc != high)
                continue;
            sps.chromaFormatIdc = static_cast<int>(r.ue());
            if (sps.chromaFormatIdc == 3)
                r.flag(); // separate_colour_plane_flag
            sps.bitDepthLuma = static_cast<int>(r.ue()) + 8;
            r.ue(); // bit_depth_chroma_minus8
            r.flag(); // qpprime_y_zero_transform_bypass_flag
            if (r.flag()) { // scaling matrices: skipped
                for (int list = 0; list < (sps.chromaFormatIdc == 3 ? 12 : 8); ++list) {
                    if (!r.flag())
                        continue;
                    for (int j = 0, last = 8, next = 8; j < (list < 6 ? 16 : 64); ++j) {
                        if (next != 0)
                            next = (last + r.se() + 256) % 256;
                        last = next == 0 ? last : next;
                    }
                }
            }
        }
        r.ue(); // log2_max_frame_num_minus4
        const uint32_t pocType = r.ue();
        if (pocType == 0) {
            r.ue();
        } else if (pocType == 1) {
            r.flag();
            r.se();
            r.se();
            for (uint32_t n = r.ue(); n > 0; --n)
                r.se();
        }
        r.ue(); // max_num_ref_frames
        r.flag(); // gaps_in_frame_num_value_allowed_flag
        const int widthInMbs = static_cast<int>(r.ue()) + 1;
        const int heightInMapUnits = static_cast<int>(r.ue()) + 1;
        sps.frameMbsOnly = r.flag();
        if (!sps.frameMbsOnly)
            sps.mbAdaptiveFrameField = r.flag();
        r.flag(); // direct_8x8_inference_flag
        int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
        if (r.flag()) {
            cropLeft = static_cast<int>(r.ue());
            cropRight = static_cast<int>(r.ue());
            cropTop = static_cast<int>(r.ue());
            cropBottom = static_cast<int>(r.ue());
        }
        const int cropUnitX = sps.chromaFormatIdc == 1 || sps.chromaFormatIdc == 2 ? 2 : 1;
        const int cropUnitY = (sps.chromaFormatIdc == 1 ? 2 : 1) * (sps.frameMbsOnly ? 1 : 2);
        sps.width = widthInMbs * 16 - cropUnitX * (cropLeft + cropRight);
        sps.height = heightInMapUnits * 16 * (sps.frameMbsOnly ? 1 : 2) - cropUnitY * (cropTop + cropBottom);
        if (r.flag()) { // VUI up to the timing
            if (r.flag() && r.bits(8) == 255)
                r.bits(32); // sample aspect ratio
            if (r.flag())
                r.flag(); // overscan_appropriate_flag
            if (r.flag()) {
                r.bits(5); // video_format, video_full_range_flag
                if (r.flag())
                    r.bits(24); // colour description
            }
            if (r.flag()) {
                r.ue();
                r.ue();
            }
            if (r.flag()) {
                sps.numUnitsInTick = r.bits(32);
                sps.timeScale = r.bits(32);
            }
        }
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return sps;
}
