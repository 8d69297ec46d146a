#pragma once
// The DeckLink-shaped card interface over the virtual card: the objects and calls that the
// DeckLink device, input source and output streamer make of the card library, as COM-style
// interfaces. Every object counts references (AddRef/Release; the last Release frees it) and
// answers QueryInterface by interface id. The ids and the codes that the device code does not
// fix itself are this library's own. Callbacks (frame arrived, format changed, frame
// completed, audio wanted) come on the card's own threads, one per input and output stream.
// Devices are listed from the boards of maker "decklink" in the active rig (sdk/vcard/Rig.h):
// every board yields one device per connector pair, device i owning input i and output i.

#include "base/FourCC.h"

#include <cstdint>
#include <string>

// ---- COM basics -------------------------------------------------------------------------

using HRESULT = int32_t;
using ULONG = uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

struct DLInterfaceId {
    uint8_t bytes[16];
    bool operator==(const DLInterfaceId&) const = default;
};
using REFIID = const DLInterfaceId&;
using REFCLSID = const DLInterfaceId&;

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" as an id, at compile time.
consteval DLInterfaceId makeInterfaceId(const char (&text)[37])
{
    DLInterfaceId id{};
    int n = 0;
    for (int i = 0; i < 36; ++i) {
        const char c = text[i];
        if (c == '-')
            continue;
        const int v = c <= '9' ? c - '0' : c - 'a' + 10;
        id.bytes[n / 2] = static_cast<uint8_t>(id.bytes[n / 2] | (n % 2 ? v : v << 4));
        ++n;
    }
    return id;
}

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// ---- Types and codes --------------------------------------------------------------------

using BMDTimeValue = int64_t;
using BMDTimeScale = int64_t;
using BMDDisplayMode = uint32_t;
using BMDPixelFormat = uint32_t;
using BMDFieldDominance = uint32_t;
using BMDVideoInputFlags = uint32_t;
using BMDVideoOutputFlags = uint32_t;
using BMDFrameFlags = uint32_t;
using BMDTimecodeFormat = uint32_t;
using BMDTimecodeFlags = uint32_t;
using BMDTimecodeUserBits = uint32_t;
using BMDTimecodeBCD = uint32_t;
using BMDAudioSampleRate = uint32_t;
using BMDAudioSampleType = uint32_t;
using BMDAudioOutputStreamType = uint32_t;
using BMDOutputFrameCompletionResult = uint32_t;
using BMDReferenceStatus = uint32_t;
using BMDVideoInputFormatChangedEvents = uint32_t;
using BMDDetectedVideoInputFormatFlags = uint32_t;
using BMDDisplayModeSupport = uint32_t;
using BMD3DPackingFormat = uint32_t;
using BMDDeckLinkAttributeID = uint32_t;
using BMDDeckLinkConfigurationID = uint32_t;
using BMDDeckLinkAPIInformationID = uint32_t;

// Display modes (frame rates as the recorder's rate codes name them).
constexpr BMDDisplayMode bmdModeNTSC = fourCC("ntsc");
constexpr BMDDisplayMode bmdModeNTSC2398 = fourCC("nt23");
constexpr BMDDisplayMode bmdModeNTSCp = fourCC("ntsp");
constexpr BMDDisplayMode bmdModePAL = fourCC("pal ");
constexpr BMDDisplayMode bmdModePALp = fourCC("palp");
constexpr BMDDisplayMode bmdModeHD720p50 = fourCC("hp50");
constexpr BMDDisplayMode bmdModeHD720p5994 = fourCC("hp59");
constexpr BMDDisplayMode bmdModeHD720p60 = fourCC("hp60");
constexpr BMDDisplayMode bmdModeHD1080i50 = fourCC("Hi50");
constexpr BMDDisplayMode bmdModeHD1080i5994 = fourCC("Hi59");
constexpr BMDDisplayMode bmdModeHD1080i6000 = fourCC("Hi60");
constexpr BMDDisplayMode bmdModeHD1080p2398 = fourCC("23ps");
constexpr BMDDisplayMode bmdModeHD1080p24 = fourCC("24ps");
constexpr BMDDisplayMode bmdModeHD1080p25 = fourCC("Hp25");
constexpr BMDDisplayMode bmdModeHD1080p2997 = fourCC("Hp29");
constexpr BMDDisplayMode bmdModeHD1080p30 = fourCC("Hp30");
constexpr BMDDisplayMode bmdModeHD1080p50 = fourCC("Hp50");
constexpr BMDDisplayMode bmdModeHD1080p5994 = fourCC("Hp59");
constexpr BMDDisplayMode bmdModeHD1080p6000 = fourCC("Hp60");
constexpr BMDDisplayMode bmdMode2k2398 = fourCC("2k23");
constexpr BMDDisplayMode bmdMode2k24 = fourCC("2k24");
constexpr BMDDisplayMode bmdMode2k25 = fourCC("2k25");
constexpr BMDDisplayMode bmdModeUnknown = fourCC("iunk");

constexpr BMDPixelFormat bmdFormat8BitYUV = fourCC("2vuy");
constexpr BMDPixelFormat bmdFormat10BitYUV = fourCC("v210");
constexpr BMDPixelFormat bmdFormat10BitRGB = fourCC("r210"); // named by the device code; not carried

constexpr BMDFieldDominance bmdUnknownFieldDominance = 0;
constexpr BMDFieldDominance bmdLowerFieldFirst = fourCC("lowr");
constexpr BMDFieldDominance bmdUpperFieldFirst = fourCC("uppr");
constexpr BMDFieldDominance bmdProgressiveFrame = fourCC("prog");
constexpr BMDFieldDominance bmdProgressiveSegmentedFrame = fourCC("psf ");

constexpr BMDDisplayModeSupport bmdDisplayModeNotSupported = 0;
constexpr BMDDisplayModeSupport bmdDisplayModeSupported = 1;
constexpr BMDDisplayModeSupport bmdDisplayModeSupportedWithConversion = 2;

constexpr BMDVideoInputFlags bmdVideoInputFlagDefault = 0;
constexpr BMDVideoInputFlags bmdVideoInputEnableFormatDetection = 0x1;
constexpr BMDVideoInputFlags bmdVideoInputDualStream3D = 0x10;

constexpr BMDVideoOutputFlags bmdVideoOutputFlagDefault = 0;
constexpr BMDVideoOutputFlags bmdVideoOutputRP188 = 0x4;
constexpr BMDVideoOutputFlags bmdVideoOutputDualStream3D = 0x10;

constexpr BMDFrameFlags bmdFrameFlagDefault = 0;
constexpr BMDFrameFlags bmdFrameHasNoInputSource = 0x80000000;

constexpr BMDTimecodeFormat bmdTimecodeRP188VITC1 = fourCC("rpv1");
constexpr BMDTimecodeFormat bmdTimecodeRP188Any = fourCC("rpan");
constexpr BMDTimecodeFlags bmdTimecodeFlagDefault = 0;
constexpr BMDTimecodeFlags bmdTimecodeIsDropFrame = 0x1;

constexpr BMDAudioSampleRate bmdAudioSampleRate48kHz = 48000;
constexpr BMDAudioSampleType bmdAudioSampleType16bitInteger = 16;
constexpr BMDAudioSampleType bmdAudioSampleType32bitInteger = 32;
constexpr BMDAudioOutputStreamType bmdAudioOutputStreamContinuous = 1;
constexpr BMDAudioOutputStreamType bmdAudioOutputStreamTimestamped = 2;

constexpr BMDOutputFrameCompletionResult bmdOutputFrameCompleted = 0;
constexpr BMDOutputFrameCompletionResult bmdOutputFrameDisplayedLate = 1;
constexpr BMDOutputFrameCompletionResult bmdOutputFrameDropped = 2;
constexpr BMDOutputFrameCompletionResult bmdOutputFrameFlushed = 3;

constexpr BMDReferenceStatus bmdReferenceNotSupportedByHardware = 0x1;
constexpr BMDReferenceStatus bmdReferenceLocked = 0x2;

constexpr BMDVideoInputFormatChangedEvents bmdVideoInputDisplayModeChanged = 0x1;
constexpr BMDVideoInputFormatChangedEvents bmdVideoInputFieldDominanceChanged = 0x2;
constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInputYCbCr422 = 0x1;

constexpr BMD3DPackingFormat bmdVideo3DPackingLeftOnly = fourCC("left");
constexpr BMD3DPackingFormat bmdVideo3DPackingRightOnly = fourCC("righ");

// Video connections (bits of the connection attributes and configuration values).
constexpr int64_t bmdVideoConnectionSDI = 0x1;
constexpr int64_t bmdVideoConnectionHDMI = 0x2;
constexpr int64_t bmdVideoConnectionOpticalSDI = 0x4;
constexpr int64_t bmdVideoConnectionComponent = 0x8;
constexpr int64_t bmdVideoConnectionComposite = 0x10;
constexpr int64_t bmdVideoConnectionSVideo = 0x20;

constexpr int64_t bmdAudioConnectionEmbedded = fourCC("aemb");
constexpr int64_t bmdAudioConnectionAESEBU = fourCC("aaes");
constexpr int64_t bmdAudioConnectionAnalog = fourCC("aanl");

// Attributes.
constexpr BMDDeckLinkAttributeID BMDDeckLinkSubDeviceIndex = fourCC("subi");
constexpr BMDDeckLinkAttributeID BMDDeckLinkMaximumAudioChannels = fourCC("mach");
constexpr BMDDeckLinkAttributeID BMDDeckLinkVideoInputConnections = fourCC("vicn");
constexpr BMDDeckLinkAttributeID BMDDeckLinkVideoOutputConnections = fourCC("vocn");
constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsInputFormatDetection = fourCC("infd");

// Configuration.
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoInputConnection = fourCC("vicn");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoOutputConnection = fourCC("vocn");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigAudioInputConnection = fourCC("aicn");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigUse1080pNotPsF = fourCC("fpro");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfig444SDIVideoOutput = fourCC("444o");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoOutputConversionMode = fourCC("vocm");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoInputConversionMode = fourCC("vicm");
constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion = fourCC("to59");

constexpr BMDDeckLinkAPIInformationID BMDDeckLinkAPIVersion = fourCC("vers");

// ---- Interface ids ----------------------------------------------------------------------

inline constexpr DLInterfaceId IID_IUnknown = makeInterfaceId("00000000-0000-0000-c000-000000000046");
inline constexpr DLInterfaceId IID_IDeckLinkAPIInformation = makeInterfaceId("dc5fabd9-9c21-43cf-8c10-105f80f479ea");
inline constexpr DLInterfaceId IID_IDeckLinkIterator = makeInterfaceId("2e0359be-8399-462f-bffe-eacd4bbdd4cd");
inline constexpr DLInterfaceId IID_IDeckLink = makeInterfaceId("74e9d57b-6177-4ae8-b435-a87db66ffdae");
inline constexpr DLInterfaceId IID_IDeckLinkAttributes = makeInterfaceId("ea2fcbd1-cbef-4cba-8aeb-d16887236a56");
inline constexpr DLInterfaceId IID_IDeckLinkConfiguration = makeInterfaceId("508fd543-f3fa-4806-98f6-501cf74407fc");
inline constexpr DLInterfaceId IID_IDeckLinkInput = makeInterfaceId("a3c44d48-3654-4678-81a3-547e923406cf");
inline constexpr DLInterfaceId IID_IDeckLinkOutput = makeInterfaceId("bbe511a6-ed28-4484-9f5d-6fd8a24e4105");
inline constexpr DLInterfaceId IID_IDeckLinkDisplayMode = makeInterfaceId("e32a7ac1-777d-434c-a58f-195e33af6a23");
inline constexpr DLInterfaceId IID_IDeckLinkDisplayModeIterator = makeInterfaceId("85f69eb6-c346-4a48-bc81-32eb9ec55c94");
inline constexpr DLInterfaceId IID_IDeckLinkTimecode = makeInterfaceId("79ec084d-a5ba-4105-a4e1-8c40606939d3");
inline constexpr DLInterfaceId IID_IDeckLinkVideoFrame = makeInterfaceId("200bb736-0d20-42a5-b8b5-ba88a2ae01cd");
inline constexpr DLInterfaceId IID_IDeckLinkMutableVideoFrame = makeInterfaceId("d47a0e36-2284-4194-a373-9e35054f03cc");
inline constexpr DLInterfaceId IID_IDeckLinkVideoInputFrame = makeInterfaceId("2f5479d1-34f8-423d-a2d4-27f235a5136b");
inline constexpr DLInterfaceId IID_IDeckLinkVideoFrame3DExtensions = makeInterfaceId("d3b478c7-5876-4652-93a1-52ee5cf80bdd");
inline constexpr DLInterfaceId IID_IDeckLinkVideoFrameAncillary = makeInterfaceId("ab488e6f-d6dc-4d24-9c69-3cbca896d384");
inline constexpr DLInterfaceId IID_IDeckLinkAudioInputPacket = makeInterfaceId("d4c89a8b-5249-4b44-bd49-7192c64e8a4d");
inline constexpr DLInterfaceId IID_IDeckLinkInputCallback = makeInterfaceId("68fd1bd3-2c32-41f4-9b41-93c5c232ba1f");
inline constexpr DLInterfaceId IID_IDeckLinkScreenPreviewCallback = makeInterfaceId("60e5a630-e679-43e6-a8a4-e82250f5470c");
inline constexpr DLInterfaceId IID_IDeckLinkMemoryAllocator = makeInterfaceId("27239503-0916-4fbb-b29c-a53c6fd64209");
inline constexpr DLInterfaceId IID_IDeckLinkVideoOutputCallback = makeInterfaceId("be45b361-95ad-4381-9d50-2e4e1cbdcafd");
inline constexpr DLInterfaceId IID_IDeckLinkAudioOutputCallback = makeInterfaceId("4d042a56-b275-47a7-857d-c40db00b0188");
inline constexpr DLInterfaceId CLSID_CDeckLinkAPIInformation = makeInterfaceId("fc0a8187-47f9-4ac5-ae2e-77fb3202b4ca");
inline constexpr DLInterfaceId CLSID_CDeckLinkIterator = makeInterfaceId("519ce1b2-3290-4173-b840-18cdf2730b92");

// ---- Interfaces -------------------------------------------------------------------------

class IDeckLinkAPIInformation : public IUnknown {
public:
    virtual HRESULT GetInt(BMDDeckLinkAPIInformationID id, int64_t* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkAPIInformationID id, std::string* value) = 0;
};

class IDeckLink : public IUnknown {
public:
    virtual HRESULT GetModelName(std::string* name) = 0;
};

// Next yields each device once with one reference, then S_FALSE and null.
class IDeckLinkIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLink** device) = 0;
};

class IDeckLinkAttributes : public IUnknown {
public:
    virtual HRESULT GetInt(BMDDeckLinkAttributeID id, int64_t* value) = 0;
    virtual HRESULT GetFlag(BMDDeckLinkAttributeID id, bool* value) = 0;
};

// Values are kept per device; a connection the board lacks is refused with E_INVALIDARG.
class IDeckLinkConfiguration : public IUnknown {
public:
    virtual HRESULT SetInt(BMDDeckLinkConfigurationID id, int64_t value) = 0;
    virtual HRESULT GetInt(BMDDeckLinkConfigurationID id, int64_t* value) = 0;
    virtual HRESULT SetFlag(BMDDeckLinkConfigurationID id, bool value) = 0;
    virtual HRESULT GetFlag(BMDDeckLinkConfigurationID id, bool* value) = 0;
    virtual HRESULT WriteConfigurationToPreferences() = 0;
};

class IDeckLinkDisplayMode : public IUnknown {
public:
    virtual BMDDisplayMode GetDisplayMode() = 0;
    virtual HRESULT GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) = 0;
    virtual BMDFieldDominance GetFieldDominance() = 0;
};

class IDeckLinkDisplayModeIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLinkDisplayMode** mode) = 0;
};

class IDeckLinkTimecode : public IUnknown {
public:
    virtual BMDTimecodeBCD GetBCD() = 0;
    virtual HRESULT GetComponents(uint8_t* hours, uint8_t* minutes, uint8_t* seconds, uint8_t* frames) = 0;
    virtual HRESULT GetString(std::string* text) = 0;
    virtual BMDTimecodeFlags GetFlags() = 0;
    virtual HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) = 0;
};

// Vertical ancillary lines from line 1 on, each as long as a picture row of the frame, in
// one block: the lines follow each other.
class IDeckLinkVideoFrameAncillary : public IUnknown {
public:
    virtual HRESULT GetBufferForVerticalBlankingLine(uint32_t lineNumber, void** buffer) = 0;
};

class IDeckLinkVideoFrame : public IUnknown {
public:
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    virtual long GetRowBytes() = 0;
    virtual BMDPixelFormat GetPixelFormat() = 0;
    virtual BMDFrameFlags GetFlags() = 0;
    virtual HRESULT GetBytes(void** buffer) = 0;
    // The timecode with one reference, or S_FALSE and null when the frame has none.
    virtual HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) = 0;
    // The ancillary lines with one reference, or S_FALSE and null when the frame has none.
    virtual HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) = 0;
};

class IDeckLinkMutableVideoFrame : public IDeckLinkVideoFrame {
public:
    virtual HRESULT SetFlags(BMDFrameFlags flags) = 0;
    virtual HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) = 0;
    virtual HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, uint8_t hours, uint8_t minutes, uint8_t seconds,
                                              uint8_t frames, BMDTimecodeFlags flags) = 0;
    virtual HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) = 0;
    virtual HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) = 0;
};

class IDeckLinkVideoFrame3DExtensions : public IUnknown {
public:
    virtual BMD3DPackingFormat Get3DPackingFormat() = 0;
    virtual HRESULT GetFrameForRightEye(IDeckLinkVideoFrame** rightEyeFrame) = 0;
};

class IDeckLinkVideoInputFrame : public IDeckLinkVideoFrame {
public:
    // The frame's time since the stream started, and its duration, in 1/timeScale seconds.
    virtual HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration, BMDTimeScale timeScale) = 0;
};

// Interleaved samples of the enabled type and channel count.
class IDeckLinkAudioInputPacket : public IUnknown {
public:
    virtual long GetSampleFrameCount() = 0;
    virtual HRESULT GetBytes(void** buffer) = 0;
    virtual HRESULT GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) = 0;
};

class IDeckLinkInputCallback : public IUnknown {
public:
    virtual HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* newMode,
                                            BMDDetectedVideoInputFormatFlags flags) = 0;
    // The frame (and packet) stay valid while referenced; `audio` is null without audio.
    virtual HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, IDeckLinkAudioInputPacket* audio) = 0;
};

class IDeckLinkScreenPreviewCallback : public IUnknown {
public:
    virtual HRESULT DrawFrame(IDeckLinkVideoFrame* frame) = 0;
};

class IDeckLinkInput : public IUnknown {
public:
    virtual HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags,
                                         BMDDisplayModeSupport* support, IDeckLinkDisplayMode** resultMode) = 0;
    virtual HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags) = 0;
    virtual HRESULT DisableVideoInput() = 0;
    virtual HRESULT EnableAudioInput(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels) = 0;
    virtual HRESULT DisableAudioInput() = 0;
    virtual HRESULT SetCallback(IDeckLinkInputCallback* callback) = 0;
    virtual HRESULT StartStreams() = 0;
    virtual HRESULT StopStreams() = 0;
    virtual HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) = 0;
    virtual HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                              BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) = 0;
};

class IDeckLinkMemoryAllocator : public IUnknown {
public:
    virtual HRESULT AllocateBuffer(uint32_t bufferSize, void** allocatedBuffer) = 0;
    virtual HRESULT ReleaseBuffer(void* buffer) = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Decommit() = 0;
};

class IDeckLinkVideoOutputCallback : public IUnknown {
public:
    virtual HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* completedFrame, BMDOutputFrameCompletionResult result) = 0;
    virtual HRESULT ScheduledPlaybackHasStopped() = 0;
};

class IDeckLinkAudioOutputCallback : public IUnknown {
public:
    virtual HRESULT RenderAudioSamples(bool preroll) = 0;
};

class IDeckLinkOutput : public IUnknown {
public:
    virtual HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) = 0;
    virtual HRESULT SetVideoOutputFrameMemoryAllocator(IDeckLinkMemoryAllocator* allocator) = 0;
    virtual HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoOutputFlags flags,
                                         BMDDisplayModeSupport* support, IDeckLinkDisplayMode** resultMode) = 0;
    virtual HRESULT EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) = 0;
    virtual HRESULT DisableVideoOutput() = 0;
    virtual HRESULT EnableAudioOutput(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels,
                                      BMDAudioOutputStreamType streamType) = 0;
    virtual HRESULT DisableAudioOutput() = 0;
    virtual HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) = 0;
    virtual HRESULT SetAudioCallback(IDeckLinkAudioOutputCallback* callback) = 0;
    virtual HRESULT CreateVideoFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat,
                                     BMDFrameFlags flags, IDeckLinkMutableVideoFrame** frame) = 0;
    virtual HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat, IDeckLinkVideoFrameAncillary** ancillary) = 0;
    // Queues a frame for its display time; E_OUTOFMEMORY when too many frames wait.
    virtual HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime, BMDTimeValue displayDuration,
                                       BMDTimeScale timeScale) = 0;
    virtual HRESULT StartScheduledPlayback(BMDTimeValue playbackStartTime, BMDTimeScale timeScale, double playbackSpeed) = 0;
    virtual HRESULT StopScheduledPlayback(BMDTimeValue stopPlaybackAtTime, BMDTimeValue* actualStopTime,
                                          BMDTimeScale timeScale) = 0;
    virtual HRESULT IsScheduledPlaybackRunning(bool* active) = 0;
    // The stream time the card's playback has reached (the display time of its next frame), in
    // `timeScale` units, and its speed; 0 and 0 while it is stopped.
    virtual HRESULT GetScheduledStreamTime(BMDTimeScale timeScale, BMDTimeValue* streamTime, double* playbackSpeed) = 0;
    virtual HRESULT ScheduleAudioSamples(void* buffer, uint32_t sampleFrameCount, BMDTimeValue streamTime,
                                         BMDTimeScale timeScale, uint32_t* sampleFramesWritten) = 0;
    virtual HRESULT FlushBufferedAudioSamples() = 0;
    virtual HRESULT GetReferenceStatus(BMDReferenceStatus* status) = 0;
};

// Creates the API information object or a device iterator (CLSID_CDeckLinkAPIInformation,
// CLSID_CDeckLinkIterator) with one reference, asked for by interface id.
HRESULT CreateDeckLinkInstance(REFCLSID classId, REFIID iid, void** object);
