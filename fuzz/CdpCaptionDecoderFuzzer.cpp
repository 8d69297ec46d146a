// Caption distribution packets, as a frame's ancillary data brings them, into the caption
// decoder, and into the restamp and checksum repair that writers apply to captured packets.
// The input is packets back to back, each after one byte that gives its size. Whatever a
// packet holds, the pen may not leave the caption grid and a captured row may not be longer
// than a grid row.

#include "FuzzSupport.h"

#include "decode/captions/CaptionDecoder.h"
#include "decode/captions/CaptionPacket.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

void checkChannel(const CaptionChannel& channel)
{
    FUZZ_CHECK(channel.text().size() <= size_t(CaptionChannel::kColumns));
    FUZZ_CHECK(channel.column >= 0 && channel.column <= CaptionChannel::kColumns);
    FUZZ_CHECK(channel.row >= 0 && channel.row < CaptionChannel::kRows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CaptionDecoder decoder;
    std::array<uint8_t, kFixedCaptionPacketBytes> block;
    for (size_t at = 0; at < size;) {
        const size_t count = std::min<size_t>(data[at], size - at - 1);
        // A copy of exactly the packet's size, so that a read past its end is caught.
        std::vector<uint8_t> packet(data + at + 1, data + at + 1 + count);
        at += 1 + count;

        int remaining = int(packet.size());
        decoder.decodeCaptionPacket(packet.data(), remaining);
        FUZZ_CHECK(remaining == 0);
        checkChannel(decoder.shownWindow());
        checkChannel(decoder.line21().channel(0));
        checkChannel(decoder.line21().channel(1));

        if (restampCaptionPacket(block, packet, 7))
            FUZZ_CHECK(block[2] == kFixedCaptionPacketBytes);
        FUZZ_CHECK(fixCaptionPacketChecksum(packet) <= packet.size());
    }
    return 0;
}
