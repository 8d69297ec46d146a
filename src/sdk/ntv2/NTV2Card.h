#pragma once
// The card object and the device scanner of the NTV2-shaped card library, over the virtual
// boards of maker "aja" (in rig order; device index i is the i-th such board). Every card
// object opened on one board shares that board's state: channel settings, routes, the
// AutoCirculate rings and which application holds the card. Calls on one card object may come
// from several threads; the card orders them.

#include "sdk/ntv2/NTV2AutoCirculate.h"
#include "sdk/ntv2/NTV2SignalRouter.h"
#include "sdk/ntv2/NTV2Types.h"

#include <memory>
#include <vector>

namespace vcard {
class Board;
}

namespace ntv2 {
class CardState;
}

class CNTV2DeviceScanner {
public:
    explicit CNTV2DeviceScanner(bool scanNow = true, uint32_t maxDevices = 256);
    void ScanHardware(uint32_t maxDevices = 256);
    uint32_t GetNumDevices() const { return uint32_t(devices_.size()); }
    const std::vector<NTV2DeviceInfo>& GetDeviceInfoList() const { return devices_; }

private:
    std::vector<NTV2DeviceInfo> devices_;
};

class CNTV2Card {
public:
    CNTV2Card();
    CNTV2Card(const CNTV2Card&) = delete;
    CNTV2Card& operator=(const CNTV2Card&) = delete;
    ~CNTV2Card();

    // Opens the board of the device index (an open card object is reopened); false when there
    // is none. Closing wakes this object's waits.
    bool Open(uint32_t deviceIndex);
    bool Close();
    bool IsOpen() const;
    NTV2DeviceID GetDeviceID() const; // 0 when not open
    bool GetSupportedVideoFormats(NTV2VideoFormatSet& out) const;

    // Exclusive use: one application (signature, process id) holds the card at a time; the
    // holder may acquire again. Release needs the same pair.
    bool AcquireStreamForApplication(uint32_t appSignature, int32_t processId);
    bool ReleaseStreamForApplication(uint32_t appSignature, int32_t processId);
    bool GetTaskMode(NTV2TaskMode& out) const;
    bool SetTaskMode(NTV2TaskMode mode);
    bool SetMultiFormatMode(bool enable);

    // Channel set-up. A video format sets the channel's picture and the board's frame rate: the
    // board has one clock, so every channel ticks at the rate of the format set last.
    bool SetVideoFormat(NTV2VideoFormat format, bool retailMode, bool keepVancSettings, NTV2Channel channel);
    bool GetVideoFormat(NTV2VideoFormat& out, NTV2Channel channel) const;
    bool SetFrameBufferFormat(NTV2Channel channel, NTV2FrameBufferFormat format, bool retailMode = false);
    bool GetFrameBufferFormat(NTV2Channel channel, NTV2FrameBufferFormat& out) const;
    bool SetReference(NTV2ReferenceSource reference);
    bool GetReference(NTV2ReferenceSource& out) const;
    bool EnableChannel(NTV2Channel channel);
    bool DisableChannel(NTV2Channel channel);
    bool SetMode(NTV2Channel channel, uint32_t mode, bool retailMode); // 0 display, 1 capture
    bool SetSDITransmitEnable(NTV2Channel channel, bool transmit);
    bool SetEnableVANCData(bool enable, bool taller, NTV2Channel channel);
    bool GetEnableVANCData(bool& enabled, bool& taller, NTV2Channel channel) const;
    bool SetSDIOutputStandard(NTV2Channel channel, NTV2Standard standard);
    bool Set4kSquaresEnable(bool enable);                    // links 1-4 and 5-8 carry quadrants
    bool SetTsiFrameEnable(bool enable, NTV2Channel channel); // two-sample interleave (recorded)
    bool Set4KDownConvertRGBMode(bool rgb);
    bool SetHDMIOutVideoStandard(uint32_t standard);

    // What arrives at an input: the video format of the signal (kNTV2FormatUnknown without one).
    NTV2VideoFormat GetInputVideoFormat(NTV2InputSource source, bool progressivePicture = false);

    // Audio.
    bool SetAudioSystemInputSource(NTV2AudioSystem system, NTV2AudioSource source, NTV2EmbeddedAudioInput input);
    bool SetNumberAudioChannels(uint32_t channels, NTV2AudioSystem system);
    bool GetNumberAudioChannels(uint32_t& out, NTV2AudioSystem system) const;
    bool SetAudioRate(NTV2AudioRate rate, NTV2AudioSystem system);
    bool SetAudioBufferSize(NTV2AudioBufferSize size, NTV2AudioSystem system);
    bool SetAudioLoopBack(NTV2AudioLoopBack mode, NTV2AudioSystem system);
    bool SetSDIOutputAudioSystem(NTV2Channel channel, NTV2AudioSystem system);
    bool SetSDIOutputDS2AudioSystem(NTV2Channel channel, NTV2AudioSystem system);

    // Routes: replace drops every route of the card first.
    bool ApplySignalRoute(const CNTV2SignalRouter& router, bool replace = false);

    // Interrupt waits: each returns true at the board's next tick, false when this card object
    // is closed, the board stops ticking for longer than a few frames, or the card is not open.
    bool EnableInputInterrupt(NTV2Channel channel);
    bool DisableInputInterrupt(NTV2Channel channel);
    bool SubscribeInputVerticalEvent(NTV2Channel channel);
    bool UnsubscribeInputVerticalEvent(NTV2Channel channel);
    bool SubscribeOutputVerticalEvent(NTV2Channel channel);
    bool UnsubscribeOutputVerticalEvent(NTV2Channel channel);
    bool WaitForInputVerticalInterrupt(NTV2Channel channel);
    bool WaitForOutputVerticalInterrupt(NTV2Channel channel);
    // Returns at the next tick that starts field `field` (0 first, 1 second): every tick
    // starts field 0 of a new frame.
    bool WaitForOutputFieldID(uint32_t field, NTV2Channel channel);

    // AutoCirculate by channel. An init sets the ring's size (frames) and its audio system
    // (kNTV2AudioSystemNone: no audio); `options` and `channelCount` are recorded.
    bool AutoCirculateInitForInput(NTV2Channel channel, uint32_t frameCount, NTV2AudioSystem audioSystem,
                                   uint32_t options = 0, uint32_t channelCount = 1);
    bool AutoCirculateInitForOutput(NTV2Channel channel, uint32_t frameCount, NTV2AudioSystem audioSystem,
                                    uint32_t options = 0, uint32_t channelCount = 1);
    bool AutoCirculateStart(NTV2Channel channel, int64_t startTime = 0);
    bool AutoCirculateStop(NTV2Channel channel, bool abort = false);
    bool AutoCirculateGetStatus(NTV2Channel channel, AUTOCIRCULATE_STATUS& status);
    // Input: false when the ring is empty or not running. Output: false when it is full.
    bool AutoCirculateTransfer(NTV2Channel channel, AUTOCIRCULATE_TRANSFER& transfer);

    // The older AutoCirculate, by crosspoint: output crosspoints 0, 1, 6, 7, 10-13 are the
    // playout rings of channels 0-7, input crosspoints 2, 3, 8, 9, 14-17 their capture rings.
    bool InitAutoCirculate(NTV2Crosspoint crosspoint, int32_t startFrame, int32_t endFrame, uint32_t channelCount,
                           NTV2AudioSystem audioSystem, bool withAudio, bool withRP188, bool withFbfChange = false,
                           bool withFboChange = false, bool withColorCorrection = false, bool withVidProc = false,
                           bool withCustomAncData = false, bool withLTC = false);
    bool StartAutoCirculate(NTV2Crosspoint crosspoint, int64_t startTime = 0);
    bool StopAutoCirculate(NTV2Crosspoint crosspoint);
    bool GetAutoCirculate(NTV2Crosspoint crosspoint, AUTOCIRCULATE_STATUS& status);
    bool TransferWithAutoCirculate(AUTOCIRCULATE_TRANSFER_STRUCT* transfer, AUTOCIRCULATE_TRANSFER_STATUS_STRUCT* status);
    bool TransferWithAutoCirculate(AUTOCIRCULATE_TRANSFER_STRUCT* transfer, AutoCircVidProcInfo* vidProc);

private:
    std::shared_ptr<vcard::Board> board_;
    std::shared_ptr<ntv2::CardState> state_;
    uint64_t session_ = 0; // tells the card state which waits a Close wakes
};

// This process's id as the card library counts it.
int32_t NTV2GetProcessId();
