#pragma once
// The HANC data of a card buffer in this library's own byte layout, with its encoder (what an
// output writes into a card buffer) and decoder (what an input reads out of one); each is the
// inverse of the other. Layout, little-endian:
//   bytes 0-3    "TSYH"
//   bytes 4-7    layout version (1)
//   bytes 8-39   four 64-bit timecode words (RP188 layout; all ones: no timecode):
//                0 the frame's timecode, 1 RP188 LTC, 2 SD VITC, 3 external LTC
//   bytes 40-43  channel count c (0 to 16)
//   bytes 44-47  samples a channel n (0 to kHancMaxSamples)
//   bytes 48-    c x n samples, interleaved, 3 bytes each (24-bit, least significant byte first)
// Everything past the samples up to the end of the buffer is zero.

#include "sdk/bluefish/BlueVelvet.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

constexpr uint64_t kHancNoTimecode = ~uint64_t{0};
constexpr uint32_t kHancMaxChannels = 16;
constexpr uint32_t kHancMaxSamples = 2002;   // a channel's samples in one frame at most
constexpr uint32_t kHancHeaderBytes = 48;

// Sample types of the encoder's input and the decoder's output.
constexpr uint32_t kHancSample24 = 128; // 3 bytes a sample
constexpr uint32_t kHancSample16 = 8;   // 2 bytes a sample (the top 16 bits)

// Embedded-audio flags of the encoder: bit 0 enables audio, bits 2-5 the channel groups 1-4
// (four channels each).
constexpr uint32_t kHancAudioEnable = 0x1;
constexpr uint32_t kHancAudioGroup1 = 0x4;

// Both records keep the byte offsets their users rely on, so some 64-bit fields sit on 4-byte
// boundaries: assign and read them by value, never through a pointer or reference.
#pragma pack(push, 4)

// What an output hands the encoder for one frame.
struct HancStreamRecord {
    int32_t audioBlockNumbers[4] = {}; // bytes 0-15: data-block-number counters, -1 at the start
    uint8_t reserved0[20] = {};
    uint64_t timeCode = 0;             // byte 36
    uint32_t* hancBuffer = nullptr;    // byte 44: where the HANC data goes (kBlueHancBufferBytes)
    uint32_t videoMode = 0;            // byte 52
    uint64_t ltcTimeCode = 0;          // byte 56
    uint64_t sdVitcTimeCode = 0;       // byte 64
    uint64_t rp188LtcTimeCode = 0;     // byte 72
    uint8_t reserved1[504] = {};
};

// What an input hands the decoder and reads back.
struct HancDecodeRecord {
    void* audioOutput = nullptr;       // byte 0: decoded samples, interleaved in mask order
    uint32_t channelMask = 0;          // byte 8: bit n for channel n < 8, bit n + 2 for 8 <= n < 16
    uint32_t sampleType = 0;           // byte 12: kHancSample24 or kHancSample16
    uint32_t samplesDecoded = 0;       // byte 16: samples written, all channels together
    // Bytes 20-51: the four timecode words. They sit on 4-byte boundaries, so they are read and
    // written by value through timecode() and setTimecode(), never through a pointer.
    uint8_t timecodeWords[32] = {};
    uint8_t reserved0[24] = {};
    uint64_t cleared = 0;              // byte 76: zeroed before every decode
    uint8_t reserved1[8] = {};
    uint32_t aesAudio = 0;             // byte 92
    uint8_t reserved2[64] = {};
    uint32_t reserved160 = 0;          // byte 160
    uint32_t maxSamplesPerChannel = 0; // byte 164: the room of audioOutput in samples a channel
    uint8_t reserved3[496] = {};

    uint64_t timecode(int i) const
    {
        uint64_t word = 0;
        std::memcpy(&word, timecodeWords + 8 * i, sizeof word);
        return word;
    }
    void setTimecode(int i, uint64_t word) { std::memcpy(timecodeWords + 8 * i, &word, sizeof word); }
};

#pragma pack(pop)

static_assert(sizeof(HancStreamRecord) == 584);
static_assert(offsetof(HancStreamRecord, timeCode) == 36);
static_assert(offsetof(HancStreamRecord, hancBuffer) == 44);
static_assert(offsetof(HancStreamRecord, videoMode) == 52);
static_assert(offsetof(HancStreamRecord, ltcTimeCode) == 56);
static_assert(offsetof(HancStreamRecord, sdVitcTimeCode) == 64);
static_assert(offsetof(HancStreamRecord, rp188LtcTimeCode) == 72);
static_assert(sizeof(HancDecodeRecord) == 664);
static_assert(offsetof(HancDecodeRecord, samplesDecoded) == 16);
static_assert(offsetof(HancDecodeRecord, timecodeWords) == 20);
static_assert(offsetof(HancDecodeRecord, cleared) == 76);
static_assert(offsetof(HancDecodeRecord, aesAudio) == 92);
static_assert(offsetof(HancDecodeRecord, reserved160) == 160);
static_assert(offsetof(HancDecodeRecord, maxSamplesPerChannel) == 164);

// Fills record->hancBuffer with the frame's timecodes and, when `embeddedAudioFlags` enables
// audio, `samples` samples of `channels` channels from `audio` (interleaved, `sampleType`).
// Returns the bytes written, 0 when the record or its buffer is null or the counts are out of
// range. The record's block counters advance by the samples of each group.
uint32_t encode_hanc_frame_ex(uint32_t cardType, HancStreamRecord* record, const void* audio, uint32_t channels,
                              uint32_t samples, uint32_t sampleType, uint32_t embeddedAudioFlags);
uint32_t bfcEncodeHancFrameEx(BfcHandle handle, uint32_t cardType, HancStreamRecord* record, const void* audio,
                              uint32_t channels, uint32_t samples, uint32_t sampleType, uint32_t embeddedAudioFlags);

// Reads the HANC data of one card buffer (kBlueHancBufferBytes) into the record: the timecode
// words, and the samples of the channels in the mask converted to the sample type, at most
// maxSamplesPerChannel a channel. False (record's counts 0, timecodes all ones) when the data
// is not in this layout or claims more than the buffer holds.
bool hanc_decoder_ex(uint32_t cardType, const uint32_t* hancBuffer, HancDecodeRecord* record);
// The same over `size` bytes of outside data.
bool decodeHanc(const uint8_t* data, size_t size, HancDecodeRecord& record);

// The checked header of HANC data: nothing when the data is not in this layout or its samples
// run past `size`.
struct HancView {
    uint64_t timecodes[4];
    uint32_t channels;
    uint32_t samples;  // a channel
    const uint8_t* pcm; // channels x samples x 3 bytes
};
std::optional<HancView> parseHanc(const uint8_t* data, size_t size);
