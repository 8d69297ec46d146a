// The thread-based output manager's frame path: from pushFrame on the frame source's thread,
// through the output thread's preparation (4K downscale and LUT on pool jobs, audio routing) into
// the output queue, and out again one frame per tick of the card.

#include "output/TessarayOutputMgrImplOld.h"

#include "output/OutputMgrCommon.h"

#include "base/ColourMatrix.h"
#include "base/TessarayDbg.h"
#include "buffers/AudioBufferCopy.h"
#include "buffers/BlackFrames.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/ThumbnailMaker.h"
#include "filter/TessarayAudioInputMonitor.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "filter/TessarayAudioStats.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "videoio/TessarayPreviewHandler.h"

#include <QSize>

#include <cstring>
#include <mutex>

namespace {

// Frames the output runs behind the source at most; the output starts once this many wait.
constexpr size_t kOutputQueueDepth = 5;
constexpr int32_t kThumbnailWidth = 200;
constexpr int32_t kThumbnailHeight = 112;

} // namespace

// Runs on the source's thread and does no more than check, copy and signal; the picture work
// follows on the output thread. A frame from a handle that is not current, or pushed while the
// manager is not open, is refused before anything is copied.
TessarayResult TessarayOutputMgrImplOld::pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle) || !m_opened)
            return TSY_E_FAIL;
    }
    // Copied before m_pushedLock is taken, so the output thread does not wait for the audio to be
    // copied.
    auto copy = copyPushedFrame(frame, m_audioAllocator);
    {
        std::lock_guard hold(m_pushedLock);
        m_pushed.push_back(std::move(copy));
    }
    // Signalled after the frame is in the list, so the woken thread finds it there.
    m_events[FramePushed].set();
    return TSY_OK;
}

// Takes the whole list in one go and prepares its last frame. With three frames waiting, the third
// goes on and two are counted as dropped.
void TessarayOutputMgrImplOld::onFramePushed()
{
    FramePtr newest;
    size_t dropped = 0;
    {
        std::lock_guard hold(m_pushedLock);
        // A wake-up can find nothing: if a second frame is added before the first wake-up takes
        // the list, both leave together and the second signal meets an empty list.
        if (m_pushed.empty())
            return;
        newest = std::move(m_pushed.back());
        dropped = m_pushed.size() - 1;
        m_pushed.clear();
    }
    // Counted before the newest is prepared, so that whoever sees it prepared sees the others
    // counted too.
    if (dropped > 0) {
        m_dropped.fetch_add(dropped);
        TSY_LOG("OutMgr[%u]: dropped %u frames", m_channel, unsigned(dropped));
    }
    prepareFrame(std::move(newest));
}

// Starts the chain downscale, LUT, finish. A stage whose submit returns false has not taken the
// frame, which then moves to the next step at once; a frame that was taken comes back through
// takeDownscaledFrames or takeLutFrames.
void TessarayOutputMgrImplOld::prepareFrame(FramePtr frame)
{
    // The undivided picture waits here until its processed twin is finished. finishFrame pairs the
    // two by taking the front entry, so this list must stay in the order in which frames leave the
    // stages.
    if (m_split4K && !m_previewOnly)
        m_rawPending.push_back(std::make_shared<TessarayFrame>(*frame));
    if (!m_downscaler.submit(frame))
        recolourFrame(std::move(frame));
}

// Builds a new frame around a 1080p picture and leaves the given one untouched. Without a picture
// to scale or a block to scale into, it returns the frame as it came.
TessarayOutputMgrImplOld::FramePtr TessarayOutputMgrImplOld::downscale(FramePtr frame) const
{
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    if (!picture)
        return frame;
    const int32_t pitch = getPitch(m_settings.pixelFormat, 1920);
    auto* block = static_cast<uint8_t*>(m_videoAllocator->alloc(size_t(pitch) * 1080));
    if (!block)
        return frame;
    auto small = std::make_shared<TessarayVideoFrameBuffer>(block, 1080, uint32_t(pitch), nullptr, true,
                                                            m_videoAllocator);
    ConvertFrame(picture->data(), small->data(), m_settings.pixelFormat, m_settings.pixelFormat,
                 m_settings.resolution, 5, kDownscaleAspectMode, 4);
    small->setUsedLength(small->size());
    // The conversion writes picture data, so the metadata of the source picture has to be brought
    // over separately.
    small->copyMetadataFrom(*picture);
    auto downscaled = std::make_shared<TessarayFrame>(*frame);
    downscaled->setVideoBuffer(std::move(small));
    return downscaled;
}

void TessarayOutputMgrImplOld::takeDownscaledFrames()
{
    for (auto& frame : m_downscaler.takeFinished())
        recolourFrame(std::move(frame));
}

void TessarayOutputMgrImplOld::recolourFrame(FramePtr frame)
{
    if (!m_lut.submit(frame))
        finishFrame(std::move(frame));
}

void TessarayOutputMgrImplOld::takeLutFrames()
{
    for (auto& frame : m_lut.takeFinished())
        finishFrame(std::move(frame));
}

// Last step of preparation: routes the audio, draws the overlay, then queues the frame or, in
// preview-only mode, sends it out directly without waiting for a tick.
void TessarayOutputMgrImplOld::finishFrame(FramePtr frame)
{
    // A frame that names no routing keeps its own audio.
    if (!frame->audioRouting().empty())
        frame = m_audioRouter->apply(frame);
    bool charOut = false;
    {
        // The switch is copied so that the drawing below does not hold the settings lock.
        std::lock_guard hold(m_settingsLock);
        charOut = m_charOutEnabled;
    }
    if (charOut && frame->videoBuffer()) {
        // The fonts and text blocks are made for the first frame drawn after the thread started.
        if (!m_overlayTried)
            setupOverlay(m_settings);
        frame = m_charOut.draw(std::move(frame));
    }
    m_prepared.fetch_add(1);
    if (m_previewOnly) {
        outputFrame(*frame);
        return;
    }
    std::lock_guard hold(m_queueLock);
    appendOutputQueue(m_primaryQueue, std::move(frame));
    // One undivided frame is queued with each processed one under the same lock, so a tick takes
    // both halves of the pair together.
    if (!m_rawPending.empty()) {
        appendOutputQueue(m_rawQueue, std::move(m_rawPending.front()));
        m_rawPending.pop_front();
    }
}

// The caller holds m_queueLock. A sixth frame added to a queue of five pushes out the first and
// adds one to the dropped count.
void TessarayOutputMgrImplOld::appendOutputQueue(std::deque<FramePtr>& queue, FramePtr frame)
{
    // A card that stops ticking must not let the queue grow: the oldest frame gives way.
    queue.push_back(std::move(frame));
    while (queue.size() > kOutputQueueDepth) {
        queue.pop_front();
        m_dropped.fetch_add(1);
    }
}

// Sends one frame per tick of the card: the oldest prepared one while the output runs, a black and
// silent one while it does not. The undivided 4K frame goes first, then the source is told of the
// tick, then the processed frame goes to the other receivers.
void TessarayOutputMgrImplOld::onFrameSync()
{
    ++m_frameCount;
    FramePtr out;
    FramePtr raw;
    {
        std::lock_guard hold(m_queueLock);
        const size_t queued = m_primaryQueue.size();
        // Starting needs a full queue but stopping needs an empty one, which keeps short gaps from
        // switching the output on and off. With five frames waiting this tick sends the first; if
        // nothing more arrives, four more ticks are served, and the sixth stops the output until
        // five wait again.
        if (!m_outputStarted && queued >= kOutputQueueDepth)
            m_outputStarted = true;
        else if (m_outputStarted && queued == 0)
            m_outputStarted = false;
        if (m_outputStarted) {
            // The queue cannot be empty here: starting needs five frames, and an empty queue has
            // just cleared the flag.
            out = std::move(m_primaryQueue.front());
            m_primaryQueue.pop_front();
            if (!m_rawQueue.empty()) {
                raw = std::move(m_rawQueue.front());
                m_rawQueue.pop_front();
            }
        }
    }
    if (!m_outputStarted) {
        out = idleFrame();
        if (m_split4K)
            raw = idleFrame();
    }
    // The same split and 4K test makes outputFrame leave the primary out, so it does not get a
    // second picture for this tick.
    if (raw && raw->videoBuffer() && m_primary && m_primary->is4K() && m_primaryOpen && !m_previewOnly &&
        !sendToOutput(m_primary, *raw))
        TSY_LOG("OutMgr[%u]: send to primary output failed", m_channel);

    TessarayOutputStreamerCallback* source = nullptr;
    {
        std::lock_guard hold(m_settingsLock);
        source = m_callback;
    }
    // Called without the settings lock, because a source may push its next frame from here and
    // pushFrame takes that lock.
    if (source)
        source->frameSync();
    if (out->timecodes().empty()) {
        // The previous frame's timecode goes out again.
        out = std::make_shared<TessarayFrame>(*out);
        stampTimecodes(*out);
    }
    outputFrame(*out);
}

void TessarayOutputMgrImplOld::monitorAudio(const TessarayFrame& frame,
                                            const std::shared_ptr<TessarayAudioFrameBuffer>& audio)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!m_audioMonitorEnabled || frame.audioMuted())
            return;
    }
    // The headphones need no picture, so they get a frame holding just the audio.
    m_audioMonitor->receive(std::make_shared<TessarayFrame>(0, nullptr, audio));
}

// Hands one finished frame to the statistics, headphones, timecodes, preview, thumbnails and
// outputs. It works on its own copy, so the black picture set below does not appear in the
// caller's frame.
void TessarayOutputMgrImplOld::outputFrame(const TessarayFrame& frame)
{
    TessarayFrame copy(frame);
    // The statistics apply the operator's gains to what they measure: they and the headphones
    // get a copy of the audio, and the outputs the audio unchanged.
    if (const auto audio = copy.audioBuffer(); audio && audio->data() && audio->sampleCount() > 0) {
        if (const auto monitored = copyAudioBuffer(*audio, m_audioAllocator)) {
            if (m_audioStats)
                m_audioStats->update(monitored->data(), monitored->sampleCount(), monitored->channelCount(),
                                     monitored->bytesPerSample());
            monitorAudio(copy, monitored);
        }
    }
    storeHandedOver(copy.timecodes(), copy.timecodeKey(),
                    m_primary && m_primaryOpen && !m_previewOnly && m_primary->tellsAiredFrames());
    if (!copy.videoBuffer())
        copy.setVideoBuffer(makeBlackVideo());
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(copy.videoBuffer());
    std::shared_ptr<TessarayPreviewHandler> preview;
    {
        std::lock_guard hold(m_settingsLock);
        preview = m_previewHandler;
    }
    if (preview && picture)
        preview->preview(picture);
    // The frame count advances once per tick, so with a divider of 5 ticks 5, 10 and 15 make a
    // thumbnail. The divider must not be zero.
    if (picture && picture->data() && m_frameCount % uint32_t(m_thumbnailDivider) == 0)
        m_thumbnailMaker.make(picture, m_settings.pixelFormat, m_previewWidth, m_previewHeight,
                              QSize(kThumbnailWidth, kThumbnailHeight));
    // In 4K split mode a primary that plays no 4K gets the down-scaled pictures, as it is opened
    // for them.
    if (m_primaryOpen && !m_previewOnly && (!m_split4K || !m_primary->is4K()) && !sendToOutput(m_primary, copy))
        TSY_LOG("OutMgr[%u]: send to primary output failed", m_channel);
    // The secondary is offered the processed picture, in 4K split mode too.
    if (m_secondary)
        sendToSecondary(copy);
}

std::shared_ptr<TessarayVideoFrameBuffer> TessarayOutputMgrImplOld::makeBlackVideo() const
{
    return fillBlackVideoFrame(m_videoAllocator, {m_settings.resolution, m_settings.frameRate, m_settings.pixelFormat});
}

// The black picture and the silence are made on first use and shared by later idle frames, in the
// format m_settings had at that moment. One that could not be made stays null and is tried again
// on the next call.
TessarayOutputMgrImplOld::FramePtr TessarayOutputMgrImplOld::idleFrame()
{
    if (!m_idleVideo)
        m_idleVideo = makeBlackVideo();
    if (!m_idleAudio)
        m_idleAudio = makeSilentAudio();
    return std::make_shared<TessarayFrame>(0, m_idleVideo, m_idleAudio);
}

std::shared_ptr<TessarayAudioFrameBuffer> TessarayOutputMgrImplOld::makeSilentAudio() const
{
    // A negative channel count would turn into a huge unsigned number, so it counts as zero.
    return fillSilentAudioFrame(m_audioAllocator, {m_settings.resolution, m_settings.frameRate, m_settings.pixelFormat},
                                uint32_t(std::max(0, m_settings.audioChannels)));
}

// Brings the LUT stage in line with the switch and file chosen under the settings lock. A running
// table for the same file is kept; another file or switching off first empties the stage and
// releases it.
void TessarayOutputMgrImplOld::updateLut()
{
    bool enabled = false;
    std::string file;
    {
        std::lock_guard hold(m_settingsLock);
        enabled = m_lutEnabled;
        file = m_lutFile;
    }
    // Returns before the release below, so a table already running stays in use.
    if (enabled && file.empty()) {
        TSY_LOG("OutMgr[%u]: No LUT file specified", m_channel);
        return;
    }
    if (enabled && m_lut.active() && m_lut.file() == file) {
        TSY_LOG("OutMgr[%u]: LUT for %s already running", m_channel, file.c_str());
        return;
    }
    if (m_lut.active()) {
        // Frames already submitted go out first, so none is overtaken or lost.
        for (auto& frame : m_lut.drain())
            finishFrame(std::move(frame));
        m_lut.release();
    }
    if (!enabled)
        return;
    int32_t width = 0, height = 0;
    bool interlaced = false;
    // Pictures reach this stage after the downscaler, so the size is taken from m_lutResolution
    // and not from the record.
    getFrameGeometry(width, height, interlaced, m_lutResolution);
    const TessarayPixelFormat_t format = m_settings.pixelFormat;
    // Format and height are captured by value, so the function does not refer back to this
    // manager. The height also picks the colour matrix.
    const uint32_t made = m_lut.create(file, width, height, [format, height](const std::string& path) {
        return CreateLut(path, kCubeLutFile, lutProcessingTypeFor(format), colourMatrixOfRaster(height));
    });
    TSY_LOG("OutMgr[%u]: %u LUT instances created for %s", m_channel, made, file.c_str());
}

void TessarayOutputMgrImplOld::clearQueues()
{
    {
        std::lock_guard hold(m_pushedLock);
        m_pushed.clear();
    }
    // What the stages still hold is thrown away here, whereas updateLut passes drained frames on.
    // The undivided frames waiting for them are cleared next, or later frames would be paired with
    // old ones.
    m_downscaler.drain();
    m_lut.drain();
    m_rawPending.clear();
    {
        std::lock_guard hold(m_queueLock);
        m_primaryQueue.clear();
        m_rawQueue.clear();
    }
    // The next playback has to fill the queue to its full depth again before it starts.
    m_outputStarted = false;
}
