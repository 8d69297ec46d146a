/*
 * Drives one capture card input from opening to release, while the callback that handles each
 * picture works on the state prepared here. Opening runs in fixed steps: card connections, audio
 * connection, input interface, then video and audio, and a failure at any step leaves the source
 * closed. Starting needs an opened source, installs the callback and runs the streams; closing
 * stops them and then takes the steps back. A second lock covers the card interfaces and the time
 * scale, so clock and genlock queries need not wait for the main one.
 */
#include "input/TessarayBMDInputSrc.h"

#include "sdk/decklink/ComObject.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "input/TessarayBMDPreviewCallback.h"
#include "utils/CardConversionPrefs.h"
#include "utils/CardFormatCodes.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PrefsFlags.h"

#include <cinttypes>

namespace {

constexpr uint64_t kHeldBlocks = 20;

// Built on first use and shared by the video and audio allocators of every source. Both are handed
// its address, so it has to outlive them, which a function-local static does for sources destroyed
// before the program exits.
AlignedAllocator& sharedAlignedAllocator()
{
    static AlignedAllocator allocator;
    return allocator;
}

// Video input codes to the card's connection; -1 for a code the card has no input for.
int64_t videoConnectionOf(int32_t videoInput)
{
    // Codes 5 and 6, the ones isStereo3D accepts, use the same SDI and HDMI connections as the
    // plain codes 0 and 1; stereo is asked for later, through the flags in enableVideo.
    switch (videoInput) {
    case 1:
    case 6:
        return bmdVideoConnectionHDMI;
    case 2:
        return bmdVideoConnectionComponent;
    case 3:
        return bmdVideoConnectionComposite;
    case 4:
        return bmdVideoConnectionSVideo;
    case 0:
    case 5:
    case 7:
        return bmdVideoConnectionSDI;
    default:
        return -1;
    }
}

const char* fieldDominanceText(BMDFieldDominance dominance)
{
    switch (dominance) {
    case bmdLowerFieldFirst:
        return "LOWER FIELD FIRST";
    case bmdProgressiveFrame:
        return "PROGRESSIVE FRAME";
    case bmdProgressiveSegmentedFrame:
        return "PROGRESSIVE SEGMENTED FRAME";
    case bmdUpperFieldFirst:
        return "UPPER FIELD FIRST";
    default:
        return "UNKNOWN";
    }
}

// A non-null result carries a reference that the caller must release. T and iid have to name the
// same interface, because the pointer passes through void* and the cast checks nothing. A null
// object gives null, like a refused query.
template <typename T>
T* queryCard(IUnknown* object, REFIID iid)
{
    void* out = nullptr;
    return object && object->QueryInterface(iid, &out) == S_OK ? static_cast<T*>(out) : nullptr;
}

} // namespace

TessarayBMDInputSrc::TessarayBMDInputSrc(IDeckLink* deckLink, uint64_t deviceIndex, int32_t inputIndex)
    : TessarayInputSrc(deviceIndex, inputIndex), m_deckLink(deckLink),
      m_videoAllocator(std::make_shared<TessarayCachedAllocator>(&sharedAlignedAllocator(), kHeldBlocks,
                                                                 "BMDInputVidBufAlloc")),
      m_audioAllocator(std::make_shared<TessarayCachedAllocator>(&sharedAlignedAllocator(), kHeldBlocks,
                                                                 "BMDInputAudBufAlloc"))
{
    if (m_deckLink)
        m_deckLink->AddRef();
}

TessarayBMDInputSrc::~TessarayBMDInputSrc()
{
    // The card must not call a source that is gone.
    close();
    // These come after close, which still uses the card's input interface. Each pointer may be
    // null, for example when initConfig was not run or the card refused the interface.
    if (m_configuration)
        m_configuration->Release();
    if (m_output)
        m_output->Release();
    if (m_deckLink)
        m_deckLink->Release();
}

// Has to succeed before open, since configureVideo refuses to work without the configuration
// interface. A missing output interface is only logged, because capture does not use it and
// isGenlocked asks for it again.
int32_t TessarayBMDInputSrc::initConfig()
{
    m_configuration = queryCard<IDeckLinkConfiguration>(m_deckLink, IID_IDeckLinkConfiguration);
    if (!m_configuration) {
        TSY_LOG("BMDInputSrc: Cannot get DeckLink config interface");
        return TSY_E_INPUT_DEVICE;
    }
    m_output = queryCard<IDeckLinkOutput>(m_deckLink, IID_IDeckLinkOutput);
    if (!m_output)
        TSY_LOG("BMDInputSrc: Cannot get DeckLink output interface to determine genlock status");
    return 0;
}

HRESULT TessarayBMDInputSrc::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IDeckLinkInputCallback))
        return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDeckLinkInputCallback*>(this);
    return S_OK;
}

HRESULT TessarayBMDInputSrc::VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode*,
                                                     BMDDetectedVideoInputFormatFlags flags)
{
    // The change is only logged: display mode, pixel format and time scale stay as enableVideo set
    // them until the source is closed and opened again.
    TSY_LOG("BMDInputSrc: Format change detected events=0x%08X flags=0x%08X", events, flags);
    return S_OK;
}

bool TessarayBMDInputSrc::isStereo3D() const
{
    return m_settings.videoInput == 5 || m_settings.videoInput == 6;
}

// ---- Configuration ----------------------------------------------------------------------

int32_t TessarayBMDInputSrc::configureVideo()
{
    const int64_t connection = videoConnectionOf(m_settings.videoInput);
    if (connection < 0)
        return TSY_E_INPUT_SETTINGS;
    if (!m_configuration) {
        TSY_LOG("BMDInputSrc: Cannot get DeckLink config interface");
        return TSY_E_INPUT_DEVICE;
    }
    HRESULT hr = m_configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, connection);
    if (hr != S_OK) {
        TSY_LOG("BMDInputSrc: Failed to set video input port, hr=0x%08X", uint32_t(hr));
        return TSY_E_INPUT_DEVICE;
    }
    // From here on a refused setting is logged at most and does not fail the open; only the input
    // connection above is essential.
    const bool progressive = isPNotPsfEnabled();
    if ((hr = m_configuration->SetFlag(bmdDeckLinkConfigUse1080pNotPsF, progressive)) != S_OK)
        TSY_LOG("BMDInputSrc: Failed to set psf flag to %d, hr=0x%08X", int(progressive), uint32_t(hr));
    const int64_t outputConversion = outputConversionModePref();
    if ((hr = m_configuration->SetInt(bmdDeckLinkConfigVideoOutputConversionMode, outputConversion)) != S_OK)
        TSY_LOG("BMDInputSrc: Failed to set output conversion mode to 0x%08X, hr=0x%08X", uint32_t(outputConversion),
                uint32_t(hr));
    const bool toInterlaced = p24ToI5994Pref();
    if ((hr = m_configuration->SetFlag(bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion, toInterlaced)) != S_OK)
        TSY_LOG("BMDInputSrc: Failed to 1080p22 to 1080i5994 conversion flag to %d, hr=0x%08X", int(toInterlaced),
                uint32_t(hr));
    const int64_t inputConversion = inputConversionModePref();
    if ((hr = m_configuration->SetInt(bmdDeckLinkConfigVideoInputConversionMode, inputConversion)) != S_OK)
        TSY_LOG("BMDInputSrc: Failed to set input conversion mode to 0x%08X, hr=0x%08X", uint32_t(inputConversion),
                uint32_t(hr));
    m_configuration->SetFlag(bmdDeckLinkConfig444SDIVideoOutput, is444OutEnabled());
    if (m_configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionSDI) != S_OK)
        TSY_LOG("BMDInputSrc: WARNING! Cannot enable output over SDI");
    m_configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionHDMI);
    m_configuration->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionComposite);
    // The log lists what the card reports back, not what was requested. If the query writes
    // nothing, outputs stays 0 and no line appears.
    int64_t outputs = 0;
    m_configuration->GetInt(bmdDeckLinkConfigVideoOutputConnection, &outputs);
    const struct {
        int64_t bit;
        const char* text;
    } outputLines[] = {{bmdVideoConnectionSDI, "BMDInputSrc: SDI output enabled"},
                       {bmdVideoConnectionHDMI, "BMDInputSrc: HDMI output enabled"},
                       {bmdVideoConnectionComposite, "BMDInputSrc: Composite output enabled"},
                       {bmdVideoConnectionComponent, "BMDInputSrc: Component output enabled"},
                       {bmdVideoConnectionSVideo, "BMDInputSrc: S-Video output enabled"}};
    for (const auto& line : outputLines) {
        if (outputs & line.bit)
            TSY_LOG("%s", line.text);
    }
    if ((hr = m_configuration->WriteConfigurationToPreferences()) != S_OK)
        TSY_LOG("BMDInputSrc: Failed to write DeckLink config prefs, hr=0x%08X", uint32_t(hr));
    return 0;
}

// Runs after configureVideo, which has already turned away a missing configuration interface; the
// pointer is used here without a check. Sets m_audioEnabled, which hasAudio reports and
// disableAudio tests. Unlisted codes such as 0 select embedded audio on the card but leave the
// flag false.
int32_t TessarayBMDInputSrc::chooseAudioInput()
{
    int64_t connection = bmdAudioConnectionEmbedded;
    bool enabled = false;
    switch (m_settings.audioInput) {
    case 1:
    case 2:
    case 6:
        enabled = true;
        break;
    case 3:
        connection = bmdAudioConnectionAnalog;
        enabled = true;
        break;
    case 4:
    case 5:
        connection = bmdAudioConnectionAESEBU;
        enabled = true;
        break;
    case 8: {
        const auto engine = analogAudioEngine();
        // Sound from the external engine bypasses the card, so the card's audio connection is left
        // as it is. With the device absent, audio counts as disabled, and enableAudio then fails
        // the open if channels were requested.
        if (engine && engine->isDevicePresent(m_settings.analogAudioSource)) {
            m_audioEnabled = true;
            return 0;
        }
        break;
    }
    default:
        break;
    }
    m_audioEnabled = enabled;
    const HRESULT hr = m_configuration->SetInt(bmdDeckLinkConfigAudioInputConnection, connection);
    if (hr != S_OK) {
        TSY_LOG("BMDInputSrc: Failed to set audio input port, hr=0x%08X", uint32_t(hr));
        return TSY_E_INPUT_DEVICE;
    }
    TSY_LOG("BMDInputSrc: audio input set to %s", audioInputToString(m_settings.audioInput).c_str());
    return 0;
}

int32_t TessarayBMDInputSrc::enableVideo()
{
    m_displayMode = getBMDDisplayMode(m_settings.resolution, m_settings.frameRate);
    m_pixelFormat = BMDPixelFormat(getBMDPixelFormat(m_settings.pixelFormat));
    const BMDVideoInputFlags flags = isStereo3D() ? bmdVideoInputDualStream3D : bmdVideoInputFlagDefault;
    BMDDisplayModeSupport support = bmdDisplayModeNotSupported;
    IDeckLinkDisplayMode* mode = nullptr;
    if (m_input->DoesSupportVideoMode(m_displayMode, m_pixelFormat, flags, &support, &mode) != S_OK
        || support == bmdDisplayModeNotSupported) {
        // The mode object may be handed out even with a refusal, and it carries a reference, so it
        // is released on this path too.
        if (mode)
            mode->Release();
        TSY_LOG("BMDInputSrc: Unsupported DeckLink settings");
        return TSY_E_INPUT_SETTINGS;
    }
    if (!mode) {
        TSY_LOG("BMDInputSrc: DoesSupportVideoMode returned NULL dlMode");
        return TSY_E_INPUT_SETTINGS;
    }
    {
        // hardwareClock reads m_timeScale from other threads under the same lock. The pair gives
        // the frame length as a fraction: 1001 over 30000 is a 29.97 Hz frame of about 33.37 ms.
        // silence computes its sample counts from it.
        std::lock_guard query(m_queryLock);
        mode->GetFrameRate(&m_frameDuration, &m_timeScale);
    }
    TSY_LOG("BMDInputSrc %d: Field Dominance = %s", int(messageIndex()), fieldDominanceText(mode->GetFieldDominance()));
    mode->Release();
    const HRESULT hr = m_input->EnableVideoInput(m_displayMode, m_pixelFormat, flags);
    if (hr != S_OK) {
        TSY_LOG("BMDInputSrc: Cannot enable video input, hr = 0x%08X", uint32_t(hr));
        return TSY_E_INPUT_SETTINGS;
    }
    return 0;
}

int32_t TessarayBMDInputSrc::enableAudio()
{
    if (m_settings.audioInput == 8) {
        const auto engine = analogAudioEngine();
        if (!engine || !engine->isDevicePresent(m_settings.analogAudioSource)) {
            TSY_LOG("Analog audio was not opened");
            return TSY_E_INPUT_SETTINGS;
        }
        // Tells takeAnalogAudio that the engine has only just been attached, so an empty ring at
        // the first frame is not logged as missing audio.
        m_analogStarted = true;
        m_analogEngine = engine;
        engine->addSource(m_settings.analogAudioSource, this);
        return 0;
    }
    // The frame path counts on this format: silence computes with 48000 samples a second and
    // wrapAudio with two bytes a sample. A change of rate or width here has to be made there as
    // well.
    const HRESULT hr = m_input->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType16bitInteger,
                                                 uint32_t(m_settings.numAudioChannels));
    if (hr != S_OK) {
        TSY_LOG("BMDInputSrc: Cannot enable audio input, hr = 0x%08X", uint32_t(hr));
        return TSY_E_INPUT_SETTINGS;
    }
    return 0;
}

void TessarayBMDInputSrc::disableAudio()
{
    if (!m_audioEnabled)
        return;
    m_audioEnabled = false;
    if (m_settings.audioInput == 8) {
        // Detaching comes before the ring is cleared, as a delivery after the clearing would leave
        // old sound for the next open.
        if (m_analogEngine)
            m_analogEngine->removeSource(m_settings.analogAudioSource, this);
        m_analogEngine.reset();
        m_analogRing.clear();
        return;
    }
    const HRESULT hr = m_input->DisableAudioInput();
    if (hr != S_OK)
        TSY_LOG("BMDInputSrc: Cannot disable audio input, hr = 0x%08X", uint32_t(hr));
}

int32_t TessarayBMDInputSrc::setAudioEnabled(bool enabled)
{
    if (enabled)
        return enableAudio();
    disableAudio();
    return 0;
}

// ---- Life cycle -------------------------------------------------------------------------

int32_t TessarayBMDInputSrc::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    std::lock_guard lock(m_lock);
    if (m_opened)
        return TSY_E_INPUT_ALREADY_OPEN;
    m_settings = settings;
    m_sink = sink;
    int32_t result = configureVideo();
    if (result == 0)
        result = chooseAudioInput();
    // Neither the input interface nor the preview exists yet, so there is nothing to release, and
    // releaseInput would dereference null here.
    if (result != 0)
        return result;
    {
        std::lock_guard query(m_queryLock);
        m_input = queryCard<IDeckLinkInput>(m_deckLink, IID_IDeckLinkInput);
    }
    if (!m_input) {
        TSY_LOG("BMDInputSrc: Cannot get DeckLink input interface");
        return TSY_E_INPUT_DEVICE;
    }
    m_preview = new TessarayBMDPreviewCallback();
    m_input->SetScreenPreviewCallback(m_preview);
    const bool withAudio = m_settings.numAudioChannels != 0;
    // Audio input 3, the card's analog connection, is enabled before the video; the other inputs
    // come after it, and only if enabling the video worked.
    if (m_settings.audioInput == 3)
        result = setAudioEnabled(withAudio);
    if (result == 0)
        result = enableVideo();
    if (result == 0) {
        TSY_LOG("BMDInputSrc: video input set to [%s,%s,%s,%s]", inputToString(m_settings.videoInput).c_str(),
                resolutionToString(m_settings.resolution).c_str(), frameRateToString(m_settings.frameRate).c_str(),
                pixelFormatToString(m_settings.pixelFormat).c_str());
        if (m_settings.audioInput != 3)
            result = setAudioEnabled(withAudio);
    }
    if (result != 0) {
        // Nothing of a failed open stays with the card.
        disableAudio();
        m_input->DisableVideoInput();
        releaseInput();
        return result;
    }
    m_opened = true;
    return 0;
}

int32_t TessarayBMDInputSrc::start()
{
    std::lock_guard lock(m_lock);
    // A running stream keeps the line its frame path is using.
    if (!m_started)
        m_delayLine = std::make_unique<AudioDelayLine>(m_settings.audioDelays, uint32_t(m_settings.numAudioChannels), 2);
    if (!m_opened)
        return TSY_E_INPUT_NOT_OPEN;
    if (m_started)
        return 0;
    m_captions.reset();
    HRESULT hr = m_input->SetCallback(this);
    if (hr != S_OK) {
        TSY_LOG("BMDInputSrc: Failed to set the frame callback, hr = 0x%08X", uint32_t(hr));
        return TSY_E_INPUT_STREAM;
    }
    m_lossCount = 0;
    m_lossReported = false;
    m_lastStreamTime.reset(); // a new stream: its first frame follows no other
    m_started = true; // before the first frame can arrive
    // On failure the flag and the callback are taken back, which leaves the source open and ready
    // for another start.
    if ((hr = m_input->StartStreams()) != S_OK) {
        m_started = false;
        m_input->SetCallback(nullptr);
        TSY_LOG("BMDInputSrc: Failed to start streaming, hr = 0x%08X", uint32_t(hr));
        return TSY_E_INPUT_STREAM;
    }
    return 0;
}

int32_t TessarayBMDInputSrc::stop()
{
    std::lock_guard lock(m_lock);
    if (!m_started)
        return 0;
    // Cleared first: frames arriving from here on return at the top of VideoInputFrameArrived.
    m_started = false;
    HRESULT hr = m_input->StopStreams();
    if (hr != S_OK)
        TSY_LOG("BMDInputSrc: Failed to stop streaming, hr = 0x%08X", uint32_t(hr));
    if ((hr = m_input->SetCallback(nullptr)) != S_OK)
        TSY_LOG("BMDInputSrc: Failed unset callback, hr = 0x%08X", uint32_t(hr));
    // The frame path copies to and from these blocks, so they may go only after the streams have
    // stopped.
    releaseHeld();
    m_streaming = false;
    emit streamingChanged();
    return 0;
}

void TessarayBMDInputSrc::releaseHeld()
{
    if (m_heldAudio)
        m_audioAllocator->free(m_heldAudio);
    if (m_heldVideo)
        m_videoAllocator->free(m_heldVideo);
    // Null pointers make holdFrame allocate afresh and pasteHeldFrame copy nothing, so a picture
    // of one stream never shows in the next.
    m_heldAudio = m_heldVideo = nullptr;
    m_heldAudioSize = m_heldVideoSize = 0;
    m_heldStereo = false;
}

int32_t TessarayBMDInputSrc::close()
{
    // stop takes this lock again on the same thread, so m_lock has to be re-entrant.
    std::lock_guard lock(m_lock);
    if (!m_opened)
        return 0;
    // A stream still running would deliver to a sink that is forgotten below.
    stop();
    HRESULT hr = m_input->DisableVideoInput();
    if (hr != S_OK)
        TSY_LOG("BMDInputSrc: Cannot disable video input, hr = 0x%08X", uint32_t(hr));
    if (m_settings.numAudioChannels != 0)
        disableAudio();
    releaseInput();
    m_sink = nullptr;
    m_opened = false;
    return 0;
}

void TessarayBMDInputSrc::releaseInput()
{
    m_input->SetScreenPreviewCallback(nullptr);
    m_preview->Release();
    m_preview = nullptr;
    // Lets a hardwareClock call either finish with the interface or find it null and return 0. The
    // main lock, already held by the callers, does not keep those queries out.
    std::lock_guard query(m_queryLock);
    m_input->Release();
    m_input = nullptr;
    m_frameDuration = 0;
    m_timeScale = 0;
}

// ---- Queries ----------------------------------------------------------------------------

bool TessarayBMDInputSrc::isGenlocked() const
{
    // The lock also guards the late request for the interface: two threads asking at once could
    // otherwise both store one, and a reference would be lost.
    std::lock_guard query(m_queryLock);
    if (!m_output) {
        m_output = queryCard<IDeckLinkOutput>(m_deckLink, IID_IDeckLinkOutput);
        if (!m_output) {
            TSY_LOG("BMDInputSrc: Cannot get DeckLink output interface to determine genlock status");
            return false;
        }
    }
    BMDReferenceStatus status = 0;
    return m_output->GetReferenceStatus(&status) == S_OK && (status & bmdReferenceLocked);
}

// Returns the card's clock in units of m_timeScale: with a scale of 30000, a value that has grown
// by 15000 means half a second. A closed source gives 0.
int64_t TessarayBMDInputSrc::hardwareClock() const
{
    std::lock_guard query(m_queryLock);
    if (!m_input)
        return 0;
    BMDTimeValue time = 0, inFrame = 0, perFrame = 0;
    m_input->GetHardwareReferenceClock(m_timeScale, &time, &inFrame, &perFrame);
    return time;
}

// Takes effect only between open and close, while the preview callback exists; at other times the
// handler is not stored and the result is still 0.
int32_t TessarayBMDInputSrc::setPreviewHandler(TessarayPreviewHandler* handler)
{
    std::lock_guard lock(m_lock);
    if (m_preview) {
        TessarayInputSrc::setPreviewHandler(handler);
        m_preview->setHandler(handler);
    }
    return 0;
}

void TessarayBMDInputSrc::deliverAnalogAudio(const uint8_t* data, uint32_t bytes)
{
    // Fills the ring on the audio engine's thread while takeAnalogAudio empties it on the card's,
    // so the ring is where the two threads meet. Empty deliveries are skipped.
    if (data && bytes)
        m_analogRing.append(data, bytes);
}
