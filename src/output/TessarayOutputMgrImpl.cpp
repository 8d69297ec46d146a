// The filter-graph output manager: its nodes, the interface operations and the reports the
// graph sends back. The graph's layouts are in OutputMgrGraph.cpp.

#include "output/TessarayOutputMgrImpl.h"

#include "output/OutputMgrCommon.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "filter/AudioMonitorSink.h"
#include "filter/AudioRoutingFilter.h"
#include "filter/AudioStatsFilter.h"
#include "filter/LutFilter.h"
#include "filter/OverlayFilter.h"
#include "filter/OutputStreamerFilter.h"
#include "filter/PassThruSerialFilter.h"
#include "filter/PreviewFilter.h"
#include "filter/ThreadedScaleFilter.h"

#include <mutex>

namespace {

// "[<channel>]", which every node's name ends in. Built piece by piece: g++ 12 at -O3 takes the
// literal-plus-temporary form for an overlapping copy.
std::string channelSuffix(uint32_t channel)
{
    std::string suffix(1, '[');
    suffix += std::to_string(channel);
    suffix += ']';
    return suffix;
}

} // namespace

// Creates the nodes but does not call buildGraph; open does that once it has settings. The nodes
// belong to the manager, not to one player, so one set of them serves player after player.
TessarayOutputMgrImpl::TessarayOutputMgrImpl(uint32_t channel, TessarayOutputStreamer* primary,
                                             TessarayOutputStreamer* secondary, TessarayAudioStats* audioStats,
                                             std::shared_ptr<TessarayAudioEngine> headphones)
    : OutputMgrTimecodes(0)
    , m_channel(channel)
    , m_nameSuffix(channelSuffix(channel))
    , m_primary(primary)
    , m_secondary(secondary)
    , m_videoAllocator(makeOutputAllocator(kOutputPictureBlock, "OutMgrVideoAllocator" + m_nameSuffix))
    , m_audioAllocator(makeOutputAllocator(kOutputAudioBlock, "OutMgrAudioAllocator" + m_nameSuffix))
    , m_scaler(std::make_shared<ThreadedScaleFilter>(1, "Scaler" + m_nameSuffix))
    , m_tee4K(std::make_shared<PassThruSerialFilter>(3, "4kTee" + m_nameSuffix))
    , m_overlayOut(std::make_shared<PassThruSerialFilter>(5, "OverlayOut" + m_nameSuffix))
    , m_lut(std::make_shared<LutFilter>("LUT" + m_nameSuffix))
    , m_audioRouter(std::make_shared<AudioRoutingFilter>(1, m_audioAllocator, "AudioRouter" + m_nameSuffix))
    , m_overlay(std::make_shared<OverlayFilter>("OverlayFilter" + m_nameSuffix))
    , m_previewFilter(std::make_shared<PreviewFilter>(m_preview, "Preview" + m_nameSuffix))
    , m_audioMonitor(std::make_shared<AudioMonitorSink>(0, "AudioMonHeadphones" + m_nameSuffix, std::move(headphones)))
    , m_audioStats(std::make_shared<AudioStatsFilter>(audioStats, 2, "AudioStats" + m_nameSuffix))
    , m_timecodeSink(std::make_shared<TimecodeUpdater>(this, "TCUpdater" + m_nameSuffix))
{
    // Either streamer may be null; its filter pointer then stays empty and filterNamed skips it.
    // Only the primary's filter is given this manager to report to, so with two outputs the player
    // is still clocked by one of them.
    if (m_primary)
        m_primaryOutput = createOutputStreamerFilter(m_primary, this, "PrimaryOutput" + m_nameSuffix);
    if (m_secondary)
        m_secondaryOutput = createOutputStreamerFilter(m_secondary, nullptr, "SecondaryOutput" + m_nameSuffix);
}

TessarayOutputMgrImpl::~TessarayOutputMgrImpl()
{
    // Members are destroyed after this body, so the graph is released while its nodes and the
    // state lock still exist.
    releaseGraph();
}

bool TessarayOutputMgrImpl::isCurrent(TessarayPlayerHandle handle) const
{
    std::lock_guard hold(m_stateLock);
    // The handle alone is not enough: close leaves m_handle as it was, so a closed player's handle
    // would still match without the m_open test.
    return m_open && handle == m_handle;
}

TessarayResult TessarayOutputMgrImpl::open(const TessarayOutputStreamerSettings& settings,
                                           const TessarayOverlaySwitches& switches,
                                           TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                                           bool previewOnly)
{
    std::unique_lock hold(m_stateLock);
    if (m_open) {
        TSY_LOG("OutMgr[%u]: open called while already open", m_channel);
        return TSY_E_FAIL;
    }
    // From here a second open fails, even while this one is still building its graph without the
    // lock.
    m_playerCallback = source;
    m_overlaySwitches = switches;
    m_open = true;
    expectAired();
    // A close without release leaves the graph in place, and an open with the same processing and
    // the same previewOnly plays straight into it. A difference in either, or no graph head, means
    // a rebuild.
    const bool rebuild = !sameOutputProcessing(settings, m_settings) || previewOnly != m_previewOnly || !m_head;
    // Each successful open takes a new number, so late calls from an earlier player miss: after
    // handle 4 is closed and 5 opened, a pushFrame with 4 returns TSY_E_FAIL.
    const TessarayPlayerHandle current = ++m_handle;
    if (rebuild) {
        // buildGraph takes no arguments, so these must be stored before it runs. Without a rebuild
        // m_settings keeps the record the present graph was built for.
        m_settings = settings;
        m_previewOnly = previewOnly;
    }
    // The graph's reports (timecodeUpdated, frameAired, frameSync) take this same lock; holding it
    // through the release and rebuild could block a report that the graph has to finish first.
    hold.unlock();

    if (rebuild) {
        releaseGraph();
        const std::shared_ptr<TessarayFilter> head = buildGraph();
        hold.lock();
        m_head = head;
        hold.unlock();
    }
    // Handed out last, when m_head is already stored, so the new player cannot push before there
    // is a graph to push into. A failed open leaves the caller's variable untouched.
    handle = current;
    TSY_LOG("OutMgr[%u]: Started output mgr with handle %d", m_channel, int(current));
    return TSY_OK;
}

void TessarayOutputMgrImpl::close(TessarayPlayerHandle handle, bool release)
{
    {
        std::lock_guard hold(m_stateLock);
        // A late close from an earlier player must not stop the one that is open now.
        if (!m_open || handle != m_handle)
            return;
        m_open = false;
        m_playerCallback = nullptr;
        m_overlayEnabled = false;
        m_audioMonitorEnabled = false;
    }
    // Runs after the lock is dropped, for the same reason as in open. By now m_open is false, so
    // new pushes are already refused.
    if (release)
        releaseGraph();
    TSY_LOG("OutMgr[%u]: Stopped output mgr with handle %d", m_channel, int(handle));
}

bool TessarayOutputMgrImpl::isOpen() const
{
    std::lock_guard hold(m_stateLock);
    return m_open;
}

void TessarayOutputMgrImpl::setPreviewHandler(std::shared_ptr<TessarayPreviewHandler> handler)
{
    // Needs no handle and no open player: the preview filter was built on this same m_preview
    // object, so a new target needs no graph rebuild.
    m_preview->setTarget(std::move(handler));
}

TessarayPreviewHandler* TessarayOutputMgrImpl::getPreviewHandler() const
{
    return m_preview->target().get();
}

void TessarayOutputMgrImpl::setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled)
{
    if (!isCurrent(handle))
        return;
    if (enabled)
        m_overlay->enable();
    else
        m_overlay->disable();
    std::lock_guard hold(m_stateLock);
    m_overlayEnabled = enabled;
}

bool TessarayOutputMgrImpl::isCharacterOverlayEnabled() const
{
    std::lock_guard hold(m_stateLock);
    return m_overlayEnabled;
}

void TessarayOutputMgrImpl::setCharacterOutputSettings(TessarayPlayerHandle handle,
                                                       const CharacterOutputSettings& settings)
{
    if (!isCurrent(handle))
        return;
    {
        std::lock_guard hold(m_stateLock);
        m_characterOutput.assignFrom(settings);
    }
    m_overlay->command(UpdateOverlayOutputSettings(settings));
}

void TessarayOutputMgrImpl::setLut(TessarayPlayerHandle handle, bool enabled, const std::string& lutFile)
{
    if (!isCurrent(handle))
        return;
    // Switching on without a file changes nothing, so the LUT stays as it was; switching off needs
    // no file.
    if (enabled && lutFile.empty()) {
        TSY_LOG("OutMgr[%u]: No LUT file specified", m_channel);
        return;
    }
    m_lut->command(UpdateLutSettings(enabled, lutFile));
}

void TessarayOutputMgrImpl::setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled)
{
    if (!isCurrent(handle))
        return;
    if (enabled)
        m_audioMonitor->enable();
    else
        m_audioMonitor->disable();
    std::lock_guard hold(m_stateLock);
    m_audioMonitorEnabled = enabled;
}

void TessarayOutputMgrImpl::setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair)
{
    if (!isCurrent(handle))
        return;
    // Channels 2 and 3 go out as 0x00030002; channel 0 with no second channel as 0xFFFF0000.
    m_audioMonitor->command(UpdateAudioMonPair(monitorChannelPair(pair)));
}

TessarayResult TessarayOutputMgrImpl::pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame)
{
    std::shared_ptr<TessarayFilter> head;
    {
        std::lock_guard hold(m_stateLock);
        if (!m_open || handle != m_handle)
            return TSY_E_FAIL;
        // The copied pointer keeps the head node alive through the push even if m_head is replaced
        // meanwhile, and lets the push run without the lock, which the graph's reports need.
        head = m_head;
    }
    if (!head)
        return TSY_E_FAIL;
    // The graph works on after this returns, when the caller may already reuse its audio buffer.
    return head->push(copyPushedFrame(frame, m_audioAllocator)) ? TSY_OK : TSY_E_FAIL;
}

bool TessarayOutputMgrImpl::saveThumbnail(QIODevice* device)
{
    return m_previewFilter->saveThumbnail(device);
}

void TessarayOutputMgrImpl::timecodeUpdated(const TimecodeMap& timecodes, int32_t defaultSource)
{
    bool primaryTellsAired = false;
    {
        std::lock_guard hold(m_stateLock);
        // True only when the primary reports frames as they are shown, as the DeckLink streamer
        // does. A preview-only player opens no output streamer, so no such report would come and
        // the handed-over timecodes have to do.
        primaryTellsAired = m_primary && m_primary->tellsAiredFrames() && !m_previewOnly;
    }
    storeHandedOver(timecodes, defaultSource, primaryTellsAired);
}

void TessarayOutputMgrImpl::frameAired(const TessarayFrame& frame)
{
    TessarayOutputStreamerCallback* source = nullptr;
    {
        std::lock_guard hold(m_stateLock);
        if (m_open)
            source = m_playerCallback;
    }
    // With no player open the source is null, but the frame is still passed on.
    storeAired(frame, source);
}

void TessarayOutputMgrImpl::frameSync()
{
    TessarayOutputStreamerCallback* source = nullptr;
    {
        std::lock_guard hold(m_stateLock);
        if (m_open)
            source = m_playerCallback;
    }
    // Called without the lock, so the player may call back into the manager, for instance to push
    // its next frame. The signal below goes out even when no player is open.
    if (source)
        source->frameSync();
    emit outputFrameSync();
}

std::shared_ptr<TessarayFilter> TessarayOutputMgrImpl::filterNamed(const std::string& name) const
{
    // The list needs one common element type, so pointers declared as a derived filter are
    // converted by hand. A node left out of it cannot be found. Names carry the channel: on
    // channel 2 the LUT node answers to "LUT[2]", not "LUT".
    for (const auto& filter : {m_scaler, m_tee4K, m_overlayOut, std::shared_ptr<TessarayFilter>(m_lut), m_audioRouter,
                               m_overlay, std::shared_ptr<TessarayFilter>(m_previewFilter), m_audioMonitor, m_audioStats,
                               m_timecodeSink, m_primaryOutput, m_secondaryOutput})
        if (filter && filter->name() == name)
            return filter;
    return nullptr;
}
