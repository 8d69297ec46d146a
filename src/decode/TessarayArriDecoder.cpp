/*
 * Splits a two-eye frame down the middle and copies the halves into the two eyes of a stereo
 * buffer.
 */
#include "decode/TessarayArriDecoder.h"

#include <cstring>

TessarayResult TessarayArriDecoder::decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination)
{
    // Rounds down: an odd size of 5 gives halves of 2, and the last byte is not copied.
    const uint64_t half = source.size() / 2;
    if (!source.data() || !destination.isStereo() || !destination.data() || !destination.rightEyeData() ||
        half > destination.size())
        return TSY_E_FAIL;
    std::memcpy(destination.data(), source.data(), size_t(half));
    std::memcpy(destination.rightEyeData(), source.data() + half, size_t(half));
    return TSY_OK;
}

// TSY_OK does not mean a value was found, so callers should set theirs beforehand.
TessarayResult TessarayArriDecoder::getStringMetadata(int32_t, std::string&)
{
    return TSY_OK;
}

TessarayResult TessarayArriDecoder::getIntMetadata(int32_t, uint32_t&)
{
    return TSY_OK;
}
