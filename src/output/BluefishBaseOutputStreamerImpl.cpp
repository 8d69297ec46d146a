/*
 * Drives one card object per output channel through open, a paced output thread and close.
 * openCards attaches the cards, has the owner configure each channel, derives the frame geometry,
 * primes the card buffers and sets up the HANC record. run then starts threadLoop, which waits on
 * the first card's interrupt, reports the frame that aired, asks the callback for another and lets
 * serveFrame send the oldest queued one. m_bufferIndex ties the steps together, because the
 * picture write, the HANC write and the buffer update build their tags from it. Close refuses to
 * work while the thread runs, so stop has to come first.
 */
#include "output/BluefishBaseOutputStreamerImpl.h"

#include "output/AiredFrameLog.h"
#include "output/BluefishBaseOutputStreamer.h"

#include "base/TessarayDbg.h"
#include "base/TessarayResult.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "input/AudioSampleConversion.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishCrosspoints.h"
#include "videoio/BluefishRP188.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Already a whole number of 4096-byte pages (64), and also the size of every HANC write to a card.
constexpr size_t kHancBufferBytes = 0x40000;
// Bounds the samples stageAudio accepts: 256256 bytes hold 5338 samples of 16 channels at 3 bytes
// each.
constexpr size_t kAudioStagingBytes = 0x3E900;
constexpr size_t kPageBytes = 4096;
constexpr uint32_t kCardBuffers = 4;
// Has to agree with m_sampleType, which tells the HANC encoder that the staged samples are 24 bits
// wide.
constexpr uint32_t kBytesPerStagedSample = 3;
constexpr uint32_t kMaxEmbeddedChannels = 16;
constexpr uint32_t kAesAnalogAudioOutput = 17;
constexpr uint32_t kPictureTag = 0x6000;
constexpr uint32_t kHancTag = 0x46000;
constexpr uint32_t kTagIndexMask = 0xFFF;
// Property 47's extra bit the outputs set beside the embedded-audio flags.
constexpr uint32_t kEmbeddedAudioOutputBit = 0x40;

int setProperty(BlueVelvet4& card, int32_t property, uint32_t value)
{
    VARIANT v;
    v.vt = VT_UI4;
    v.ulVal = value;
    return card.SetCardProperty(property, v);
}

// A failed query and a property whose value is 0 look the same to the caller.
uint32_t queryProperty(BlueVelvet4& card, int32_t property)
{
    VARIANT v;
    v.vt = VT_UI4;
    v.ulVal = 0;
    return card.QueryCardProperty(property, v) == 0 ? v.ulVal : 0;
}

// The index fills the low 12 bits under the tag: buffer 2 gives 0x6002 here and 0x46002 in
// hancTag.
uint32_t pictureTag(uint32_t index)
{
    return (index & kTagIndexMask) | kPictureTag;
}

uint32_t hancTag(uint32_t index)
{
    return (index & kTagIndexMask) | kHancTag;
}

} // namespace

// Memory from std::aligned_alloc goes back through std::free; the default deleter's delete would
// be undefined behaviour.
void BluefishDmaBlock::Free::operator()(uint8_t* block) const
{
    std::free(block);
}

// std::aligned_alloc is given a size rounded up to whole pages, so 256256 bytes become 63 pages,
// 258048 bytes. The size field keeps the requested count. When the allocation fails data stays
// null, which openCards checks before any card is attached.
BluefishDmaBlock::BluefishDmaBlock(size_t bytes)
    : data(static_cast<uint8_t*>(std::aligned_alloc(kPageBytes, (bytes + kPageBytes - 1) / kPageBytes * kPageBytes))),
      size(bytes)
{
    if (data)
        std::memset(data.get(), 0, bytes);
}

// Six channels give 0x1 | 0x4 | 0x8 = 0xD and sixteen give 0x3D; a count above sixteen adds
// nothing more. A negative count is treated like no audio.
uint32_t bluefishEmbeddedAudioFlags(int32_t channels)
{
    if (channels <= 0)
        return 0;
    uint32_t flags = 0x1 | 0x4;
    if (channels > 4)
        flags |= 0x8;
    if (channels > 8)
        flags |= 0x10;
    if (channels > 12)
        flags |= 0x20;
    return flags;
}

BluefishBaseOutputStreamerImpl::BluefishBaseOutputStreamerImpl(BluefishBaseOutputStreamer& owner,
                                                               std::vector<BluefishOutputChannelInfo> channels,
                                                               std::shared_ptr<TessarayAllocator> video,
                                                               std::shared_ptr<TessarayAllocator> audio)
    : videoAllocator(std::move(video)), m_owner(owner), m_channels(std::move(channels)),
      m_audioAllocator(std::move(audio)), m_hancBuffer(kHancBufferBytes), m_audioStaging(kAudioStagingBytes)
{
    // m_channels, m_cards and m_overlapped run in parallel: index i means the same channel in all
    // three. Each channel has its own OVERLAPPED so that its picture DMA can be waited for
    // separately.
    for (size_t i = 0; i < m_channels.size(); ++i) {
        m_cards.push_back(makeBluefishSdk());
        m_overlapped.push_back(std::make_unique<OVERLAPPED>());
    }
}

std::string BluefishBaseOutputStreamerImpl::prefix() const
{
    return m_owner.logPrefix();
}

int32_t BluefishBaseOutputStreamerImpl::openCards(const TessarayOutputStreamerSettings& settings)
{
    const std::string name = prefix();
    // The empty check also protects the later uses of m_cards[0], which paces the output and
    // supplies the card type.
    if (m_channels.empty() || std::any_of(m_cards.begin(), m_cards.end(), [](const BluefishSdk& c) { return !c; }) ||
        !m_hancBuffer.data || !m_audioStaging.data) {
        TSY_LOG("%s: Error: Bluefish sdk is null", name.c_str());
        return -1;
    }
    for (size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i]->Attach(m_channels[i].cardId, 0) != 0) {
            TSY_LOG("%s: Cannot attach to device", name.c_str());
            return -1;
        }
    }
    // Only the first card is asked for its type; the same value later goes to the HANC encoder for
    // every frame.
    m_cardType = uint32_t(m_cards[0]->QueryCardType(m_channels[0].cardId));
    if (!m_owner.acceptsCard(m_cardType)) {
        detachAll();
        return -1;
    }
    if (!setupChannels(settings)) {
        TSY_LOG("%s: init channels failed", name.c_str());
        detachAll();
        return -1;
    }
    // By now the channels are configured, so a failure here has to undo that with closeChannels
    // while the cards are still attached.
    if (!setupAudio(settings)) {
        TSY_LOG("%s: init audio failed", name.c_str());
        closeChannels();
        detachAll();
        return -1;
    }
    m_open = true;
    return 0;
}

bool BluefishBaseOutputStreamerImpl::setFailed(const char* what, uint32_t outputChannel, uint32_t value,
                                               int result) const
{
    TSY_LOG("%s: Failed to set %s on output channel %u to %u, err=%d", prefix().c_str(), what, outputChannel, value,
            result);
    return false;
}

bool BluefishBaseOutputStreamerImpl::setupChannels(const TessarayOutputStreamerSettings& settings)
{
    const std::string name = prefix();
    // Mode and memory format are stored before the loop because configureChannel reads them from
    // the members.
    m_videoMode = m_owner.outputVideoMode(settings);
    m_memoryFormat = getBluefishMemoryFormat(settings.pixelFormat);
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (!m_owner.configureChannel(i))
            return false;
    }
    if (m_owner.waitsForInterruptAtOpen())
        m_cards[0]->WaitVideoOutputSync(m_updateFormat, m_fieldCount);

    m_pixelsPerLine = BlueVelvetLinePixels(m_videoMode);
    linesPerFrame = BlueVelvetFrameLines(m_videoMode, m_updateFormat);
    bytesPerLine = BlueVelvetLineBytes(m_videoMode, m_memoryFormat);
    golden = BlueVelvetGolden(m_videoMode, m_memoryFormat, m_updateFormat);
    bytesPerFrame = linesPerFrame * bytesPerLine;
    TSY_LOG("%s: golden: %lu, size: %lu, res: %lu x %lu", name.c_str(), static_cast<unsigned long>(golden),
            static_cast<unsigned long>(bytesPerFrame), static_cast<unsigned long>(m_pixelsPerLine),
            static_cast<unsigned long>(linesPerFrame));
    // A zero size means there is no usable geometry for this mode and format, so the open fails
    // before anything is written to a card.
    if (bytesPerFrame == 0)
        return false;
    for (auto& overlapped : m_overlapped)
        overlapped->reset();
    // Runs after the geometry is known and before priming, since priming already calls the
    // subclass's writeVideoFrame.
    if (!m_owner.onChannelsReady())
        return false;
    primeBuffers(settings);
    return true;
}

bool BluefishBaseOutputStreamerImpl::configureRoutedChannel(size_t i)
{
    const std::string name = prefix();
    BlueVelvet4& card = *m_cards[i];
    const BluefishOutputChannelInfo& channel = m_channels[i];
    const auto output = uint32_t(channel.outputChannel);
    // The output channel is selected before the stop, the routing and the format properties are
    // issued on this card object.
    if (const int err = setProperty(card, bpDefaultOutputChannel, output); err != 0) {
        TSY_LOG("%s: Failed to set default output channel to %u, err=%d", name.c_str(), output, err);
        return false;
    }
    // Playback is stopped before the mode changes; a mode that does not take is reported below as
    // a possibly running FIFO.
    if (const int err = card.VideoPlaybackStop(0, 0); err != 0) {
        TSY_LOG("%s: Failed to stop video playback on output %u, err=%d", name.c_str(), output, err);
        return false;
    }
    const auto source = uint32_t(channel.routingSource);
    setProperty(card, bpCrosspoint,
                bluefishCrosspointWord(source, uint32_t(channel.routingDestination), BluefishLink::Single));
    // The first channel's source additionally feeds the AES and analog audio output, so only one
    // channel drives it.
    if (i == 0)
        setProperty(card, bpCrosspoint,
                    bluefishCrosspointWord(source, kAesAnalogAudioOutput, BluefishLink::Single));
    setProperty(card, bpOutputChannelValue, uint32_t(channel.channelValue));
    setProperty(card, bpOutputVideoMode, m_videoMode);
    // Success is judged by reading the mode back, not by the result of the set. The second test is
    // needed because the no-mode value 44 could read back as equal and would otherwise pass.
    if (queryProperty(card, bpOutputVideoMode) != m_videoMode || m_videoMode == kBluefishNoVideoMode) {
        TSY_LOG("%s: Can't set video mode on output %u; FIFO running already?", name.c_str(), output);
        return false;
    }
    if (const int err = setProperty(card, bpOutputUpdateFormat, m_updateFormat); err != 0)
        return setFailed("update format", output, m_updateFormat, err);
    if (const int err = setProperty(card, bpOutputMemoryFormat, m_memoryFormat); err != 0)
        return setFailed("memory format", output, m_memoryFormat, err);
    if (const int err = setProperty(card, bpOutputVideoEngine, m_videoEngine); err != 0)
        return setFailed("video engine", output, m_videoEngine, err);
    // Switched off last, once the output has accepted its formats; closeChannels switches it on
    // again.
    setProperty(card, bpOutputBlackGenerator, 0);
    return true;
}

void BluefishBaseOutputStreamerImpl::primeBuffers(const TessarayOutputStreamerSettings& settings)
{
    const std::unique_ptr<TessarayVideoFrameBuffer> black = m_owner.blackPicture(settings.pixelFormat);
    // Missing black is not fatal: the open goes on with the card buffers unprimed.
    if (!black) {
        TSY_LOG("%s: no frame memory to start the outputs black", prefix().c_str());
        return;
    }
    // The member itself is the loop variable because writeChannel takes the target buffer from
    // m_bufferIndex. Each DMA is waited for before the index moves, as the next pass reuses the
    // same OVERLAPPED objects.
    for (m_bufferIndex = 0; m_bufferIndex < kCardBuffers; ++m_bufferIndex) {
        m_owner.writeVideoFrame(*black);
        waitForPictureDmas();
    }
    m_bufferIndex = 0;
}

bool BluefishBaseOutputStreamerImpl::setupAudio(const TessarayOutputStreamerSettings& settings)
{
    m_audioChannels = uint32_t(std::max(settings.audioChannels, 0));
    // The flags are computed before configureAudio, which sends them to the cards.
    m_embeddedAudioFlags = bluefishEmbeddedAudioFlags(settings.audioChannels);
    if (!m_owner.configureAudio())
        return false;
    // The encoder keeps its running state in this record, so each open starts it afresh. The block
    // numbers start at -1, and the record points into m_hancBuffer, which lives as long as this
    // object.
    m_hanc = HancStreamRecord{};
    std::fill(std::begin(m_hanc.audioBlockNumbers), std::end(m_hanc.audioBlockNumbers), -1);
    m_hanc.hancBuffer = reinterpret_cast<uint32_t*>(m_hancBuffer.data.get());
    m_hanc.videoMode = m_videoMode;
    return true;
}

bool BluefishBaseOutputStreamerImpl::configureEmbeddedAudio()
{
    for (size_t i = 1; i < m_cards.size(); ++i) {
        BlueVelvet4& card = *m_cards[i];
        if (setProperty(card, bpOutputEmbeddedAudio, m_embeddedAudioFlags | kEmbeddedAudioOutputBit) != 0) {
            TSY_LOG("%s: Failed to set embedded audio properties", prefix().c_str());
            return false;
        }
        // Reads the current value and adds bit 0, so the other bits already set on the card are
        // kept.
        setProperty(card, bpOutputAudioEnable, queryProperty(card, bpOutputAudioEnable) | 1);
        // Each pass sends one route word: k = 0 gives 0x80010000, k = 1 gives 0x80820000 and k = 7
        // gives 0x83880000.
        for (uint32_t k = 0; k < 8; ++k)
            setProperty(card, bpOutputAudioRoute, 0x80000000u | (k << 23) | ((k + 1) << 16));
    }
    return true;
}

// An index outside the channel list gives -1 here and in stopPlayback, and 0 in queryCardProperty,
// without touching a card.
int BluefishBaseOutputStreamerImpl::setCardProperty(size_t channel, int32_t property, uint32_t value)
{
    return channel < m_cards.size() ? setProperty(*m_cards[channel], property, value) : -1;
}

uint32_t BluefishBaseOutputStreamerImpl::queryCardProperty(size_t channel, int32_t property)
{
    return channel < m_cards.size() ? queryProperty(*m_cards[channel], property) : 0;
}

int BluefishBaseOutputStreamerImpl::stopPlayback(size_t channel)
{
    return channel < m_cards.size() ? m_cards[channel]->VideoPlaybackStop(0, 0) : -1;
}

// Needs attached cards, so callers run it before detachAll.
void BluefishBaseOutputStreamerImpl::closeChannels()
{
    for (auto& overlapped : m_overlapped)
        overlapped->reset();
    for (const BluefishSdk& card : m_cards) {
        setProperty(*card, bpOutputBlackGenerator, 1);
        setProperty(*card, bpOutputProperty49, 0);
        setProperty(*card, bpOutputProperty50, 0);
        setProperty(*card, bpOutputProperty63, 0);
        setProperty(*card, bpOutputChannelValue, 0);
    }
}

void BluefishBaseOutputStreamerImpl::detachAll()
{
    for (const BluefishSdk& card : m_cards)
        card->Detach();
}

int32_t BluefishBaseOutputStreamerImpl::close()
{
    if (!m_open) {
        TSY_LOG("%s: cannot close when not open", prefix().c_str());
        return -3;
    }
    if (m_running.load()) {
        TSY_LOG("%s: must be stopped before closing", prefix().c_str());
        return -3;
    }
    m_open = false;
    closeChannels();
    detachAll();
    // With bytesPerFrame back at 0, allocVideoFrame returns null until the next open.
    golden = m_pixelsPerLine = linesPerFrame = bytesPerLine = bytesPerFrame = 0;
    m_fieldCount = m_servedFieldCount = m_bufferIndex = 0;
    m_hanc = HancStreamRecord{};
    return 0;
}

int32_t BluefishBaseOutputStreamerImpl::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    // Tested before m_open, so a streamer that is neither running nor open answers -9.
    if (!m_running.load())
        return -9;
    if (!m_open)
        return -3;
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(std::move(frame));
    return 0;
}

void BluefishBaseOutputStreamerImpl::flush()
{
    // The queue is swapped into a local that outlives the lock, so the frames are released after
    // the lock is dropped and the producer or output thread is not held up meanwhile.
    std::deque<std::shared_ptr<TessarayFrame>> dropped;
    {
        std::lock_guard lock(m_queueLock);
        dropped.swap(m_queue);
    }
}

int32_t BluefishBaseOutputStreamerImpl::run()
{
    if (m_running.load()) {
        TSY_LOG("%s: thread already running", prefix().c_str());
        return -1;
    }
    // Kept in a member so that the characters passed to the thread start outlive this call.
    m_threadName = m_owner.threadName();
    m_started.reset();
    // stop leaves this flag true; without clearing it a second run would leave the loop before
    // serving a frame.
    m_quit.store(false);
    m_thread = startNamedThread(m_threadName.c_str(), &BluefishBaseOutputStreamerImpl::threadEntry, this, nullptr);
    if (!m_thread) {
        TSY_LOG("%s: cannot start the output thread", prefix().c_str());
        return -1;
    }
    // Returns once threadLoop has signalled that it is executing; only then does the streamer
    // count as running and accept frames.
    m_started.wait(TSY_INFINITE);
    m_running.store(true);
    return 0;
}

void BluefishBaseOutputStreamerImpl::stop()
{
    if (m_running.load() && m_thread) {
        // The loop tests the flag once per pass, so the join can last until the next interrupt and
        // the frame served after it. The queue is emptied after the join, when the thread no
        // longer pops from it, and also when no thread was running.
        m_quit.store(true);
        m_thread.join();
        m_running.store(false);
    }
    flush();
}

uint32_t BluefishBaseOutputStreamerImpl::threadEntry(void* self)
{
    static_cast<BluefishBaseOutputStreamerImpl*>(self)->threadLoop();
    return 0;
}

void BluefishBaseOutputStreamerImpl::threadLoop()
{
    m_started.set();
    m_fieldCount = 0;
    m_bufferIndex = 0;
    // This first wait only sets the baseline for the field count. Starting from 0, the first pass
    // could take the card's running count for dropped frames.
    m_cards[0]->WaitVideoOutputSync(m_updateFormat, m_fieldCount);
    m_servedFieldCount = m_fieldCount;
    // Asks for a frame one interrupt ahead, so that the queue can already hold one when the loop
    // first serves.
    if (TessarayOutputStreamerCallback* callback = m_owner.frameCallback())
        callback->frameSync();
    m_presented.reset();
    while (!m_quit.load()) {
        waitForInterrupt();
        TessarayOutputStreamerCallback* callback = m_owner.frameCallback();
        // A frame made current in one pass goes out at the next interrupt, so it is reported here,
        // one pass after serveFrame stored its stamp.
        if (callback && m_presented)
            callback->frameAired(*m_presented);
        // Cleared even without a callback, because serveFrame may send nothing in this pass and
        // the old stamp would then be reported twice.
        m_presented.reset();
        if (callback)
            callback->frameSync();
        // Comes after frameSync, so a frame the callback queues at once can still go out in this
        // pass if the queue was empty.
        serveFrame();
    }
}

void BluefishBaseOutputStreamerImpl::waitForInterrupt()
{
    m_cards[0]->WaitVideoOutputSync(m_updateFormat, m_fieldCount);
    // The card counts two fields a frame; more than one frame since the last interrupt served
    // means interrupts went by without a frame being offered.
    const uint32_t frames = (m_fieldCount - m_servedFieldCount) / 2;
    // With 100 served, a count of 102 is one frame and logs nothing, while 106 is three frames and
    // logs 2 dropped. The second test covers a count that went backwards: from 100 to 0 the
    // unsigned difference would report about two billion frames.
    if (frames > 1 && m_fieldCount > m_servedFieldCount)
        TSY_LOG("%s: Error: dropped %u frames", prefix().c_str(), frames - 1);
    m_servedFieldCount = m_fieldCount;
}

void BluefishBaseOutputStreamerImpl::stageAudio(const TessarayFrame& frame, uint32_t& channels, uint32_t& samples)
{
    // Without usable audio the encoder still gets the configured channel count, with zero samples.
    channels = m_audioChannels;
    samples = 0;
    const std::shared_ptr<TessarayAudioFrameBuffer> audio = frame.audioBuffer();
    if (!audio || m_audioChannels == 0 || !audio->data())
        return;
    channels = std::min(audio->channelCount(), kMaxEmbeddedChannels);
    // Also keeps the division below from dividing by zero.
    if (channels == 0)
        return;
    // What one frame of the staging buffer can hold; longer audio is cut, never written past it.
    samples = std::min<uint32_t>(audio->sampleCount(),
                                 uint32_t(m_audioStaging.size / (size_t{channels} * kBytesPerStagedSample)));
    uint8_t* staging = m_audioStaging.data.get();
    const uint32_t width = audio->bytesPerSample();
    // Counts all source channels, even those beyond 16 that are not staged, since they are
    // interleaved in the input. The 64-bit product avoids overflow: 2 channels of 1920 samples at
    // 4 bytes need 15360 bytes.
    const uint64_t needed = uint64_t{audio->channelCount()} * samples * width;
    // Muted audio, or a buffer shorter than it claims, becomes silence of the same length, so the
    // sample count given to the encoder does not change.
    if (frame.audioMuted() || needed > audio->size()) {
        std::memset(staging, 0, size_t{channels} * samples * kBytesPerStagedSample);
        return;
    }
    // A plain copy is right only when sample width and channel count both match; otherwise the
    // conversion changes the width or leaves out the extra channels.
    if (width == kBytesPerStagedSample && channels == audio->channelCount()) {
        std::memcpy(staging, audio->data(), size_t{channels} * samples * kBytesPerStagedSample);
        return;
    }
    convertAudioBuffer(audio->data(), staging, audio->channelCount(), channels, width, kBytesPerStagedSample, samples);
}

void BluefishBaseOutputStreamerImpl::serveFrame()
{
    std::shared_ptr<TessarayFrame> frame;
    {
        // The lock covers just the pop, so sendFrame is not blocked during encoding and DMA.
        std::lock_guard lock(m_queueLock);
        if (m_queue.empty())
            return;
        frame = std::move(m_queue.front());
        m_queue.pop_front();
    }
    // sendFrame does not reject a null frame; it is taken off the queue here and uses up this
    // interrupt.
    if (!frame)
        return;
    // The pointer belongs to the frame's buffer, so the frame has to stay alive until the DMAs
    // that read from it are done.
    const auto* picture = dynamic_cast<const TessarayVideoFrameBuffer*>(frame->videoBuffer().get());
    if (!picture || !picture->data() || picture->size() < m_owner.pictureBytes()) {
        // The card would read past the picture; the output keeps its current buffer.
        TSY_LOG("%s: frame without a picture of %llu bytes not sent", prefix().c_str(),
                static_cast<unsigned long long>(m_owner.pictureBytes()));
        return;
    }

    const uint64_t timecode = packRP188Timecode(frame->getTimecode());
    m_hanc.timeCode = m_hanc.ltcTimeCode = m_hanc.sdVitcTimeCode = m_hanc.rp188LtcTimeCode = timecode;
    uint32_t channels = 0;
    uint32_t samples = 0;
    stageAudio(*frame, channels, samples);

    // Only starts the picture DMA, so the HANC data is encoded while the picture is being
    // transferred.
    m_owner.writeVideoFrame(*picture);
    encode_hanc_frame_ex(m_cardType, &m_hanc, m_audioStaging.data.get(), channels, m_owner.hancSampleCount(samples),
                         m_sampleType, m_embeddedAudioFlags);
    // Every card gets the same HANC block, under the same buffer index as the picture, so sound
    // and timecode go with their own picture.
    for (const BluefishSdk& card : m_cards)
        card->SystemBufferWriteAsync(m_hancBuffer.data.get(), uint32_t(kHancBufferBytes), nullptr,
                                     hancTag(m_bufferIndex));
    waitForPictureDmas();
    // The stamp is taken before the frame is released, and threadLoop reports it at the next
    // interrupt.
    m_presented = airedStamp(*frame);
    frame.reset();
    // Follows the wait so that a buffer becomes current only after its picture DMA was waited for.
    // One loop over all cards keeps the channels in step.
    for (const BluefishSdk& card : m_cards)
        card->RenderBufferUpdate(pictureTag(m_bufferIndex));
    // Goes 0, 1, 2, 3 and back to 0. The early returns above skip it, so a pass that sends nothing
    // leaves the index where it was.
    m_bufferIndex = (m_bufferIndex + 1) % kCardBuffers;
}

void BluefishBaseOutputStreamerImpl::waitForPictureDmas()
{
    for (size_t i = 0; i < m_cards.size(); ++i) {
        uint32_t bytes = 0;
        // The last argument makes the call block until the transfer ends; the reset then readies
        // the OVERLAPPED for this channel's next write.
        GetOverlappedResult(m_cards[i]->GetWindowsDriverHandle(), m_overlapped[i].get(), &bytes, true);
        m_overlapped[i]->reset();
    }
}

void BluefishBaseOutputStreamerImpl::setPropertyOnEveryChannel(int32_t property, uint32_t value)
{
    for (const BluefishSdk& card : m_cards)
        setProperty(*card, property, value);
}

// Returns while the card may still be reading, so the memory has to stay valid and unchanged until
// waitForPictureDmas has run. An index outside the channel list starts nothing.
void BluefishBaseOutputStreamerImpl::writeChannel(size_t channel, const uint8_t* memory, uint32_t bytes)
{
    if (channel >= m_cards.size())
        return;
    m_cards[channel]->SystemBufferWriteAsync(const_cast<uint8_t*>(memory), bytes, m_overlapped[channel].get(),
                                             pictureTag(m_bufferIndex));
}

// Gives null before a successful geometry set-up, after close and when the allocator has no
// memory. The buffer is handed the allocator its block came from, and the caller receives it as a
// raw pointer.
TessarayVideoFrameBuffer* BluefishBaseOutputStreamerImpl::allocVideoFrame()
{
    if (!videoAllocator || bytesPerFrame == 0)
        return nullptr;
    void* block = videoAllocator->alloc(bytesPerFrame);
    if (!block)
        return nullptr;
    return new TessarayVideoFrameBuffer(block, linesPerFrame, bytesPerLine, nullptr, true, videoAllocator);
}
