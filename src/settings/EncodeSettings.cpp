/*
 * Holds one encoder's settings and keeps them in step with the channel's input through signals.
 * The constructor builds three list models and wires two groups of connections: reactions, which
 * rebuild the choice lists when something they depend on changes, and relays, which turn single
 * change signals into settingsChanged. Simple setters hand a member, its new value and its signal
 * to storeAndNotify, so one call can run through rebuilds, models and relays before it returns.
 * The input is a plain pointer read on demand, so it must stay valid while setters and slots can
 * run.
 */
#include "settings/EncodeSettings.h"

#include "settings/InputSettings.h"
#include "settings/StoreAndNotify.h"

#include "base/SystemInfo.h"
#include "utils/FrameRate.h"
#include "utils/InputParamsDB.h"
#include "utils/MediaCodeTexts.h"
#include "utils/QualityTexts.h"
#include "utils/Syscfg.h"

#include <cmath>

namespace {

QString qtText(const std::string& s)
{
    return QString::fromStdString(s);
}

// The scan the segment minimum assumes: NTSC is interlaced except at the film rates.
bool segmentRuleInterlaced(int32_t resolution, int32_t rate)
{
    // PAL and 1080i count as interlaced at any rate; a resolution named in neither test counts as
    // progressive.
    if (resolution == TsyResolution::PAL || resolution == TsyResolution::HD1080i)
        return true;
    return resolution == TsyResolution::NTSC && rate != TsyRate::Fps23_98 && rate != TsyRate::Fps24;
}

// Covers both the interlaced and the progressive ("p") codes; onInputSettingsChanged uses it to
// decide whether analog captions may stay.
bool isStandardDefinition(int32_t resolution)
{
    return resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL ||
           resolution == TsyResolution::NTSCp || resolution == TsyResolution::PALp;
}

} // namespace

// The models are created before connectReactions, which calls follow() on them. The choice lists
// are still empty here, and no rebuild is run from the constructor.
EncodeSettings::EncodeSettings(InputSettings* input, const EncoderDescriptor& descriptor, QObject* parent)
    : QObject(parent), m_input(input), m_descriptor(descriptor), m_dppMetadata(new DPPMetadataSettings(this))
{
    m_dppMetadata->timecodesSettings()->timecodesModel()->setTimebase(m_input->timebase());
    m_codecModel = makeChoiceListModel(this, m_codecs, &EncodeSettings::m_activeCodec,
                                       &EncodeSettings::setActiveCodec, codecToString);
    // A quality's text depends on the codec too, so the lambda reads m_activeCodec at each call
    // instead of capturing the code present now.
    m_qualityModel = makeChoiceListModel(this, m_qualities, &EncodeSettings::m_activeQuality,
                                         &EncodeSettings::setActiveQuality,
                                         [this](int32_t quality) { return qualityToString(quality, m_activeCodec); });
    m_wrapperModel = makeChoiceListModel(this, m_wrappers, &EncodeSettings::m_activeWrapper,
                                         &EncodeSettings::setActiveWrapper, wrapperToLongString);
    // Reactions must be connected before relays: with the two calls swapped, settingsChanged would
    // reach listeners while the lists still belonged to the old codec.
    connectReactions();
    connectSummaryRelays();
}

// The order of the connections is part of the behaviour: Qt runs one signal's slots in the
// order they were connected, so a new codec rebuilds the qualities, converter resolutions and
// wrappers before the codec model refreshes and before settingsChanged goes out.
void EncodeSettings::connectReactions()
{
    using Slot = void (EncodeSettings::*)();
    // Connects the slots one by one in list order, so the order inside each brace list below is
    // the order in which they run.
    const auto react = [this](auto sender, void (InputSettings::*signal)(), std::initializer_list<Slot> reactions) {
        for (Slot slot : reactions)
            connect(sender, signal, this, slot);
    };
    react(m_input, &InputSettings::activeVideoInputChanged,
          {&EncodeSettings::initCodecs, &EncodeSettings::initQualities, &EncodeSettings::initConverterResolutions,
           &EncodeSettings::initWrappers});
    // The caption check comes first, and the segment minimum is refreshed last because it depends
    // on both resolution and rate.
    react(m_input, &InputSettings::activeResolutionChanged,
          {&EncodeSettings::onInputSettingsChanged, &EncodeSettings::initQualities,
           &EncodeSettings::initConverterResolutions, &EncodeSettings::initWrappers,
           &EncodeSettings::refreshSegmentDuration});
    react(m_input, &InputSettings::activeFrameRateChanged,
          {&EncodeSettings::initQualities, &EncodeSettings::initConverterResolutions,
           &EncodeSettings::refreshSegmentDuration});
    react(m_input, &InputSettings::activePixelFormatChanged,
          {&EncodeSettings::initQualities, &EncodeSettings::initWrappers});
    react(m_input, &InputSettings::activeAudioInputChanged, {&EncodeSettings::initWrappers});

    // name() is derived from the encoder name and the profile, so a change of either has to
    // announce it.
    connect(this, &EncodeSettings::encoderNameChanged, this, &EncodeSettings::nameChanged);
    connect(this, &EncodeSettings::profileChanged, this, &EncodeSettings::nameChanged);
    for (Slot slot : {&EncodeSettings::initQualities, &EncodeSettings::initConverterResolutions,
                      &EncodeSettings::initWrappers})
        connect(this, &EncodeSettings::activeCodecChanged, this, slot);
    connect(this, &EncodeSettings::frameSizeTypeChanged, this, &EncodeSettings::onFrameSizeTypeChanged);
    // This can close a loop: a new codec rebuilds the converter resolutions, and a new converter
    // resolution rebuilds the codecs. A rebuild that signalled without a real change could
    // therefore recurse without end.
    connect(this, &EncodeSettings::activeConverterResolutionChanged, this, &EncodeSettings::initQualities);
    connect(this, &EncodeSettings::activeConverterResolutionChanged, this, &EncodeSettings::initCodecs);
    connect(this, &EncodeSettings::activeQualityChanged, this, &EncodeSettings::initWrappers);
    // The models follow last, so their views refresh after the rebuilds connected above have run
    // for the same signal.
    m_codecModel->follow(this, &EncodeSettings::supportedCodecsChanged, &EncodeSettings::activeCodecChanged);
    m_qualityModel->follow(this, &EncodeSettings::supportedQualitiesChanged, &EncodeSettings::activeQualityChanged);
    m_wrapperModel->follow(this, &EncodeSettings::supportedWrappersChanged, &EncodeSettings::activeWrapperChanged);
}

// Gives the owner one signal to watch. A new setting whose signal is not listed here does not
// reach settingsChanged by itself.
void EncodeSettings::connectSummaryRelays()
{
    using Signal = void (EncodeSettings::*)();
    for (Signal changed :
         {&EncodeSettings::enabledChanged, &EncodeSettings::encoderNameChanged, &EncodeSettings::activeCodecChanged,
          &EncodeSettings::activeQualityChanged, &EncodeSettings::recordModeChanged,
          &EncodeSettings::activeWrapperChanged, &EncodeSettings::segmentChanged, &EncodeSettings::segmentLimitChanged,
          &EncodeSettings::segmentLimitModeChanged, &EncodeSettings::generateXMLChanged,
          &EncodeSettings::XMLPathChanged, &EncodeSettings::writeKMLChanged, &EncodeSettings::KMLPathChanged,
          &EncodeSettings::CBRChanged, &EncodeSettings::letterboxChanged, &EncodeSettings::anamorphicChanged,
          &EncodeSettings::closedCaptionsChanged, &EncodeSettings::frameSizeTypeChanged}) {
        connect(this, changed, this, &EncodeSettings::settingsChanged);
    }
    connect(m_dppMetadata, &DPPMetadataSettings::DPPMetadataChanged, this, &EncodeSettings::settingsChanged);
    for (Signal changed : {&EncodeSettings::useMxfClipFoldersChanged, &EncodeSettings::isBigEndianTypeChanged,
                           &EncodeSettings::useHighFPSChanged, &EncodeSettings::isTopFirstChanged,
                           &EncodeSettings::ewcEnabledChanged, &EncodeSettings::AAFPathChanged,
                           &EncodeSettings::CCLineChanged})
        connect(this, changed, this, &EncodeSettings::settingsChanged);
    // The profile is tested once, at construction. update4KProfile may later rename it to "UHD",
    // but the connection stays, so the name can change back to "4K". Being connected after the
    // reactions, it runs once they have rebuilt the lists.
    if (m_descriptor.profile == "4K")
        connect(m_input, &InputSettings::activeResolutionChanged, this, &EncodeSettings::update4KProfile);
}

// An encoder without a name of its own shows its profile, which for a 4K encoder changes with the
// input resolution.
QString EncodeSettings::name() const
{
    return qtText(m_encoderName.empty() ? m_descriptor.profile : m_encoderName);
}

QString EncodeSettings::codec() const
{
    return qtText(codecToString(m_activeCodec));
}

QString EncodeSettings::shortCodec() const
{
    return qtText(codecToShortString(m_activeCodec));
}

QString EncodeSettings::shortQuality() const
{
    return qtText(qualityToShortString(m_activeQuality));
}

QString EncodeSettings::wrapper() const
{
    return qtText(wrapperToLongString(m_activeWrapper));
}

QString EncodeSettings::shortWrapper() const
{
    return qtText(wrapperToString(m_activeWrapper));
}

// The audio layout text is derived from the wrapper alone, which is why the property notifies with
// activeWrapperChanged.
QString EncodeSettings::audioType() const
{
    return qtText(audioLayoutToString(m_activeWrapper));
}

void EncodeSettings::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &EncodeSettings::enabledChanged);
}

void EncodeSettings::setEncoderName(const std::string& name)
{
    storeAndNotify(this, m_encoderName, name, &EncodeSettings::encoderNameChanged);
}

void EncodeSettings::setSegmentModeInt(int mode)
{
    storeAndNotify(this, m_segmentMode, mode, &EncodeSettings::segmentChanged);
}

// The minimum is the frame rate rounded up to a whole number, times 30 seconds. At 29.97 fps that
// is 30 * 30 = 900 frames: a request for 500 or 0 stores 900, while 2000 is kept.
// refreshSegmentDuration passes the stored value through here again when the input changes, which
// can raise it but never lower it.
void EncodeSettings::setSegmentDuration(uint frames)
{
    const int32_t resolution = m_input->activeResolution();
    const int32_t rate = m_input->activeFrameRate();
    const float fps = float(frameRateToFps(rate, segmentRuleInterlaced(resolution, rate)));
    const uint minimum = uint(std::ceil(fps)) * 30;
    storeAndNotify(this, m_segmentDuration, frames < minimum ? minimum : frames, &EncodeSettings::segmentChanged);
}

void EncodeSettings::setSegmentLimitMode(bool limited)
{
    storeAndNotify(this, m_segmentLimitMode, limited, &EncodeSettings::segmentLimitModeChanged);
}

void EncodeSettings::setSegmentLimit(uint limit)
{
    storeAndNotify(this, m_segmentLimit, limit, &EncodeSettings::segmentLimitChanged);
}

void EncodeSettings::setGenerateXML(XmlMode mode)
{
    storeAndNotify(this, m_generateXML, mode, &EncodeSettings::generateXMLChanged);
}

void EncodeSettings::setOverrideXMLPath(bool override)
{
    storeAndNotify(this, m_overrideXMLPath, override, &EncodeSettings::XMLPathChanged);
}

// Leaves the override switch alone, unlike setAAFPath; the path and its switch share one signal.
void EncodeSettings::setXMLPath(const std::string& path)
{
    storeAndNotify(this, m_XMLPath, path, &EncodeSettings::XMLPathChanged);
}

void EncodeSettings::setKMLMode(int mode)
{
    storeAndNotify(this, m_KMLMode, mode, &EncodeSettings::writeKMLChanged);
}

// Shares writeKMLChanged with the mode, so listeners to that signal must expect either value to
// have changed.
void EncodeSettings::setKMLInterval(uint frames)
{
    storeAndNotify(this, m_KMLInterval, frames, &EncodeSettings::writeKMLChanged);
}

void EncodeSettings::setOverrideKMLPath(bool override)
{
    storeAndNotify(this, m_overrideKMLPath, override, &EncodeSettings::KMLPathChanged);
}

void EncodeSettings::setKMLPath(const std::string& path)
{
    storeAndNotify(this, m_KMLPath, path, &EncodeSettings::KMLPathChanged);
}

void EncodeSettings::setCBR(bool cbr)
{
    storeAndNotify(this, m_CBR, cbr, &EncodeSettings::CBRChanged);
}

void EncodeSettings::setLetterbox(bool letterbox)
{
    storeAndNotify(this, m_letterbox, letterbox, &EncodeSettings::letterboxChanged);
}

void EncodeSettings::setAnamorphic(bool anamorphic)
{
    storeAndNotify(this, m_anamorphic, anamorphic, &EncodeSettings::anamorphicChanged);
}

// Only the reported value is masked. With StandardCaptions stored, SeekRecord reads as NoCaptions
// and a return to NormalRecord reads as StandardCaptions again.
EncodeSettings::QmlCaptionsMode EncodeSettings::closedCaptions() const
{
    return recPause() ? NoCaptions : m_captionsMode;
}

void EncodeSettings::setClosedCaptions(QmlCaptionsMode mode)
{
    if (!recPause())
        setCaptionsMode(mode);
}

// Writes in every record mode, so callers that must respect the mask go through setClosedCaptions
// instead.
void EncodeSettings::setCaptionsMode(QmlCaptionsMode mode)
{
    storeAndNotify(this, m_captionsMode, mode, &EncodeSettings::closedCaptionsChanged);
}

void EncodeSettings::setCCLine(int line)
{
    storeAndNotify(this, m_CCLine, line, &EncodeSettings::CCLineChanged);
}

void EncodeSettings::setBigEndianType(bool bigEndian)
{
    storeAndNotify(this, m_bigEndianType, bigEndian, &EncodeSettings::isBigEndianTypeChanged);
}

void EncodeSettings::setTopFirst(bool topFirst)
{
    storeAndNotify(this, m_isTopFirst, topFirst, &EncodeSettings::isTopFirstChanged);
}

void EncodeSettings::setEwcEnabled(bool enabled)
{
    storeAndNotify(this, m_ewcEnabled, enabled, &EncodeSettings::ewcEnabledChanged);
}

void EncodeSettings::setMultiResCheckIn(bool enabled)
{
    storeAndNotify(this, m_multiResCheckIn, enabled, &EncodeSettings::multiResCheckInChanged);
}

void EncodeSettings::setFrameSizeType(EncodedFrameSize type)
{
    storeAndNotify(this, m_frameSizeType, type, &EncodeSettings::frameSizeTypeChanged);
}

void EncodeSettings::setUseMxfClipFolders(bool use)
{
    storeAndNotify(this, m_useMxfClipFolders, use, &EncodeSettings::useMxfClipFoldersChanged);
}

void EncodeSettings::setUseHighFPS(bool use)
{
    storeAndNotify(this, m_useHighFPS, use, &EncodeSettings::useHighFPSChanged);
}

void EncodeSettings::setOverrideAAFPath(bool override)
{
    storeAndNotify(this, m_overrideAAFPath, override, &EncodeSettings::AAFPathChanged);
}

void EncodeSettings::setAAFPath(const std::string& path)
{
    // An unchanged path returns here and leaves the override as it was.
    if (path == m_AAFPath)
        return;
    // The path is stored before the override is switched on, so a listener woken by the override's
    // own signal already reads the new path.
    m_AAFPath = path;
    setOverrideAAFPath(true);
    emit AAFPathChanged();
}

void EncodeSettings::setRecordMode(QmlRecordMode mode)
{
    if (mode == m_recordMode)
        return;
    // Worked out before m_recordMode is overwritten, since it needs the old mode as well as the
    // new. NormalRecord to SeekRecord gives false; InsertRecord to NormalRecord gives true.
    const bool insertChanges = mode == InsertRecord || m_recordMode == InsertRecord;
    m_recordMode = mode;
    // Runs after the new mode is stored, so the rebuild sees it, and before recordModeChanged, so
    // listeners find the codecs already rebuilt.
    if (insertChanges)
        initCodecs();
    emit recordModeChanged();
}

bool EncodeSettings::isLutBurnAvailable() const
{
    return m_descriptor.isProxy || (isVjMachine() && isSyscfgSingle());
}

// Judges the count against the active wrapper, and for MOV also the codec: 16 channels pass in MOV
// unless the codec is one of the two H264 codes, which stop at 8. Wrappers without a case, and -1
// for no wrapper, accept any count.
bool EncodeSettings::isValidNumAudioChannels(int numChannels) const
{
    switch (m_activeWrapper) {
    case TsyWrapper::MOV:
        return numChannels <= 8 || (m_activeCodec != TsyCodec::H264Cpu && m_activeCodec != TsyCodec::H264Gpu);
    case TsyWrapper::MP4: return numChannels <= 2;
    case TsyWrapper::MOVWav: return numChannels >= 1;
    case TsyWrapper::DPP: return numChannels == 4 || numChannels == 16;
    case TsyWrapper::MOV2And51: return numChannels == 8;
    // Channels go in pairs here, so 6 passes and 5 does not; 0 passes too.
    case TsyWrapper::OP1aStereo: return numChannels % 2 == 0;
    default: return true;
    }
}

// For an encoder scaled by 2 the frame size also picks the converter resolution: Normal takes
// DCI2K, while Cropped and Letterbox both take HD1080p.
void EncodeSettings::onFrameSizeTypeChanged()
{
    if (m_descriptor.frameSizeScale == 2) {
        const int32_t candidate = m_frameSizeType == Normal ? TsyResolution::DCI2K : TsyResolution::HD1080p;
        // The candidate is skipped when the input parameters have no entry for it at the present
        // rate. It is compared with the resolution in effect, which can differ from the stored
        // member.
        if (hasInputParams(candidate, m_input->activeFrameRate()) && candidate != activeConverterResolution()) {
            m_activeConverterResolution = candidate;
            emit activeConverterResolutionChanged();
        }
    }
    // Needed for other scales and for an unchanged resolution, where no
    // activeConverterResolutionChanged has triggered the rebuild.
    initQualities();
}

// UHD input renames the profile to "UHD" and selects Cropped; DCI4K restores "4K" and Normal. Any
// other resolution keeps the last profile and frame size.
void EncodeSettings::update4KProfile()
{
    const int32_t resolution = m_input->activeResolution();
    if (resolution == TsyResolution::DCI4K || resolution == TsyResolution::UHD) {
        const bool uhd = resolution == TsyResolution::UHD;
        m_descriptor.profile = m_descriptor.shortProfile = uhd ? "UHD" : "4K";
        // The profile is set first, because this call can run onFrameSizeTypeChanged and
        // settingsChanged listeners at once.
        setFrameSizeType(uhd ? Cropped : Normal);
    }
    emit profileChanged();
    // The encoder name itself has not changed, but this signal is relayed to settingsChanged and
    // profileChanged is not, so it carries the profile change to the owner.
    emit encoderNameChanged();
}

// AnalogToDigital captions are kept only with a standard-definition input: going from PAL to
// HD1080i in NormalRecord stores NoCaptions, and going back to PAL does not bring the old mode
// back.
void EncodeSettings::onInputSettingsChanged()
{
    if (m_captionsMode == AnalogToDigital && !isStandardDefinition(m_input->activeResolution()) && !recPause())
        setCaptionsMode(NoCaptions);
}
