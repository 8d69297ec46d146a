// The filter-graph output manager's three layouts: HD material, 4K material scaled to 1080p
// for the processing, and 4K material seen only by the preview branches.

#include "output/TessarayOutputMgrImpl.h"

#include "output/OutputMgrCommon.h"

#include "buffers/TessarayMediaAllocator.h"
#include "filter/AudioMonitorSink.h"
#include "filter/LutFilter.h"
#include "filter/OutputStreamerFilter.h"
#include "filter/OverlayFilter.h"
#include "filter/PreviewFilter.h"
#include "filter/ThreadedScaleFilter.h"
#include "utils/FrameGeometry.h"

#include <mutex>
#include <string>

namespace {

// The 1080p standard 4K material is processed in.
constexpr int32_t kDownscaledResolution = 5;

FrameGeometry geometryOf(int32_t resolution)
{
    FrameGeometry geometry;
    geometry.resolution = resolution;
    getFrameGeometry(geometry.width, geometry.height, geometry.interlaced, resolution);
    return geometry;
}

// The record of an output that is fed the down-scaled frames, with the rows of their width: a
// card frame of the 4K rows would hold each line of the picture across two.
TessarayOutputStreamerSettings downscaled(TessarayOutputStreamerSettings settings)
{
    const FrameGeometry geometry = geometryOf(kDownscaledResolution);
    settings.resolution = geometry.resolution;
    settings.width = geometry.width;
    settings.height = geometry.height;
    settings.interlaced = geometry.interlaced;
    settings.rowBytes = getPitch(settings.pixelFormat, geometry.width);
    return settings;
}

// Does nothing for an output that does not exist; for one that does, `streamer` must not be null.
void openOutput(const std::shared_ptr<TessarayFilter>& output, const TessarayOutputStreamer* streamer,
                const TessarayOutputStreamerSettings& settings)
{
    if (output) {
        // Carries both the record the card plays and the format of the pictures that arrive. For
        // RGB frames on a DeckLink output that refuses RGB but takes 10-bit 4:2:2, the record says
        // YUV10 and the second argument still says RGB.
        const OutputStreamerFilterSettings record(cardRecord(*streamer, settings), settings.pixelFormat);
        output->open(&record);
    }
}

} // namespace

// Each output is asked about the record the graph would open it with.
std::string TessarayOutputMgrImpl::refusal(const TessarayOutputStreamerSettings& settings) const
{
    const bool material4K = is4KResolution(settings.resolution);
    const bool primary4K = m_primary && m_primary->is4K();
    // Must match the choice in build4KGraph: a 4K secondary counts as such behind a 4K primary,
    // otherwise it is asked about the 1080p record.
    const bool secondary4K = primary4K && m_secondary && m_secondary->is4K();
    std::string why =
            outputRefusal(m_primary, "primary", settings, material4K && !primary4K ? downscaled(settings) : settings);
    if (why.empty())
        why = outputRefusal(m_secondary, "secondary", settings,
                            material4K && !secondary4K ? downscaled(settings) : settings);
    return why;
}

// Picks the layout and returns its head, the filter that receives the frames and through which the
// graph is later stopped.
std::shared_ptr<TessarayFilter> TessarayOutputMgrImpl::buildGraph()
{
    TessarayOutputStreamerSettings settings;
    bool previewOnly = false;
    {
        // The settings are copied and the lock let go, since openProcessing and runGraph take the
        // same lock further down.
        std::lock_guard hold(m_stateLock);
        settings = m_settings;
        previewOnly = m_previewOnly;
    }
    if (!is4KResolution(settings.resolution))
        return buildHdGraph(settings, previewOnly);
    return previewOnly ? buildPreviewOnlyGraph(settings) : build4KGraph(settings);
}

void TessarayOutputMgrImpl::openPreviewBranches(const TessarayOutputStreamerSettings& settings,
                                                const FrameGeometry& geometry)
{
    PreviewFilterSettings preview(geometry.width, geometry.height, settings.pixelFormat, settings.stereo3D);
    // For a frame rate not in the table the interval is 1, a thumbnail for every frame.
    preview.enableThumbnails(outputThumbnailInterval(settings, 1));
    m_previewFilter->open(&preview);
}

void TessarayOutputMgrImpl::openMonitorBranches()
{
    const AudioMonitorSinkSettings monitor(kMonitorFirstTwoChannels);
    m_audioMonitor->open(&monitor);
    m_audioStats->open(nullptr);
    m_timecodeSink->open(nullptr);
    m_overlayOut->open(nullptr);
}

// Opens and chains the processing shared by the HD and 4K layouts: LUT, audio routing, overlay,
// then the tee that feeds the receivers. `geometry` is the size the pictures have here, which for
// 4K material is 1080p.
void TessarayOutputMgrImpl::openProcessing(const TessarayOutputStreamerSettings& settings,
                                           const FrameGeometry& geometry)
{
    LutFilterSettings lut;
    lut.geometry = geometry;
    lut.pixelFormat = settings.pixelFormat;
    // The table switched on for the channel stays on when the graph is built again for another
    // format, as the channel's choice does.
    lut.lutPath = m_lut->currentPath();
    lut.allocator = m_videoAllocator;
    m_lut->open(&lut);
    m_audioRouter->open(nullptr);
    OverlayFilterSettings overlay;
    {
        // The overlay's switches and sizes can change while a graph is built, so they are read
        // under the lock, and the filter is opened after it is released.
        std::lock_guard hold(m_stateLock);
        fillOverlaySettings(overlay, geometry, settings.pixelFormat, m_overlaySwitches, m_characterOutput,
                            m_overlaySizes, m_videoAllocator);
    }
    m_overlay->open(&overlay);
    m_lut->attach(m_audioRouter, 0);
    m_audioRouter->attach(m_overlay, 0);
    m_overlay->attach(m_overlayOut, 0);
}

// Numbers the tee's outputs without a gap. With a primary they are primary 0, statistics 1,
// preview 2, timecodes 3 and secondary 4; without one the statistics start at 0 and the secondary
// takes 3. The headphones hang behind the statistics, not on the tee.
void TessarayOutputMgrImpl::attachTee(bool withPrimary, bool withSecondary)
{
    size_t next = 0;
    if (withPrimary)
        m_overlayOut->attach(m_primaryOutput, next++);
    m_overlayOut->attach(m_audioStats, next);
    m_overlayOut->attach(m_previewFilter, next + 1);
    m_overlayOut->attach(m_timecodeSink, next + 2);
    if (withSecondary)
        m_overlayOut->attach(m_secondaryOutput, next + 3);
    m_audioStats->attach(m_audioMonitor, 0);
}

std::shared_ptr<TessarayFilter> TessarayOutputMgrImpl::buildHdGraph(const TessarayOutputStreamerSettings& settings,
                                                                    bool previewOnly)
{
    const FrameGeometry geometry = geometryOf(settings.resolution);
    openPreviewBranches(settings, geometry);
    // In preview-only mode the outputs are neither opened here nor attached below, while the
    // processing still runs for the preview.
    if (!previewOnly) {
        openOutput(m_primaryOutput, m_primary, settings);
        openOutput(m_secondaryOutput, m_secondary, settings);
    }
    openMonitorBranches();
    openProcessing(settings, geometry);
    attachTee(m_primaryOutput && !previewOnly, m_secondaryOutput && !previewOnly);
    // The graph runs after every filter in it has been opened and attached.
    runGraph(m_lut);
    return m_lut;
}

// Puts the scaler in front of the processing and, for a 4K primary, a tee in front of the scaler.
// A 4K output fed by that tee gets the pictures as they came, without LUT or overlay; the others
// get the processed 1080p ones.
std::shared_ptr<TessarayFilter> TessarayOutputMgrImpl::build4KGraph(const TessarayOutputStreamerSettings& settings)
{
    // A 4K-capable secondary behind a primary that is not gets the 1080p frames, as every
    // secondary does then: the undivided frames leave only through the tee in front of the
    // primary.
    const bool primary4K = m_primaryOutput && m_primary->is4K();
    const bool secondary4K = primary4K && m_secondaryOutput && m_secondary->is4K();
    const FrameGeometry geometry = geometryOf(kDownscaledResolution);
    const ScaleFilterSettings scale(geometryOf(settings.resolution), geometry, settings.pixelFormat,
                                    m_videoAllocator);
    m_scaler->open(&scale);
    m_tee4K->open(nullptr);
    openPreviewBranches(settings, geometry);
    openOutput(m_primaryOutput, m_primary, primary4K ? settings : downscaled(settings));
    openOutput(m_secondaryOutput, m_secondary, secondary4K ? settings : downscaled(settings));
    openMonitorBranches();
    openProcessing(settings, geometry);
    std::shared_ptr<TessarayFilter> head = m_scaler;
    // With a 4K primary and an HD secondary, the primary hangs on this tee and the secondary
    // behind the overlay. With an HD primary the scaler itself is the head, and both outputs hang
    // behind the overlay.
    if (primary4K) {
        m_tee4K->attach(m_primaryOutput, 0);
        m_tee4K->attach(m_scaler, 1);
        if (secondary4K)
            m_tee4K->attach(m_secondaryOutput, 2);
        head = m_tee4K;
    }
    m_scaler->attach(m_lut, 0);
    // Outputs already fed by the first tee are left out, or they would receive each frame twice.
    attachTee(m_primaryOutput && !primary4K, m_secondaryOutput && !secondary4K);
    runGraph(head);
    return head;
}

// Nothing is scaled, recoloured or drawn on here: the tee that otherwise follows the overlay is
// the head, and the preview is opened at the full 4K size.
std::shared_ptr<TessarayFilter>
TessarayOutputMgrImpl::buildPreviewOnlyGraph(const TessarayOutputStreamerSettings& settings)
{
    openPreviewBranches(settings, geometryOf(settings.resolution));
    openMonitorBranches();
    m_audioRouter->open(nullptr);
    m_overlayOut->attach(m_audioStats, 0);
    m_overlayOut->attach(m_previewFilter, 1);
    m_overlayOut->attach(m_timecodeSink, 2);
    m_audioStats->attach(m_audioMonitor, 0);
    runGraph(m_overlayOut);
    return m_overlayOut;
}

// Starts the graph, then turns off the overlay and headphones if their switches are off. The
// switches are read under the lock and applied after it is released.
void TessarayOutputMgrImpl::runGraph(const std::shared_ptr<TessarayFilter>& head)
{
    head->run();
    bool overlayEnabled = false;
    bool monitorEnabled = false;
    {
        std::lock_guard hold(m_stateLock);
        overlayEnabled = m_overlayEnabled;
        monitorEnabled = m_audioMonitorEnabled;
    }
    if (!overlayEnabled)
        m_overlay->disable();
    if (!monitorEnabled)
        m_audioMonitor->disable();
}

void TessarayOutputMgrImpl::releaseGraph()
{
    std::shared_ptr<TessarayFilter> head;
    {
        std::lock_guard hold(m_stateLock);
        // Taking the head out under the lock makes a second call find none and return at once.
        head = std::move(m_head);
    }
    if (!head)
        return;
    // Stop and close are called on the head alone and reach the filters behind it through the
    // attachments, so detaching has to come last.
    head->stop();
    head->close();
    head->detachAll();
}
