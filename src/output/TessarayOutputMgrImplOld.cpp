// The thread-based output manager: its interface operations, the output thread and its events,
// and the opening, closing and feeding of the output streamers. The frame path is in
// OutputMgrFramePath.cpp.

#include "output/TessarayOutputMgrImplOld.h"

#include "output/OutputMgrCommon.h"

#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/TessarayAudioEngine.h"
#include "filter/TessarayAudioInputMonitor.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "filter/TessarayAudioStats.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PixelValues.h"
#include "utils/Prefs.h"
#include "video/ConvertFrame.h"
#include "video/RgbToV210.h"
#include "videoio/CompositeOutputStreamer.h"
#include "videoio/TessarayPreviewHandler.h"

#include <QIODevice>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// 4K frames down-scaled at once: one picture's work takes more than a tick on a loaded machine.
constexpr uint32_t kDownscaleJobs = 3;

// The HD standard an SD output is up-converted to; -1 for none.
int32_t upconvertTarget(int32_t resolution)
{
    // Four codes have a target; every other code gives -1, which callers test with >= 0.
    // kAlternativeSd in sendToOutput has exactly these four codes as keys, so a code added here
    // needs an entry there too.
    if (resolution == 0 || resolution == 1)
        return 4;
    if (resolution == 2 || resolution == 8)
        return 5;
    return -1;
}

} // namespace

// The LUT and the downscaler are given events out of m_events, the array the output thread waits
// on, so their finished work is taken up by that thread. Without headphones a NullAudioEngine
// stands in, so the monitor is built the same way in both cases.
TessarayOutputMgrImplOld::TessarayOutputMgrImplOld(uint32_t channel, TessarayOutputStreamer* primary,
                                                   TessarayOutputStreamer* secondary, TessarayAudioStats* audioStats,
                                                   TSYThreadPool& pool,
                                                   std::shared_ptr<TessarayAudioEngine> headphones)
    : OutputMgrTimecodes(-1) // none yet
    , m_channel(channel)
    , m_primary(primary)
    , m_secondary(secondary)
    , m_audioStats(audioStats)
    , m_primaryModel(primary ? primary->model() : 0)
    , m_videoAllocator(makeOutputAllocator(kOutputPictureBlock, "OutMgrAlloc[" + std::to_string(channel) + "]"))
    , m_audioAllocator(makeOutputAllocator(kOutputAudioBlock, "OutMgrAudioAlloc[" + std::to_string(channel) + "]"))
    , m_audioRouter(createAudioRoutingHelper(m_audioAllocator))
    , m_audioMonitor(std::make_unique<TessarayAudioInputMonitor>(
          int32_t(channel), headphones ? std::move(headphones) : std::make_shared<NullAudioEngine>(),
          kMonitorFirstTwoChannels))
    , m_threadName("OutMgr[" + std::to_string(channel) + "]")
    , m_lut(pool, m_events[LutDone], m_videoAllocator)
    , m_downscaler(pool, m_events[DownscaleDone])
{
    // -1 means that no format has been set yet. The first open rebuilds in any case, as no thread
    // is running.
    m_settings.resolution = -1;
    m_settings.frameRate = -1;
    m_settings.pixelFormat = -1;
}

TessarayOutputMgrImplOld::~TessarayOutputMgrImplOld()
{
    // The output thread works on this object's members, so it is joined before they are destroyed.
    // If no thread runs, this does nothing.
    stopThread();
}

// Claims the manager under the lock, then restarts the output thread only if the processing would
// differ; otherwise the running thread and its open outputs serve the new player. `handle` is
// written only on success, and an open refused because another is current changes nothing.
TessarayResult TessarayOutputMgrImplOld::open(const TessarayOutputStreamerSettings& settings,
                                              const TessarayOverlaySwitches& switches,
                                              TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                                              bool previewOnly)
{
    std::unique_lock hold(m_settingsLock);
    if (m_opened) {
        TSY_LOG("OutMgr[%u]: open called while already open", m_channel);
        return TSY_E_FAIL;
    }
    m_callback = source;
    m_switches = switches;
    m_opened = true;
    expectAired();
    // A close with release, or a failed start, leaves no thread behind, so the same settings
    // opened again still have to rebuild.
    const bool rebuild =
            !sameOutputProcessing(settings, m_settings) || previewOnly != m_previewOnly || !m_threadRunning;
    // Every accepted open takes a new number, even when the thread is kept, so that calls still
    // carrying an earlier player's handle can be told apart.
    ++m_outputHandle;
    const TessarayPlayerHandle current = m_outputHandle;
    // Released before the thread is stopped or started. Both wait for the thread, which takes this
    // same lock to copy m_settings at its start and m_previewHandler at its end, so holding it
    // here would deadlock.
    hold.unlock();

    if (rebuild) {
        stopThread();
        hold.lock();
        // Written only while no output thread runs, which is why openOutput can read m_settings
        // without the lock.
        m_settings = settings;
        // A row length of 0 means that the caller left it open; it is then worked out from the
        // pixel format and width.
        if (m_settings.rowBytes == 0)
            m_settings.rowBytes = getPitch(settings.pixelFormat, settings.width);
        // With neither streamer present there is nothing to put out, so the manager runs as
        // previewOnly whatever the caller asked for.
        m_previewOnly = previewOnly || (!m_primary && !m_secondary);
        m_thumbnailDivider = outputThumbnailInterval(settings, m_thumbnailDivider);
        hold.unlock();
        const TessarayResult started = startThread();
        if (started < 0) {
            // A manager whose thread did not start is not open: the next open must not be
            // refused as "already open".
            hold.lock();
            m_opened = false;
            m_callback = nullptr;
            hold.unlock();
            m_events[Opened].set();
            return started;
        }
    }
    handle = current;
    TSY_LOG("OutMgr[%u]: Started output mgr with handle %d", m_channel, int(current));
    // Also needed when the thread was kept: the thread answers by resetting the audio router and
    // dropping the idle picture and sound of the previous player.
    m_events[Opened].set();
    return TSY_OK;
}

// Ends the player's session in one of two ways: by joining the output thread, or by leaving it
// running for the next open. A handle that is not current, or a second close, does nothing.
void TessarayOutputMgrImplOld::close(TessarayPlayerHandle handle, bool release)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle) || !m_opened)
            return;
        m_opened = false;
        // From here on frameAired finds a null source, so a closed player's callback is no longer
        // picked up.
        m_callback = nullptr;
        m_charOutEnabled = false;
    }
    // Releasing closes the outputs before returning, not later on the output thread: a card
    // whose one clock drives all its streams takes a new rate only once none holds the old, so
    // a caller that goes on to load at another rate must find the card already let go.
    if (release || m_primaryModel == 3) {
        stopThread();
    } else {
        // The thread and the outputs stay up: Close empties the queues and Flush flushes the
        // streamers. An open with the same processing settings then carries on without reopening
        // the card.
        m_events[Close].set();
        m_events[Flush].set();
    }
    TSY_LOG("OutMgr[%u]: Stopped output mgr with handle %d", m_channel, int(handle));
}

bool TessarayOutputMgrImplOld::isOpen() const
{
    std::lock_guard hold(m_settingsLock);
    return m_opened;
}

// Clearing the flag matters as much as closing: closeOutputs tests it at the thread's end and
// would otherwise close the same streamer a second time.
void TessarayOutputMgrImplOld::closePrimaryOutput()
{
    if (m_primary && m_primaryOpen) {
        closeOutput(m_primary, "primary");
        m_primaryOpen = false;
    }
}

void TessarayOutputMgrImplOld::setPreviewHandler(std::shared_ptr<TessarayPreviewHandler> handler)
{
    std::lock_guard hold(m_settingsLock);
    m_previewHandler = std::move(handler);
}

TessarayPreviewHandler* TessarayOutputMgrImplOld::getPreviewHandler() const
{
    std::lock_guard hold(m_settingsLock);
    // The lock covers only the reading of the pointer. The caller gets no share in the handler, so
    // the pointer is good only while the manager or someone else still holds it.
    return m_previewHandler.get();
}

// A repeated value returns early, so the preferences are touched only on a change. They are
// written after the lock is released, so that file access does not hold up the output thread or
// frameAired, which take the same lock.
void TessarayOutputMgrImplOld::setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle) || enabled == m_charOutEnabled)
            return;
        m_charOutEnabled = enabled;
    }
    recordCharOutActive(enabled);
}

// Writes charout_active only into groups whose charout_enabled is true; a missing key counts as
// false. Device 1, channel 2 gives the key "device_charout_1_2/charout_active".
void TessarayOutputMgrImplOld::recordCharOutActive(bool active) const
{
    const std::unique_ptr<QSettings> prefs = openPrefsIni();
    const auto record = [&](uint64_t device, uint64_t channel) {
        const QString group = QStringLiteral("device_charout_%1_%2/%3").arg(device).arg(channel);
        if (prefs->value(group.arg(QStringLiteral("charout_enabled")), false).toBool())
            prefs->setValue(group.arg(QStringLiteral("charout_active")), active);
    };
    if (m_primary)
        record(m_primary->getDeviceIndex(), m_primary->getChannelIndex());
    if (auto* composite = dynamic_cast<CompositeOutputStreamer*>(m_secondary)) {
        // Targets inside a composite are filed under device 3 with their own device index in the
        // channel's place: a target with device index 1 goes to "device_charout_3_1".
        for (size_t i = 0; i < composite->streamerCount(); ++i)
            if (TessarayOutputStreamer* target = composite->streamerAt(i))
                record(3, target->getDeviceIndex());
    } else if (m_secondary) {
        record(m_secondary->getDeviceIndex(), m_secondary->getChannelIndex());
    }
}

void TessarayOutputMgrImplOld::setCharacterOutputSettings(TessarayPlayerHandle handle,
                                                          const CharacterOutputSettings& settings)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle))
            return;
        // Only stored here; the output thread copies it when it serves the event. Of several calls
        // made before that, the last one's layout counts.
        m_pendingCharOut.copyFrom(settings);
    }
    m_events[CharOutSettings].set();
}

// Prepares the overlay for the raster the processing works in. Switches and layout are copied
// under the lock and the setup runs without it, so callers changing settings do not wait for it.
void TessarayOutputMgrImplOld::setupOverlay(const TessarayOutputStreamerSettings& settings)
{
    FrameGeometry geometry;
    // Split 4K material reaches the overlay already scaled down, so the geometry is that of code
    // 5, the same one threadMain gives the LUT.
    geometry.resolution = m_split4K ? 5 : settings.resolution;
    getFrameGeometry(geometry.width, geometry.height, geometry.interlaced, geometry.resolution);
    TessarayOverlaySwitches switches;
    std::unique_ptr<CharacterOutputSettings> layout;
    {
        std::lock_guard hold(m_settingsLock);
        switches = m_switches;
        layout = std::make_unique<CharacterOutputSettings>(m_pendingCharOut);
    }
    // Set before the result is known: it marks an attempt, not a success. threadMain clears it on
    // its way out, so a new thread can try again.
    m_overlayTried = true;
    if (!m_charOut.setup(geometry, settings.pixelFormat, switches, *layout, *this, m_videoAllocator))
        TSY_LOG("OutMgr[%u]: char overlay setup failed", m_channel);
}

bool TessarayOutputMgrImplOld::isCharacterOverlayEnabled() const
{
    std::lock_guard hold(m_settingsLock);
    return m_charOutEnabled;
}

void TessarayOutputMgrImplOld::setLut(TessarayPlayerHandle handle, bool enabled, const std::string& lutFile)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle))
            return;
        m_lutEnabled = enabled;
        m_lutFile = lutFile;
    }
    // The caller only leaves its wish; updateLut acts on it on the output thread, between frames.
    m_events[LutSettings].set();
}

void TessarayOutputMgrImplOld::setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle))
            return;
        m_audioMonitorEnabled = enabled;
    }
    // Handed to the monitor directly on the caller's thread, unlike the LUT and the overlay
    // layout, which go through an event.
    m_audioMonitor->monitorEnabled = enabled;
}

void TessarayOutputMgrImplOld::setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle))
            return;
        m_audioMonitorPair = pair;
    }
    m_audioMonitor->setMonitorPair(monitorChannelPair(pair));
}

// Returns before anything is flushed: the streamers are flushed by the output thread when it
// serves the event.
void TessarayOutputMgrImplOld::flush(TessarayPlayerHandle handle)
{
    {
        std::lock_guard hold(m_settingsLock);
        if (!isCurrentLocked(handle))
            return;
    }
    m_events[Flush].set();
}

bool TessarayOutputMgrImplOld::saveThumbnail(QIODevice* device)
{
    // Encoded and written holding no lock the output thread takes.
    const QImage thumbnail = m_thumbnailMaker.latest();
    // False for a null device and as long as there is no thumbnail. For PNG, Qt reads the 9 on its
    // 0 to 100 quality scale, where low values mean smaller files that take longer to write.
    return device && !thumbnail.isNull() && thumbnail.save(device, "PNG", 9);
}

void TessarayOutputMgrImplOld::frameSync()
{
    // Counted before the wake-up, so that ticks that come while the thread is busy are all
    // served: every frame the card completes (a late one with the one on screen, at one tick)
    // must be followed by one put out, or the frames scheduled ahead dwindle until the card runs
    // dry and ticks no more.
    ++m_pendingSyncs;
    m_events[FrameSync].set();
    emit outputFrameSync();
}

void TessarayOutputMgrImplOld::frameAired(const TessarayFrame& frame)
{
    TessarayOutputStreamerCallback* source = nullptr;
    {
        std::lock_guard hold(m_settingsLock);
        source = m_callback;
    }
    // Called with the lock released, so a source that calls back into the manager from here does
    // not block on it. The source is null when no player is open.
    storeAired(frame, source);
}

// Returns only after the new thread has opened the preview and tried the outputs, so m_startResult
// and the open flags are settled by then.
TessarayResult TessarayOutputMgrImplOld::startThread()
{
    if (m_threadRunning)
        return TSY_E_FAIL;
    // Reset before the thread exists: a reset after its creation could wipe out a signal already
    // given, and the wait below would never end. m_quit is still true from the previous thread's
    // exit.
    m_startedEvent.reset();
    m_quit = false;
    const TessarayResult created = m_thread.createWithCallback(&threadEntry, this, m_threadName.c_str());
    if (created != TSY_OK) {
        // Nothing would ever set the started event.
        TSY_LOG("OutMgr[%u]: cannot start the output thread", m_channel);
        return created;
    }
    m_startedEvent.wait(TSY_INFINITE);
    // Set whatever m_startResult says: the thread exists and has to be joined by stopThread before
    // another can be started.
    m_threadRunning = true;
    return m_startResult;
}

// Waits without limit for the thread to finish, outputs closed and all. It must not be called with
// m_settingsLock held, which the thread needs in order to finish, nor from the output thread
// itself, which would wait for its own end.
void TessarayOutputMgrImplOld::stopThread()
{
    if (!m_threadRunning)
        return;
    m_events[Exit].set();
    m_thread.wait(TSY_INFINITE, nullptr);
    m_threadRunning = false;
}

uint32_t TessarayOutputMgrImplOld::threadEntry(void* self, TessarayThread*)
{
    return static_cast<TessarayOutputMgrImplOld*>(self)->threadMain();
}

// The output thread's whole life: it opens the preview and the outputs, reports to startThread,
// serves events until Exit, and then takes everything down again. Opening and closing the
// streamers here keeps that work off the callers' threads.
uint32_t TessarayOutputMgrImplOld::threadMain()
{
    TSY_LOG("OutMgr[%u]: starting output mgr thread...", m_channel);
    if (m_audioStats)
        m_audioStats->reset();
    m_audioMonitor->start();
    TessarayOutputStreamerSettings settings;
    {
        std::lock_guard hold(m_settingsLock);
        settings = m_settings;
    }
    m_previewWidth = settings.width;
    m_previewHeight = settings.height;
    m_lutResolution = settings.resolution;
    // For 4K the LUT and the preview work on a 1920x1080 picture, so their sizes are replaced
    // before openPreviewHandler reads them. The downscaler is started only in this case.
    m_split4K = is4KResolution(settings.resolution);
    if (m_split4K) {
        m_lutResolution = 5;
        m_previewWidth = 1920;
        m_previewHeight = 1080;
        m_downscaler.start(kDownscaleJobs, [this](FramePtr frame, uint32_t) { return downscale(std::move(frame)); });
    }
    openPreviewHandler();
    TSY_LOG("OutMgr[%u]: opening outputs...", m_channel);
    // An output that cannot be opened does not fail the start: the result stays 0 and only that
    // output's open flag stays false.
    m_startResult = 0;
    if (!m_previewOnly)
        openOutputs();
    // Given only after the outputs have been tried; it releases startThread, and with it the
    // caller of open.
    m_startedEvent.set();

    // The position in this array is the event's code, so the index the wait returns can go
    // straight to handle().
    std::array<TessarayEvent*, EventCount> waits{};
    for (uint32_t i = 0; i < EventCount; ++i)
        waits[i] = &m_events[i];
    while (!m_quit) {
        const TessarayResult first = waitForAnyEvent(waits, TSY_INFINITE);
        if (first < 0 || first >= TessarayResult(EventCount)) {
            TSY_LOG("OutMgr[%u]: waiting for events failed", m_channel);
            break;
        }
        handle(uint32_t(first));
        // The events after the one reported are polled without waiting, so that an early one set
        // again and again cannot starve the later ones. If events 1 and 4 are set, both are served
        // in this round. An Exit ends the sweep at once.
        for (uint32_t i = uint32_t(first) + 1; i < EventCount && !m_quit; ++i)
            if (m_events[i].wait(0) == TSY_OK)
                handle(i);
    }

    std::shared_ptr<TessarayPreviewHandler> preview;
    {
        std::lock_guard hold(m_settingsLock);
        preview = m_previewHandler;
    }
    if (preview)
        preview->close();
    m_audioMonitor->stop();
    if (m_audioStats)
        m_audioStats->reset();
    closeOutputs();
    // From here on the frame state goes back to empty, so that a later thread, perhaps in another
    // format, does not meet an overlay, idle frames or queued frames made for this one.
    m_downscaler.stop();
    m_lut.release();
    m_charOut.release();
    m_overlayTried = false;
    m_idleVideo.reset();
    m_idleAudio.reset();
    clearQueues();
    TSY_LOG("OutMgr[%u]: exiting output mgr thread...", m_channel);
    return 0;
}

// Carries out one event. It is called from threadMain's loop, so the events are served one at a
// time and a slow one delays the rest, frame syncs included.
void TessarayOutputMgrImplOld::handle(uint32_t event)
{
    switch (event) {
    case Exit:
        TSY_LOG("OutMgr[%u]: received EXIT event", m_channel);
        m_quit = true;
        {
            std::lock_guard hold(m_pushedLock);
            // Frames pushed but not yet taken are dropped on exit, not put out.
            m_pushed.clear();
        }
        break;
    case Flush:
        if (m_primaryOpen)
            m_primary->flush();
        if (m_secondaryOpen)
            m_secondary->flush();
        if (m_audioStats)
            m_audioStats->reset();
        break;
    case Opened:
        m_audioRouter->reset();
        // The outputs may have been opened with other settings.
        m_idleVideo.reset();
        m_idleAudio.reset();
        // Three black, silent frames set an idle output going: ticks come from frames the card
        // completes, so without a first frame there would be none. They go to the primary, or to
        // the secondary when that one clocks the channel. An output already running is left alone.
        if (!m_outputStarted) {
            TessarayFrame black(0, makeBlackVideo(), makeSilentAudio());
            for (int i = 0; i < 3; ++i) {
                if (m_primaryOpen)
                    sendToOutput(m_primary, black);
                else
                    sendToSecondary(black);
            }
        }
        break;
    case Close:
        TSY_LOG("OutMgr[%u]: received CLOSE event", m_channel);
        clearQueues();
        break;
    case CharOutSettings: {
        std::unique_ptr<CharacterOutputSettings> layout;
        {
            std::lock_guard hold(m_settingsLock);
            // A copy, so that the lock is not held while the overlay is laid out.
            layout = std::make_unique<CharacterOutputSettings>(m_pendingCharOut);
        }
        m_charOut.relayout(*layout);
        break;
    }
    case LutSettings:
        updateLut();
        break;
    case LutDone:
        // The finished LUT frames are taken in first, so that the onFramePushed that follows
        // already finds them and need not wait for another push.
        takeLutFrames();
        onFramePushed();
        break;
    case DownscaleDone:
        takeDownscaledFrames();
        break;
    case FramePushed:
        onFramePushed();
        break;
    case FrameSync:
        // Takes all the ticks counted so far in one atomic step. Three ticks during a slow event
        // may leave only one signal, but onFrameSync still runs three times. A tick that comes
        // during the loop is counted anew and, as frameSync counts before it signals, brings its
        // own event; an event that finds 0 does nothing.
        for (uint64_t ticks = m_pendingSyncs.exchange(0); ticks > 0; --ticks)
            onFrameSync();
        break;
    default:
        break;
    }
}

// A missing handler counts as success. A failure is logged and returned, but threadMain goes on
// without a preview, so it does not stop the output.
int32_t TessarayOutputMgrImplOld::openPreviewHandler()
{
    std::shared_ptr<TessarayPreviewHandler> preview;
    TessarayOutputStreamerSettings settings;
    {
        std::lock_guard hold(m_settingsLock);
        preview = m_previewHandler;
        settings = m_settings;
    }
    if (!preview)
        return 0;
    // The size is the preview's own, 1920x1080 for split 4K, not the width and height in the
    // settings.
    preview->setFormat(uint32_t(m_previewWidth), uint32_t(m_previewHeight), settings.pixelFormat, settings.stereo3D);
    const int32_t result = preview->open();
    if (result < 0)
        TSY_LOG("OutMgr[%u]: Failed to open preview handler", m_channel);
    return result;
}

// Only one streamer gets this object as its callback. If both ticked, m_pendingSyncs would count
// two ticks for each frame period and frames would be put out at double pace. A null primary
// counts as not open, so the secondary then clocks.
void TessarayOutputMgrImplOld::openOutputs()
{
    m_outputStarted = false;
    m_primaryOpen = openOutput(m_primary, "primary", true);
    // The secondary clocks the channel only when the primary cannot.
    m_secondaryOpen = openOutput(m_secondary, "slave", !m_primaryOpen);
}

// Asks the outputs without opening them; an empty text means that neither objects. Each is judged
// on its own outputRecord, as one may take 4K while the other gets HD. The secondary is asked only
// when the primary has no objection.
std::string TessarayOutputMgrImplOld::refusal(const TessarayOutputStreamerSettings& settings) const
{
    std::string why =
            m_primary ? outputRefusal(m_primary, "primary", settings, outputRecord(settings, *m_primary)) : "";
    if (why.empty() && m_secondary)
        why = outputRefusal(m_secondary, "secondary", settings, outputRecord(settings, *m_secondary));
    return why;
}

// Works out what one streamer is to be opened with. The 4K fallback comes before the
// up-conversion: 4K on a card without it becomes 5, which has no up-conversion target and stays 5.
// Code 2 becomes 5 with an upconvertMode other than 0, and stays 2 with 0.
TessarayOutputStreamerSettings TessarayOutputMgrImplOld::outputRecord(const TessarayOutputStreamerSettings& settings,
                                                                      const TessarayOutputStreamer& streamer)
{
    int32_t resolution = settings.resolution;
    if (is4KResolution(resolution) && !streamer.is4K())
        resolution = 5;
    if (settings.upconvertMode != 0 && upconvertTarget(resolution) >= 0)
        resolution = upconvertTarget(resolution);
    TessarayOutputStreamerSettings record;
    record.resolution = resolution;
    // Size and row length follow the resolution chosen above, not the caller's width, which may
    // belong to the undivided 4K or the SD picture.
    getFrameGeometry(record.width, record.height, record.interlaced, resolution);
    record.frameRate = settings.frameRate;
    record.pixelFormat = settings.pixelFormat;
    record.rowBytes = getPitch(settings.pixelFormat, record.width);
    record.audioChannels = settings.audioChannels;
    record.stereo3D = false;
    record.usePsF = true;
    record.ancillaryOutput = settings.ancillaryOutput;
    // sendToOutput does the up-conversion before the frame is sent, so the card receives finished
    // HD and is asked for none.
    record.upconvertMode = 0;
    record.option1 = settings.option1;
    record.option2 = settings.option2;
    return record;
}

bool TessarayOutputMgrImplOld::openOutput(TessarayOutputStreamer* streamer, const char* name, bool withCallback)
{
    if (!streamer) {
        TSY_LOG("OutMgr[%u]: %s output is null", m_channel, name);
        return false;
    }
    const TessarayOutputStreamerSettings& settings = m_settings;
    // cardRecord may settle on another pixel format than the player's. That is why sendToOutput
    // compares with the streamer's own settings and converts where they differ.
    const TessarayOutputStreamerSettings record = cardRecord(*streamer, outputRecord(settings, *streamer));
    int32_t result = streamer->open(record, withCallback ? this : nullptr);
    // Any value but 0 counts as failure here, positive ones too, unlike the negative-only test
    // that open applies to the thread's start.
    if (result != 0) {
        TSY_LOG("OutMgr[%u]: Cannot open %s output, error = 0x%08X", m_channel, name, uint32_t(result));
        return false;
    }
    result = streamer->run();
    if (result != 0) {
        TSY_LOG("OutMgr[%u]: Cannot run %s output, error = 0x%08X", m_channel, name, uint32_t(result));
        return false;
    }
    TSY_LOG("OutMgr[%u]: %s output opened with (%s%s %s)", m_channel, name, resolutionToString(record.resolution).c_str(),
            frameRateToString(settings.frameRate).c_str(), pixelFormatToShortString(record.pixelFormat).c_str());
    return true;
}

void TessarayOutputMgrImplOld::closeOutputs()
{
    if (m_primary && m_primaryOpen) {
        closeOutput(m_primary, "primary");
        m_primaryOpen = false;
    }
    if (m_secondary && m_secondaryOpen) {
        closeOutput(m_secondary, "secondary");
        m_secondaryOpen = false;
    }
    std::lock_guard hold(m_queueLock);
    m_primaryQueue.clear();
    m_rawQueue.clear();
}

// The streamer must be non-null and open; callers check the flag first and clear it afterwards.
// Waiting frames are flushed before the stop, so they are not left to play out.
void TessarayOutputMgrImplOld::closeOutput(TessarayOutputStreamer* streamer, const char* name)
{
    streamer->flush();
    streamer->stop();
    streamer->close();
    TSY_LOG("OutMgr[%u]: %s output closed", m_channel, name);
}

void TessarayOutputMgrImplOld::sendToSecondary(const TessarayFrame& frame)
{
    if (!m_secondaryOpen || m_previewOnly)
        return;
    // A composite is taken apart here, because buffers and pixel format belong to the single
    // target: each needs a block from its own allocVideoFrame and a conversion to its own
    // settings.
    if (auto* composite = dynamic_cast<CompositeOutputStreamer*>(m_secondary)) {
        for (size_t i = 0; i < composite->streamerCount(); ++i) {
            TessarayOutputStreamer* target = composite->streamerAt(i);
            if (target && !sendToOutput(target, frame)) {
                TSY_LOG("OutMgr[%u]: send to secondary output %d failed", m_channel, int(i));
                return;
            }
        }
        return;
    }
    if (!sendToOutput(m_secondary, frame))
        TSY_LOG("OutMgr[%u]: send to secondary output failed", m_channel);
}

// Puts the picture into a buffer of the streamer's own, converting where needed, and sends a copy
// of the frame that carries it. The caller's frame stays as it is, since the same one may go to
// several outputs. A frame without picture data is sent on without that step.
bool TessarayOutputMgrImplOld::sendToOutput(TessarayOutputStreamer* streamer, const TessarayFrame& frame)
{
    auto copy = std::make_shared<TessarayFrame>(frame);
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame.videoBuffer());
    if (picture && picture->data()) {
        TessarayVideoFrameBuffer* block = streamer->allocVideoFrame();
        // A block without memory is still the streamer's, so it is given back before the case is
        // treated like a failed allocation.
        if (block && !block->data()) {
            streamer->freeVideoFrame(block);
            block = nullptr;
        }
        if (!block) {
            TSY_LOG("%s: cannot alloc buffer for output", "TessarayOutputMgrImplOld::sendToOutput");
            return false;
        }
        // The block returns to its streamer when the last holder of the frame lets go, on the
        // early ways out as well. The streamer therefore has to outlive every frame made from it.
        std::shared_ptr<TessarayVideoFrameBuffer> device(
            block, [streamer](TessarayVideoFrameBuffer* buffer) { streamer->freeVideoFrame(buffer); });
        const int32_t target = upconvertTarget(m_settings.resolution);
        // Comes before the test for a differing format because ConvertFrame is given both pixel
        // formats and changes size and format in one pass. With code 0 and mode 1 the source
        // becomes 13 and the target is 4; with another mode the source stays 0. at() finds its
        // key, as only the table's four codes have a target.
        if (m_settings.upconvertMode != 0 && target >= 0) {
            static const std::map<int32_t, int32_t> kAlternativeSd{{0, 13}, {1, 15}, {2, 12}, {8, 14}};
            int32_t source = m_settings.resolution;
            if (m_settings.upconvertMode == 1)
                source = kAlternativeSd.at(source);
            ConvertFrame(picture->data(), device->data(), m_settings.pixelFormat,
                         streamer->getSettings()->pixelFormat, source, target, 3, 4);
        } else if (const TessarayPixelFormat_t cardFormat = streamer->getSettings()->pixelFormat;
                   cardFormat != m_settings.pixelFormat) {
            // RGB pictures to a card opened as 10-bit 4:2:2; one that does not fill the card's
            // raster goes out as black, its bytes being no picture of the card's format.
            const TessarayOutputStreamerSettings& card = *streamer->getSettings();
            // A pitch of 0 means that the buffer does not state one; rows are then taken as
            // tightly as getPitch gives for the card's width.
            const int32_t pitch = picture->pitch() ? int32_t(picture->pitch())
                                                   : getPitch(m_settings.pixelFormat, card.width);
            if (!convertRgbToV210(picture->data(), picture->size(), pitch, m_settings.pixelFormat, device->data(),
                                  device->size(), int32_t(device->pitch()), card.width, card.height)) {
                TSY_LOG("OutMgr[%u]: a %s picture does not fill the output's %dx%d; black goes out in its place",
                        m_channel, pixelFormatToString(m_settings.pixelFormat).c_str(), int(card.width),
                        int(card.height));
                fillBlack(device->data(), device->size(), cardFormat);
            }
        } else {
            // Formats match, so the bytes go over unchanged; the smaller of the two sizes bounds
            // the copy, so that neither buffer is overrun.
            std::memcpy(device->data(), picture->data(), size_t(std::min(picture->size(), device->size())));
        }
        device->setUsedLength(device->size());
        device->copyMetadataFrom(*picture); // the captions go out with the picture
        copy->setVideoBuffer(std::move(device));
    }
    const int32_t result = streamer->sendFrame(std::move(copy));
    if (result != 0) {
        TSY_LOG("OutMgr[%u]: send to output failed, error code=%d", m_channel, result);
        return false;
    }
    return true;
}
