// Sample entries built byte by byte: the extension and child atoms ffmpeg does not write (a
// 'fiel' after 'colr', 'enda' and discrete 'chan' labels, long 'avcC'), the AAC configurations
// that double the rate, and damaged entries, which are refused without reading past their end.

#include "mp4/MovAudioEntry.h"
#include "mp4/MovTimecodeEntry.h"
#include "mp4/MovVideoEntry.h"

#include "../support/ByteOrder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// An atom (or entry) of `type` whose size field counts `body`.
Bytes atom(const char* type, const Bytes& body)
{
    // The type goes in at offset 4 of eight zeroed bytes, which pushes the last four zeros out to
    // offset 8; the resize drops them again so that the body starts right after the type. A body
    // of 2 bytes gives 10 bytes in all and a size field of 10.
    Bytes bytes(8);
    writeBe32(&bytes[0], uint32_t(8 + body.size()));
    bytes.insert(bytes.begin() + 4, type, type + 4);
    bytes.resize(8);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

uint32_t typeCode(const char* type)
{
    // Each character passes through uint8_t first, because a negative char would sign-extend and
    // overwrite the bytes above it. "xd54" gives 0x78643534.
    return uint32_t(uint8_t(type[0])) << 24 | uint32_t(uint8_t(type[1])) << 16 | uint32_t(uint8_t(type[2])) << 8 |
           uint8_t(type[3]);
}

Bytes operator+(Bytes a, const Bytes& b)
{
    // The left side is taken by value, so a chain of + extends a copy and the named parts of a
    // test stay as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes be32Bytes(uint32_t value)
{
    Bytes bytes(4);
    writeBe32(&bytes[0], value);
    return bytes;
}

// A video entry of 1920x1080 with `extensions` after its 78-byte description body.
Bytes videoEntry(const char* type, const Bytes& extensions)
{
    // Offsets here count from the end of the 8-byte header: width and height lie at bytes 32 and
    // 34 of the whole entry, and the extensions begin at byte 86, which DamagedEntriesAreRefused
    // relies on.
    Bytes body(78);
    writeBe16(&body[24], 1920);
    writeBe16(&body[26], 1080);
    return atom(type, body + extensions);
}

// A sound entry of version 0 or 1 (with its 16-byte extension) and `children` after it.
Bytes soundEntry(const char* type, int version, int channels, int bits, const Bytes& children)
{
    // The children begin at entry byte 36 for version 0 and at byte 52 for version 1. A wrong body
    // length here would make the reader take description bytes for a child atom.
    Bytes body(version == 1 ? 44 : 28);
    writeBe16(&body[8], version);
    writeBe16(&body[16], channels);
    writeBe16(&body[18], bits);
    // The rate is 16.16 fixed point. The unsigned literal matters: 48000 << 16 is 3145728000,
    // which is more than a signed 32-bit int holds.
    writeBe32(&body[24], 48000u << 16);
    if (version == 1)
        writeBe32(&body[32], bits / 8); // bytes per packet
    return atom(type, body + children);
}

// A version-2 'lpcm' entry.
Bytes lpcmEntry(uint32_t flags, int channels, int bits, double sampleRate = 96000)
{
    Bytes body(64);
    writeBe16(&body[8], 2);
    // Version 2 states the rate as a 64-bit double, stored high word first. 96000 is
    // 0x40F7700000000000, so byte 32 gets 0x40F77000 and byte 36 gets 0.
    const uint64_t rate = std::bit_cast<uint64_t>(sampleRate);
    writeBe32(&body[32], uint32_t(rate >> 32));
    writeBe32(&body[36], uint32_t(rate));
    writeBe32(&body[40], channels);
    writeBe32(&body[48], bits);
    writeBe32(&body[52], flags);
    return atom("lpcm", body);
}

// An 'esds' whose decoder-specific information is `config`.
Bytes esds(const Bytes& config)
{
    // Three nested descriptors, each a tag, a one-byte length and its contents, are built from the
    // inside out because each length counts what it encloses. A 2-byte config gives lengths 2, 17
    // and 22. One byte is enough only below 128, as the top bit of a length byte announces another
    // one.
    const Bytes specific = Bytes{0x05, uint8_t(config.size())} + config;
    Bytes decoderConfig = Bytes{0x04, uint8_t(13 + specific.size()), 0x40, 0x15} + Bytes(11) + specific;
    const Bytes stream = Bytes{0x03, uint8_t(3 + decoderConfig.size()), 0x00, 0x01, 0x00} + decoderConfig;
    return atom("esds", Bytes(4) + stream);
}

// A 'chan' with one channel description labelled `label`.
Bytes chanWithLabel(uint32_t label)
{
    // After the version and flags come a layout tag of 0, which says that descriptions follow, an
    // unused channel bitmap and a count of 1. The 16 zero bytes are the description's flags and
    // three coordinates.
    return atom("chan", Bytes(4) + be32Bytes(0) + be32Bytes(0) + be32Bytes(1) + be32Bytes(label) + Bytes(16));
}

// 'colr' stands first, so the reader reaches 'fiel' only by stepping over 18 bytes by their size
// field.
TEST(MovEntryCraftedTest, FieldCountIsFoundInTheLastExtension)
{
    MovVideoEntry entry;
    const Bytes colr = atom("colr", {'n', 'c', 'l', 'c', 0, 1, 0, 1, 0, 1});
    ASSERT_EQ(interpretMovVideoEntry(videoEntry("v210", colr + atom("fiel", {2, 9})), entry), MovEntryVerdict::Used);
    EXPECT_EQ(entry.interlaced, 1);
    // The same entry object is read into again, so a value left over from the call before would
    // show as a wrong 1. The four zero bytes after the last extension are too few for an atom
    // header and must not count as damage.
    ASSERT_EQ(interpretMovVideoEntry(videoEntry("v210", colr + atom("fiel", {1, 0}) + Bytes(4)), entry),
              MovEntryVerdict::Used);
    EXPECT_EQ(entry.interlaced, 0);
    // DV is interlaced whatever 'fiel' says; DVCPRO HD types have pixel-format index 1.
    ASSERT_EQ(interpretMovVideoEntry(videoEntry("dvh5", atom("fiel", {1, 0})), entry), MovEntryVerdict::Used);
    EXPECT_EQ(entry.interlaced, 1);
    EXPECT_EQ(entry.pixelFormatIndex, 1);
}

TEST(MovEntryCraftedTest, AvcConfigurationKeepsTheLengthTheFileGives)
{
    // Longer than any fixed store for it: all of it is kept, nothing is written past a buffer.
    Bytes config(3000);
    // The pattern repeats only every 256 bytes, so a shifted or partly lost configuration compares
    // unequal. The 'pasp' behind it checks that the copy ends where 'avcC' ends and not at the end
    // of the entry.
    for (size_t i = 0; i < config.size(); ++i)
        config[i] = uint8_t(i * 7);
    MovVideoEntry entry;
    ASSERT_EQ(interpretMovVideoEntry(videoEntry("avc1", atom("avcC", config) + atom("pasp", Bytes(8))), entry),
              MovEntryVerdict::Used);
    EXPECT_EQ(entry.avcConfig, config);
}

TEST(MovEntryCraftedTest, VideoKindsOfTheXdcamFamilies)
{
    // The lists probe the edges of the families: xd54 and xd5f are in while xd53 and xd5g are out,
    // and xdv1 and xdvf are in while xdv0 and xdvg are out.
    for (const char* type : {"xd54", "xd59", "xd5a", "xd5f", "xdv1", "xdvf", "xdh2", "xdhd"})
        EXPECT_EQ(movVideoKind(typeCode(type)), MovVideoKind::Xdcam) << type;
    for (const char* type : {"xd53", "xd5g", "xdv0", "xdvg", "jpeg"})
        EXPECT_FALSE(movVideoKind(typeCode(type))) << type;
}

TEST(MovEntryCraftedTest, WaveAndChannelLayoutOfAMonoTrack)
{
    // 'twos' is big-endian by its type, so only the 'enda' value of 1 can make the result
    // little-endian. The eight zero bytes that close 'wave' have a size field of 0, which the
    // reader has to take as an end and not as a damaged child.
    const Bytes wave = atom("wave", atom("frma", {'t', 'w', 'o', 's'}) + atom("enda", {0, 1}) + Bytes(8));
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        MovAudioEntry entry;
        ASSERT_EQ(interpretMovAudioEntry(soundEntry("twos", 1, channels, 16, wave + chanWithLabel(0x10001)), entry),
                  MovEntryVerdict::Used);
        EXPECT_FALSE(entry.bigEndian);
        EXPECT_EQ(entry.bitsPerSample, 16);
        // The same discrete label, 0x10001, is in both entries, but it is reported only for the
        // mono track.
        EXPECT_EQ(entry.discreteLabel, channels == 1);
    }
    // A label that is not a discrete one.
    MovAudioEntry entry;
    ASSERT_EQ(interpretMovAudioEntry(soundEntry("twos", 1, 1, 16, wave + chanWithLabel(3)), entry),
              MovEntryVerdict::Used);
    EXPECT_FALSE(entry.discreteLabel);
}

TEST(MovEntryCraftedTest, LpcmByteOrderFollowsItsFlags)
{
    // Bit 2 alone decides the byte order: 2 and 14 are big-endian, 0 and 12 little-endian. The
    // other bits of 12 and 14 mark signed and packed samples and must not change the answer.
    for (const uint32_t flags : {2u, 0u, 12u, 14u}) {
        MovAudioEntry entry;
        ASSERT_EQ(interpretMovAudioEntry(lpcmEntry(flags, 8, 24), entry), MovEntryVerdict::Used);
        EXPECT_EQ(entry.bigEndian, (flags & 2) != 0) << flags;
        EXPECT_EQ(entry.channels, 8);
        EXPECT_EQ(entry.sampleRate, 96000);
    }
    MovAudioEntry entry;
    EXPECT_EQ(interpretMovAudioEntry(lpcmEntry(1, 2, 32), entry), MovEntryVerdict::Unsupported); // floating point
}

TEST(MovEntryCraftedTest, AacConfigurationGivesObjectTypeRateDoublingAndChannels)
{
    struct Row {
        Bytes config;
        MovEntryVerdict verdict;
        int32_t objectType, sbrShift, channels;
    };
    // The first 5 bits are the object type, the next 4 the rate index and the next 4 the channel
    // configuration. 0x11 0x90 is 00010 0011 0010: type 2, index 3 (48 kHz), 2 channels. 0x13 0x10
    // has index 6, 24 kHz, and a shift of 1 doubles that to the 48000 the sound entry states.
    const Row rows[] = {
        {{0x11, 0x90}, MovEntryVerdict::Used, 2, 0, 2}, // LC, 48 kHz, stereo
        {{0x13, 0x10}, MovEntryVerdict::Used, 2, 1, 2}, // LC, 24 kHz
        {{0x11, 0xB8}, MovEntryVerdict::Used, 2, 0, 8}, // configuration 7
        {{0x11, 0x80}, MovEntryVerdict::Unsupported, 0, 0, 0}, // configuration 0: a layout of its own
        {{0x11}, MovEntryVerdict::Damaged, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.config));
        // Each configuration is read from both places it can stand in: directly under a version-0
        // entry, and inside the 'wave' of a version-1 entry.
        for (const bool inWave : {false, true}) {
            const Bytes children = inWave ? atom("wave", atom("frma", {'m', 'p', '4', 'a'}) + esds(row.config))
                                          : esds(row.config);
            MovAudioEntry entry;
            ASSERT_EQ(interpretMovAudioEntry(soundEntry("mp4a", inWave ? 1 : 0, 2, 16, children), entry), row.verdict);
            if (row.verdict != MovEntryVerdict::Used)
                continue;
            EXPECT_TRUE(entry.isAac);
            EXPECT_EQ(entry.aacObjectType, row.objectType);
            EXPECT_EQ(entry.sbrShift, row.sbrShift);
            // The entry itself says 2 channels in every row, so the 8 of configuration 7 can only
            // come from the AAC configuration.
            EXPECT_EQ(entry.channels, row.channels);
            EXPECT_EQ(entry.aacConfig, row.config);
        }
    }
}

TEST(MovEntryCraftedTest, TimecodeSampleValue)
{
    // 0x00015180 is 86400. Bytes after the first four are ignored, and fewer than four give no
    // value.
    EXPECT_EQ(movTimecodeSampleValue(Bytes{0x00, 0x01, 0x51, 0x80}), 86400u);
    EXPECT_EQ(movTimecodeSampleValue(Bytes{0x00, 0x01, 0x51, 0x80, 0, 0, 0, 0}), 86400u);
    EXPECT_FALSE(movTimecodeSampleValue(Bytes{0x00, 0x01, 0x51}));
}

// Entries whose sizes or fields run past their bytes.
TEST(MovEntryCraftedTest, DamagedEntriesAreRefused)
{
    using Reader = std::function<MovEntryVerdict(const Bytes&, std::string*)>;
    // The three interpreters fill different entry types; these wrappers give them one signature so
    // that a single table can hold them all.
    const Reader video = [](const Bytes& b, std::string* p) {
        MovVideoEntry e;
        return interpretMovVideoEntry(b, e, p);
    };
    const Reader audio = [](const Bytes& b, std::string* p) {
        MovAudioEntry e;
        return interpretMovAudioEntry(b, e, p);
    };
    const Reader timecode = [](const Bytes& b, std::string* p) {
        MovTimecodeEntry e;
        return interpretMovTimecodeEntry(b, e, p);
    };
    Bytes sizePastEnd = videoEntry("apcn", {});
    // The entry is 86 bytes long and now claims 87.
    writeBe32(&sizePastEnd[0], uint32_t(sizePastEnd.size() + 1));
    Bytes extensionPastEnd = videoEntry("apcn", atom("fiel", {2, 9}));
    // The 'fiel' atom starts at byte 86 and has 10 bytes. Claiming 11 takes it one byte past the
    // entry, whose own size field stays right.
    writeBe32(&extensionPastEnd[86], 11);
    Bytes descriptorPastEnd = soundEntry("mp4a", 0, 2, 16, esds({0x11, 0x90}));
    // 36 is where 'esds' starts, then come its header (8), its version and flags (4) and the
    // descriptor tag (1). The length becomes 127 where only 22 bytes follow; with the top bit
    // clear it is still a complete length.
    descriptorPastEnd[36 + 8 + 4 + 1] = 0x7F; // the stream descriptor's length
    const struct {
        const char* name;
        Reader read;
        Bytes bytes;
    } rows[] = {
        {"empty", video, {}},
        {"shorter than a header", audio, Bytes(7)},
        {"size below the header", timecode, Bytes{0, 0, 0, 4, 't', 'm', 'c', 'd'}},
        {"size past the end", video, sizePastEnd},
        {"short video description", video, atom("apcn", Bytes(70))},
        {"extension size below its header", video, videoEntry("apcn", Bytes{0, 0, 0, 3, 'f', 'i', 'e', 'l', 2})},
        {"extension past the end", video, extensionPastEnd},
        {"short sound description", audio, atom("twos", Bytes(27))},
        {"short version-1 description", audio, atom("in24", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 1} + Bytes(30))},
        {"short lpcm description", audio, atom("lpcm", Bytes(63))},
        {"child past the end", audio, soundEntry("in24", 1, 2, 24, Bytes{0, 0, 0, 40, 'w', 'a', 'v', 'e', 0})},
        {"aac without configuration", audio, soundEntry("mp4a", 0, 2, 16, {})},
        {"aac descriptor past the end", audio, descriptorPastEnd},
        {"pcm without channels", audio, soundEntry("sowt", 0, 0, 16, {})},
        {"pcm of 12 bits", audio, soundEntry("twos", 0, 2, 12, {})},
        {"pcm without rate", audio, lpcmEntry(0, 2, 16, 0.0)},
        {"short timecode description", timecode, atom("tmcd", Bytes(25))},
    };
    for (const auto& row : rows) {
        // A new string for each row, so that a message from an earlier row cannot hide a refusal
        // that gives no reason.
        std::string problem;
        EXPECT_EQ(row.read(row.bytes, &problem), MovEntryVerdict::Damaged) << row.name;
        EXPECT_FALSE(problem.empty()) << row.name;
    }
}

// These entries are well formed, and the 'tmcx' body is longer than the 25 bytes refused above as
// too short, so the type alone leads to the verdict. Unsupported has to stay distinct from
// Damaged.
TEST(MovEntryCraftedTest, TypesThatAreNotPlayedAreUnsupported)
{
    MovVideoEntry video;
    EXPECT_EQ(interpretMovVideoEntry(videoEntry("jpeg", {}), video), MovEntryVerdict::Unsupported);
    MovAudioEntry audio;
    EXPECT_EQ(interpretMovAudioEntry(soundEntry("alaw", 0, 1, 8, {}), audio), MovEntryVerdict::Unsupported);
    MovTimecodeEntry timecode;
    EXPECT_EQ(interpretMovTimecodeEntry(atom("tmcx", Bytes(30)), timecode), MovEntryVerdict::Unsupported);
}

} // namespace
