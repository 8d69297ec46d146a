#pragma once
// Answers to the few questions that writers and readers ask about an encoded H.264 frame, read
// from its NAL unit headers and parameter sets without decoding it. Every query is a plain
// function over the caller's bytes: nothing is allocated, and data that is short, damaged or
// not H.264 at all gives the neutral answer of the query instead of an error.

#include <cstdint>

// The sample-dependency ('sdtp') byte of one frame given as NAL units, each after a 4-byte
// big-endian length: 0x40 for P and SP slices, 0x08 for B slices, 0x60 for any other slice
// type, 0 when the frame holds no slice and 255 when it is shorter than 4 bytes.
uint8_t getH264SampleDependency(const uint8_t* data, uint32_t size);

// 1 when the first sequence parameter set (start code within the first 257 bytes of Annex B
// data) allows field coding (frame_mbs_only_flag 0), else 0.
int isH264Interlaced(const uint8_t* data, uint32_t size);

// profile_idc of the sequence parameter set when it is one of the first three NAL units behind
// four-byte start codes in Annex B data, else 0.
int getH264Profile(const uint8_t* data, uint32_t size);
// The AVC-Intra profiles: High 10 (110) and High 4:2:2 (122).
bool isAvcIntraProfile(const uint8_t* data, uint32_t size);

// What the OP-Atom H.264 track keeps between frames to build each frame's index entry.
struct H264FrameIndexInfo {
    static constexpr uint8_t kRandomAccess = 0x80;
    static constexpr uint8_t kSequenceHeader = 0x40;
    static constexpr uint8_t kForwardPrediction = 0x20;
    static constexpr uint8_t kBackwardPrediction = 0x10;

    uint64_t frameCounter = 0; // frames analysed
    int8_t temporalOffset = 127; // 0 after every analysis
    int8_t framesSinceIdr = 0; // non-IDR pictures since the last IDR picture
    uint8_t indexFlags = 0; // of the last frame, as MXF index-entry flags
};

// Updates `info` from one frame in Annex B form: an IDR slice among its first eight NAL units
// gives random access with a sequence header (0xC0) and restarts the count of frames since the
// IDR; a non-IDR slice gives its prediction flags and adds one to that count.
void analyseH264Frame(H264FrameIndexInfo& info, const uint8_t* data, uint32_t size);
