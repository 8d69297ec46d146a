/*
 * Works out the packet count and the total size before writing anything, so a refused sample
 * leaves the block untouched.
 */
#include "readers/qt_reader/MovCaptionPacket.h"

#include "buffers/TessarayFrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kCaptionAtomHeader = 8, kPacketHeader = 5, kMostDataBytes = 255;
constexpr uint8_t kCaptionLine = 9;
} // namespace

size_t packMovCaptionSample(std::span<const uint8_t> sample, TessarayResolution_t resolution, std::span<uint8_t> block)
{
    if (sample.size() <= kCaptionAtomHeader)
        return 0;
    const auto data = sample.subspan(kCaptionAtomHeader);
    // Rounds up, so that a short remainder gets a packet: 300 bytes of data give (300 + 254) / 255
    // = 2 packets, and 300 + 2 * 5 = 310 bytes are needed in the block.
    const size_t packets = (data.size() + kMostDataBytes - 1) / kMostDataBytes;
    if (data.size() + packets * kPacketHeader > block.size())
        return 0;
    const bool standardDefinition = resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL ||
                                    resolution == TsyResolution::NTSCp || resolution == TsyResolution::PALp;
    size_t written = 0;
    for (size_t taken = 0; taken < data.size();) {
        // Capped so the count fits its one-byte field; 300 bytes go as 255 and then 45.
        const size_t count = std::min(kMostDataBytes, data.size() - taken);
        uint8_t* packet = block.data() + written;
        packet[0] = uint8_t(kCaptionDid);
        packet[1] = standardDefinition ? 2 : 1;
        packet[2] = 0; // line number, big-endian
        packet[3] = kCaptionLine;
        packet[4] = uint8_t(count);
        std::memcpy(packet + kPacketHeader, data.data() + taken, count);
        written += kPacketHeader + count;
        taken += count;
    }
    return written;
}
