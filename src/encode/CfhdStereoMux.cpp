#include "encode/CfhdStereoMux.h"

#include "sdk/cfhd/CfhdSample.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kSearchFloor = 32; // the insertion point lies at least this far into a sample

struct EyeSample {
    const uint8_t* data = nullptr;
    size_t size = 0;
    cfhd::MetadataItem guid;
    size_t insertion = 0; // 0 when there is none
    size_t countAt = 0, numberAt = 0; // offsets of existing channel segments, 0 for none
    int32_t channelNumber = -1;
    bool hasTags = false; // carries a channel count and number already
};

int16_t tagAt(const EyeSample& eye, size_t at)
{
    return int16_t(cfhd::readWord(eye.data, eye.size, at) >> 16);
}

bool findInsertionPoint(EyeSample& eye)
{
    if (eye.guid.dataOffset < kSearchFloor + 12)
        return false;
    for (size_t at = eye.guid.dataOffset - 12;; at -= 4) {
        const int tag = tagAt(eye, at) < 0 ? -tagAt(eye, at) : tagAt(eye, at);
        if (tag >= 0x2200 && tag <= 0x22FF) {
            eye.insertion = at;
            return true;
        }
        if (at < kSearchFloor + 4)
            return false;
    }
}

// Looks back from the insertion point for a channel number; false when the sample is stereo.
bool inspectChannelTags(EyeSample& eye)
{
    for (size_t at = eye.insertion; at >= 4;) {
        at -= 4;
        if (tagAt(eye, at) != cfhd::kTagChannelNumber)
            continue;
        eye.numberAt = at;
        eye.channelNumber = int32_t(cfhd::readWord(eye.data, eye.size, at) & 0xFFFF);
        if (at >= 4 && tagAt(eye, at - 4) == cfhd::kTagChannelCount) {
            if ((cfhd::readWord(eye.data, eye.size, at - 4) & 0xFFFF) >= 2) {
                std::printf("error: source is a stereo stream, that can't be multiplexed into a new stream\n");
                return false;
            }
            eye.countAt = at - 4;
            eye.hasTags = true;
        }
        return true;
    }
    return true;
}

void putSegment(uint8_t* at, int16_t tag, uint16_t value)
{
    const uint16_t raw = uint16_t(tag);
    at[0] = uint8_t(raw >> 8), at[1] = uint8_t(raw), at[2] = uint8_t(value >> 8), at[3] = uint8_t(value);
}

// Copies one eye into `out` with its channel tags set for `channel`; returns the bytes written.
size_t writeEye(const EyeSample& eye, uint16_t channel, uint8_t* out)
{
    std::memcpy(out, eye.data, eye.insertion);
    size_t written = eye.insertion;
    if (eye.hasTags) {
        putSegment(out + eye.countAt, cfhd::kTagChannelCount, 2);
        putSegment(out + eye.numberAt, cfhd::kTagChannelNumber, channel);
    } else {
        if (eye.channelNumber >= 0) // a channel number without a count becomes neutral
            putSegment(out + eye.numberAt, cfhd::kTagNeutral, uint16_t(eye.channelNumber));
        putSegment(out + written, cfhd::kTagChannelCount, 2);
        putSegment(out + written + 4, cfhd::kTagChannelNumber, channel);
        written += 8;
    }
    std::memcpy(out + written, eye.data + eye.insertion, eye.size - eye.insertion);
    return written + eye.size - eye.insertion;
}

} // namespace

size_t muxCfhdStereo(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize, uint8_t* out,
                     size_t capacity)
{
    EyeSample eyes[2] = {{first, firstSize, {}, 0, 0, 0, -1, false}, {second, secondSize, {}, 0, 0, 0, -1, false}};
    const uint32_t guidTag = fourCC("GUID");
    if (!first || !second || !out || !cfhd::findMetadata(first, firstSize, guidTag, eyes[0].guid)
        || !cfhd::findMetadata(second, secondSize, guidTag, eyes[1].guid) || eyes[0].guid.size != eyes[1].guid.size) {
        std::printf("error: one more GUIDs are corrupted or missing\n");
        return 0;
    }
    if (!findInsertionPoint(eyes[0]) || !findInsertionPoint(eyes[1])) {
        std::printf("error: one more sources are too old\n");
        return 0;
    }
    if (!inspectChannelTags(eyes[0]) || !inspectChannelTags(eyes[1]))
        return 0;
    if (eyes[0].channelNumber == 1 && eyes[1].channelNumber <= 0) {
        std::printf("swapping channel inputs\n");
        std::swap(eyes[0], eyes[1]);
    }
    const size_t total = firstSize + secondSize + (eyes[0].hasTags ? 0 : 8) + (eyes[1].hasTags ? 0 : 8);
    if (total > capacity)
        return 0;
    const size_t firstLength = writeEye(eyes[0], 0, out);
    const size_t secondLength = writeEye(eyes[1], 1, out + firstLength);
    // The second eye carries the first one's GUID (both lie after the insertion points).
    const size_t firstGuid = eyes[0].guid.dataOffset + (eyes[0].hasTags ? 0 : 8);
    const size_t secondGuid = firstLength + eyes[1].guid.dataOffset + (eyes[1].hasTags ? 0 : 8);
    std::memmove(out + secondGuid, out + firstGuid, eyes[0].guid.size);
    return firstLength + secondLength;
}
