/*
 * Copies pictures in two ways: decodeFrame line by line between buffers whose pitches may differ,
 * decode as one block whose line layout must already be the destination's.
 */
#include "decode/TessarayUncompressedDecoder.h"

#include <algorithm>
#include <cstring>

TessarayResult TessarayUncompressedDecoder::decodeFrame(const TessarayFrameBuffer& source,
                                                        TessarayVideoFrameBuffer& destination)
{
    const uint32_t lines = destination.lines();
    if (lines == 0 || !source.data() || !destination.data())
        return TSY_E_FAIL;
    const uint64_t sourcePitch = source.size() / lines;
    // A source of 4,147,200 bytes over 1080 lines has a pitch of 3840; with a destination pitch of
    // 5120, the last 1280 bytes of each line keep what they held.
    const uint64_t copied = std::min<uint64_t>(sourcePitch, destination.pitch());
    for (uint32_t line = 0; line < lines; ++line)
        std::memmove(destination.data() + uint64_t(line) * destination.pitch(), source.data() + line * sourcePitch,
                     size_t(copied));
    return TSY_OK;
}

TessarayResult TessarayUncompressedDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!data || !destination || frameSize() == 0 || size < frameSize())
        return TSY_E_FAIL;
    if (data != destination)
        std::memmove(destination, data, size_t(frameSize()));
    return TSY_OK;
}
