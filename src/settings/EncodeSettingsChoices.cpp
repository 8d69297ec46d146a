// The choices of an encoder: which codecs, converter resolutions, qualities and wrappers it
// offers for the present input, in which order, and what the active value falls back to when
// its list no longer offers it. A codec is offered only with a quality the encoder-quality
// table lists for the input and its encoder codes, and a quality only with a stored name and with
// a wrapper that carries it and whose writer records it at the input's raster,
// so that every choice the lists show can be recorded.

#include "settings/EncodeSettings.h"

#include "settings/InputSettings.h"
#include "settings/OfferedCodes.h"
#include "settings/StoreAndNotify.h"
#include "settings/VideoInputCodes.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "utils/EncoderQualityTable.h"
#include "utils/InputParamsDB.h"
#include "utils/PrefsFlags.h"
#include "utils/Syscfg.h"

#include <algorithm>
#include <set>

namespace {

using namespace TsyCodec;

constexpr int32_t kProRes4444 = 104;
constexpr int32_t kDnx75 = 1003;
constexpr int32_t kDnx290 = 1013;
constexpr int32_t kDnx444 = 1022;
constexpr int32_t kXdcamHd422_1920 = 1139;
constexpr int32_t kXdcamHd422_1280 = 1140;
constexpr int32_t kAvcIntra100 = 1201;
constexpr int32_t kDvcPro25 = 1300;
constexpr int32_t kDvcPro50 = 1301;
constexpr int32_t kFirstAvidH264 = 1472; // the Avid H.264 qualities run to 1477

// The order in which the wrappers are offered.
constexpr TessarayWrapper kWrapperOrder[] = {
    TsyWrapper::AvidMXF,    TsyWrapper::MXFInterplay, TsyWrapper::MOV,         TsyWrapper::MOVMono,
    TsyWrapper::MOVDiscrete, TsyWrapper::MOVWav,      TsyWrapper::MOV2And51,   TsyWrapper::OP1aMXF,
    TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved, TsyWrapper::MP4,      TsyWrapper::DPX,
    TsyWrapper::DPXHeadRange, TsyWrapper::AVI,        TsyWrapper::DPP,         TsyWrapper::AS02,
};

bool isOneOf(int32_t code, std::initializer_list<int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool isH264(int32_t codec)
{
    return codec == H264Cpu || codec == H264Gpu;
}

EncodeSettings::RecordableChoices& recordable()
{
    static EncodeSettings::RecordableChoices choices;
    return choices;
}

// The encoders whose active codec is uncompressed. Journaling is off while there is one, so
// an encoder choosing another codec does not switch it back on under one that records
// uncompressed pictures.
std::set<const EncodeSettings*>& uncompressedEncoders()
{
    static std::set<const EncodeSettings*> encoders;
    return encoders;
}

} // namespace

void EncodeSettings::setRecordableChoices(RecordableChoices choices)
{
    recordable() = std::move(choices);
}

EncodeSettings::~EncodeSettings()
{
    uncompressedEncoders().erase(this);
}

void EncodeSettings::followJournal()
{
    if (m_activeCodec == Uncompressed)
        uncompressedEncoders().insert(this);
    else
        uncompressedEncoders().erase(this);
    setJournalEnabled(uncompressedEncoders().empty());
}

int32_t EncodeSettings::resolutionInEffect() const
{
    const int32_t converter = activeConverterResolution();
    return converter != -1 ? converter : m_input->activeResolution();
}

void EncodeSettings::setActiveCodec(int32_t code)
{
    const bool masterOnly = code == AVCIntra || code == XAVC;
    if (offers(m_codecs, code) && (m_descriptor.isMaster || !masterOnly) && code != m_activeCodec) {
        m_activeCodec = code;
        followJournal();
        emit activeCodecChanged();
    }
}

void EncodeSettings::initCodecs()
{
    m_codecs.clear();
    const bool raw = isSyscfgRaw();
    const bool insert = m_recordMode == InsertRecord;
    const auto add = [this](int32_t codec, bool when = true) {
        if (when)
            m_codecs.push_back(codec);
    };
    if (m_descriptor.isH264Only) {
        add(m_descriptor.useGpu ? H264Gpu : H264Cpu);
    } else if (m_descriptor.frameSizeScale >= 3) {
        m_codecs = {ProRes, DNxHR, DPX};
        add(CineForm, !insert);
        add(XAVC, m_descriptor.isMaster);
    } else if (m_descriptor.frameSizeScale == 1 && m_descriptor.isProxy) {
        // The GPU's H.264 codes every raster, also the 4K and UHD ones the processor's does not
        // code on most machines: without it such a proxy would have nothing to record.
        add(H264Cpu, !insert);
        add(H264Gpu, !insert);
    } else {
        if (!raw) {
            const int32_t resolution = resolutionInEffect();
            const bool fourK = resolution == TsyResolution::DCI4K || resolution == TsyResolution::UHD;
            m_codecs = {fourK ? DNxHR : DNxHD, ProRes, XDCAM, DPX};
            for (int32_t codec : {H264Gpu, H264Cpu, JFIF})
                add(codec, !insert);
            add(MpegIMX);
            add(AVCIntra, m_descriptor.isMaster);
            add(XAVC, m_descriptor.isMaster);
            add(DV);
            add(Uncompressed);
            add(CineForm, !insert);
        }
        const int32_t videoInput = m_input->activeVideoInput();
        add(CineForm3D, videoInput == TsyVideoInput::Sdi3D || videoInput == TsyVideoInput::Hdmi3D || isSyscfg3d());
        if (raw) {
            add(ARRIRAW);
            add(Uncompressed);
        }
    }
    if (m_descriptor.isProxy && !m_descriptor.isH264Only) {
        for (int32_t codec : {ProResSD, MpegIMX})
            add(codec, !offers(m_codecs, codec));
    }
    std::erase_if(m_codecs, [this](int32_t codec) { return offeredQualities(codec).empty(); });

    const bool keeps = offers(m_codecs, m_activeCodec) &&
                       (m_descriptor.isMaster || (m_activeCodec != AVCIntra && m_activeCodec != XAVC));
    if (!keeps && m_codecs.empty()) {
        // Nothing can be recorded with this input: no codec is chosen rather than a stale one.
        m_activeCodec = -1;
        followJournal();
        emit activeCodecChanged();
    } else if (!keeps) {
        setActiveCodec(m_codecs.front());
    }
    emit supportedCodecsChanged();
}

int32_t EncodeSettings::activeConverterResolution() const
{
    if (m_activeConverterResolution == -1 || m_converterResolutions.empty() ||
        offers(m_converterResolutions, m_activeConverterResolution))
        return m_activeConverterResolution;
    if (m_converterResolutions.size() > 1)
        TSY_LOG("More than one converter resolution supported...");
    return m_converterResolutions.front();
}

void EncodeSettings::initConverterResolutions()
{
    m_converterResolutions.clear();
    if (m_descriptor.frameSizeScale == 2) {
        if (m_input->activeResolution() == TsyResolution::DCI4K)
            m_converterResolutions = {TsyResolution::DCI2K, TsyResolution::HD1080p};
        else if (m_input->activeResolution() == TsyResolution::UHD)
            m_converterResolutions = {TsyResolution::HD1080p};
    }
    const int32_t rate = m_input->activeFrameRate();
    if (activeConverterResolution() != -1 && !hasInputParams(activeConverterResolution(), rate)) {
        m_activeConverterResolution = -1;
        emit activeConverterResolutionChanged();
    }
    if (offers(m_converterResolutions, activeConverterResolution()))
        return;
    const int32_t candidate = m_converterResolutions.empty() ? -1 : m_converterResolutions.front();
    if (candidate != -1 && !hasInputParams(candidate, rate))
        return;
    if (candidate != activeConverterResolution()) {
        m_activeConverterResolution = candidate;
        emit activeConverterResolutionChanged();
    }
}

bool EncodeSettings::acceptsQuality(int32_t codec, int32_t quality) const
{
    const bool tenBitShort = m_input->activePixelFormat() == TsyPixelFormat::YUV10 &&
                             isOneOf(codec, {JFIF, XDCAM, H264Cpu, H264Gpu});
    const bool dnx444Here = isVlOrVjHardware() || codec != DNxHD || quality != kDnx444;
    const bool rgbMode = isSyscfg2i2o3gRgb() || isSyscfg3GRgb();
    const bool rgbQuality = !rgbMode || isOneOf(quality, {kProRes4444, kDnx444, kUncompressedQuality});
    // A proxy records any quality of the table (it also offers the SD codecs for that), so the
    // pixel-format rule of the full-size encoders does not bind it.
    return (m_descriptor.isProxy || !tenBitShort) && dnx444Here && rgbQuality;
}

std::vector<int32_t> EncodeSettings::offeredQualities(int32_t codec) const
{
    std::vector<int32_t> offered;
    if (codec == -1)
        return offered;
    const int32_t resolution = resolutionInEffect();
    const int32_t rate = m_input->activeFrameRate();
    const int32_t pixelFormat = m_input->activePixelFormat();
    const auto& encodes = recordable().encodes;
    for (int32_t quality : qualitiesFor(codec, resolution, rate, pixelFormat)) {
        // A quality without a stored name could not be saved with the project.
        if (!qualityNames.findByValue(quality) || !acceptsQuality(codec, quality) ||
            (encodes && !encodes(codec, quality, resolution, rate, pixelFormat)))
            continue;
        const bool recordable = std::any_of(std::begin(kWrapperOrder), std::end(kWrapperOrder),
                                            [&](int32_t wrapper) { return carries(wrapper, codec, quality); });
        if (recordable)
            offered.push_back(quality);
    }
    return offered;
}

void EncodeSettings::setActiveQuality(int32_t code)
{
    const bool offered = offers(m_qualities, code) || (code == -1 && m_qualities.empty());
    if (offered)
        storeAndNotify(this, m_activeQuality, code, &EncodeSettings::activeQualityChanged);
}

int32_t EncodeSettings::fallbackQuality() const
{
    if (m_qualities.empty())
        return -1;
    // The last offered quality, but a 4:4:4 one only on an RGB input: on a 4:2:2 input it would
    // record colour detail the picture does not have at a multiple of the size.
    const int32_t pixelFormat = m_input->activePixelFormat();
    const bool rgbInput = pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12;
    const auto chosen = std::find_if(m_qualities.rbegin(), m_qualities.rend(), [rgbInput](int32_t quality) {
        return rgbInput || !isOneOf(quality, {kProRes4444, kDnx444});
    });
    return chosen != m_qualities.rend() ? *chosen : m_qualities.back();
}

void EncodeSettings::initQualities()
{
    m_qualities = offeredQualities(m_activeCodec);
    if (m_input->activePixelFormat() == TsyPixelFormat::RGB10 && m_activeCodec == ProRes &&
        offers(m_qualities, kProRes4444))
        storeAndNotify(this, m_activeQuality, kProRes4444, &EncodeSettings::activeQualityChanged);
    const bool inPlace = offers(m_qualities, m_activeQuality) || (m_activeQuality == -1 && m_qualities.empty());
    if (!inPlace)
        storeAndNotify(this, m_activeQuality, fallbackQuality(), &EncodeSettings::activeQualityChanged);
    emit supportedQualitiesChanged();
}

bool EncodeSettings::isWrapperSupported(int32_t code) const
{
    return carries(code, m_activeCodec, m_activeQuality);
}

bool EncodeSettings::carries(int32_t wrapper, int32_t c, int32_t q) const
{
    const int32_t resolution = m_input->activeResolution();
    const int32_t rate = m_input->activeFrameRate();
    const bool p1080HighRate =
        resolution == TsyResolution::HD1080p && (rate == TsyRate::Fps59_94 || rate == TsyRate::Fps60);
    const bool sd = resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL ||
                    resolution == TsyResolution::NTSCp || resolution == TsyResolution::PALp;
    const bool dnxOpAtom = c == DNxHD && q != kDnx290 && !(q == kDnx75 && resolution == TsyResolution::HD1080p);
    const bool movCodec = !isOneOf(c, {JFIF, DPX, J2K, J2KGpu, DNxHR, XAVC, -1}) && !(c == AVCIntra && p1080HighRate) &&
                          !(isH264(c) && q >= kFirstAvidH264);
    bool carried = false;
    switch (wrapper) {
    case TsyWrapper::AvidMXF:
        carried = isOneOf(c, {ProRes, JFIF, XDCAM, MpegIMX, DNxHR}) || dnxOpAtom || (c == AVCIntra && !p1080HighRate) ||
                  (c == DV && q != kDvcPro25 && q != kDvcPro50) ||
                  (c == Uncompressed && !(sd && m_input->activePixelFormat() == TsyPixelFormat::YUV10)) ||
                  (isH264(c) && q >= kFirstAvidH264);
        break;
    case TsyWrapper::MXFInterplay: carried = dnxOpAtom || isOneOf(c, {JFIF, XDCAM, DNxHR}); break;
    case TsyWrapper::MOV: carried = movCodec; break;
    case TsyWrapper::MOVMono:
    case TsyWrapper::MOVDiscrete:
    case TsyWrapper::MOVWav: carried = movCodec && !isH264(c); break;
    case TsyWrapper::MOV2And51: carried = isH264(c) && q < kFirstAvidH264; break;
    case TsyWrapper::OP1aMXF:
    case TsyWrapper::OP1aStereo:
    case TsyWrapper::OP1aInterleaved:
        carried = isOneOf(c, {DNxHD, ProRes, XDCAM, AVCIntra, MpegIMX, J2K, J2KGpu, DNxHR, XAVC});
        break;
    case TsyWrapper::MP4:
        carried = (c == XDCAM && q != kXdcamHd422_1920 && q != kXdcamHd422_1280) || (isH264(c) && q < kFirstAvidH264);
        break;
    case TsyWrapper::DPX:
    case TsyWrapper::DPXHeadRange: carried = c == DPX; break;
    case TsyWrapper::AVI: carried = isOneOf(c, {Uncompressed, CineForm, CineForm3D}); break;
    case TsyWrapper::DPP:
        carried = c == AVCIntra && q == kAvcIntra100 && resolution == TsyResolution::HD1080i && rate == TsyRate::Fps50;
        break;
    case TsyWrapper::AS02: carried = c == J2K || c == J2KGpu; break;
    default: break;
    }
    // The writer is asked at the raster it is given, which a converter may have changed.
    const auto& writerCarries = recordable().writerCarries;
    return carried && (!writerCarries || writerCarries(wrapper, c, q, resolutionInEffect(), rate,
                                                       m_input->activePixelFormat()));
}

void EncodeSettings::setActiveWrapper(int32_t code)
{
    if (isWrapperSupported(code))
        storeAndNotify(this, m_activeWrapper, code, &EncodeSettings::activeWrapperChanged);
}

void EncodeSettings::initWrappers()
{
    m_wrappers.clear();
    for (TessarayWrapper wrapper : kWrapperOrder)
        if (isWrapperSupported(wrapper))
            m_wrappers.push_back(wrapper);
    if (!isWrapperSupported(m_activeWrapper) && !m_wrappers.empty())
        storeAndNotify(this, m_activeWrapper, m_wrappers.front(), &EncodeSettings::activeWrapperChanged);
    emit supportedWrappersChanged();
}
