#pragma once
// OP-Atom track files written byte by byte from the MXF rules, not by the system's MXF library,
// laid out as another writer might: a KAG of 512 with KLV fill after each partition pack, fill
// of both fill key versions between the sets and at the end of the header metadata, a dark
// local set and a dark item the data model does not know, a dark KLV keyed by a UUID, BER
// lengths of several sizes, the sets in the writer's own order. One file holds DNxHD pictures (VC-3, clip wrapped) or one
// channel of 24-bit sound (BWF, clip wrapped); a material package with a timecode track refers
// to the file package, which refers to a tape package with the same timecode.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace handwritten {

using Bytes = std::vector<uint8_t>;
using Label = std::array<uint8_t, 16>;

// What the header metadata holds besides the sets readers need; each can be left out.
struct Extras {
    bool fill = true;        // fill items between sets, of both key versions
    bool darkSet = true;     // a local set of a class no register of ours holds
    bool darkItem = true;    // an item the primer maps to a label no register of ours holds
    bool darkKlv = true;     // a KLV keyed by a UUID rather than a label
};

struct Clip {
    uint32_t frames = 0;
    uint32_t startTimecode = 0; // frames since midnight at 25 frames a second
    std::vector<Bytes> pictures; // DNxHD frames, all of one size; empty for a sound file
    Bytes samples;               // 24-bit mono at 48 kHz, 1920 samples a frame
    Extras extras{};
};

inline void put(Bytes& out, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void put(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
inline void put(Bytes& out, const Label& label) { out.insert(out.end(), label.begin(), label.end()); }

// A BER length in `size` bytes: the short form for size 1, else 0x80 + (size - 1) and the
// length big-endian.
inline void putBer(Bytes& out, uint64_t length, int size)
{
    if (size == 1) {
        out.push_back(uint8_t(length));
        return;
    }
    out.push_back(uint8_t(0x80 + size - 1));
    put(out, length, size - 1);
}

inline void putKlv(Bytes& out, const Label& key, const Bytes& value, int berSize = 4)
{
    put(out, key);
    putBer(out, value.size(), berSize);
    put(out, value);
}

constexpr Label kFillKeyV2 = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
constexpr Label kFillKeyV1 = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};

// A fill item of `total` bytes in all (at least 17), its length in the fewest bytes that fit.
inline void putFill(Bytes& out, uint64_t total, const Label& key = kFillKeyV2)
{
    const int berSize = total - 17 < 0x80 ? 1 : total - 18 < 0x100 ? 2 : total - 19 < 0x10000 ? 3 : 5;
    put(out, key);
    putBer(out, total - 16 - uint64_t(berSize), berSize);
    out.resize(out.size() + (total - 16 - uint64_t(berSize)), 0);
}

// Fill from the end of `out` up to the next multiple of `kag` counted from `start`.
inline void fillToKag(Bytes& out, size_t start, size_t kag, const Label& key = kFillKeyV2)
{
    size_t gap = (kag - (out.size() - start) % kag) % kag;
    if (gap == 0)
        return;
    while (gap < 17)
        gap += kag;
    putFill(out, gap, key);
}

// Labels written in registry form: 06.0e.2b.34 then the twelve bytes given.
constexpr Label label(uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10,
                      uint8_t b11, uint8_t b12, uint8_t b13, uint8_t b14, uint8_t b15)
{
    return {0x06, 0x0e, 0x2b, 0x34, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15};
}

constexpr Label setKey(uint8_t kind) { return label(0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, kind, 0x00); }
constexpr Label partitionKey(uint8_t kind) { return label(0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, kind, 0x04, 0x00); }
constexpr Label kPrimerKey = label(0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00);
constexpr Label kIndexKey = label(0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00);
constexpr Label kRipKey = label(0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00);
constexpr Label kOpAtom = label(0x04, 0x01, 0x01, 0x02, 0x0d, 0x01, 0x02, 0x01, 0x10, 0x00, 0x00, 0x00);
constexpr Label kVc3ClipWrapped = label(0x04, 0x01, 0x01, 0x0a, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x11, 0x02, 0x00);
constexpr Label kBwfClipWrapped = label(0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x06, 0x02, 0x00);
constexpr Label kVc3Element = label(0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x06, 0x01);
constexpr Label kBwfElement = label(0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x16, 0x01, 0x02, 0x01);
constexpr Label kPictureKind = label(0x04, 0x01, 0x01, 0x01, 0x01, 0x03, 0x02, 0x02, 0x01, 0x00, 0x00, 0x00);
constexpr Label kSoundKind = label(0x04, 0x01, 0x01, 0x01, 0x01, 0x03, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00);
constexpr Label kTimecodeKind = label(0x04, 0x01, 0x01, 0x01, 0x01, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00);
// VC-3 coding of compression ID 1253 (the byte is the ID less 1234).
constexpr Label kVc3Coding1253 = label(0x04, 0x01, 0x01, 0x0a, 0x04, 0x01, 0x02, 0x02, 0x71, 0x13, 0x00, 0x00);
// A class and an item of a private register, which no reader is expected to know.
constexpr Label kDarkSetKey = label(0x02, 0x53, 0x01, 0x01, 0x0e, 0x7e, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00);
constexpr Label kDarkItem = label(0x01, 0x01, 0x01, 0x01, 0x0e, 0x7e, 0x01, 0x01, 0x02, 0x01, 0x00, 0x00);
// A UUID as a key: its first byte is not that of a label.
constexpr Label kDarkUuidKey = {0x9b, 0x21, 0x6a, 0x40, 0x5c, 0x17, 0x4e, 0x03, 0x81, 0x3d, 0x2e, 0x55, 0x0a, 0x6c, 0xd1, 0x77};

struct Tag {
    uint16_t tag;
    Label item;
};

// Every local tag the sets use, and the labels the primer maps them to.
inline const std::vector<Tag>& primerTags()
{
    static const std::vector<Tag> tags = {
        {0x3c0a, label(0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00)}, // InstanceUID
        {0x3b02, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x10, 0x02, 0x04, 0x00, 0x00)}, // LastModifiedDate
        {0x3b05, label(0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02, 0x01, 0x05, 0x00, 0x00, 0x00)}, // Version
        {0x3b06, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x06, 0x04, 0x00, 0x00)}, // Identifications
        {0x3b03, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x02, 0x01, 0x00, 0x00)}, // ContentStorage
        {0x3b09, label(0x01, 0x01, 0x01, 0x05, 0x01, 0x02, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00)}, // OperationalPattern
        {0x3b0a, label(0x01, 0x01, 0x01, 0x05, 0x01, 0x02, 0x02, 0x10, 0x02, 0x01, 0x00, 0x00)}, // EssenceContainers
        {0x3b0b, label(0x01, 0x01, 0x01, 0x05, 0x01, 0x02, 0x02, 0x10, 0x02, 0x02, 0x00, 0x00)}, // DMSchemes
        {0x3c09, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x20, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00)}, // ThisGenerationUID
        {0x3c01, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x20, 0x07, 0x01, 0x02, 0x01, 0x00, 0x00)}, // CompanyName
        {0x3c02, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x20, 0x07, 0x01, 0x03, 0x01, 0x00, 0x00)}, // ProductName
        {0x3c04, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x20, 0x07, 0x01, 0x05, 0x01, 0x00, 0x00)}, // VersionString
        {0x3c05, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x20, 0x07, 0x01, 0x07, 0x00, 0x00, 0x00)}, // ProductUID
        {0x3c06, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x10, 0x02, 0x03, 0x00, 0x00)}, // ModificationDate
        {0x1901, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x05, 0x01, 0x00, 0x00)}, // Packages
        {0x1902, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x05, 0x02, 0x00, 0x00)}, // EssenceContainerData
        {0x2701, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x06, 0x01, 0x00, 0x00, 0x00)}, // LinkedPackageUID
        {0x3f06, label(0x01, 0x01, 0x01, 0x04, 0x01, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00)}, // IndexSID
        {0x3f07, label(0x01, 0x01, 0x01, 0x04, 0x01, 0x03, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00)}, // BodySID
        {0x4401, label(0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x10, 0x00, 0x00, 0x00, 0x00)}, // PackageUID
        {0x4402, label(0x01, 0x01, 0x01, 0x01, 0x01, 0x03, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00)}, // Name
        {0x4405, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x10, 0x01, 0x03, 0x00, 0x00)}, // PackageCreationDate
        {0x4404, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x10, 0x02, 0x05, 0x00, 0x00)}, // PackageModifiedDate
        {0x4403, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x06, 0x05, 0x00, 0x00)}, // Tracks
        {0x4701, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x02, 0x03, 0x00, 0x00)}, // Descriptor
        {0x4801, label(0x01, 0x01, 0x01, 0x02, 0x01, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00)}, // TrackID
        {0x4804, label(0x01, 0x01, 0x01, 0x02, 0x01, 0x04, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00)}, // TrackNumber
        {0x4803, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x02, 0x04, 0x00, 0x00)}, // Sequence
        {0x4b01, label(0x01, 0x01, 0x01, 0x02, 0x05, 0x30, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00)}, // EditRate
        {0x4b02, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x03, 0x00, 0x00)}, // Origin
        {0x0201, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00)}, // DataDefinition
        {0x0202, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x02, 0x01, 0x01, 0x03, 0x00, 0x00)}, // Duration
        {0x1001, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x06, 0x09, 0x00, 0x00)}, // StructuralComponents
        {0x1201, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x04, 0x00, 0x00)}, // StartPosition
        {0x1101, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x03, 0x01, 0x00, 0x00, 0x00)}, // SourcePackageID
        {0x1102, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x03, 0x02, 0x00, 0x00, 0x00)}, // SourceTrackID
        {0x1502, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x04, 0x01, 0x01, 0x02, 0x06, 0x00, 0x00)}, // RoundedTimecodeBase
        {0x1501, label(0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x05, 0x00, 0x00)}, // StartTimecode
        {0x1503, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x04, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00)}, // DropFrame
        {0x3006, label(0x01, 0x01, 0x01, 0x05, 0x06, 0x01, 0x01, 0x03, 0x05, 0x00, 0x00, 0x00)}, // LinkedTrackID
        {0x3001, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x06, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00)}, // SampleRate
        {0x3002, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x06, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00)}, // ContainerDuration
        {0x3004, label(0x01, 0x01, 0x01, 0x02, 0x06, 0x01, 0x01, 0x04, 0x01, 0x02, 0x00, 0x00)}, // EssenceContainer
        {0x320c, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00)}, // FrameLayout
        {0x3203, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x05, 0x02, 0x02, 0x00, 0x00, 0x00)}, // StoredWidth
        {0x3202, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x05, 0x02, 0x01, 0x00, 0x00, 0x00)}, // StoredHeight
        {0x3209, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x05, 0x01, 0x0c, 0x00, 0x00, 0x00)}, // DisplayWidth
        {0x3208, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x05, 0x01, 0x0b, 0x00, 0x00, 0x00)}, // DisplayHeight
        {0x320e, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00)}, // AspectRatio
        {0x320d, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x01, 0x03, 0x02, 0x05, 0x00, 0x00, 0x00)}, // VideoLineMap
        {0x3201, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x01, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00)}, // PictureEssenceCoding
        {0x3301, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x01, 0x05, 0x03, 0x0a, 0x00, 0x00, 0x00)}, // ComponentDepth
        {0x3302, label(0x01, 0x01, 0x01, 0x01, 0x04, 0x01, 0x05, 0x01, 0x05, 0x00, 0x00, 0x00)}, // HorizontalSubsampling
        {0x3308, label(0x01, 0x01, 0x01, 0x02, 0x04, 0x01, 0x05, 0x01, 0x10, 0x00, 0x00, 0x00)}, // VerticalSubsampling
        {0x3d03, label(0x01, 0x01, 0x01, 0x05, 0x04, 0x02, 0x03, 0x01, 0x01, 0x01, 0x00, 0x00)}, // AudioSamplingRate
        {0x3d02, label(0x01, 0x01, 0x01, 0x04, 0x04, 0x02, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00)}, // Locked
        {0x3d07, label(0x01, 0x01, 0x01, 0x05, 0x04, 0x02, 0x01, 0x01, 0x04, 0x00, 0x00, 0x00)}, // ChannelCount
        {0x3d01, label(0x01, 0x01, 0x01, 0x04, 0x04, 0x02, 0x03, 0x03, 0x04, 0x00, 0x00, 0x00)}, // QuantizationBits
        {0x3d0a, label(0x01, 0x01, 0x01, 0x05, 0x04, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00)}, // BlockAlign
        {0x3d09, label(0x01, 0x01, 0x01, 0x05, 0x04, 0x02, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00)}, // AvgBytesPerSecond
        {0x8001, kDarkItem},                                                                   // a dynamic tag
    };
    return tags;
}

// A local set: its InstanceUID first, then the items in the order given.
class LocalSet {
public:
    LocalSet(Label key, uint8_t uid) : m_key(key), m_uid(uidOf(uid)) { item(0x3c0a, m_uid); }

    static Bytes uidOf(uint8_t n)
    {
        Bytes uid = {0x5e, 0x1f, 0x03, 0xa7, 0x26, 0x44, 0x4b, 0x12, 0x9a, 0x0d, 0x70, 0x11, 0x00, 0x00, 0x00, n};
        return uid;
    }

    LocalSet& item(uint16_t tag, const Bytes& value)
    {
        put(m_value, tag, 2);
        put(m_value, value.size(), 2);
        put(m_value, value);
        return *this;
    }
    LocalSet& number(uint16_t tag, uint64_t value, int size)
    {
        Bytes bytes;
        put(bytes, value, size);
        return item(tag, bytes);
    }
    LocalSet& ul(uint16_t tag, const Label& value) { return item(tag, Bytes(value.begin(), value.end())); }
    LocalSet& rational(uint16_t tag, uint32_t numerator, uint32_t denominator)
    {
        return number(tag, uint64_t(numerator) << 32 | denominator, 8);
    }
    // A batch or array of 16-byte values: count and size, then the values.
    LocalSet& refs(uint16_t tag, const std::vector<Bytes>& values)
    {
        Bytes bytes;
        put(bytes, values.size(), 4);
        put(bytes, 16, 4);
        for (const Bytes& value : values)
            put(bytes, value);
        return item(tag, bytes);
    }
    LocalSet& text(uint16_t tag, const std::string& value)
    {
        Bytes bytes;
        for (char c : value)
            put(bytes, uint8_t(c), 2); // UTF-16 big-endian
        return item(tag, bytes);
    }
    LocalSet& timestamp(uint16_t tag) { return item(tag, {0x07, 0xe8, 0x03, 0x0e, 0x0c, 0x1e, 0x00, 0x00}); }

    const Bytes& uid() const { return m_uid; }
    size_t size() const { return m_value.size(); }
    void writeTo(Bytes& out, int berSize) const { putKlv(out, m_key, m_value, berSize); }

private:
    Label m_key;
    Bytes m_uid;
    Bytes m_value;
};

// A basic UMID whose material number ends in `n`.
inline Bytes umid(uint8_t n)
{
    Bytes id = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0d, 0x20, 0x13, 0x00, 0x00, 0x00};
    const Bytes material = {0x3a, 0x52, 0x91, 0x0c, 0x6e, 0x08, 0x4d, 0x27, 0xb3, 0x44, 0x1e, 0x90, 0x2f, 0x00, 0x00, n};
    put(id, material);
    return id;
}

// The BER length sizes the sets are written with in turn: four bytes, the fewest, nine.
inline int berSizeOf(size_t n, size_t length)
{
    switch (n % 3) {
    case 0:
        return 4;
    case 1:
        return length < 0x80 ? 1 : length < 0x100 ? 2 : 3;
    default:
        return 9;
    }
}

// Appends the header metadata of a track file (primer pack, sets, fill and dark items, trailing
// fill to the KAG counted from the file's start).
inline void putHeaderMetadata(Bytes& file, const Clip& clip, size_t kag)
{
    const bool picture = !clip.pictures.empty();
    const Label kind = picture ? kPictureKind : kSoundKind;
    const Label container = picture ? kVc3ClipWrapped : kBwfClipWrapped;
    const Bytes materialId = umid(1), fileId = umid(2), tapeId = umid(3);
    const uint64_t length = clip.frames;
    uint8_t next = 1;
    std::deque<LocalSet> sets; // references stay valid as sets are added
    auto add = [&](uint8_t set) -> LocalSet& { return sets.emplace_back(setKey(set), next++); };

    // A track whose sequence holds one component; its InstanceUID.
    auto track = [&](uint32_t id, uint32_t number, const Label& dataKind, const Bytes& component) {
        LocalSet& sequence = add(0x0f);
        sequence.ul(0x0201, dataKind).number(0x0202, length, 8).refs(0x1001, {component});
        LocalSet& t = add(0x3b);
        t.number(0x4801, id, 4).number(0x4804, number, 4).rational(0x4b01, 25, 1).number(0x4b02, 0, 8);
        t.item(0x4803, sequence.uid());
        return t.uid();
    };
    auto timecodeTrack = [&](uint32_t id) {
        LocalSet& timecode = add(0x14);
        timecode.ul(0x0201, kTimecodeKind).number(0x0202, length, 8).number(0x1502, 25, 2);
        timecode.number(0x1501, clip.startTimecode, 8).number(0x1503, 0, 1);
        return track(id, 0, kTimecodeKind, timecode.uid());
    };
    auto clipTrack = [&](uint32_t id, const Bytes& source, uint32_t sourceTrack) {
        LocalSet& sourceClip = add(0x11);
        sourceClip.ul(0x0201, kind).number(0x0202, length, 8).number(0x1201, 0, 8);
        sourceClip.item(0x1101, source).number(0x1102, sourceTrack, 4);
        return track(id, 1, kind, sourceClip.uid());
    };
    auto package = [&](uint8_t set, const Bytes& id, const std::string& name, const std::vector<Bytes>& tracks)
        -> LocalSet& {
        LocalSet& p = add(set);
        p.item(0x4401, id).text(0x4402, name).timestamp(0x4405).timestamp(0x4404).refs(0x4403, tracks);
        return p;
    };

    LocalSet& preface = add(0x2f);
    LocalSet& identification = add(0x30);
    identification.item(0x3c09, LocalSet::uidOf(200)).text(0x3c01, "Hand").text(0x3c02, "Written");
    identification.text(0x3c04, "1.0").item(0x3c05, LocalSet::uidOf(201)).timestamp(0x3c06);
    LocalSet& storage = add(0x18);
    LocalSet& data = add(0x23);
    data.item(0x2701, fileId).number(0x3f06, 2, 4).number(0x3f07, 1, 4);

    const std::vector<Bytes> materialTracks = {timecodeTrack(1), clipTrack(2, fileId, 2)};
    LocalSet& material = package(0x36, materialId, "clip", materialTracks);
    if (clip.extras.darkItem)
        material.item(0x8001, {0x01, 0x02, 0x03, 0x04, 0x05});

    LocalSet& descriptor = add(picture ? 0x28 : 0x48);
    descriptor.number(0x3006, 2, 4).rational(0x3001, 25, 1).number(0x3002, length, 8).ul(0x3004, container);
    if (picture) {
        descriptor.number(0x320c, 0, 1).number(0x3203, 1920, 4).number(0x3202, 1080, 4).number(0x3209, 1920, 4);
        descriptor.number(0x3208, 1080, 4).rational(0x320e, 16, 9);
        descriptor.item(0x320d, {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 42, 0, 0, 0, 0});
        descriptor.ul(0x3201, kVc3Coding1253).number(0x3301, 8, 4).number(0x3302, 2, 4).number(0x3308, 1, 4);
    } else {
        descriptor.rational(0x3d03, 48000, 1).number(0x3d02, 1, 1).number(0x3d07, 1, 4).number(0x3d01, 24, 4);
        descriptor.number(0x3d0a, 3, 2).number(0x3d09, 144000, 4);
    }
    const std::vector<Bytes> fileTracks = {timecodeTrack(1), clipTrack(2, tapeId, 2)};
    LocalSet& filePackage = package(0x37, fileId, "clip file", fileTracks);
    filePackage.item(0x4701, descriptor.uid());

    LocalSet& tapeDescriptor = add(0x2e);
    const std::vector<Bytes> tapeTracks = {timecodeTrack(1), clipTrack(2, Bytes(32, 0), 0)};
    LocalSet& tape = package(0x37, tapeId, "tape", tapeTracks);
    tape.item(0x4701, tapeDescriptor.uid());

    storage.refs(0x1901, {material.uid(), filePackage.uid(), tape.uid()}).refs(0x1902, {data.uid()});
    preface.timestamp(0x3b02).number(0x3b05, 0x0103, 2).refs(0x3b06, {identification.uid()});
    preface.item(0x3b03, storage.uid()).ul(0x3b09, kOpAtom).refs(0x3b0a, {Bytes(container.begin(), container.end())});
    preface.refs(0x3b0b, {});

    Bytes primer;
    put(primer, primerTags().size(), 4);
    put(primer, 18, 4);
    for (const Tag& tag : primerTags()) {
        put(primer, tag.tag, 2);
        put(primer, tag.item);
    }
    putKlv(file, kPrimerKey, primer, 3);

    for (size_t n = 0; n < sets.size(); ++n) {
        if (clip.extras.fill && n % 4 == 1)
            putFill(file, 17 + n * 7, n % 8 == 1 ? kFillKeyV1 : kFillKeyV2);
        if (clip.extras.darkSet && n == 5) {
            LocalSet dark(kDarkSetKey, 250);
            dark.item(0x8001, {0xde, 0xad});
            dark.writeTo(file, 4);
        }
        if (clip.extras.darkKlv && n == 9)
            putKlv(file, kDarkUuidKey, Bytes(40, 0x5a), 2);
        sets[n].writeTo(file, berSizeOf(n, sets[n].size()));
    }
    fillToKag(file, 0, kag, kFillKeyV1);
}

// A partition pack (closed and complete) of `kind` 02 header, 03 body or 04 footer.
struct PartitionFields {
    uint8_t kind;
    uint64_t thisPartition, previousPartition, footerPartition, headerByteCount, indexByteCount;
    uint32_t indexSid, bodySid;
};

inline Bytes partitionPack(const PartitionFields& p, uint32_t kag, const Label& container)
{
    Bytes value;
    put(value, 1, 2);
    put(value, 3, 2);
    put(value, kag, 4);
    for (uint64_t field : {p.thisPartition, p.previousPartition, p.footerPartition, p.headerByteCount, p.indexByteCount})
        put(value, field, 8);
    put(value, p.indexSid, 4);
    put(value, 0, 8); // BodyOffset
    put(value, p.bodySid, 4);
    put(value, kOpAtom);
    put(value, 1, 4);
    put(value, 16, 4);
    put(value, container);
    Bytes pack;
    putKlv(pack, partitionKey(p.kind), value);
    return pack;
}

// The whole track file.
inline Bytes trackFile(const Clip& clip)
{
    constexpr uint32_t kKag = 512;
    const bool picture = !clip.pictures.empty();
    const Label container = picture ? kVc3ClipWrapped : kBwfClipWrapped;
    Bytes essence;
    for (const Bytes& frame : clip.pictures)
        put(essence, frame);
    if (!picture)
        essence = clip.samples;
    const uint32_t frameSize = picture ? uint32_t(clip.pictures.front().size()) : 1920 * 3;

    PartitionFields header{0x02, 0, 0, 0, 0, 0, 0, 0};
    PartitionFields body{0x03, 0, 0, 0, 0, 0, 0, 1};
    PartitionFields footer{0x04, 0, 0, 0, 0, 0, 2, 0};
    Bytes file = partitionPack(header, kKag, container);
    fillToKag(file, 0, kKag);
    const size_t primerAt = file.size();
    putHeaderMetadata(file, clip, kKag);
    header.headerByteCount = file.size() - primerAt;

    body.thisPartition = file.size();
    put(file, partitionPack(body, kKag, container));
    fillToKag(file, body.thisPartition, kKag);
    put(file, picture ? kVc3Element : kBwfElement);
    putBer(file, essence.size(), 9);
    put(file, essence);
    fillToKag(file, body.thisPartition, kKag);

    footer.thisPartition = footer.footerPartition = file.size();
    footer.previousPartition = body.thisPartition;
    put(file, partitionPack(footer, kKag, container));
    fillToKag(file, footer.thisPartition, kKag);
    const size_t indexAt = file.size();
    LocalSet index(kIndexKey, 240);
    index.rational(0x3f0b, 25, 1).number(0x3f0c, 0, 8).number(0x3f0d, clip.frames, 8).number(0x3f05, frameSize, 4);
    index.number(0x3f06, 2, 4).number(0x3f07, 1, 4).number(0x3f08, 0, 1).number(0x3f0e, 0, 1);
    index.writeTo(file, 4);
    fillToKag(file, footer.thisPartition, kKag);
    footer.indexByteCount = file.size() - indexAt;

    header.footerPartition = body.footerPartition = footer.thisPartition;
    const Bytes packs[] = {partitionPack(header, kKag, container), partitionPack(body, kKag, container),
                           partitionPack(footer, kKag, container)};
    std::copy(packs[0].begin(), packs[0].end(), file.begin());
    std::copy(packs[1].begin(), packs[1].end(), file.begin() + int64_t(body.thisPartition));
    std::copy(packs[2].begin(), packs[2].end(), file.begin() + int64_t(footer.thisPartition));

    Bytes rip;
    for (const auto& [sid, offset] : {std::pair<uint32_t, uint64_t>{0, 0}, {1, body.thisPartition}, {0, footer.thisPartition}}) {
        put(rip, sid, 4);
        put(rip, offset, 8);
    }
    put(rip, 16 + 4 + rip.size() + 4, 4);
    putKlv(file, kRipKey, rip);
    return file;
}

} // namespace handwritten
