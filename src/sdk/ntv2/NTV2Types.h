#pragma once
// The values and records of the NTV2-shaped card library. Where the program's own code names a
// value (a video format, a frame-buffer format, a crosspoint), the number here is that value;
// every other number is this library's own.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using NTV2DeviceID = uint32_t;
using NTV2Channel = uint32_t;            // 0-7, one per frame store
using NTV2VideoFormat = uint32_t;        // see the format table in NTV2VideoFormats.cpp
using NTV2FrameBufferFormat = uint32_t;  // kNTV2FbfYuv10, kNTV2FbfYuv8, ...
using NTV2InputSource = uint32_t;
using NTV2ReferenceSource = uint32_t;
using NTV2AudioSystem = uint32_t;        // 0-7; kNTV2AudioSystemNone carries no audio
using NTV2AudioSource = uint32_t;        // 0 embedded, 1 AES, 2 analog
using NTV2EmbeddedAudioInput = uint32_t; // 0-7: the SDI input whose embedded audio is taken
using NTV2TCIndex = uint32_t;
using NTV2Standard = uint32_t;
using NTV2TaskMode = uint32_t;
using NTV2Crosspoint = uint32_t;         // the older AutoCirculate interface's channel names
using NTV2WidgetID = uint32_t;
using NTV2OutputCrosspointID = uint32_t; // a signal source inside the card
using NTV2InputCrosspointID = uint32_t;  // a signal destination inside the card
using NTV2AudioRate = uint32_t;          // 0: 48 kHz
using NTV2AudioBufferSize = uint32_t;
using NTV2AudioLoopBack = uint32_t;      // 0: off
using NTV2VideoFormatSet = std::set<NTV2VideoFormat>;

constexpr NTV2VideoFormat kNTV2FormatUnknown = 0;
constexpr NTV2Channel kNTV2MaxChannels = 8;

constexpr NTV2FrameBufferFormat kNTV2FbfYuv10 = 0; // v210
constexpr NTV2FrameBufferFormat kNTV2FbfYuv8 = 1;  // 8-bit 4:2:2, Cb Y Cr Y
constexpr NTV2FrameBufferFormat kNTV2FbfRgb10 = 4;
constexpr NTV2FrameBufferFormat kNTV2FbfArgb8 = 20; // 8-bit ARGB, 4 bytes a pixel
constexpr NTV2FrameBufferFormat kNTV2FbfInvalid = 26;

constexpr NTV2InputSource kNTV2InputSourceAnalog = 1;
constexpr NTV2InputSource kNTV2InputSourceHdmi = 3;
constexpr NTV2InputSource kNTV2InputSourceSdi1 = 10; // SDI input k (1-8) is 9 + k
constexpr NTV2InputSource kNTV2InputSourceInvalid = 26;

constexpr NTV2ReferenceSource kNTV2ReferenceExternal = 0;
constexpr NTV2ReferenceSource kNTV2ReferenceInput1 = 1;
constexpr NTV2ReferenceSource kNTV2ReferenceInput2 = 2;
constexpr NTV2ReferenceSource kNTV2ReferenceFreeRun = 3;
constexpr NTV2ReferenceSource kNTV2ReferenceAnalog = 4;
constexpr NTV2ReferenceSource kNTV2ReferenceHdmi = 5;
// SDI inputs 3-8 are references 6-11.

constexpr NTV2AudioSystem kNTV2AudioSystemNone = 8;

// Timecode indexes: the embedded timecode of SDI k (1-8) is k, its embedded LTC 8 + k.
constexpr NTV2TCIndex kNTV2TCIndexDefault = 0;
constexpr NTV2TCIndex kNTV2TCIndexInvalid = 19;

constexpr NTV2Standard kNTV2Standard1080 = 0;
constexpr NTV2Standard kNTV2Standard720 = 1;
constexpr NTV2Standard kNTV2Standard525 = 2;
constexpr NTV2Standard kNTV2Standard625 = 3;
constexpr NTV2Standard kNTV2Standard1080p = 4;
constexpr NTV2Standard kNTV2Standard2K = 5;
constexpr NTV2Standard kNTV2Standard3840 = 6;
constexpr NTV2Standard kNTV2Standard4096 = 7;
constexpr NTV2Standard kNTV2StandardInvalid = 8;

constexpr NTV2TaskMode kNTV2TaskModeDisabled = 0;
constexpr NTV2TaskMode kNTV2TaskModeStandard = 1; // what a card starts in
constexpr NTV2TaskMode kNTV2TaskModeOem = 2;

// AutoCirculate states.
enum : uint32_t {
    kNTV2AutoCircDisabled = 0,
    kNTV2AutoCircInitializing = 1,
    kNTV2AutoCircStarting = 2,
    kNTV2AutoCircPaused = 3,
    kNTV2AutoCircStopping = 4,
    kNTV2AutoCircRunning = 5,
};

// Four-character codes of the audio input sources a card lists.
constexpr uint32_t ntv2FourCC(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}
constexpr uint32_t kNTV2AudioInputSdi = ntv2FourCC("isdi");
constexpr uint32_t kNTV2AudioInputAes = ntv2FourCC("iaes");
constexpr uint32_t kNTV2AudioInputAnalog = ntv2FourCC("ialg");

// One RP188 timecode as the three words of the wire: DBB (bit 22: the second frame of a pair at
// rates above 30), low word (frames, drop flag, seconds) and high word (minutes, hours). All
// ones: no timecode.
struct RP188_STRUCT {
    uint32_t DBB = 0xFFFFFFFF;
    uint32_t Low = 0xFFFFFFFF;
    uint32_t High = 0xFFFFFFFF;
};

struct NTV2_RP188 {
    uint32_t fDBB = 0xFFFFFFFF;
    uint32_t fLo = 0xFFFFFFFF;
    uint32_t fHi = 0xFFFFFFFF;

    NTV2_RP188() = default;
    NTV2_RP188(uint32_t dbb, uint32_t lo, uint32_t hi) : fDBB(dbb), fLo(lo), fHi(hi) {}
    explicit NTV2_RP188(const RP188_STRUCT& s) : fDBB(s.DBB), fLo(s.Low), fHi(s.High) {}
    bool IsValid() const { return !(fDBB == 0xFFFFFFFF && fLo == 0xFFFFFFFF && fHi == 0xFFFFFFFF); }
    bool operator==(const NTV2_RP188&) const = default;
};

using NTV2TimeCodes = std::map<NTV2TCIndex, NTV2_RP188>;

// What the device scanner tells of one card.
struct NTV2DeviceInfo {
    NTV2DeviceID deviceID = 0;
    uint32_t deviceIndex = 0; // what CNTV2Card::Open takes
    std::string deviceIdentifier; // the model name
    uint32_t numVidInputs = 0;  // SDI
    uint32_t numVidOutputs = 0; // SDI
    uint32_t numHDMIVidInputs = 0;
    uint32_t numHDMIVidOutputs = 0;
    uint32_t numEmbeddedAudioInputChannels = 0;
    uint32_t numEmbeddedAudioOutputChannels = 0;
    uint32_t numUpConverters = 0;
    uint32_t numDownConverters = 0;
    bool multiFormat = false; // channels may carry different formats (of one frame rate here)
    std::vector<uint32_t> audioInSourceList; // kNTV2AudioInput... codes
    uint32_t numAESAudioInputChannels = 0;
};
