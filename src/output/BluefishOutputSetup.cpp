// The output thread's configuration of its card channel, written once at the start of each run.

#include "output/BluefishOutputThread.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueTypes.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "utils/FrameGeometry.h"
#include "video/RgbToV210.h"
#include "videoio/BluefishCardProperty.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishCrosspoints.h"
#include "videoio/BluefishNames.h"

namespace bluefish444::threads {

namespace {

constexpr uint32_t kDualLinkSignalFormatSingle = 2;
constexpr uint32_t kColourSpaceRgb = 0x400000;
constexpr uint32_t kAudioOutputElement = 17;
constexpr uint32_t kConnectorSingleLink = 1, kConnectorTwoLinks = 2;
constexpr uint32_t kUnusedProperty10 = 10;

} // namespace

// Run on the output thread at the start of each run, before its buffers are made. False means that
// no video mode fits the settings, and it is returned before any card property is written. The
// fields set here (mode, memory format, frame bytes, buffer count) are what the transfer methods
// work from afterwards.
bool OutputThread::initialise()
{
    const int32_t card = cardIndex(), channel = int32_t(channelIndex());
    const TessarayOutputStreamerSettings& s = m_settings;
    m_videoMode = getBluefishVideoMode(s.resolution, s.frameRate, s.usePsF);
    if (m_videoMode == kBluefishNoVideoMode) {
        if (s.resolution != TsyResolution::DCI4K && s.resolution != TsyResolution::UHD) {
            TSY_LOG("BluefishOutputThread[%d:%d]: Invalid res+fps settings", card, channel);
            return false;
        }
        // The card plays 4K and UHD pictures as 1080p: crop to 16:9 and halve.
        m_aspectMode = 4;
        // A target other than -1, with a nonzero aspect mode, is what makes transferPicture scale.
        // The frame rate stays as set, so UHD at 50 is looked up again as 1080p at 50.
        m_targetResolution = TsyResolution::HD1080p;
        m_videoMode = getBluefishVideoMode(m_targetResolution, s.frameRate, s.usePsF);
        if (m_videoMode == kBluefishNoVideoMode) {
            TSY_LOG("BluefishOutputThread[%d:%d]: Invalid res+fps settings", card, channel);
            return false;
        }
    }

    // The settings record names no RGB link mode, so RGB goes out over one link, converted to
    // the card's 10-bit 4:2:2 lines.
    const bool rgb = isRgbPixelFormat(s.pixelFormat);
    m_highRate1080p = s.resolution == TsyResolution::HD1080p &&
                      (s.frameRate == TsyRate::Fps50 || s.frameRate == TsyRate::Fps59_94 || s.frameRate == TsyRate::Fps60);
    m_convertSingleLinkRgb = rgb;
    if (m_convertSingleLinkRgb) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometryForRate(s.frameRate, width, height, interlaced, s.resolution);
        m_lineConverter = makeRgbToV210(s.pixelFormat, width, height, interlaced);
    }
    // The memory format must describe what reaches the card, not what the feed delivers: RGB has
    // been through the line converter by then, so it is announced as V210.
    m_memoryFormat = m_convertSingleLinkRgb ? uint32_t(bmfV210) : getBluefishMemoryFormat(s.pixelFormat);
    TSY_LOG("BluefishOutputThread[%d:%d]: initializing of the video output: %s:%d", card, channel,
            getBluefishVideoModeName(m_videoMode).c_str(), int(m_memoryFormat));

    BlueVelvet4* card0 = sdk();
    if (card0)
        card0->VideoPlaybackStop(0, 0);
    // The channel is chosen first because the property writes after it name no channel of their
    // own.
    setBluefishCardProperty(card0, bpDefaultOutputChannel, getBluefishOutputChannel(channel));
    setBluefishCardProperty(card0, bpOutputVideoMode, m_videoMode);
    setBluefishCardProperty(card0, bpOutputMemoryFormat, m_memoryFormat);
    setBluefishCardProperty(card0, bpOutputUpdateFormat, 1);
    setBluefishCardProperty(card0, kUnusedProperty10, 0);
    setBluefishCardProperty(card0, bpDualLinkOutput, 0);
    setBluefishCardProperty(card0, bpDualLinkOutputSignalFormat, kDualLinkSignalFormatSingle);
    configureLinks(uint32_t(channel), m_highRate1080p);

    setBluefishCardProperty(card0, bpOutputSignalRange, rgb && !m_convertSingleLinkRgb ? kColourSpaceRgb : 0);
    if (rgb)
        setBluefishCardProperty(card0, bpOutputAudioConfig, 0); // the RGB data range: the settings name none
    setBluefishCardProperty(card0, bpOutputVideoEngine, 0);
    setBluefishCrosspoint(card0, getBluefishOutputMemElement(channel), kAudioOutputElement, BluefishLink::Single);

    m_updateType = 1;
    // transferPicture writes no more than this many bytes, so it has to be worked out from the
    // final mode and memory format, after any change to 1080p or V210.
    m_frameBytes = BlueVelvetFrameBytes(m_videoMode, m_memoryFormat, 1);
    m_cardBufferCount = card0 ? card0->cardBufferCount() : 1;
    // The playout loop takes the slot modulo this count, so 0 would divide by zero. With 1, every
    // frame uses slot 0.
    if (m_cardBufferCount == 0)
        m_cardBufferCount = 1;
    return true;
}

// Routes the channel's output memory to its SDI output, over two links for 1080p at 50, 59.94 or
// 60 and over one otherwise. The connector property packs the connector id into the upper 16 bits
// and the link count into the lower: id 3 with two links gives 0x30002.
void OutputThread::configureLinks(uint32_t channel, bool highRate1080p)
{
    BlueVelvet4* card0 = sdk();
    const auto n = int32_t(channel);
    const uint32_t memory = getBluefishOutputMemElement(n), sdiOut = getBluefishSdiOutputElement(n);
    const uint32_t connector = getBluefishOutputConnector(n) << 16;
    if (highRate1080p) {
        setBluefishCardProperty(card0, bpOutputProperty112, connector | kConnectorTwoLinks);
        // Both links read the same memory element; they differ in the output element and the link
        // number.
        setBluefishCrosspoint(card0, memory, sdiOut, BluefishLink::DualLink1);
        setBluefishCrosspoint(card0, memory, getBluefishSecondLinkOutputElement(n), BluefishLink::DualLink2);
    } else {
        setBluefishCardProperty(card0, bpOutputProperty112, connector | kConnectorSingleLink);
        setBluefishCrosspoint(card0, memory, sdiOut, BluefishLink::Single);
    }
}

} // namespace bluefish444::threads
