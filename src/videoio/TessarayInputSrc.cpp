/*
 * Builds the settings record that a source is opened with, and supplies the state and default
 * behaviour that the concrete sources share. Both record constructors end by deriving geometry,
 * stereo and channel count from the chosen codes, so these agree from the start. The source base
 * keeps the preview handler and two timecode devices; one mutex guards both device slots, because
 * they may be replaced while another thread is delivering frames.
 */
#include "videoio/TessarayInputSrc.h"

#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"

// Null paths become empty because a std::string cannot be built from a null pointer. The break and
// mute arrays are kept as bare pointers, so they must outlive this record and its copies.
InputSrcSubSettings::InputSrcSubSettings(bool enabled_, int32_t picture_, const char* picturePath_,
                                         const char* audioFilePath_, bool enabledTone_, const int8_t* toneCodes,
                                         const bool* breakSettings_, const bool* muteSettings_, bool dropFrame_,
                                         float duration_, float frequency_)
    : enabled(enabled_), picture(picture_), picturePath(picturePath_ ? picturePath_ : ""),
      audioFilePath(audioFilePath_ ? audioFilePath_ : ""), enabledTone(enabledTone_),
      breakSettings(breakSettings_), muteSettings(muteSettings_), dropFrame(dropFrame_), duration(duration_),
      frequency(frequency_)
{
    // Unlike the flags, the tone codes are copied; a non-null array must hold at least
    // kToneChannels entries.
    if (toneCodes)
        toneSettings.assign(toneCodes, toneCodes + kToneChannels);
}

TessarayInputSrcSettings::TessarayInputSrcSettings()
{
    // Without this the default record would name resolution 5 but keep a width and height of 0.
    deriveFormat();
}

TessarayInputSrcSettings::TessarayInputSrcSettings(int32_t resolution_, int32_t frameRate_, bool psf_,
                                                   int32_t pixelFormat_, int32_t videoInput_, int32_t audioInput_,
                                                   int32_t analogAudioSource_, int32_t syncSource_,
                                                   int32_t dolbyEMask_, const InputSrcSubSettings& signalGenerator_,
                                                   const std::vector<int32_t>& audioDelays_, int32_t captionsMode_,
                                                   int32_t audioFrequency_, int32_t inputRange_, int32_t ccLine_,
                                                   bool forceRP188_)
    : resolution(resolution_), frameRate(frameRate_), psf(psf_), pixelFormat(pixelFormat_), videoInput(videoInput_),
      audioInput(audioInput_), analogAudioSource(analogAudioSource_), dolbyEMask(dolbyEMask_),
      signalGenerator(signalGenerator_), syncSource(syncSource_), audioDelays(audioDelays_),
      captionsMode(captionsMode_), audioFrequency(audioFrequency_), inputRange(inputRange_), ccLine(ccLine_),
      forceRP188(forceRP188_)
{
    deriveFormat();
}

// Runs only at construction: changing resolution, videoInput or audioInput afterwards leaves the
// derived fields as they were.
void TessarayInputSrcSettings::deriveFormat()
{
    getFrameGeometry(width, height, interlaced, resolution);
    stereo3D = videoInput == 5 || videoInput == 6;
    numAudioChannels = audioInputChannelCount(audioInput);
}

TessarayInputSrc::TessarayInputSrc(uint64_t deviceIndex, int32_t inputIndex)
    : m_deviceIndex(deviceIndex), m_inputIndex(inputIndex)
{
}

TessarayInputSrc::~TessarayInputSrc() = default;

bool TessarayInputSrc::getDetectedFormat(DetectedFormat& format) const
{
    // Reset even though nothing was detected, so the caller does not read values left from an
    // earlier query.
    format = DetectedFormat{};
    return false;
}

int32_t TessarayInputSrc::setPreviewHandler(TessarayPreviewHandler* handler)
{
    m_previewHandler = handler;
    return 0;
}

TessarayPreviewHandler* TessarayInputSrc::previewHandler() const
{
    return m_previewHandler;
}

// The old device is let go under the lock. If that was its last reference, its destructor runs
// here and must not call these accessors, as the mutex is not recursive.
void TessarayInputSrc::setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    std::lock_guard lock(m_timecodeLock);
    m_timecodeDevice = std::move(device);
}

// Returns a copy made under the lock, which keeps the device alive for the caller even if it is
// replaced meanwhile.
std::shared_ptr<TessarayTimecodeDevice> TessarayInputSrc::timecodeDevice() const
{
    std::lock_guard lock(m_timecodeLock);
    return m_timecodeDevice;
}

void TessarayInputSrc::setChannelTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    std::lock_guard lock(m_timecodeLock);
    m_channelTimecodeDevice = std::move(device);
}

std::shared_ptr<TessarayTimecodeDevice> TessarayInputSrc::channelTimecodeDevice() const
{
    std::lock_guard lock(m_timecodeLock);
    return m_channelTimecodeDevice;
}
