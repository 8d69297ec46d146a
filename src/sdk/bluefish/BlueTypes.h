#pragma once
// The plain types and numbers of the Bluefish-shaped card library: the property value record,
// the completion object of asynchronous transfers, card property ids, buffer tags, video modes,
// memory formats and update formats. Every value the device, input and output code fixes is
// the value used here; the rest are this library's own choice.

#include <condition_variable>
#include <cstdint>
#include <mutex>

// ---- results --------------------------------------------------------------------------------

constexpr int BLUE_OK = 0;
constexpr int BLUE_FAIL = -1;          // the card refused or is not attached
constexpr int BLUE_NO_CARD = -2;       // no card with that number
constexpr int BLUE_INVALID_ARG = -3;   // a null address, an unknown tag or a transfer past the buffer
constexpr int BLUE_SHUT_DOWN = -4;     // the board went away while the call waited
constexpr int BLUE_NO_FRAME = -5;      // no captured frame is waiting

// ---- the property value record --------------------------------------------------------------

constexpr uint16_t VT_UI4 = 19; // unsigned 32-bit value

struct VARIANT {
    uint16_t vt = VT_UI4;
    uint32_t ulVal = 0;
};

// ---- completion of asynchronous transfers ----------------------------------------------------

using HANDLE = void*;

// The completion object of one system-buffer transfer, reusable. A transfer started with it
// completes on it; the caller waits with GetOverlappedResult and clears it with reset() (its
// event resets by hand).
class OVERLAPPED {
public:
    OVERLAPPED() = default;
    OVERLAPPED(const OVERLAPPED&) = delete;
    OVERLAPPED& operator=(const OVERLAPPED&) = delete;

    // Clears the completion before the next transfer.
    void reset();
    bool isComplete() const;

    // The library's side: a transfer begins, then ends with its byte count (ok false: failed).
    void begin();
    void complete(uint32_t bytes, bool ok);
    // Waits for the end of the transfer begun last; false when it failed or none was begun.
    bool wait(uint32_t& bytes, bool block);

private:
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool pending_ = false;
    bool complete_ = false;
    bool ok_ = false;
    uint32_t bytes_ = 0;
};

// Waits (wait true) for the transfer on `overlapped` to end and stores its byte count; false
// when it failed, when no transfer was begun on it, or without wait while it still runs. The
// handle is the card's driver handle (BlueVelvet4::GetWindowsDriverHandle); a null one fails.
bool GetOverlappedResult(HANDLE driver, OVERLAPPED* overlapped, uint32_t* bytesTransferred, bool wait);

// ---- card property ids ------------------------------------------------------------------------
// Output properties act on the output channel chosen with bpDefaultOutputChannel, input
// properties on the input channel chosen with bpDefaultInputChannel (each card object keeps its
// own choice); the others belong to the whole card.

enum BlueProperty : int32_t {
    bpDualLinkOutput = 0,
    bpDualLinkInput = 1,
    bpDualLinkOutputSignalFormat = 2,
    bpDualLinkInputSignalFormat = 3,
    bpOutputSignalRange = 4,
    bpInputSignalConfig = 5,
    bpOutputMemoryFormat = 6,
    bpOutputVideoMode = 7,
    bpOutputUpdateFormat = 8,
    bpOutputAudioConfig = 13,
    bpInputVideoMode = 24,       // query: the mode of the signal at the input, bpModeBound without one
    bpInputUpdateFormat = 33,
    bpInputMemoryFormat = 34,
    bpInputSyncSource = 35,
    bpOutputAudioRoute = 36,
    bpInputAudioPort = 37,
    bpOutputBlackGenerator = 41, // 1: the output shows black
    bpDefaultOutputChannel = 44,
    bpDefaultInputChannel = 45,
    bpOutputEmbeddedAudio = 47,
    bpOutputProperty49 = 49,
    bpOutputProperty50 = 50,
    bpOutputVideoEngine = 56,
    bpInputVideoEngine = 57,     // 4: capture FIFO, 0: frame stores
    bpOutputProperty63 = 63,
    bpDmaLineBytes = 65,         // strided reads: bytes of one card line
    bpDmaLines = 66,             // strided reads: lines
    bpDmaDestinationPitch = 67,  // strided reads: bytes from one line to the next in host memory; 0 = packed
    bpCardHealth = 70,           // query: core temperature bits 0-7, board temperature 16-23, fan 24-31
    bpCrosspoint = 71,           // set: link << 16 | destination << 8 | source; query with link << 16 | destination << 8
    bpFifoRestart = 75,
    bpAesDolbyE = 94,
    bpFirmwareVariant = 95,      // query: 8 or 9: 1i3o, 5: 0i4o, 4: 4i0o, 23: 0i1o, 15: none, else 2i2o
    bpGenlockStatus = 96,        // query: nonzero while genlocked
    bpModeBound = 105,           // query: video modes at or above it are invalid
    bpInputRange = 108,
    bpOutputAudioEnable = 111,
    bpOutputProperty112 = 112,
    bpInputUserBits = 115,       // query: bit 0, the user bits of a timecode without its own
    bpRawVideoType = 117,        // 34: ARRI raw
    bpOutputChannelValue = 119,
    bpInputLinkType = 121,       // query with the channel's connector id in: 1 single, 2 3G, 3 dual/RGB
    bpInputAudioRoute = 132,
    bpCardStatus = 135,          // query: the status word of the current frame
};

// ---- channels -------------------------------------------------------------------------------

// Input channels A-D are 2, 3, 4, 5; output channels A-D are 0, 1, 6, 7. Connector ids of the
// SDI inputs A-D (the link-type query's argument) are 202, 203, 303, 304.
int blueInputPort(uint32_t inputChannel);   // port index 0-3, -1 for another channel
int blueOutputPort(uint32_t outputChannel); // port index 0-3, -1 for another channel
int blueConnectorPort(uint32_t connectorId);

// ---- buffer tags ------------------------------------------------------------------------------

constexpr uint32_t kBlueBufferIndexMask = 0xFFF;
constexpr uint32_t kBlueImageTag = 0x1000;      // picture of a capture or playback buffer
constexpr uint32_t kBlueImageTag4K = 0x6000;    // the same picture, as the quadrant paths name it
constexpr uint32_t kBlueVancTag = 0x31000;
constexpr uint32_t kBlueHancTag = 0x41000;
constexpr uint32_t kBlueHancTag4K = 0x46000;
constexpr uint32_t kBlueCardBuffers = 4;        // card buffers per channel and direction

constexpr uint32_t kBlueHancBufferBytes = 0x40000; // 262144: the HANC area of one card buffer
constexpr uint32_t kBlueVancBufferBytes = 238080;  // the VANC area of one card buffer

// ---- video modes, memory and update formats -------------------------------------------------

constexpr uint32_t kBlueModeCount = 42;    // modes 0 .. 41
constexpr uint32_t kBlueInvalidMode = 44;  // also the mode bound of every card
constexpr uint32_t kBlueInvalidMemoryFormat = 27;

enum BlueMemoryFormat : uint32_t {
    bmfYuv422_8Alt = 2,  // 8-bit 4:2:2 (as 8)
    bmfV210 = 3,         // 10-bit 4:2:2, 6 pixels in four little-endian words, lines of 48 pixels
    bmfRgb10 = 5,        // 10-bit RGB, one 32-bit word a pixel
    bmfYuv422_8 = 8,     // 8-bit 4:2:2, Cb Y Cr Y bytes
    bmfRgb12 = 11,       // 12-bit RGB, 8 pixels in 36 bytes
    bmfArriRaw = 15,     // 12-bit raw, 2 pixels in 3 bytes
};

enum BlueUpdateFormat : uint32_t {
    bufField = 0, // one interrupt a field
    bufFrame = 1, // one interrupt a frame
};

// ---- card features ----------------------------------------------------------------------------

enum BlueFeature : int32_t {
    bfeAesAudio = 0,       // the AES channel count
    bfeSdiAudioInput = 1,  // SDI input with embedded audio
    bfeSVideoInput = 2,
    bfeComponentInput = 3, // counts only above 0
};

// ---- the frame-info record of the capture FIFO --------------------------------------------------

struct BlueCaptureFrameInfo {
    uint32_t reserved0[3] = {};
    int32_t bufferId = -1;       // byte 12: the card buffer holding the frame, -1 for none
    uint32_t reserved1 = 0;
    uint32_t droppedFrames = 0;  // byte 20: frames the FIFO dropped since it started
    uint32_t timestamp = 0;      // byte 24: the board's field count at the capture
    uint32_t videoMode = kBlueInvalidMode; // byte 28: the mode of the captured frame
    uint32_t reserved2[8] = {};
};
static_assert(sizeof(BlueCaptureFrameInfo) == 64);
