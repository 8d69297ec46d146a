#pragma once
// A source of live frames (a card input, or the test-signal generator in front of one), the
// sink it delivers to, and the settings record every source is opened with. The devices of
// this library create their sources and list them; the capture engine opens, starts, stops and
// closes them and receives their frames.
//
// Calling order: construct, optionally set the timecode devices and the preview handler, then
// open (settings, sink), start, any number of stop/start pairs, stop, close, and open again.
// open, close, start and stop are serialised by each source; the boolean queries read plain
// flags. Frames and stream events reach the sink on the source's delivery thread (a card
// callback thread, a capture thread or the generator's thread) with no source lock held; a
// sink must not call the source's stop or close from inside its calls.
//
// Every frame handed to `receive` is complete: the frame id (the card's frame number, 0 for
// generated frames); a video buffer whose pitch is the line length and whose lines are the
// frame height, used length = size; an audio buffer of interleaved 48 kHz PCM when the source
// has audio; timecodes by TimecodeSource key (1 the signal's timecode, 3 the attached LTC
// reader's, 4 the channel timecode device's, 9 the local time of day in IRIG form), the key
// of the IRIG time of day, the UTC time it was handled and the timecode user bits.

#include "base/TessarayResult.h"
#include "videoio/TessarayRoutable.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TessarayFrame;
class TessarayPreviewHandler;
class TessarayTimecodeDevice;

// Results of the sources (0 success).
constexpr TessarayResult TSY_E_INPUT_DEVICE = tsyCode(0xE0008801);       // a card interface is missing or refused
constexpr TessarayResult TSY_E_INPUT_ALREADY_OPEN = tsyCode(0xE0008802);
constexpr TessarayResult TSY_E_INPUT_NOT_OPEN = tsyCode(0xE0008803);
constexpr TessarayResult TSY_E_INPUT_SETTINGS = tsyCode(0xE0008804);     // invalid or unsupported settings
constexpr TessarayResult TSY_E_INPUT_STREAM = tsyCode(0xE0008806);       // streaming or the callback failed

constexpr int kToneChannels = 16;

// The test-signal generator's part of the settings.
struct InputSrcSubSettings {
    InputSrcSubSettings() = default;
    // Null paths and tone codes are left empty.
    InputSrcSubSettings(bool enabled, int32_t picture, const char* picturePath, const char* audioFilePath,
                        bool enabledTone, const int8_t* toneCodes, const bool* breakSettings,
                        const bool* muteSettings, bool dropFrame, float duration, float frequency);

    bool enabled = false;
    int32_t picture = 0; // 0 black, 1 colour bars, 2 still picture, 3 picture sequence
    std::string picturePath; // the still, or the folder of a sequence
    std::string audioFilePath;
    bool enabledTone = false;
    std::vector<int8_t> toneSettings; // one tone code per channel (kToneChannels), or empty
    // kToneChannels flags each, owned by the channel's live input settings; copies share them.
    const bool* breakSettings = nullptr;
    const bool* muteSettings = nullptr;
    bool dropFrame = false;
    float duration = 0.f;  // seconds of silence between tone bursts
    float frequency = 0.f; // seconds of tone in a burst
};

struct TessarayInputSrcSettings {
    // The defaults every source has before its first open.
    TessarayInputSrcSettings();
    // Derives the geometry from the resolution (zeros above code 16), stereo3D from the video
    // input and the channel count from the audio input.
    TessarayInputSrcSettings(int32_t resolution, int32_t frameRate, bool psf, int32_t pixelFormat, int32_t videoInput,
                             int32_t audioInput, int32_t analogAudioSource, int32_t syncSource, int32_t dolbyEMask,
                             const InputSrcSubSettings& signalGenerator, const std::vector<int32_t>& audioDelays,
                             int32_t captionsMode, int32_t audioFrequency, int32_t inputRange, int32_t ccLine,
                             bool forceRP188);

    int32_t resolution = 5;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int32_t frameRate = 2;
    bool psf = false;
    int32_t pixelFormat = 1; // 1 YUV8, 2 YUV10, 3 RGB10, 5 YUV10 unpacked, 6 ARRIRAW, 7 RGB12
    bool stereo3D = false;
    int32_t numAudioChannels = 0;
    int32_t videoInput = 0;
    int32_t audioInput = 0;
    int32_t analogAudioSource = 0x8001;
    int32_t dolbyEMask = 0;
    InputSrcSubSettings signalGenerator;
    int32_t syncSource = 4;
    std::vector<int32_t> audioDelays; // milliseconds per channel
    int32_t captionsMode = 0;         // 0 none, 1 standard, 2 hbo, 3 analog to digital, 4 VBI dump
    int32_t audioFrequency = 0;
    int32_t inputRange = 0;
    int32_t ccLine = 21;
    bool forceRP188 = false;

private:
    void deriveFormat();
};

struct DetectedFormat {
    int32_t resolution = 5;
    int32_t frameRate = 2;
    int32_t pixelFormat = 1;
    bool flag = false; // meaning set by the sources that detect formats
};

class TessarayInputSink {
public:
    virtual ~TessarayInputSink() = default;

    // A complete frame; the sink may keep it.
    virtual void receive(std::shared_ptr<TessarayFrame> frame) = 0;
    // The signal is lost for good and signal_loss_behavior is 0.
    virtual void streamStopped() = 0;
    // Frames went missing between two received frames, or a frame could not be wrapped.
    virtual void framesDropped() = 0;
    // The signal is lost for good and signal_loss_behavior is not 0.
    virtual void streamLost() = 0;
    // A frame's audio had to be filled with silence.
    virtual void audioFrameMissed() = 0;
};

class TessarayInputSrc : public QObject, public TessarayRoutable {
    Q_OBJECT
    Q_PROPERTY(bool streaming READ isStreaming NOTIFY streamingChanged)
    Q_PROPERTY(bool genlocked READ isGenlocked NOTIFY genlockedChanged)
    Q_PROPERTY(bool supportsAESDolbyE READ supportsAESDolbyE CONSTANT)

public:
    TessarayInputSrc(uint64_t deviceIndex, int32_t inputIndex);
    ~TessarayInputSrc() override;

    // Configures the input and keeps a copy of the settings and the sink (never null).
    virtual int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) = 0;
    // Undoes open; the sink is forgotten.
    virtual int32_t close() = 0;
    virtual int32_t start() = 0;
    // Stops delivery, clears streaming and emits streamingChanged.
    virtual int32_t stop() = 0;
    // A signal arrives and frames are delivered.
    virtual bool isStreaming() const = 0;
    virtual bool isStarted() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool hasAudio() const = 0;
    virtual bool isGenlocked() const = 0;
    virtual bool isDropFrame() const = 0;
    virtual bool isStereo3D() const = 0;
    // The card's reference time at the current display mode's time scale; 0 without one.
    virtual int64_t hardwareClock() const = 0;
    // The settings of the last open (the defaults before).
    virtual const TessarayInputSrcSettings* settings() const = 0;
    // The default record and false, unless the source detected a format.
    virtual bool getDetectedFormat(DetectedFormat& format) const;
    virtual int32_t setPreviewHandler(TessarayPreviewHandler* handler);
    virtual TessarayPreviewHandler* previewHandler() const;
    virtual void setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device);
    virtual std::shared_ptr<TessarayTimecodeDevice> timecodeDevice() const;
    virtual void setChannelTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device);
    virtual std::shared_ptr<TessarayTimecodeDevice> channelTimecodeDevice() const;
    virtual bool supportsSignalDetection() const { return false; }
    virtual bool supportsAESDolbyE() const { return false; }
    // Kept for its place among the operations; no caller.
    virtual void reservedHook() = 0;
    // 1 DeckLink, 4 a generating generator, 0 the others; no caller.
    virtual int32_t sourceCode() const = 0;

    uint64_t deviceIndex() const { return m_deviceIndex; }
    int32_t inputIndex() const { return m_inputIndex; }
    int64_t messageIndex() const { return m_messageIndex; }

signals:
    void streamingChanged();
    void genlockedChanged();

private:
    TessarayPreviewHandler* m_previewHandler = nullptr;
    uint64_t m_deviceIndex;
    int32_t m_inputIndex;
    int64_t m_messageIndex = 0;
    // Devices may be attached while frames are delivered on a card or generator thread.
    mutable std::mutex m_timecodeLock;
    std::shared_ptr<TessarayTimecodeDevice> m_timecodeDevice;
    std::shared_ptr<TessarayTimecodeDevice> m_channelTimecodeDevice;
};
