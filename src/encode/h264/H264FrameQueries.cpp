#include "encode/h264/H264FrameQueries.h"

#include "encode/h264/H264BitReader.h"

namespace {

constexpr int kNalSlice = 1;
constexpr int kNalIdrSlice = 5;
constexpr int kNalSps = 7;

// Moves the reader one byte at a time until `matches` holds for the window of the next four
// bytes; false when the data ends first or after `maxShifts` shifts (negative: no limit).
template <typename Match>
bool findWindow(H264BitReader& reader, Match matches, int maxShifts = -1)
{
    for (int shifts = 0;; ++shifts) {
        // Fewer than four real bytes cannot hold a start code with its NAL header.
        if (reader.bitsBuffered() < 32)
            return false;
        if (matches(reader.window()))
            return true;
        if (shifts == maxShifts)
            return false;
        reader.skip(8);
    }
}

bool isFourByteStartCode(uint32_t window)
{
    return window == 0x00000001;
}

bool endsInStartCode(uint32_t window)
{
    return (window & 0x00FFFFFF) == 0x000001;
}

bool isSpsStart(uint32_t window)
{
    return (window & 0xFFFFFF00) == 0x00000100 && (window & 0x1F) == kNalSps;
}

// False for a scale step outside a signed byte: no encoder writes one, so the parameter set is
// damaged, and the step must not reach the sum.
bool skipScalingList(H264BitReader& reader, int count)
{
    int lastScale = 8;
    int nextScale = 8;
    for (int i = 0; i < count && !reader.overran(); ++i) {
        if (nextScale != 0) {
            const int32_t delta = reader.readSe();
            if (delta < -128 || delta > 127)
                return false;
            nextScale = (lastScale + delta) & 0xFF;
        }
        if (nextScale != 0)
            lastScale = nextScale;
    }
    return true;
}

bool hasChromaFormatFields(uint32_t profile)
{
    return profile == 100 || profile == 110 || profile == 122 || profile == 144;
}

// Reads a sequence parameter set from profile_idc up to pic_height_in_map_units_minus1; false
// when the data ran out on the way or a scaling list is damaged.
bool skipToFrameMbsOnly(H264BitReader& reader)
{
    const uint32_t profile = reader.read(8);
    reader.skip(16); // constraint flags and reserved bits, level_idc
    reader.readUe(); // seq_parameter_set_id
    if (hasChromaFormatFields(profile)) {
        if (reader.readUe() == 3) // chroma_format_idc
            reader.skip(1); // separate_colour_plane_flag
        reader.readUe(); // bit_depth_luma_minus8
        reader.readUe(); // bit_depth_chroma_minus8
        reader.skip(1); // qpprime_y_zero_transform_bypass_flag
        if (reader.read(1)) { // seq_scaling_matrix_present_flag
            for (int list = 0; list < 8 && !reader.overran(); ++list)
                if (reader.read(1) && !skipScalingList(reader, list < 6 ? 16 : 64))
                    return false;
        }
    }
    reader.readUe(); // log2_max_frame_num_minus4
    const uint32_t pocType = reader.readUe();
    if (pocType == 0) {
        reader.readUe(); // log2_max_pic_order_cnt_lsb_minus4
    } else if (pocType == 1) {
        reader.skip(1); // delta_pic_order_always_zero_flag
        reader.readSe(); // offset_for_non_ref_pic
        reader.readSe(); // offset_for_top_to_bottom_field
        const uint32_t cycle = reader.readUe();
        for (uint32_t i = 0; i < cycle && !reader.overran(); ++i)
            reader.readSe(); // offset_for_ref_frame
    }
    reader.readUe(); // max_num_ref_frames
    reader.skip(1); // gaps_in_frame_num_value_allowed_flag
    reader.readUe(); // pic_width_in_mbs_minus1
    reader.readUe(); // pic_height_in_map_units_minus1
    return !reader.overran() && !reader.atEnd();
}

uint8_t sampleDependencyOf(uint32_t sliceType)
{
    switch (sliceType) {
    case 0:
    case 3:
    case 5:
    case 8: return 0x40; // P and SP: earlier display times allowed
    case 1:
    case 6: return 0x08; // B: no other sample depends on it
    default: return 0x60; // I and SI: depends on no other
    }
}

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

uint8_t getH264SampleDependency(const uint8_t* data, uint32_t size)
{
    if (!data || size < 4)
        return 255;
    uint32_t offset = 0;
    while (size - offset >= 4) {
        // A length that points past the frame is cut to the frame.
        uint32_t length = bigEndian32(data + offset);
        offset += 4;
        if (length > size - offset)
            length = size - offset;
        H264BitReader reader(data + offset, length);
        const int type = int(reader.read(8) & 0x1F);
        if (length > 0 && type >= kNalSlice && type <= kNalIdrSlice) {
            reader.readUe(); // first_mb_in_slice
            const uint32_t sliceType = reader.readUe();
            return reader.overran() ? 0 : sampleDependencyOf(sliceType);
        }
        offset += length;
    }
    return 0;
}

int isH264Interlaced(const uint8_t* data, uint32_t size)
{
    H264BitReader reader(data, size);
    if (!findWindow(reader, isSpsStart, 256))
        return 0;
    reader.realign();
    if (!skipToFrameMbsOnly(reader))
        return 0;
    return reader.peek(1) == 0 ? 1 : 0;
}

int getH264Profile(const uint8_t* data, uint32_t size)
{
    H264BitReader reader(data, size);
    for (int otherUnits = 0; otherUnits < 3; ++otherUnits) {
        if (!findWindow(reader, isFourByteStartCode))
            return 0;
        reader.realign();
        if ((reader.read(8) & 0x1F) == kNalSps)
            return int(reader.read(8)); // 0 when the data ends here
    }
    return 0;
}

bool isAvcIntraProfile(const uint8_t* data, uint32_t size)
{
    const int profile = getH264Profile(data, size);
    return profile == 110 || profile == 122;
}

void analyseH264Frame(H264FrameIndexInfo& info, const uint8_t* data, uint32_t size)
{
    info.temporalOffset = 0;
    info.indexFlags = 0;
    ++info.frameCounter;
    H264BitReader reader(data, size);
    for (int unit = 0; unit < 8; ++unit) {
        if (!findWindow(reader, endsInStartCode))
            return;
        reader.realign();
        const int type = int(reader.read(8) & 0x1F);
        if (type == kNalIdrSlice) {
            info.indexFlags = H264FrameIndexInfo::kRandomAccess | H264FrameIndexInfo::kSequenceHeader;
            info.framesSinceIdr = 0;
            return;
        }
        if (type == kNalSlice) {
            reader.readUe(); // first_mb_in_slice
            const uint32_t sliceType = reader.readUe();
            reader.readUe(); // pic_parameter_set_id
            if (reader.overran())
                return;
            if (sliceType == 0 || sliceType == 5)
                info.indexFlags = H264FrameIndexInfo::kForwardPrediction;
            else if (sliceType == 2 || sliceType == 7)
                info.indexFlags = H264FrameIndexInfo::kRandomAccess;
            else
                info.indexFlags = H264FrameIndexInfo::kForwardPrediction | H264FrameIndexInfo::kBackwardPrediction;
            // The count stays at its largest value instead of wrapping to negative.
            if (info.framesSinceIdr < INT8_MAX)
                ++info.framesSinceIdr;
            return;
        }
    }
}
