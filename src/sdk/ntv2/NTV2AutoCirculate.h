#pragma once
// The records of AutoCirculate, the card's ring of frame buffers per channel. An input ring
// fills with one frame per board tick while it runs (the oldest is dropped when it is full);
// each transfer takes the oldest into host memory. An output ring airs its oldest frame per
// tick (showing the last one again when it is empty); each transfer adds one frame.
//
// Two interfaces reach the same rings: by channel with AUTOCIRCULATE_TRANSFER, and the older
// one by crosspoint with AUTOCIRCULATE_TRANSFER_STRUCT.

#include "sdk/ntv2/NTV2Types.h"

// A ring's state; read with CNTV2Card::AutoCirculateGetStatus or GetAutoCirculate.
struct AUTOCIRCULATE_STATUS {
    explicit AUTOCIRCULATE_STATUS(NTV2Crosspoint crosspoint = 0) : acCrosspoint(crosspoint) {}

    NTV2Crosspoint acCrosspoint = 0;
    uint32_t acState = kNTV2AutoCircDisabled;
    int32_t acStartFrame = 0; // the ring's first and last card frame
    int32_t acEndFrame = 0;
    uint32_t acBufferLevel = 0;     // frames in the ring
    uint32_t acFramesProcessed = 0; // frames captured (input) or aired (output) since start
    uint32_t acFramesDropped = 0;   // input: frames lost to a full ring; output: ticks that repeated

    uint32_t GetState() const { return acState; }
    bool IsRunning() const { return acState == kNTV2AutoCircRunning; }
    uint32_t GetBufferLevel() const { return acBufferLevel; }
    int32_t GetStartFrame() const { return acStartFrame; }
    int32_t GetEndFrame() const { return acEndFrame; }
    uint32_t GetFrameCount() const { return uint32_t(acEndFrame - acStartFrame + 1); }
    uint32_t GetProcessedFrameCount() const { return acFramesProcessed; }
    uint32_t GetDroppedFrameCount() const { return acFramesDropped; }
};

// One transfer between host memory and a ring. The host buffers stay the caller's; a transfer
// fills (input) or reads (output) at most their sizes.
//
// Input: video as the channel's frame-buffer format lays it out; audio as interleaved 32-bit
// samples with the 24 significant bits in the three high bytes, the channel count set for the
// ring's audio system; the frame's timecode under every timecode index of its SDI input.
// Output: the video and audio as above; the timecode under the embedded index of the channel
// becomes the aired frame's timecode.
class AUTOCIRCULATE_TRANSFER {
public:
    AUTOCIRCULATE_TRANSFER() = default;

    bool SetBuffers(void* video, uint32_t videoBytes, void* audio, uint32_t audioBytes, void* anc = nullptr,
                    uint32_t ancBytes = 0, void* ancField2 = nullptr, uint32_t ancField2Bytes = 0);
    bool SetVideoBuffer(void* video, uint32_t bytes);
    bool SetAudioBuffer(void* audio, uint32_t bytes);
    bool SetFrameBufferFormat(NTV2FrameBufferFormat format);
    bool SetOutputTimeCodes(const NTV2TimeCodes& timecodes);
    // The timecode of the last input transfer under `index`; false (and `out` all ones) when
    // the frame had none there.
    bool GetInputTimeCode(NTV2_RP188& out, NTV2TCIndex index = kNTV2TCIndexDefault) const;
    // Bytes of the last input transfer.
    uint32_t GetCapturedAudioByteCount() const { return capturedAudioBytes; }
    uint32_t GetCapturedVideoByteCount() const { return capturedVideoBytes; }
    uint64_t GetTransferFrameNumber() const { return frameNumber; } // the board tick of the frame

    // Read and written by the card.
    void* videoBuffer = nullptr;
    uint32_t videoBufferBytes = 0;
    void* audioBuffer = nullptr;
    uint32_t audioBufferBytes = 0;
    NTV2FrameBufferFormat frameBufferFormat = kNTV2FbfInvalid; // invalid: the channel's own
    NTV2TimeCodes outputTimeCodes;
    NTV2TimeCodes inputTimeCodes;
    uint32_t capturedVideoBytes = 0;
    uint32_t capturedAudioBytes = 0;
    uint64_t frameNumber = 0;
};

// The older interface's records.
struct AutoCircVidProcInfo {
    uint32_t mode = 0; // no mixing: the frame goes out as transferred
    uint32_t foregroundVideoCrosspoint = 0;
    uint32_t backgroundVideoCrosspoint = 0;
    int32_t transitionCoefficient = 0;
    int32_t transitionSoftness = 0;
};

struct AUTOCIRCULATE_TRANSFER_STATUS_STRUCT {
    uint32_t state = kNTV2AutoCircDisabled;
    uint64_t transferFrame = 0; // the board tick of the frame
    uint32_t bufferLevel = 0;
    uint32_t framesProcessed = 0;
    uint32_t framesDropped = 0;
    uint32_t audioBufferSize = 0; // bytes of audio transferred
    RP188_STRUCT frameRP188;      // input: the frame's timecode
};

struct AUTOCIRCULATE_TRANSFER_STRUCT {
    NTV2Crosspoint channelSpec = 0;
    uint8_t* videoBuffer = nullptr;
    uint32_t videoBufferSize = 0;
    uint8_t* audioBuffer = nullptr; // null: no audio
    uint32_t audioBufferSize = 0;
    NTV2FrameBufferFormat frameBufferFormat = kNTV2FbfInvalid;
    // Control members: the byte offset into the card frame, how many ticks an output frame
    // airs, which ring frame to use (-1: the next) and whether both fields go (1).
    uint32_t videoDmaOffset = 0;
    uint32_t frameRepeatCount = 1;
    int32_t desiredFrame = -1;
    uint32_t bothFields = 1;
    RP188_STRUCT rp188; // output: the frame's timecode
};
