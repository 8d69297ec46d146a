/*
 * Wraps one DeckLink card: open reads its attributes, then builds the input, the output and the
 * routing objects in that order. The attributes come first because the model code goes to the
 * output maker and, with the connection mask and the audio channel count, answers the capability
 * queries. Those queries use the stored values and never ask the card again. A failed step in open
 * empties the input and output lists before it returns false.
 */
#include "videoio/TessarayVideoIO_BMD.h"

#include "sdk/decklink/ComObject.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "videoio/DeckLinkEndpointMakers.h"

#include <cinttypes>

namespace {

// The device's output frame memory: five frames of the largest picture the card plays.
constexpr size_t kOutputFrameBytes = 0x870000;
// The frame size is a whole multiple of this alignment: 0x870000 / 4096 = 2160. Five frames come
// to 44,236,800 bytes of picture memory per device.
constexpr size_t kOutputFrameAlignment = 4096;
constexpr size_t kOutputFrames = 5;

// Video input codes (TessarayVideoInput).
constexpr TessarayVideoInput kSdi = 0, kHdmi = 1, kComponent = 2, kComposite = 3, kSVideo = 4, kSdi3D = 5,
                             kHdmi3D = 6;

bool is3DInput(TessarayVideoInput input)
{
    return input == kSdi3D || input == kHdmi3D;
}

bool isHighFrameRate(TessarayFramerate_t rate)
{
    return rate == 5 || rate == 6 || rate == 7; // 50, 59.94, 60
}

const char* connectionText(int64_t mask, int64_t bit, const char* text)
{
    // The empty text lets logConnections pass a string for each kind of connector, present or not,
    // so its format string stays fixed.
    return mask & bit ? text : "";
}

void logConnections(const char* what, int64_t mask)
{
    TSY_LOG("%s:%s%s%s%s%s%s", what, connectionText(mask, bmdVideoConnectionSDI, " HDSDI"),
            connectionText(mask, bmdVideoConnectionHDMI, " HDMI"),
            connectionText(mask, bmdVideoConnectionOpticalSDI, " Optical SDI"),
            connectionText(mask, bmdVideoConnectionComponent, " Component"),
            connectionText(mask, bmdVideoConnectionComposite, " Composite"),
            connectionText(mask, bmdVideoConnectionSVideo, " S-Video"));
}

} // namespace

TessarayVideoIO_BMD::TessarayVideoIO_BMD(IDeckLink* deckLink, uint64_t deviceIndex)
    : TessarayVideoIODevice(deviceIndex), m_deckLink(deckLink)
{
    // The caller may release its own reference as soon as the constructor returns; scanDeckLink
    // does so.
    if (m_deckLink)
        m_deckLink->AddRef();
}

TessarayVideoIO_BMD::~TessarayVideoIO_BMD()
{
    // The inputs are closed while this object still holds its reference to the card, so the
    // release has to come last.
    closeDevice();
    if (m_deckLink)
        m_deckLink->Release();
}

int TessarayVideoIO_BMD::modelCodeOf(const std::string& modelName)
{
    // The whole name has to match exactly; a name with an extra suffix falls through to
    // kModelOther and so gets that model's capability answers.
    if (modelName == "DeckLink HD Extreme 3D+")
        return kModelDeckLink3D;
    if (modelName == "DeckLink SDI" || modelName == "DeckLink Mini Monitor")
        return kModelDeckLinkSdi;
    return kModelOther;
}

bool TessarayVideoIO_BMD::readAttributes()
{
    void* out = nullptr;
    if (!m_deckLink || m_deckLink->QueryInterface(IID_IDeckLinkAttributes, &out) != S_OK || !out) {
        TSY_LOG("Cannot get DeckLink attributes i/f!");
        return false;
    }
    // adopt takes over the reference that QueryInterface returned, so the interface is released on
    // every way out without an extra AddRef.
    auto attributes = decklink::ComPtr<IDeckLinkAttributes>::adopt(static_cast<IDeckLinkAttributes*>(out));
    int64_t subDevice = 0;
    attributes->GetInt(BMDDeckLinkSubDeviceIndex, &subDevice);
    std::string modelName;
    // When the name cannot be read, m_name stays empty and the model code becomes kModelOther;
    // opening goes on.
    if (m_deckLink->GetModelName(&modelName) == S_OK) {
        TSY_LOG("Device found: %" PRId64 ": %s", subDevice, modelName.c_str());
        m_name = modelName;
    }
    m_model = modelCodeOf(m_name);
    attributes->GetInt(BMDDeckLinkMaximumAudioChannels, &m_maxAudioChannels);
    TSY_LOG("Max audio channels: %ld", long(m_maxAudioChannels));
    // Starts at zero, so a query that writes nothing leaves an empty mask and supportsVideoInput
    // then refuses every input.
    int64_t inputs = 0;
    attributes->GetInt(BMDDeckLinkVideoInputConnections, &inputs);
    m_inputConnections = uint64_t(inputs);
    logConnections("Video inputs", inputs);
    int64_t outputs = 0;
    attributes->GetInt(BMDDeckLinkVideoOutputConnections, &outputs);
    logConnections("Video outputs", outputs);
    bool detection = false;
    attributes->GetFlag(BMDDeckLinkSupportsInputFormatDetection, &detection);
    TSY_LOG("%s", detection ? "DeckLink supports format detection" : "DeckLink does not support format detection");
    return true;
}

bool TessarayVideoIO_BMD::open()
{
    if (!readAttributes())
        return false;

    const DeckLinkInputMaker makeInput = deckLinkInputMaker();
    std::shared_ptr<TessarayInputSrc> input;
    if (makeInput)
        input = makeInput(m_deckLink, m_deviceIndex);
    else
        TSY_LOG("BMD device %d: no maker of DeckLink input sources is registered", int(m_deviceIndex));
    // Reached both when no maker is registered and when the maker returned null. An input is
    // required, whereas a missing output maker still lets the device open.
    if (!input) {
        TSY_LOG("Cannot initialize BMD input!");
        closeDevice();
        return false;
    }
    m_inputs.push_back(std::move(input));

    if (!buildOutput()) {
        TSY_LOG("Cannot initialize BMD output!");
        closeDevice();
        return false;
    }

    // The router keeps a plain pointer to the implementation, so the implementation has to be made
    // first.
    m_routingImpl = std::make_unique<TessaraySoftRoutingImpl>(this);
    m_router = std::make_unique<TessarayRouter>(m_routingImpl.get());
    return true;
}

bool TessarayVideoIO_BMD::buildOutput()
{
    const DeckLinkOutputMaker makeOutput = deckLinkOutputMaker();
    if (!makeOutput) {
        // The output streamers come with the output library; until it registers, the device
        // captures only.
        TSY_LOG("BMD device %d: no maker of DeckLink output streamers is registered, the device has no output",
                int(m_deviceIndex));
        return true;
    }
    auto frames = std::make_shared<TessarayMediaAllocator>(kOutputFrameBytes, kOutputFrameAlignment, kOutputFrames);
    frames->setName("bmdVideoAlloc");
    auto output = makeOutput(m_deckLink, m_deviceIndex, m_model, std::move(frames));
    // A registered maker that returns null is a failure, unlike having no maker; open then also
    // closes the input it has already built.
    if (!output)
        return false;
    m_outputs.push_back(std::move(output));
    return true;
}

void TessarayVideoIO_BMD::closeDevice()
{
    // The lists hold shared pointers, so clearing them may not end a source that someone else
    // still holds; the explicit close does not depend on that. A second run, as in the destructor
    // after a failed open, finds empty lists and does nothing.
    for (const auto& input : m_inputs)
        input->close();
    m_inputs.clear();
    m_outputs.clear();
}

bool TessarayVideoIO_BMD::supportsVideoInput(TessarayVideoInput input) const
{
    switch (input) {
    case kSdi:
        return m_inputConnections & bmdVideoConnectionSDI;
    case kHdmi:
        return m_inputConnections & bmdVideoConnectionHDMI;
    case kComponent:
        return m_inputConnections & bmdVideoConnectionComponent;
    case kComposite:
        return m_inputConnections & bmdVideoConnectionComposite;
    case kSVideo:
        return m_inputConnections & bmdVideoConnectionSVideo;
    // The 3D inputs share the connector bits of plain SDI and HDMI; the model code alone decides
    // whether the card takes stereo on them.
    case kSdi3D:
        return m_model == kModelDeckLink3D && (m_inputConnections & bmdVideoConnectionSDI);
    case kHdmi3D:
        return m_model == kModelDeckLink3D && (m_inputConnections & bmdVideoConnectionHDMI);
    default:
        return false;
    }
}

bool TessarayVideoIO_BMD::supportsAudioInput(TessarayAudioInput input) const
{
    // The 3D model accepts all five listed codes whatever channel count it reported. Any other
    // model goes by the count: with 8 channels, codes 1 and 2 pass and 6 is refused.
    const bool is3D = m_model == kModelDeckLink3D;
    switch (input) {
    case 1: // SDI 2ch
        return is3D || m_maxAudioChannels >= 2;
    case 2: // SDI 8ch
        return is3D || m_maxAudioChannels >= 8;
    case 6: // SDI 16ch
        return is3D || m_maxAudioChannels >= 16;
    case 3: // balanced
    case 4: // AES 2ch
        return is3D;
    default:
        return false;
    }
}

bool TessarayVideoIO_BMD::supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const
{
    if (resolution == TsyResolution::DCI2K || resolution == TsyResolution::DCI4K || resolution == TsyResolution::UHD)
        return false;
    const bool standardDefinition = resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL
        || resolution == TsyResolution::NTSCp || resolution == TsyResolution::PALp;
    // The input matters only here: standard definition is refused on the two 3D inputs and
    // accepted on the others.
    return !(is3DInput(input) && standardDefinition);
}

bool TessarayVideoIO_BMD::supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                                            TessarayFramerate_t rate) const
{
    if (!supportsResolution(input, resolution))
        return false;
    // Only 1080p is limited by rate. At rate code 6 (59.94) it is refused on a kModelDeckLinkSdi
    // card for every input and on other models for the 3D inputs; at a rate code outside 5 to 7 it
    // passes.
    return !(resolution == TsyResolution::HD1080p && isHighFrameRate(rate)
             && (m_model == kModelDeckLinkSdi || is3DInput(input)));
}

bool TessarayVideoIO_BMD::supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution,
                                              TessarayFramerate_t rate, TessarayPixelFormat_t format) const
{
    if (format == TsyPixelFormat::RGB12)
        return false;
    if (m_model == kModelDeckLinkSdi && format == TsyPixelFormat::RGB10)
        return false;
    // Past this point only the 3D model is left; other models take every format not refused above.
    // Resolution and rate are not validated here, so a yes speaks for the format alone and callers
    // need supportsFrameRate as well.
    if (m_model != kModelDeckLink3D)
        return true;
    if (format == TsyPixelFormat::RGB10)
        return !((resolution == TsyResolution::HD1080p && isHighFrameRate(rate)) || is3DInput(input));
    return input != 7; // dual link carries RGB only
}

bool TessarayVideoIO_BMD::supportsSyncSource(TessaraySyncSource source) const
{
    return source == 1; // genlock
}
