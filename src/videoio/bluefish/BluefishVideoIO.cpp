/*
 * Turns a card and a device mode into lists of input sources and output streamers, and answers
 * capability questions from the card's information. The constructor attaches the card and starts
 * the temperature watch, but builds no streams; open() does that through the virtual
 * createConnections(), which picks one builder for the mode. Builders append to m_inputs and
 * m_outputs, and the 4K ones first append an allocator pair that their streams then take from the
 * back of the lists. stopAll() undoes the streams, and the destructor calls it before it detaches
 * the card.
 */
#include "videoio/bluefish/BluefishVideoIO.h"

#include "base/TessarayDbg.h"
#include "input/Bluefish4KInputSrc.h"
#include "input/BluefishSingleInputSrc.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/Bluefish4K2SIOutputStreamer.h"
#include "output/Bluefish4KOutputStreamer.h"
#include "output/BluefishVideoOutputStreamer.h"
#include "output/NoOutputStreamer.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "system/TessarayCardOverheatingGuard.h"
#include "videoio/BluefishCardStateMonitorImpl.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishCrosspoints.h"
#include "videoio/BluefishRoutingImpl.h"
#include "videoio/bluefish/BluefishAllocators.h"
#include "videoio/bluefish/BluefishChannelDescriptions.h"

#include <algorithm>

namespace bluefish444 {

namespace {

// One 4K frame of 10-bit RGB (4096 x 2160 x 3 bytes) and one frame of audio.
constexpr size_t k4KVideoFrameBytes = 0x1950000;
constexpr size_t kAudioFrameBytes = 256256;
constexpr size_t kFrameAlignment = 4096;

// Video input codes (TessarayVideoInput) and audio input codes (TessarayAudioInput).
constexpr TessarayVideoInput kSdiInput = 0, kComponentInput = 2, kSVideoInput = 4;
constexpr TessarayAudioInput kSdi2ch = 1, kSdi8ch = 2, kAes2ch = 4, kAes4ch = 5, kSdi16ch = 6, kAes8ch = 7;

// Also the number of quadrants that createMode0() takes from one 4-input card.
constexpr int32_t kMaxCardInputs = 4;
// What the device's output streamers report: Bluefish444 streamers of model 4; the streamers
// in place of the outputs a 4-input card lacks are of model 6.
constexpr int32_t kBluefishVendor = 3, kOutputModel = 4, kMissingOutputModel = 6;
// Frames in each allocator of inputPair(); the 4K allocators get their count, 8 or 32, from the
// caller instead.
constexpr size_t kInputPairFrames = 16;

} // namespace

BluefishVideoIO::BluefishVideoIO(uint64_t deviceIndex, int32_t cardIndex,
                                 std::shared_ptr<const BluefishDeviceInfo> deviceInfo, int32_t mode)
    : TessarayVideoIODevice(deviceIndex), m_sdk(makeBluefishSdk()), m_cardIndex(cardIndex), m_mode(mode),
      m_deviceInfo(std::move(deviceInfo)),
      m_overheatingGuard(std::make_unique<TessarayCardOverheatingGuard>())
{
    if (m_sdk)
        m_sdk->Attach(m_cardIndex, 0);
    // From here on the member has to be used: the parameter was moved from in the initializer
    // list.
    m_name = m_deviceInfo->name();
    setDefaultBluefishCrosspoints(m_sdk.get(), m_deviceInfo->cardMode());

    const int32_t limit = m_deviceInfo->temperatureLimit();
    m_cardStateMonitor = std::make_unique<BluefishCardStateMonitorImpl>(m_sdk, deviceIndex, limit, limit);
    if (!m_overheatingGuard->isRunning()) {
        // The monitor is handed over before start(), so the guard has something to read from its
        // first moment. It gets a raw pointer, and the device keeps the ownership.
        m_overheatingGuard->setMonitor(m_cardStateMonitor.get());
        m_overheatingGuard->start();
    }

    m_routingImpl = std::make_unique<RoutingImpl>(this, m_cardIndex);
    // The router is given a raw pointer to the routing object, which therefore has to stay alive
    // as long as the router is used.
    m_router = std::make_unique<TessarayRouter>(m_routingImpl.get());
}

BluefishVideoIO::~BluefishVideoIO()
{
    // The guard stops first, so that no temperature check runs while the streams and the card are
    // being taken down.
    if (m_overheatingGuard->isRunning())
        m_overheatingGuard->stop();
    stopAll();
    if (m_sdk)
        m_sdk->Detach();
    // The guard reads the monitor, so it goes first.
    m_overheatingGuard.reset();
    m_cardStateMonitor.reset();
    // This drops only the device's own references. The allocators are shared pointers that were
    // also handed to the 4K sources and streamers.
    m_videoAllocators.clear();
    m_audioAllocators.clear();
    m_sdk.reset();
}

bool BluefishVideoIO::open()
{
    // Called here and not in the constructor, where a virtual call would not reach the override of
    // a derived device. The builders only append, so a second open() without stopAll() in between
    // would add every stream twice.
    createConnections();
    TSY_LOG("Initialize of connections completed");
    return true;
}

int BluefishVideoIO::model() const
{
    // createMode0() switches on these same card modes: there 3 and 5 get an output alone, 4 an
    // input alone, and 1 both.
    switch (m_deviceInfo->cardMode()) {
    case 1:
        return kModelBluefish2i2o;
    case 2:
        return kModelBluefish1i3o;
    case 3:
        return kModelBluefish4o;
    case 4:
        return kModelBluefish4i;
    case 5:
        return kModelBluefish1o;
    default:
        return kModelOther;
    }
}

bool BluefishVideoIO::supportsVideoInput(TessarayVideoInput input) const
{
    switch (input) {
    case kSdiInput:
        return m_deviceInfo->sdiInput();
    case kComponentInput:
        return m_deviceInfo->componentInput();
    case kSVideoInput:
        return m_deviceInfo->svideoInput();
    default:
        return false;
    }
}

bool BluefishVideoIO::supportsAudioInput(TessarayAudioInput input) const
{
    switch (input) {
    case kSdi2ch:
    case kSdi8ch:
    case kSdi16ch:
        return m_deviceInfo->sdiInput();
    // An AES choice needs at least as many channels as it names. With a count of 4, the 2 and 4
    // channel choices pass and the 8 channel one fails.
    case kAes2ch:
        return m_deviceInfo->aesChannelCount() > 1;
    case kAes4ch:
        return m_deviceInfo->aesChannelCount() > 3;
    case kAes8ch:
        return m_deviceInfo->aesChannelCount() > 7;
    // Codes that have no constant above, such as 0 and 3, end here.
    default:
        return false;
    }
}

bool BluefishVideoIO::in4KLayout() const
{
    // A card of mode 4 is in the layout in every device mode but 2 and 5; other cards are in it
    // only in device modes 0 and 1.
    return (m_deviceInfo->cardMode() == 4 && m_mode != 2 && m_mode != 5) || m_mode == 0 || m_mode == 1;
}

bool BluefishVideoIO::supportsResolution(TessarayVideoInput, TessarayResolution_t resolution) const
{
    TessarayResolution_t checked = resolution;
    if (in4KLayout()) {
        // A 4K picture arrives as four quadrants: 2K ones for 4K, 1080 ones for UHD.
        if (resolution == TsyResolution::DCI4K)
            checked = TsyResolution::DCI2K;
        else if (resolution == TsyResolution::UHD)
            checked = TsyResolution::HD1080p;
        else
            return false;
    }
    const std::vector<uint32_t>& modes = m_deviceInfo->videoModes();
    // One listed rate is enough to offer the resolution. The loop steps through the rate codes by
    // increment, so it relies on their being consecutive from 23.98 to 60. The test against
    // kBluefishNoVideoMode keeps a rate without a mode from being looked up in the card's list.
    for (TessarayFramerate_t rate = TsyRate::Fps23_98; rate <= TsyRate::Fps60; ++rate) {
        const uint32_t mode = getBluefishVideoMode(checked, rate, false);
        if (mode != kBluefishNoVideoMode && std::find(modes.begin(), modes.end(), mode) != modes.end())
            return true;
    }
    return false;
}

bool BluefishVideoIO::supportsFrameRate(TessarayVideoInput, TessarayResolution_t resolution,
                                        TessarayFramerate_t rate) const
{
    // This asks only whether the combination has a mode number at all; the card's own list of
    // modes is consulted in supportsResolution(). In the 4K layout the question is put for one
    // quadrant, so UHD at 25 is answered as 1080p at 25.
    if (!in4KLayout())
        return getBluefishVideoMode(resolution, rate, false) != kBluefishNoVideoMode;
    if (resolution == TsyResolution::DCI4K)
        return getBluefishVideoMode(TsyResolution::DCI2K, rate, false) != kBluefishNoVideoMode;
    if (resolution == TsyResolution::UHD)
        return getBluefishVideoMode(TsyResolution::HD1080p, rate, false) != kBluefishNoVideoMode;
    return false;
}

bool BluefishVideoIO::supportsPixelFormat(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t,
                                          TessarayPixelFormat_t format) const
{
    // Nearly the test of in4KLayout(), but device mode 5 is not excepted: a 4-input card used for
    // ingest is held to the three formats below, while its resolutions are checked as plain ones.
    const bool quadrants = (m_deviceInfo->cardMode() == 4 && m_mode != 2) || m_mode == 0 || m_mode == 1;
    if (quadrants && format != TsyPixelFormat::YUV8 && format != TsyPixelFormat::YUV10 &&
        format != TsyPixelFormat::RGB10)
        return false;
    // A format without a memory format is refused before the search result counts, so the "none"
    // value can never match an entry of the card's list.
    const uint32_t memoryFormat = getBluefishMemoryFormat(format);
    const std::vector<uint32_t>& formats = m_deviceInfo->memoryFormats();
    return memoryFormat != kBluefishNoMemoryFormat &&
           std::find(formats.begin(), formats.end(), memoryFormat) != formats.end();
}

bool BluefishVideoIO::supportsSyncSource(TessaraySyncSource source) const
{
    return source >= 1 && source <= 4; // genlock, sdi_a, sdi_b, self
}

// Running and open are tested separately because a stream can be open without having been started,
// and then still needs its close. Stop comes before close for each. Afterwards the lists are
// empty, so input() and output() return null and a second call does nothing. The allocator lists
// stay, which is why users of them take the last entry.
void BluefishVideoIO::stopAll()
{
    for (const auto& input : m_inputs) {
        if (input->isStarted())
            input->stop();
        if (input->isOpen())
            input->close();
    }
    for (const auto& output : m_outputs) {
        if (output->isRunning())
            output->stop();
        if (output->isOpen())
            output->close();
    }
    m_inputs.clear();
    m_outputs.clear();
}

std::shared_ptr<TessarayInputSrc> BluefishVideoIO::input(size_t index) const
{
    return index < m_inputs.size() ? m_inputs[index] : nullptr;
}

std::shared_ptr<TessarayOutputStreamer> BluefishVideoIO::output(size_t index) const
{
    return index < m_outputs.size() ? m_outputs[index] : nullptr;
}

void BluefishVideoIO::add4KAllocators(size_t count, const char* videoName, const char* audioName)
{
    // Both lists grow together, so their last entries always belong to the same pair. This has to
    // run before anything reads back(), which is undefined on an empty vector.
    m_videoAllocators.push_back(makeBluefishAllocator(k4KVideoFrameBytes, kFrameAlignment, count, videoName));
    m_audioAllocators.push_back(makeBluefishAllocator(kAudioFrameBytes, kFrameAlignment, count, audioName));
}

// The two null arguments mean that the source gets none of the device's allocators, unlike the 4K
// inputs.
void BluefishVideoIO::addSingleInput(int32_t channelIndex, const BluefishChannelConfig& channel)
{
    m_inputs.push_back(std::make_shared<BluefishSingleInputSrc>(m_deviceIndex, channelIndex,
                                                                std::vector<BluefishChannelConfig>{channel}, nullptr,
                                                                nullptr));
}

void BluefishVideoIO::addGeneratedSingleInput(int32_t channelIndex, const BluefishChannelConfig& channel)
{
    // The list holds the generator and not the card source inside it, so input() hands out the
    // generator, and stopAll() reaches the card source only through it.
    auto generator = std::make_shared<TessaraySignalGeneratorSrc>(m_deviceIndex, 0);
    generator->setInputSrc(std::make_shared<BluefishSingleInputSrc>(
        m_deviceIndex, channelIndex, std::vector<BluefishChannelConfig>{channel}, nullptr, nullptr));
    m_inputs.push_back(std::move(generator));
}

// Each call makes new allocators and records nothing in the device, so the caller becomes their
// owner. Only the video frame size varies: 6220800 bytes, for instance, gives a video allocator of
// 16 such frames, 99532800 bytes in all.
BluefishVideoIO::InputPair BluefishVideoIO::inputPair(size_t videoFrameBytes) const
{
    const auto card = uint32_t(m_cardIndex);
    return {{defaultInputChannel(card, 0), defaultInputChannel(card, 1)},
            makeBluefishAllocator(videoFrameBytes, kFrameAlignment, kInputPairFrames, "bfVideoAlloc"),
            makeBluefishAllocator(kAudioFrameBytes, kFrameAlignment, kInputPairFrames, "bfAudioAlloc")};
}

void BluefishVideoIO::createConnections()
{
    // Modes 2 and 6 share a builder, which itself leaves out the placeholder outputs for 6. An
    // unknown mode builds nothing, and open() still returns true.
    switch (m_mode) {
    case 0:
        createMode0();
        break;
    case 1:
        createMode1();
        break;
    case 2:
    case 6:
        createNormal();
        break;
    case 3:
        createDualLink();
        break;
    case 4:
        createThreeG();
        break;
    case 5:
        createIngest();
        break;
    default:
        break;
    }
}

void BluefishVideoIO::createMode0()
{
    // Where a layout spans two cards, the second is taken to be the next card number, card + 1.
    const auto card = uint32_t(m_cardIndex);
    std::vector<BluefishChannelConfig> quadrants;
    switch (m_deviceInfo->cardMode()) {
    case 1: {
        // Two 2-input cards: the first inputs of both carry the audio, 16 channels in all. The
        // 4K input and output share the frame memory, named for the output.
        add4KAllocators(32, "bf4KOutputVideoAlloc", "bf4KOutputAudioAlloc");
        // The quadrants alternate between the cards, so index 1 is the other card's first input
        // and not this card's second. The audio routes below are set by that index and depend on
        // this order.
        quadrants = {defaultInputChannel(card, 0), defaultInputChannel(card + 1, 0), defaultInputChannel(card, 1),
                     defaultInputChannel(card + 1, 1)};
        quadrants[0].audioRoutes = bluefishAudioRoutes(0, 0, 8);
        quadrants[1].audioRoutes = bluefishAudioRoutes(8, 0, 8);
        m_inputs.push_back(std::make_shared<Bluefish4KInputSrc>(m_deviceIndex, 0, std::move(quadrants),
                                                                m_videoAllocators.back(), m_audioAllocators.back()));
        // The 4K output's quadrants alternate between the two cards' outputs A, then B.
        add4KOutput({defaultOutputChannel(card, 0, 1), defaultOutputChannel(card + 1, 0, 3),
                     defaultOutputChannel(card, 1, 2), defaultOutputChannel(card + 1, 1, 4)});
        // This case has already added its input. Leaving by break would reach the shared code at
        // the end and build a second input from the moved-from quadrants.
        return;
    }
    case 3:
        add4KAllocators(8, "bf4KOutputVideoAlloc", "bf4KOutputAudioAlloc");
        // On one card the connector ids simply run 1 to 4 with the channels, whereas the two-card
        // case above interleaves them as 1, 3, 2, 4.
        add4KOutput({defaultOutputChannel(card, 0, 1), defaultOutputChannel(card, 1, 2),
                     defaultOutputChannel(card, 2, 3), defaultOutputChannel(card, 3, 4)});
        return;
    case 5:
        // The card's firmware divides the picture among its outputs itself.
        add4KAllocators(8, "bf4K2SIOutputVideoAlloc", "bf4K2SIOutputAudioAlloc");
        m_outputs.push_back(std::make_shared<Bluefish4K2SIOutputStreamer>(m_deviceIndex, 0, m_cardIndex,
                                                                          kVendorBluefish, kModelBluefish1o,
                                                                          m_videoAllocators.back(),
                                                                          m_audioAllocators.back()));
        return;
    case 4:
        add4KAllocators(8, "bf4KInputVideoAlloc", "bf4KInputAudioAlloc");
        // All four inputs of the one card become quadrants in connector order, and only the first
        // is given audio routes here.
        for (int32_t n = 0; n < kMaxCardInputs; ++n)
            quadrants.push_back(defaultInputChannel(card, n));
        quadrants[0].audioRoutes = bluefishAudioRoutes(0, 0, 8);
        break;
    default:
        // Any other card mode, 2 among them, gets neither allocators nor streams.
        return;
    }
    // Only card mode 4 arrives here; every other case has returned.
    m_inputs.push_back(std::make_shared<Bluefish4KInputSrc>(m_deviceIndex, 0, std::move(quadrants),
                                                            m_videoAllocators.back(), m_audioAllocators.back()));
}

void BluefishVideoIO::add4KOutput(std::vector<BluefishOutputChannelInfo> quadrants)
{
    // The streamer reports the 4-output model in both layouts that use it, so also for the pair of
    // cards for which model() answers 2i2o. The caller must have added the allocators first.
    m_outputs.push_back(std::make_shared<Bluefish4KOutputStreamer>(m_deviceIndex, 0, kVendorBluefish, kModelBluefish4o,
                                                                   std::move(quadrants), m_videoAllocators.back(),
                                                                   m_audioAllocators.back()));
}

void BluefishVideoIO::createMode1()
{
    add4KAllocators(32, "bf4KInputVideoAlloc", "bf4KInputAudioAlloc");
    std::vector<BluefishChannelConfig> quadrants;
    // Each quadrant comes from a card of its own, numbered upward from the first: with m_cardIndex
    // 1, quadrants 0 to 3 are on cards 1 to 4. The four cards therefore need consecutive numbers.
    for (uint32_t k = 0; k < 4; ++k)
        quadrants.push_back(dualLinkInputChannel(uint32_t(m_cardIndex) + k, getBluefishSecondLinkInputElement(0),
                                                 getBluefishSecondLinkOutputElement(0), 2));
    m_inputs.push_back(std::make_shared<Bluefish4KInputSrc>(m_deviceIndex, 0, std::move(quadrants),
                                                            m_videoAllocators.back(), m_audioAllocators.back()));
    // The only output is channel 0 of the first card; it is not given the 4K allocators.
    addThreadOutput(0);
}

void BluefishVideoIO::createNormal()
{
    // A card that reports more than four inputs is cut to four, and one that reports none skips
    // the loop.
    const int32_t inputs = std::min(m_deviceInfo->inputCount(), kMaxCardInputs);
    for (int32_t n = 0; n < inputs; ++n) {
        BluefishChannelConfig channel = defaultInputChannel(uint32_t(m_cardIndex), n);
        // The first two inputs share the card's eight AES channels, four each.
        if (n == 0)
            channel.audioRoutes = bluefishAudioRoutes(0, 0, 4);
        else if (n == 1)
            channel.audioRoutes = bluefishAudioRoutes(0, 4, 4);
        addGeneratedSingleInput(n, channel);
    }
    // The placeholder loop below requires an output count of 0, so a card never has both kinds of
    // streamer. In mode 6 a card without outputs gets no streamer at all.
    for (int32_t n = 0; n < m_deviceInfo->outputCount(); ++n)
        addThreadOutput(uint64_t(n));
    // A 4-input card alone still gives each input's channel an output streamer.
    if (m_deviceInfo->outputCount() == 0 && m_deviceInfo->cardMode() == 4 && m_mode != 6)
        for (int32_t n = 0; n < m_deviceInfo->inputCount(); ++n)
            addNoOutput(uint64_t(n), kMissingOutputModel);
}

void BluefishVideoIO::createDualLink()
{
    // Two connectors make one source: channel 0 is built with the input and output elements of
    // connector 1 as well. It is added directly, without the test-signal generator that the normal
    // mode puts in front.
    addSingleInput(0, dualLinkInputChannel(uint32_t(m_cardIndex), getBluefishSdiInputElement(1),
                                           getBluefishSdiOutputElement(1), 1));
    addThreadOutput(0);
}

void BluefishVideoIO::createThreeG()
{
    // Inputs and outputs are added in pairs, so input(n) and output(n) belong to the same channel.
    // The output count follows the inputs, and the card's outputCount() is not asked.
    for (int32_t n = 0; n < m_deviceInfo->inputCount(); ++n) {
        addSingleInput(n, threeGInputChannel(uint32_t(m_cardIndex), n));
        addThreadOutput(uint64_t(n));
    }
}

void BluefishVideoIO::createIngest()
{
    const int32_t inputs = std::min(m_deviceInfo->inputCount(), kMaxCardInputs);
    for (int32_t n = 0; n < inputs; ++n) {
        addGeneratedSingleInput(n, captureOnlyInputChannel(uint32_t(m_cardIndex), n));
        // Every placeholder has channel index 0, yet one is added for each input, so the position
        // in m_outputs still matches the input's.
        addNoOutput(0, kOutputModel);
    }
}

void BluefishVideoIO::addThreadOutput(uint64_t channelIndex)
{
    m_outputs.push_back(std::make_shared<VideoOutputStreamer>(m_deviceIndex, channelIndex, m_cardIndex,
                                                              kBluefishVendor, kOutputModel));
}

void BluefishVideoIO::addNoOutput(uint64_t channelIndex, int32_t kind)
{
    // `kind` goes where addThreadOutput() passes its model, so the streamer reports it as such: 4
    // for ingest, 6 in place of missing outputs.
    m_outputs.push_back(std::make_shared<NoOutputStreamer>(m_deviceIndex, channelIndex, kBluefishVendor, kind));
}

} // namespace bluefish444
