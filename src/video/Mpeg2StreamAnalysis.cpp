/*
 * Walks the start codes of a coded MPEG-2 frame to work out index and statistics values, and
 * patches a few header fields in place. analyseMpeg2Frame carries its findings from frame to frame
 * in an Mpeg2IndexState, so the state goes through initMpeg2IndexState first and the frames must
 * then come in stored order. sampleDependencyFlags reads the flags that the last analysis left
 * there. The remaining functions keep no state: they locate one header through findHeader and read
 * or rewrite the bits behind it.
 */
#include "video/Mpeg2StreamAnalysis.h"

#include "video/Mpeg2Decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int8_t kUnknown = 127;
constexpr int kIndexStartCodes = 128;

// The byte offset just after the first start code `wanted` among the first `limit` start codes,
// or -1.
int64_t findHeader(const uint8_t* data, uint32_t length, uint32_t wanted, int limit, Mpeg2BitReader& reader)
{
    if (!data)
        return -1;
    reader.attach(data, length);
    for (int i = 0; i < limit; ++i) {
        const uint32_t code = reader.nextStartCode();
        if (code == kMpeg2NoStartCode)
            return -1;
        if (code == wanted)
            return reader.bytePosition();
    }
    return -1;
}

// The sum is made in 64 bits, so a length near the top of uint32_t cannot wrap it, and
// findHeader's -1 fails the first test.
bool fits(int64_t at, int bytes, uint32_t length) { return at >= 0 && at + bytes <= int64_t(length); }

} // namespace

void initMpeg2IndexState(Mpeg2IndexState& s, int64_t start)
{
    std::memset(&s, 0, sizeof s);
    s.position = start;
    s.temporalOffset = kUnknown;
    s.patchValue = kUnknown;
    // Counts as closed until a GOP header says otherwise, so that early pictures are not taken for
    // the leading pictures of an open GOP.
    s.lastGopClosed = 1;
    std::fill(std::begin(s.displayToStored), std::end(s.displayToStored), kUnknown);
}

void analyseMpeg2Frame(Mpeg2IndexState& s, const uint8_t* data, uint32_t length)
{
    s.gopSeen = 0;
    if (!data)
        return;
    Mpeg2BitReader reader;
    reader.attach(data, length);
    Mpeg2Headers headers;
    std::memset(&headers, 0, sizeof headers);
    Mpeg2GopHeader gop{};
    Mpeg2PictureHeader picture{};
    bool sequenceSeen = false, pictureSeen = false;
    for (int i = 0; i < kIndexStartCodes && !pictureSeen; ++i) {
        const uint32_t code = reader.nextStartCode();
        if (code == kMpeg2NoStartCode)
            break;
        if (code == kMpeg2PictureStartCode) {
            parsePictureHeader(reader, picture, headers);
            pictureSeen = true;
        } else if (code == kMpeg2SequenceHeaderCode) {
            ++s.sequenceHeaderCount;
            parseSequenceHeader(reader, headers);
            sequenceSeen = true;
        } else if (code == kMpeg2GopStartCode) {
            s.gopSeen = 1;
            parseGopHeader(reader, gop, headers);
            std::fill(std::begin(s.displayToStored), std::end(s.displayToStored), kUnknown);
        }
    }
    // position stays as it was, so data without a picture header takes up no place in the index.
    if (!pictureSeen)
        return;
    const int type = picture.picture_coding_type;
    if (s.gopSeen)
        s.lastGopClosed = uint8_t(gop.closedGop);
    if (type == kMpeg2PictureB) {
        ++s.bRun;
    } else if (s.bRun) {
        s.lastBRun = s.bRun;
        s.bRun = 0;
    }
    if (type == kMpeg2PictureI) {
        s.keyFrameOffset = 0;
    } else {
        const bool beforeTheI = !s.lastGopClosed && s.lastIPosition + s.lastITemporalReference >= s.position;
        s.keyFrameOffset = int8_t((beforeTheI ? s.previousIPosition : s.lastIPosition) - s.position);
    }
    if (s.gopSeen && s.position != 0) {
        s.maxGopLength = std::max<uint16_t>(s.maxGopLength, uint16_t(s.position - s.gopStartPosition));
        s.gopStartPosition = s.position;
    }
    if (sequenceSeen && s.bitRate == 0)
        s.bitRate = uint32_t(headers.bit_rate_value) * 400;
    // temporal_reference is 10 bits but the table covers 256 pictures of a GOP: larger values
    // stay unknown rather than reach outside it. So does a distance that an index entry's signed
    // byte cannot hold (127 is its "unknown").
    const int g = uint8_t(s.position - s.gopStartPosition);
    const int t = picture.temporal_reference;
    s.temporalReference = uint32_t(t);
    // Slot t holds the way from display place t to the stored place. Stored as I B B P with
    // temporal references 2, 0, 1, 5, the slots 2, 0, 1, 5 become -2, 1, 1, -2.
    if (t < 256 && g - t > -128 && g - t < kUnknown)
        s.displayToStored[t] = int8_t(g - t);
    s.temporalOffset = s.displayToStored[g] != kUnknown ? s.displayToStored[g] : 0;
    s.patchEarlier = 0;
    // The entry at place t of this GOP was worked out before its picture had arrived. In the
    // example above the first B (g 1, t 0) yields the patch value 1 for place 0. When t equals g,
    // the look-up above has already found the value.
    if (t < g && s.displayToStored[t] != kUnknown) {
        s.patchEarlier = 1;
        s.patchValue = s.displayToStored[t];
    }
    uint8_t flags = sequenceSeen ? kMpeg2IndexSequenceHeader : 0;
    if (type == kMpeg2PictureI && sequenceSeen && s.gopSeen && s.lastGopClosed)
        flags |= kMpeg2IndexRandomAccess;
    else if (type == kMpeg2PictureP)
        flags |= 0x22;
    else if (type == kMpeg2PictureB)
        flags = uint8_t((flags | 0x13) + s.bPrefix);
    if (s.position + s.temporalOffset < 0 || s.position + s.keyFrameOffset < 0)
        flags |= kMpeg2IndexOutsideStream;
    s.flags = flags;
    // Acts on later B pictures: they get 0x13 after a 0xC0 picture, and 0x33 once a 0x40 or 0x22
    // picture has followed.
    if (flags == 0xC0)
        s.bPrefix = 0;
    else if (flags == 0x40 || flags == 0x22)
        s.bPrefix = 0x20;
    if (type == kMpeg2PictureI) {
        s.lastITemporalReference = s.temporalReference;
        s.previousIPosition = s.lastIPosition;
        s.lastIPosition = s.position;
    }
    ++s.position;
}

uint8_t sampleDependencyFlags(const Mpeg2IndexState& s)
{
    // Compares the whole byte: 0xC0 gives 0x60, a plain P (0x22) gives 0x40, and B pictures at
    // 0x13 or 0x33 give 0x08.
    if (s.flags > 120)
        return 0x60;
    return s.flags == 0x22 ? 0x40 : 0x08;
}

int mpeg2HasGopHeader(const uint8_t* data, uint32_t length)
{
    Mpeg2BitReader reader;
    return findHeader(data, length, kMpeg2GopStartCode, kIndexStartCodes, reader) >= 0 ? 1 : 0;
}

int mpeg2IsClosedGop(const uint8_t* data, uint32_t length)
{
    Mpeg2BitReader reader;
    if (findHeader(data, length, kMpeg2GopStartCode, kIndexStartCodes, reader) < 0)
        return 0;
    // closed_gop follows the 25 bits of time code.
    reader.skipBits(25);
    return int(reader.getBits(1));
}

int mpeg2GetTemporalReference(const uint8_t* data, uint32_t length)
{
    Mpeg2BitReader reader;
    if (findHeader(data, length, kMpeg2PictureStartCode, kIndexStartCodes, reader) < 0)
        return 0;
    return int(reader.getBits(10));
}

uint32_t mpeg2GetBitRateValue(const uint8_t* data, uint32_t length)
{
    Mpeg2BitReader reader;
    if (findHeader(data, length, kMpeg2SequenceHeaderCode, 16, reader) < 0)
        return 0;
    Mpeg2Headers headers;
    std::memset(&headers, 0, sizeof headers);
    parseSequenceHeader(reader, headers);
    // The raw field, in units of 400 bits per second, unlike the state's bitRate.
    return uint32_t(headers.bit_rate_value);
}

int mpeg2SetGopTimecode(uint8_t* data, uint32_t length, int hours, int minutes, int seconds, int pictures,
                        bool dropFrame)
{
    Mpeg2BitReader reader;
    const int64_t at = findHeader(data, length, kMpeg2GopStartCode, 5, reader);
    if (!fits(at, 4, length))
        return 0;
    uint8_t* p = data + at;
    // Drop flag, 5 bits of hours, 6 of minutes, a marker bit that must be 1, 6 of seconds and 6 of
    // pictures. 10:20:30:12 without drop gives 0x29 0x4B 0xC6 and a clear top bit in the fourth
    // byte, whose other bits are kept.
    p[0] = uint8_t((dropFrame ? 0x80 : 0) | (hours & 31) << 2 | (minutes & 63) >> 4);
    p[1] = uint8_t((minutes & 15) << 4 | 8 | (seconds & 63) >> 3);
    p[2] = uint8_t((seconds & 7) << 5 | (pictures & 63) >> 1);
    p[3] = uint8_t((pictures & 1) << 7 | (p[3] & 0x7F));
    return 1;
}

int mpeg2CopyGopTimecode(const uint8_t* from, uint32_t fromLength, uint8_t* to, uint32_t toLength)
{
    Mpeg2BitReader reader;
    const int64_t source = findHeader(from, fromLength, kMpeg2GopStartCode, 5, reader);
    const int64_t target = findHeader(to, toLength, kMpeg2GopStartCode, 5, reader);
    // Both headers are checked before the first write, so a failure leaves `to` unchanged.
    if (!fits(source, 4, fromLength) || !fits(target, 4, toLength))
        return 0;
    // The time code is the first 25 bits of the header.
    std::copy(from + source, from + source + 3, to + target);
    to[target + 3] = uint8_t((from[source + 3] & 0x80) | (to[target + 3] & 0x7F));
    return 1;
}

int mpeg2ForceAspect16x9(uint8_t* data, uint32_t length)
{
    Mpeg2BitReader reader;
    const int64_t at = findHeader(data, length, kMpeg2SequenceHeaderCode, 5, reader);
    if (!fits(at, 4, length))
        return 0;
    // After 24 bits of picture size, the upper half of this byte is the aspect ratio code (3 is
    // 16:9) and the lower half the frame rate code, which stays.
    data[at + 3] = uint8_t(0x30 | (data[at + 3] & 0x0F));
    return 1;
}

int mpeg2SetBitRateValue(uint8_t* data, uint32_t length, uint32_t value)
{
    Mpeg2BitReader reader;
    const int64_t at = findHeader(data, length, kMpeg2SequenceHeaderCode, 16, reader);
    if (!fits(at, 7, length))
        return 0;
    uint8_t* p = data + at;
    // The 18-bit rate starts at the fifth byte; higher bits of value are dropped. 125000 (50
    // Mbit/s) gives 0x7A, 0x12 and two zero bits.
    p[4] = uint8_t(value >> 10);
    p[5] = uint8_t(value >> 2);
    p[6] = uint8_t((value & 3) << 6 | (p[6] & 0x3F));
    return 1;
}
