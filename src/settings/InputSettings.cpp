/*
 * Holds the video, audio, sync and signal-generator choices of an input and fits them to the card
 * that firstVideoDevice() returns. A choice such as the resolution pairs an active code with a
 * list of offered codes; its init function rebuilds the list, moves an active code that no longer
 * fits, then emits the signal its model follows. Changes run downwards: the video input rebuilds
 * resolutions, pixel formats and frame rates, the resolution rebuilds the last two, and the frame
 * rate rebuilds the pixel formats. The summary signals settingsChanged and inputNeedUpdate gather
 * the individual ones for outside listeners.
 */
#include "settings/InputSettings.h"

#include "settings/FirstVideoDevice.h"
#include "settings/LoadChecks.h"
#include "settings/OfferedCodes.h"
#include "settings/StoreAndNotify.h"
#include "settings/VideoInputCodes.h"

#include "utils/AnalogAudio.h"
#include "utils/CardCapabilities.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/InputParamsDB.h"
#include "utils/MediaCodeTexts.h"
#include "utils/Syscfg.h"

#include <algorithm>

namespace {

// These codes equal the "genlock", "sdi_a" and "sdi_b" rows of the sync source name table and must
// change together with them.
constexpr TessaraySyncSource kGenlock = 1;
constexpr TessaraySyncSource kSdiA = 2;
constexpr TessaraySyncSource kSdiB = 3;

constexpr TessarayAudioInput kAudioOff = 0;
constexpr TessarayAudioInput kSdi2ch = 1;
constexpr TessarayAudioInput kSdi8ch = 2;
constexpr TessarayAudioInput kBalanced = 3;
constexpr TessarayAudioInput kAes2ch = 4;
constexpr TessarayAudioInput kAes4ch = 5;
constexpr TessarayAudioInput kSdi16ch = 6;
constexpr TessarayAudioInput kAes8ch = 7;
constexpr TessarayAudioInput kAnalog = 8;

constexpr TessarayAnalogAudioDevice kAnalogDevices[] = {0x8000, 0x8001, 0x8002};

bool isStandardDefinition(TessarayResolution_t resolution)
{
    return resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL ||
           resolution == TsyResolution::NTSCp || resolution == TsyResolution::PALp;
}

// The first of `candidates` that `accepts` takes, appended to `list`.
template <class Accepts>
void appendFirstAccepted(std::vector<int32_t>& list, std::initializer_list<int32_t> candidates, Accepts accepts)
{
    // The candidates are tried in the order given, so callers put the preferred one first. If none
    // is accepted, the list stays as it was.
    for (int32_t code : candidates) {
        if (accepts(code)) {
            list.push_back(code);
            return;
        }
    }
}

struct Geometry {
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
};

Geometry geometryOf(TessarayResolution_t resolution)
{
    Geometry geometry;
    getFrameGeometry(geometry.width, geometry.height, geometry.interlaced, resolution);
    return geometry;
}

QString qtText(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

InputSettings::InputSettings(QObject* parent) : QObject(parent)
{
    // Each model is handed the offered list, the member with the active code, the setter that a
    // pick goes through and the function that turns a code into text.
    m_videoInputModel = makeChoiceListModel(this, m_videoInputs, &InputSettings::m_activeVideoInput,
                                            &InputSettings::setActiveVideoInput, inputToString);
    m_resolutionModel = makeChoiceListModel(this, m_resolutions, &InputSettings::m_activeResolution,
                                            &InputSettings::setActiveResolution, resolutionToString);
    // The text of a rate depends on the active resolution as well, so this one needs a lambda that
    // reads the member at the time of the call.
    m_frameRateModel = makeChoiceListModel(
        this, m_frameRates, &InputSettings::m_activeFrameRate, &InputSettings::setActiveFrameRate,
        [this](int32_t rate) { return frameRateToScanString(m_activeResolution, rate); });
    m_pixelFormatModel = makeChoiceListModel(this, m_pixelFormats, &InputSettings::m_activePixelFormat,
                                             &InputSettings::setActivePixelFormat, pixelFormatToString);
    m_syncModel = makeChoiceListModel(this, m_syncSources, &InputSettings::m_activeSyncSource,
                                      &InputSettings::setActiveSyncSource, genlockToString);
    m_audioInputModel = makeChoiceListModel(this, m_audioInputSources, &InputSettings::m_activeAudioInput,
                                            &InputSettings::setActiveAudioInput, audioInputToShortString);

    // A new video input rebuilds the standards it can carry: resolutions first, then pixel
    // formats, then frame rates; the rebuilt lists then refresh their models.
    connect(this, &InputSettings::activeVideoInputChanged, this, &InputSettings::initResolutions);
    // Direct connections run in the order they were made. initResolutions() is therefore done
    // first, and the formats and rates are tested against a resolution already fitted to the new
    // input.
    connect(this, &InputSettings::activeVideoInputChanged, this, &InputSettings::initPixelFormats);
    connect(this, &InputSettings::activeVideoInputChanged, this, &InputSettings::initFrameRates);
    // When initResolutions() moves the resolution, this signal fires inside it, so formats and
    // rates are rebuilt there and once more for the input change itself. The chain ends because a
    // pixel-format change rebuilds no list.
    connect(this, &InputSettings::activeResolutionChanged, this, &InputSettings::initPixelFormats);
    connect(this, &InputSettings::activeResolutionChanged, this, &InputSettings::initFrameRates);
    // Formats are tested against the frame rate too. initFrameRates() runs after
    // initPixelFormats(), so a rate it moves has to trigger another pass, or the format list would
    // still belong to the old rate.
    connect(this, &InputSettings::activeFrameRateChanged, this, &InputSettings::initPixelFormats);
    m_videoInputModel->follow(this, &InputSettings::supportedVideoInputsChanged,
                              &InputSettings::activeVideoInputChanged);
    m_resolutionModel->follow(this, &InputSettings::supportedResolutionsChanged,
                              &InputSettings::activeResolutionChanged);
    m_frameRateModel->follow(this, &InputSettings::supportedFrameRatesChanged, &InputSettings::activeFrameRateChanged);
    m_pixelFormatModel->follow(this, &InputSettings::supportedPixelFormatsChanged,
                               &InputSettings::activePixelFormatChanged);
    m_syncModel->follow(this, &InputSettings::supportedSyncSourcesChanged, &InputSettings::activeSyncSourceChanged);
    m_audioInputModel->follow(this, &InputSettings::supportedAudioInputsChanged,
                              &InputSettings::activeAudioInputChanged);

    // Only three lists are filled directly. Resolutions, formats and rates follow through
    // activeVideoInputChanged when initVideoInputs() moves the active input, which is why the
    // connections above must already exist.
    initVideoInputs();
    initSyncSources();
    initAudioInputs();
    // Connected last, so the choices settled during construction do not pass through the summary
    // signals.
    connectSummaryRelays();
}

void InputSettings::connectSummaryRelays()
{
    using Signal = void (InputSettings::*)();
    // Signal is a pointer to a signal without arguments, so the relay cannot take
    // aspectRatioChanged, which carries a string and is connected by itself further down.
    const auto relay = [this](std::initializer_list<Signal> senders, Signal summary) {
        for (Signal sender : senders)
            connect(this, sender, this, summary);
    };
    // A pixel-format or resolution change reaches settingsChanged twice, once from this list and
    // once by way of hdrChanged below. Listeners have to cope with repeats.
    relay({&InputSettings::activeVideoInputChanged, &InputSettings::activeResolutionChanged,
           &InputSettings::activeFrameRateChanged, &InputSettings::activePixelFormatChanged,
           &InputSettings::activeSyncSourceChanged, &InputSettings::activeAudioInputChanged,
           &InputSettings::activeAnalogAudioSourceChanged, &InputSettings::dolbyEChanged,
           &InputSettings::frameDropBehaviorChanged},
          &InputSettings::settingsChanged);
    relay({&InputSettings::frameDropBehaviorChanged}, &InputSettings::inputNeedUpdate);
    // The HDR value read depends on the pixel format and the standard.
    relay({&InputSettings::activePixelFormatChanged, &InputSettings::activeResolutionChanged},
          &InputSettings::hdrChanged);
    // These three raise both summaries. As hdrChanged also fires for a new format or standard,
    // those changes arrive here as well.
    for (Signal hdrSignal :
         {&InputSettings::hdrChanged, &InputSettings::hdrTransferPQChanged, &InputSettings::hdrMatrixConstChanged}) {
        connect(this, hdrSignal, this, &InputSettings::settingsChanged);
        connect(this, hdrSignal, this, &InputSettings::inputNeedUpdate);
    }
    const std::initializer_list<Signal> generator = {
        &InputSettings::enabledSignalGeneratorChanged, &InputSettings::audioFilePathChanged,
        &InputSettings::pictureFilePathChanged,        &InputSettings::sequenceFilesPathChanged,
        &InputSettings::pictureChanged,                &InputSettings::enabledToneChanged,
        &InputSettings::dropFrameChanged,              &InputSettings::frequencyChanged};
    relay(generator, &InputSettings::settingsChanged);
    connect(this, &InputSettings::aspectRatioChanged, this, &InputSettings::settingsChanged);
    // The sync source, Dolby E and the aspect ratio are left out of this list: they raise
    // settingsChanged but not inputNeedUpdate.
    relay({&InputSettings::activeVideoInputChanged, &InputSettings::activeResolutionChanged,
           &InputSettings::activeFrameRateChanged, &InputSettings::activePixelFormatChanged,
           &InputSettings::activeAudioInputChanged, &InputSettings::activeAnalogAudioSourceChanged},
          &InputSettings::inputNeedUpdate);
    relay(generator, &InputSettings::inputNeedUpdate);
}

QString InputSettings::videoInput() const
{
    return qtText(inputToString(m_activeVideoInput));
}

QString InputSettings::resolution() const
{
    return qtText(resolutionToString(m_activeResolution));
}

bool InputSettings::interlaced() const
{
    return geometryOf(m_activeResolution).interlaced;
}

int InputSettings::height() const
{
    return geometryOf(m_activeResolution).height;
}

QString InputSettings::frameRate() const
{
    return qtText(frameRateToString(m_activeFrameRate));
}

float InputSettings::frameRateFloat() const
{
    // The scan type comes from the resolution, so this value can change with the active resolution
    // even when the rate code stays the same. The same goes for timebase().
    return float(frameRateToFps(m_activeFrameRate, interlaced()));
}

int InputSettings::timebase() const
{
    return getTimecodeBase(m_activeFrameRate, interlaced());
}

QString InputSettings::pixelFormat() const
{
    return qtText(pixelFormatToString(m_activePixelFormat));
}

bool InputSettings::isRgb() const
{
    return m_activePixelFormat == TsyPixelFormat::RGB10 || m_activePixelFormat == TsyPixelFormat::RGB12;
}

QString InputSettings::shortPixelFormat() const
{
    return qtText(pixelFormatToShortString(m_activePixelFormat));
}

QString InputSettings::syncSource() const
{
    return qtText(genlockToString(m_activeSyncSource));
}

QString InputSettings::audioInputSource() const
{
    return qtText(audioInputToShortString(m_activeAudioInput));
}

int InputSettings::numAudioChannelsInt() const
{
    return audioInputChannelCount(m_activeAudioInput);
}

bool InputSettings::analogAudioAvailable() const
{
    // Answers from the list, so it tells whether there was an analog engine when initAudioInputs()
    // last filled it, not whether a device is plugged in now.
    return offers(m_audioInputSources, kAnalog);
}

bool InputSettings::hdrAvailable() const
{
    // YUV8 and the raw format do not count as deep. YUV10 at 1080p gives true, while YUV10 at PAL
    // gives false because of the standard-definition test.
    const bool deepPixels = m_activePixelFormat == TsyPixelFormat::YUV10 ||
                            m_activePixelFormat == TsyPixelFormat::RGB10 ||
                            m_activePixelFormat == TsyPixelFormat::RGB12;
    return deepPixels && !isStandardDefinition(m_activeResolution);
}

void InputSettings::setActiveVideoInput(int32_t code)
{
    // A code that is not offered is dropped without a signal, and the current choice stays. The
    // setters for resolution, pixel format, sync source and audio input do the same, so their
    // lists must be filled before a stored choice is applied.
    if (offers(m_videoInputs, code))
        storeAndNotify(this, m_activeVideoInput, code, &InputSettings::activeVideoInputChanged);
}

void InputSettings::setActiveResolution(int32_t code)
{
    if (offers(m_resolutions, code))
        storeAndNotify(this, m_activeResolution, code, &InputSettings::activeResolutionChanged);
}

void InputSettings::setActiveFrameRate(int32_t code)
{
    // Unlike its neighbours, this checks the resolution and rate as a pair instead of looking in
    // m_frameRates. The resolution therefore has to be set before the rate; in the other order the
    // rate is judged against the old resolution.
    if (hasInputParams(m_activeResolution, code))
        storeAndNotify(this, m_activeFrameRate, code, &InputSettings::activeFrameRateChanged);
}

void InputSettings::setPsf(bool psf)
{
    m_psf = psf;
    // The flag has no signal of its own. Borrowing this one also rebuilds the pixel formats and
    // raises both summaries, even when the flag did not change.
    emit activeFrameRateChanged();
}

void InputSettings::setActivePixelFormat(int32_t code)
{
    if (offers(m_pixelFormats, code))
        storeAndNotify(this, m_activePixelFormat, code, &InputSettings::activePixelFormatChanged);
}

void InputSettings::setActiveSyncSource(int32_t code)
{
    if (offers(m_syncSources, code))
        storeAndNotify(this, m_activeSyncSource, code, &InputSettings::activeSyncSourceChanged);
}

void InputSettings::setActiveAudioInput(int32_t code)
{
    if (!offers(m_audioInputSources, code) || code == m_activeAudioInput)
        return;
    m_activeAudioInput = code;
    // Done before the signal, so that listeners find a complete set of delays. resize() keeps the
    // values already there, adds zeros up to kAudioDelayCount and cuts whatever lies beyond it.
    m_audioDelays.resize(kAudioDelayCount, 0);
    emit activeAudioInputChanged();
}

bool InputSettings::isAnalogAudioSourceAvailable(int32_t code)
{
    const std::shared_ptr<AnalogAudioEngine> engine = analogAudioEngine();
    // The order matters: a code of zero or below is refused first, and the engine, which may be
    // null, is tested before it is asked.
    return code > 0 && engine && engine->isDevicePresent(code);
}

void InputSettings::setActiveAnalogAudioSource(int32_t code)
{
    // Asks the engine directly and not m_analogSources, so a choice can be applied before
    // initAnalogAudioSources() has built that list.
    if (isAnalogAudioSourceAvailable(code))
        storeAndNotify(this, m_activeAnalogAudioSource, code, &InputSettings::activeAnalogAudioSourceChanged);
}

void InputSettings::setDolbyEEnabled(bool enabled)
{
    storeAndNotify(this, m_dolbyEEnabled, enabled, &InputSettings::dolbyEChanged);
}

void InputSettings::setDolbyEMask(uint mask)
{
    storeAndNotify(this, m_dolbyEMask, mask, &InputSettings::dolbyEChanged);
}

void InputSettings::setFrameDropBehavior(FrameDropBehavior behavior)
{
    storeAndNotify(this, m_frameDropBehavior, behavior, &InputSettings::frameDropBehaviorChanged);
}

void InputSettings::setAspectRatio(const QString& aspectRatio)
{
    // Written out because the signal carries the new text. The comparison keeps an equal value
    // from emitting.
    if (m_aspectRatio == aspectRatio)
        return;
    m_aspectRatio = aspectRatio;
    emit aspectRatioChanged(aspectRatio);
}

// The generator setters from here to setFrequency() store and emit without comparing, so even an
// equal value sends its signal. For those in the generator list of connectSummaryRelays(), that
// also means settingsChanged and inputNeedUpdate.
void InputSettings::setEnabledSignalGenerator(bool enabled)
{
    m_enabledSignalGenerator = enabled;
    emit enabledSignalGeneratorChanged();
}

void InputSettings::setAudioFilePath(const QString& path)
{
    m_audioFilePath = path;
    emit audioFilePathChanged();
}

void InputSettings::setPictureFilePath(const QString& path)
{
    m_pictureFilePath = path;
    emit pictureFilePathChanged();
}

void InputSettings::setSequenceFilesPath(const QString& path)
{
    m_sequenceFilesPath = path;
    emit sequenceFilesPathChanged();
}

void InputSettings::setPicture(int picture)
{
    m_picture = picture;
    emit pictureChanged();
}

void InputSettings::loadPicture(const char* key, int picture)
{
    // The range check belongs to loading only: a refused number leaves the current picture and
    // emits nothing, while setPicture() takes its argument as it comes.
    if (acceptLoadedValue(key, picture, 0, kLastPicture))
        setPicture(picture);
}

void InputSettings::setEnabledTone(bool enabled)
{
    m_enabledTone = enabled;
    emit enabledToneChanged();
}

void InputSettings::setDropFrame(bool dropFrame)
{
    m_dropFrame = dropFrame;
    emit dropFrameChanged();
}

void InputSettings::setDuration(float duration)
{
    m_duration = duration;
    emit durationChanged();
}

void InputSettings::setFrequency(float frequency)
{
    m_frequency = frequency;
    emit frequencyChanged();
}

void InputSettings::setHdr(bool hdr)
{
    storeAndNotify(this, m_hdr, hdr, &InputSettings::hdrChanged);
}

void InputSettings::setHdrTransferPQ(bool pq)
{
    storeAndNotify(this, m_hdrTransferPQ, pq, &InputSettings::hdrTransferPQChanged);
}

void InputSettings::setHdrMatrixConst(bool constant)
{
    storeAndNotify(this, m_hdrMatrixConst, constant, &InputSettings::hdrMatrixConstChanged);
}

int InputSettings::audioDelay(uint index) const
{
    // An index past the list reads as 0, the same as no delay. A negative number passed in becomes
    // a very large unsigned one and fails this test too.
    return index < m_audioDelays.size() ? m_audioDelays[index] : 0;
}

void InputSettings::setAudioDelay(uint index, int val)
{
    // The index is tested first, so the list never grows here; setAudioDelays() and
    // setActiveAudioInput() are what size it. Nothing is emitted.
    if (index < m_audioDelays.size() && acceptLoadedValue("audioDelay", val, 0, kMaxAudioDelayMs))
        m_audioDelays[index] = val;
}

bool InputSettings::isAudioDelaysSet() const
{
    return std::any_of(m_audioDelays.begin(), m_audioDelays.end(), [](int32_t delay) { return delay > 0; });
}

void InputSettings::setAudioDelays(std::vector<int32_t> delays)
{
    m_audioDelays = std::move(delays);
    // A short list is padded with zeros so that every index below kAudioDelayCount can be set
    // afterwards. A longer one is kept whole until the next change of audio input cuts it.
    if (m_audioDelays.size() < kAudioDelayCount)
        m_audioDelays.resize(kAudioDelayCount, 0);
}

void InputSettings::setToneSettings(int index, char val)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
    // index out of range is ignored, and toneSettings() answers 0 for it.
    if (index >= 0 && size_t(index) < kGeneratorChannels)
        m_tones[size_t(index)] = int8_t(val);
}

char InputSettings::toneSettings(int index) const
{
    return index >= 0 && size_t(index) < kGeneratorChannels ? char(m_tones[size_t(index)]) : char(0);
}

void InputSettings::setBreakSettings(int index, bool val)
{
    if (index >= 0 && size_t(index) < kGeneratorChannels)
        m_breaks[size_t(index)] = val;
}

bool InputSettings::breakSettings(int index) const
{
    return index >= 0 && size_t(index) < kGeneratorChannels && m_breaks[size_t(index)];
}

bool InputSettings::muteSettings(size_t index) const
{
    return index < kGeneratorChannels && m_mutes[index];
}

void InputSettings::setMuteSettings(size_t index, bool val)
{
    if (index >= kGeneratorChannels)
        return;
    m_mutes[index] = val;
    // The mutes have no signal of their own and use the tone's, which is in the generator list and
    // so raises both summaries.
    emit enabledToneChanged();
}

void InputSettings::initVideoInputs()
{
    const CardCapabilities* card = firstVideoDevice();
    // Without a card the old list and choice stay and no signal goes out. The other functions that
    // fill a list from the card begin the same way.
    if (!card)
        return;
    m_videoInputs.clear();
    using namespace TsyVideoInput;
    for (TessarayVideoInput input : {Sdi, SdiDual, Sdi3D, Hdmi, Hdmi3D, Component, Composite})
        if (card->supportsVideoInput(input))
            m_videoInputs.push_back(input);
    // Only SDI is a fall-back: without it the operator picks an input.
    if (!offers(m_videoInputs, m_activeVideoInput) && offers(m_videoInputs, Sdi))
        storeAndNotify(this, m_activeVideoInput, Sdi, &InputSettings::activeVideoInputChanged);
    // Sent after the active input has been settled, and sent even when the list came out the same,
    // so the model reads a list and a choice that belong together.
    emit supportedVideoInputsChanged();
}

void InputSettings::initResolutions()
{
    const CardCapabilities* card = firstVideoDevice();
    if (!card)
        return;
    m_resolutions.clear();
    // The order is that of the offered list and, with the largest pictures first, also the order
    // in which a replacement is looked for below.
    for (TessarayResolution_t resolution :
         {TsyResolution::DCI4K, TsyResolution::UHD, TsyResolution::DCI2K, TsyResolution::HD1080p,
          TsyResolution::HD1080i, TsyResolution::HD720p, TsyResolution::PAL, TsyResolution::PALp, TsyResolution::NTSC,
          TsyResolution::NTSCp})
        if (card->supportsResolution(m_activeVideoInput, resolution))
            m_resolutions.push_back(resolution);
    // A card may list a resolution it takes at no frame rate at all; a channel left on one
    // would capture nothing, so the first resolution the card has a rate for is taken instead.
    const auto capturable = [this, card](TessarayResolution_t resolution) {
        // frameRatesOf() gives the rates to try for a resolution; the card is then asked about
        // each one together with the active input.
        const std::vector<TessarayFramerate_t> rates = frameRatesOf(resolution);
        return std::any_of(rates.begin(), rates.end(), [&](TessarayFramerate_t rate) {
            return card->supportsFrameRate(m_activeVideoInput, resolution, rate);
        });
    };
    const bool offered = offers(m_resolutions, m_activeResolution);
    if (!offered || !capturable(m_activeResolution)) {
        // If the card lists DCI 4K without a rate and UHD with one, UHD is taken although DCI 4K
        // comes first. If no resolution has a rate, an offered choice stays, one not offered gives
        // way to the first in the list, and an empty list changes nothing.
        const auto first = std::find_if(m_resolutions.begin(), m_resolutions.end(), capturable);
        if (first != m_resolutions.end())
            storeAndNotify(this, m_activeResolution, *first, &InputSettings::activeResolutionChanged);
        else if (!offered && !m_resolutions.empty())
            storeAndNotify(this, m_activeResolution, m_resolutions.front(), &InputSettings::activeResolutionChanged);
    }
    emit supportedResolutionsChanged();
}

void InputSettings::initFrameRates()
{
    const CardCapabilities* card = firstVideoDevice();
    if (!card)
        return;
    std::vector<TessarayFramerate_t> candidates = frameRatesOf(m_activeResolution);
    // Sorting puts the lowest code in front, and the front is the replacement below. With 25 (code
    // 2) and 50 (code 5) accepted, a rate that is not offered becomes 25.
    std::sort(candidates.begin(), candidates.end());
    m_frameRates.clear();
    for (TessarayFramerate_t rate : candidates)
        if (card->supportsFrameRate(m_activeVideoInput, m_activeResolution, rate))
            m_frameRates.push_back(rate);
    if (!offers(m_frameRates, m_activeFrameRate)) {
        // An empty list gives -1, which must pass the same hasInputParams() test as a real rate
        // before it is stored.
        const TessarayFramerate_t candidate = m_frameRates.empty() ? -1 : m_frameRates.front();
        if (hasInputParams(m_activeResolution, candidate))
            storeAndNotify(this, m_activeFrameRate, candidate, &InputSettings::activeFrameRateChanged);
    }
    emit supportedFrameRatesChanged();
}

void InputSettings::initPixelFormats()
{
    const CardCapabilities* card = firstVideoDevice();
    if (!card)
        return;
    m_pixelFormats.clear();
    // The order decides the replacement: YUV8 if the card takes it, then YUV10, then RGB10. Raw is
    // added after them, so it is chosen by itself only when none of the three is offered.
    for (TessarayPixelFormat_t format : {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10})
        if (card->supportsPixelFormat(m_activeVideoInput, m_activeResolution, m_activeFrameRate, format))
            m_pixelFormats.push_back(format);
    // The camera raw signal is the only picture of the raw mode's dual-link input, and a format
    // of that mode alone: elsewhere nothing records it.
    if (isSyscfgRaw() &&
        card->supportsPixelFormat(m_activeVideoInput, m_activeResolution, m_activeFrameRate, TsyPixelFormat::ARRIRAW))
        m_pixelFormats.push_back(TsyPixelFormat::ARRIRAW);
    if (!offers(m_pixelFormats, m_activePixelFormat) && !m_pixelFormats.empty())
        storeAndNotify(this, m_activePixelFormat, m_pixelFormats.front(), &InputSettings::activePixelFormatChanged);
    emit supportedPixelFormatsChanged();
}

void InputSettings::initSyncSources()
{
    const CardCapabilities* card = firstVideoDevice();
    if (!card)
        return;
    m_syncSources.clear();
    // Genlock comes first and is therefore the replacement whenever the card supports it.
    for (TessaraySyncSource source : {kGenlock, kSdiA, kSdiB})
        if (card->supportsSyncSource(source))
            m_syncSources.push_back(source);
    if (!offers(m_syncSources, m_activeSyncSource) && !m_syncSources.empty())
        storeAndNotify(this, m_activeSyncSource, m_syncSources.front(), &InputSettings::activeSyncSourceChanged);
    emit supportedSyncSourcesChanged();
}

void InputSettings::initAudioInputs()
{
    const CardCapabilities* card = firstVideoDevice();
    if (!card)
        return;
    const auto accepts = [card](TessarayAudioInput input) { return card->supportsAudioInput(input); };
    // Off is offered whatever the card supports, so the list is never empty, front() below is
    // valid, and audio falls back to off.
    m_audioInputSources = {kAudioOff};
    // Each group adds at most one entry, the one with the most channels. A card that takes SDI
    // with 8 and 2 channels but not 16 shows only the 8-channel entry.
    appendFirstAccepted(m_audioInputSources, {kSdi16ch, kSdi8ch, kSdi2ch}, accepts);
    appendFirstAccepted(m_audioInputSources, {kBalanced}, accepts);
    appendFirstAccepted(m_audioInputSources, {kAes8ch, kAes4ch, kAes2ch}, accepts);
    // Analog audio comes from the system's own audio devices, not from the card.
    if (analogAudioEngine())
        m_audioInputSources.push_back(kAnalog);
    // Goes through the setter, unlike the other fall-backs, so that the delays are brought to full
    // size as well.
    if (!offers(m_audioInputSources, m_activeAudioInput))
        setActiveAudioInput(m_audioInputSources.front());
    emit supportedAudioInputsChanged();
}

void InputSettings::initAnalogAudioSources()
{
    // No card is asked here, because these devices belong to the system. The constructor does not
    // run this function, so the list and the choice stay as declared until something calls it.
    m_analogSources.clear();
    for (TessarayAnalogAudioDevice device : kAnalogDevices)
        if (isAnalogAudioSourceAvailable(device))
            m_analogSources.push_back(device);
    // If no device is present the old choice is kept, so it can still name a device that is not
    // there.
    if (!isAnalogAudioSourceAvailable(m_activeAnalogAudioSource) && !m_analogSources.empty())
        storeAndNotify(this, m_activeAnalogAudioSource, m_analogSources.front(),
                       &InputSettings::activeAnalogAudioSourceChanged);
    emit supportedAnalogAudioSourcesChanged();
}
