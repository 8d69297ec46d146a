#pragma once
// The parameters of one track of a movie as the QuickTime writer fills them. Every track
// keeps its own copy; the sample descriptions read them only while they are built.
// Video, sound and timecode tracks share the head up to modificationTime and read their own
// fields after it.

#include <cstdint>
#include <string>

struct TrakParams {
    uint32_t fourCC = 0;
    uint32_t bitRate = 0;       // bits per second
    uint32_t frameLimit = 0;    // the most frames the file is set up to hold (sizes the reserves)
    int32_t timeScale = 0;      // media time units per second
    int32_t frameDuration = 0;  // time units per frame (1000 or 1001)
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t creationTime = 0;  // Unix seconds from the writer; seconds since 1904 in a track
    uint32_t modificationTime = 0;

    // Video.
    int32_t aspectHorizontal = 0; // display aspect, 4:3 or 16:9; 0:0 when not given
    int32_t aspectVertical = 0;
    uint32_t frameSize = 0;       // bytes of every frame of fixed-size codecs, else 0
    uint32_t framesPerChunk = 0;
    uint32_t keyFrameSpacing = 0; // long-GOP video: frames from one key frame to the next; 0: any
    bool interlaced = false;
    std::string compressorName;   // at most 31 characters are written
    uint32_t colourPrimaries = 0; // the three colour codes; 0 when not given
    uint32_t transferCharacteristics = 0;
    uint32_t matrixCoefficients = 0;
    int32_t codecId = 0;          // DNx compression ID, or the AVC-Intra resolution value
    int32_t bitDepthCode = 0;     // DNxHR: 10 or 12, else 0
    const uint8_t* parameterSets = nullptr; // H.264 avcC bytes, kept by the writer
    uint32_t parameterSetsLength = 0;

    // Sound.
    int32_t bitsPerSample = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    bool littleEndian = false;
    int32_t channelLabel = 0;     // one-channel tracks: 42 mono, 0x10000 + n the n-th discrete
    uint32_t samplesPerFrame = 0; // AAC: samples per access unit
    const uint8_t* decoderConfig = nullptr; // AAC: the ES_Descriptor bytes, kept by the track
    uint32_t decoderConfigLength = 0;
    int32_t soundDescriptionVersion = 0; // 1 in a QuickTime movie, 0 in an MP4 file

    // Timecode.
    int32_t tcTimeScale = 0;
    int32_t tcFrameDuration = 0;
    bool dropFrame = false;
    bool use32BitOffsets = false; // H.264 takes: "stco", which turns into "co64" past 4 GiB
    std::string reelName;         // at most 31 characters
};
