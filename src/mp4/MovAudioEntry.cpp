/*
 * Turns the raw bytes of a sound sample entry into a MovAudioEntry. interpretMovAudioEntry checks
 * the header, reads the fixed description by its version, then walks the child atoms behind it,
 * whose findings refine the byte order and the mono label. For AAC it goes on through the nested
 * descriptors of the 'esds' to the decoder configuration, from which the channel count is taken.
 * Lengths from the file are checked before bytes are read through them, and the caller's result is
 * written only when the whole entry is accepted.
 */
#include "mp4/MovAudioEntry.h"

#include "base/FourCC.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

using movbytes::be16;
using movbytes::be32;
using movbytes::be64;

// Body offsets (after the entry's 8-byte header) of the sound description fields.
constexpr size_t kVersionAt = 8, kChannelsAt = 16, kSampleSizeAt = 18, kRateAt = 24;
// The size of each version's description is also where its child atoms begin, counted from behind
// the 8-byte header like the offsets above.
constexpr size_t kVersion0Bytes = 28, kVersion1Bytes = 44, kVersion2Bytes = 64;
constexpr size_t kBytesPerPacketAt = 32; // version 1
constexpr size_t kRate64At = 32, kChannels32At = 40, kBitsPerChannelAt = 48, kFormatFlagsAt = 52; // version 2
constexpr uint32_t kFlagIsFloat = 1, kFlagIsBigEndian = 2;

bool isPcmType(uint32_t type)
{
    return type == fourCC("twos") || type == fourCC("sowt") || type == fourCC("in24") || type == fourCC("in32") ||
           type == fourCC("lpcm");
}

// The body of the decoder-specific information inside an 'esds' body: the elementary-stream
// descriptor (tag 3) holds the decoder configuration descriptor (tag 4), which holds it (tag 5).
// Nothing when a descriptor runs past its parent.
class DescriptorReader {
public:
    explicit DescriptorReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // The next descriptor of this level with its tag, or nothing at the end or on damage.
    std::optional<std::span<const uint8_t>> next(uint8_t* tag)
    {
        // A descriptor takes at least a tag and one length byte.
        if (m_bytes.size() < 2)
            return std::nullopt;
        *tag = m_bytes[0];
        size_t at = 1;
        uint32_t length = 0;
        // The length comes in up to four bytes of 7 bits, the high bit saying that another
        // follows: 0x81 0x05 gives 1 * 128 + 5 = 133. Four bytes make 28 bits, so the value cannot
        // overflow.
        for (int i = 0; i < 4; ++i) {
            if (at >= m_bytes.size())
                return std::nullopt;
            const uint8_t part = m_bytes[at++];
            length = length << 7 | (part & 0x7F);
            if (!(part & 0x80))
                break;
        }
        // Compared with what is left behind the length bytes; `at` is never past the end here, so
        // the subtraction cannot wrap.
        if (length > m_bytes.size() - at)
            return std::nullopt;
        const auto body = m_bytes.subspan(at, length);
        m_bytes = m_bytes.subspan(at + length);
        return body;
    }

private:
    std::span<const uint8_t> m_bytes;
};

// Finds the first descriptor with the wanted tag on this level; others are skipped whole, not
// searched inside. An absent tag and a damaged level give the same empty answer.
std::optional<std::span<const uint8_t>> findDescriptor(std::span<const uint8_t> level, uint8_t wanted)
{
    DescriptorReader reader(level);
    uint8_t tag = 0;
    while (const auto body = reader.next(&tag))
        if (tag == wanted)
            return body;
    return std::nullopt;
}

std::optional<std::span<const uint8_t>> decoderSpecificInfo(std::span<const uint8_t> esds)
{
    // Four bytes of version and flags open the 'esds' body, and 13 bytes of fixed fields stand
    // before the descriptors nested in the decoder configuration.
    constexpr size_t kVersionFlags = 4, kDecoderConfigFixed = 13;
    if (esds.size() < kVersionFlags)
        return std::nullopt;
    const auto stream = findDescriptor(esds.subspan(kVersionFlags), 3);
    if (!stream || stream->size() < 3)
        return std::nullopt;
    // ES id (2), then a flags byte that says which optional fields follow.
    const uint8_t flags = (*stream)[2];
    size_t at = 3;
    if (flags & 0x80)
        at += 2; // depends-on stream id
    // The URL is a length byte and that many characters, so the length byte must be inside the
    // descriptor before it is read.
    if ((flags & 0x40) && at < stream->size())
        at += 1 + (*stream)[at]; // URL
    if (flags & 0x20)
        at += 2; // OCR stream id
    // A subspan may not start past the end. Starting exactly at the end is allowed and gives an
    // empty level, in which no descriptor is found.
    if (at > stream->size())
        return std::nullopt;
    const auto config = findDescriptor(stream->subspan(at), 4);
    if (!config || config->size() < kDecoderConfigFixed)
        return std::nullopt;
    return findDescriptor(config->subspan(kDecoderConfigFixed), 5);
}

// What the children of the entry (and those of its 'wave') say.
struct Children {
    std::optional<bool> littleEndian; // from 'enda'
    // A view into the caller's bytes, not a copy.
    std::optional<std::span<const uint8_t>> esds;
    std::optional<uint32_t> firstLabel; // from 'chan'
    bool damaged = false;
};

// Descends into 'wave' with the same Children, so the first usable atom in file order wins at
// whichever depth it stands. The recursion ends because a nested body is at least 8 bytes shorter
// than its parent.
void readChildren(std::span<const uint8_t> bytes, Children& children)
{
    MovChildWalk walk(bytes);
    while (const auto atom = walk.next()) {
        if (atom->type == fourCC("wave")) {
            readChildren(atom->body, children);
        } else if (atom->type == fourCC("enda") && atom->body.size() >= 2 && !children.littleEndian) {
            // The value is a 16-bit number whose low byte is tested: 1 means little-endian.
            children.littleEndian = atom->body[1] == 1;
        } else if (atom->type == fourCC("esds") && !children.esds) {
            children.esds = atom->body;
        } else if (atom->type == fourCC("chan") && !children.firstLabel) {
            // Version and flags, layout tag, bitmap, description count, then the descriptions
            // (label first); only a layout given by descriptions (tag 0) names labels.
            constexpr size_t kFirstLabelAt = 16;
            const auto& body = atom->body;
            // The label occupies bytes 16 to 19, so the body needs 20 bytes.
            if (body.size() >= kFirstLabelAt + 4 && be32(body.data() + 4) == 0 && be32(body.data() + 12) > 0)
                children.firstLabel = be32(body.data() + kFirstLabelAt);
        }
    }
    // Keeps damage already found in a nested 'wave' when this level itself is intact.
    children.damaged = children.damaged || walk.damaged();
}

// AAC: object type, sampling-frequency index and channel configuration from the first two
// bytes of the decoder-specific information.
MovEntryVerdict readAacConfig(std::span<const uint8_t> config, MovAudioEntry& entry, std::string* problem)
{
    if (config.size() < 2)
        return movEntryDamaged(problem, "the AAC decoder configuration is shorter than 2 bytes");
    constexpr int32_t kChannelsOfConfiguration[] = {0, 1, 2, 3, 4, 5, 6, 8};
    const int32_t configuration = (config[1] >> 3) & 15;
    // Configuration 0 gives no channel count here, and values above 7 would run past the table.
    if (configuration < 1 || configuration > 7)
        return MovEntryVerdict::Unsupported;
    // The fields are packed across byte borders: 5 bits of object type, 4 of frequency index, 4 of
    // channel configuration. The bytes 0x12 0x10 give object type 2, index 4 and configuration 2,
    // thus two channels and no shift; 0x13 0x10 gives index 6 and a shift of 1.
    entry.aacObjectType = config[0] >> 3;
    const int32_t frequencyIndex = (config[0] & 7) << 1 | config[1] >> 7;
    entry.sbrShift = frequencyIndex >= 6 ? 1 : 0;
    entry.channels = kChannelsOfConfiguration[configuration];
    entry.aacConfig.assign(config.begin(), config.end());
    return MovEntryVerdict::Used;
}

} // namespace

MovEntryVerdict interpretMovAudioEntry(std::span<const uint8_t> bytes, MovAudioEntry& out, std::string* problem)
{
    uint32_t type = 0;
    const auto entry = movEntryBytes(bytes, &type, problem);
    if (!entry)
        return MovEntryVerdict::Damaged;
    if (!isPcmType(type) && type != fourCC("mp4a"))
        return MovEntryVerdict::Unsupported;
    const auto body = entry->subspan(8);
    if (body.size() < kVersion0Bytes)
        return movEntryDamaged(problem, "the sound sample entry is shorter than its description");

    // Filled in place of `out`, which stays untouched on every early return.
    MovAudioEntry result;
    result.sampleType = type;
    const uint16_t version = be16(body.data() + kVersionAt);
    size_t descriptionBytes = kVersion0Bytes;
    // An 'lpcm' entry is read with the version-2 layout whatever version it states.
    if (version == 2 || type == fourCC("lpcm")) {
        descriptionBytes = kVersion2Bytes;
        if (body.size() < descriptionBytes)
            return movEntryDamaged(problem, "the sound sample entry is shorter than its version-2 description");
        const uint32_t flags = be32(body.data() + kFormatFlagsAt);
        if (type == fourCC("lpcm") && (flags & kFlagIsFloat))
            return MovEntryVerdict::Unsupported;
        const double rate = std::bit_cast<double>(be64(body.data() + kRate64At));
        // A rate out of range, or not a number, becomes 0, since converting it to an integer would
        // be undefined. PCM is refused for that 0 further down; AAC is not.
        result.sampleRate = rate >= 1 && rate < 1e7 ? int32_t(rate) : 0;
        // The limits keep both counts positive as signed numbers and frameBytes() far from
        // overflow.
        result.channels = int32_t(std::min<uint32_t>(be32(body.data() + kChannels32At), 0xFFFF));
        result.bitsPerSample = int32_t(std::min<uint32_t>(be32(body.data() + kBitsPerChannelAt), 64));
        result.bigEndian = (flags & kFlagIsBigEndian) != 0;
    } else {
        result.channels = be16(body.data() + kChannelsAt);
        result.bitsPerSample = be16(body.data() + kSampleSizeAt);
        // The field is 16.16 fixed point and its upper half is the whole hertz: 0xBB800000 reads
        // as 48000.
        result.sampleRate = be16(body.data() + kRateAt);
        if (version == 1) {
            descriptionBytes = kVersion1Bytes;
            if (body.size() < descriptionBytes)
                return movEntryDamaged(problem, "the sound sample entry is shorter than its version-1 description");
            // For PCM this field replaces the 16-bit sample size: 3 bytes give 24 bits. The limit
            // of 8 bytes is applied before the multiplication.
            if (isPcmType(type))
                result.bitsPerSample = int32_t(std::min<uint32_t>(be32(body.data() + kBytesPerPacketAt), 8)) * 8;
        }
        // Big-endian is the start value for the other types, until an 'enda' says otherwise.
        result.bigEndian = type != fourCC("sowt");
    }
    // These types fix the sample size themselves, over whatever the description states.
    if (type == fourCC("in24"))
        result.bitsPerSample = 24;
    else if (type == fourCC("in32"))
        result.bitsPerSample = 32;

    Children children;
    readChildren(body.subspan(descriptionBytes), children);
    if (children.damaged)
        return movEntryDamaged(problem, "a child atom of the sound sample entry runs past its end");
    // 'lpcm' is left out because its format flags have already given the byte order.
    if (type != fourCC("lpcm") && isPcmType(type) && children.littleEndian)
        result.bigEndian = !*children.littleEndian;
    // Discrete labels have 1 in their upper 16 bits, so 0x10000 to 0x1FFFF match.
    if (result.channels == 1 && children.firstLabel)
        result.discreteLabel = (*children.firstLabel & 0xFFFF0000u) == 0x10000u;

    if (type == fourCC("mp4a")) {
        result.isAac = true;
        result.bigEndian = false;
        if (result.bitsPerSample == 0)
            result.bitsPerSample = 16;
        // A missing 'esds' and one whose descriptors do not lead to a configuration are answered
        // alike.
        const auto config = children.esds ? decoderSpecificInfo(*children.esds) : std::nullopt;
        if (!config)
            return movEntryDamaged(problem, "the AAC sample entry holds no decoder configuration");
        if (const MovEntryVerdict verdict = readAacConfig(*config, result, problem); verdict != MovEntryVerdict::Used)
            return verdict;
    } else if (result.channels < 1 || result.bitsPerSample < 8 || result.bitsPerSample % 8 != 0 ||
               result.sampleRate < 1) {
        // Past these tests a PCM frame is at least one byte long; 12-bit samples, for one, are
        // refused because 12 is no multiple of 8.
        return movEntryDamaged(problem, "the PCM sample entry states " + std::to_string(result.channels) +
                                           " channels of " + std::to_string(result.bitsPerSample) + " bits at " +
                                           std::to_string(result.sampleRate) + " Hz");
    }
    out = std::move(result);
    return MovEntryVerdict::Used;
}
