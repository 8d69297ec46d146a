#pragma once
// The filter-graph output manager: all output processing is a graph of filters, made once and
// connected anew whenever the output format changes. Pushed frames enter the graph's head and
// travel LUT -> audio routing -> character overlay -> a tee that feeds the primary output, the
// audio statistics (with the headphone monitor behind them), the preview with its thumbnail, a
// timecode sink that records which timecodes went out, and the secondary output. 4K material is
// scaled to 1080p for the processing; a 4K-capable output gets the undivided frames first.
// Without outputs (previewOnly) only the preview branches are fed. The primary output's tick is
// passed on to the frame source and announced as outputFrameSync.
//
// Interface calls come from the frame source's threads, frameSync from the primary output's,
// the timecode and overlay reports from the graph's threads. The state lock is never held while
// a filter or the frame source is called; the graph is built and released only in open, close
// and the destructor.

#include "output/OutputMgrTimecodes.h"
#include "output/OverlaySizeRelay.h"
#include "output/PreviewRelay.h"
#include "output/TimecodeUpdater.h"

#include "base/TessarayCritSec.h"
#include "filter/FrameGeometry.h"
#include "settings/CharacterOutputSettings.h"

#include <memory>
#include <string>

class LutFilter;
class TessarayAudioEngine;
class TessarayAudioStats;
class TessarayFilter;
class TessarayMediaAllocator;
class PreviewFilter;

class TessarayOutputMgrImpl final : public OutputMgrTimecodes,
                                    public TessarayOutputStreamerCallback,
                                    public TimecodeUpdaterCallback {
public:
    // Neither streamer is owned and either may be null; `audioStats` may be null. The headphone
    // monitor plays on `headphones` (null: it plays nowhere).
    TessarayOutputMgrImpl(uint32_t channel, TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                          TessarayAudioStats* audioStats, std::shared_ptr<TessarayAudioEngine> headphones);
    ~TessarayOutputMgrImpl() override;

    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                        bool previewOnly) override;
    void close(TessarayPlayerHandle handle, bool release) override;
    bool isOpen() const override;
    std::string refusal(const TessarayOutputStreamerSettings& settings) const override;
    void setPreviewHandler(std::shared_ptr<TessarayPreviewHandler> handler) override;
    TessarayPreviewHandler* getPreviewHandler() const override;
    void setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled) override;
    bool isCharacterOverlayEnabled() const override;
    void setCharacterOutputSettings(TessarayPlayerHandle handle, const CharacterOutputSettings& settings) override;
    void setLut(TessarayPlayerHandle handle, bool enabled, const std::string& lutFile) override;
    void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) override;
    void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) override;
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override;
    bool saveThumbnail(QIODevice* device) override;

    // The primary output's tick, and its frame on air.
    void frameSync() override;
    void frameAired(const TessarayFrame& frame) override;

    // The graph's node of that name ("LUT[2]" on channel 2), or null; for the graph's tests.
    std::shared_ptr<TessarayFilter> filterNamed(const std::string& name) const;

private:
    void timecodeUpdated(const TimecodeMap& timecodes, int32_t defaultSource) override;

    // True when the handle is the open player's.
    bool isCurrent(TessarayPlayerHandle handle) const;
    // The graph for the stored settings, built and running (OutputMgrGraph.cpp); returns its
    // head.
    std::shared_ptr<TessarayFilter> buildGraph();
    std::shared_ptr<TessarayFilter> buildHdGraph(const TessarayOutputStreamerSettings& settings, bool previewOnly);
    std::shared_ptr<TessarayFilter> build4KGraph(const TessarayOutputStreamerSettings& settings);
    std::shared_ptr<TessarayFilter> buildPreviewOnlyGraph(const TessarayOutputStreamerSettings& settings);
    void openPreviewBranches(const TessarayOutputStreamerSettings& settings, const FrameGeometry& geometry);
    void openMonitorBranches();
    // LUT -> audio routing -> overlay -> the tee, opened for `geometry`.
    void openProcessing(const TessarayOutputStreamerSettings& settings, const FrameGeometry& geometry);
    // The tee's outputs: the primary (when asked), statistics, preview, timecodes, the secondary
    // (when asked); the monitor behind the statistics.
    void attachTee(bool withPrimary, bool withSecondary);
    // Runs the graph from `head`, then switches the overlay and the monitor off unless they are on.
    void runGraph(const std::shared_ptr<TessarayFilter>& head);
    // Stops, closes and takes apart the current graph, if any.
    void releaseGraph();

    const uint32_t m_channel;
    const std::string m_nameSuffix;
    TessarayOutputStreamer* const m_primary;
    TessarayOutputStreamer* const m_secondary;
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
    std::shared_ptr<PreviewRelay> m_preview = std::make_shared<PreviewRelay>();
    OverlaySizeRelay m_overlaySizes{*this};

    // Guarded by m_stateLock.
    mutable TessarayCritSec m_stateLock;
    TessarayPlayerHandle m_handle = 0;
    bool m_open = false;
    TessarayOutputStreamerSettings m_settings;
    bool m_previewOnly = false;
    TessarayOutputStreamerCallback* m_playerCallback = nullptr;
    TessarayOverlaySwitches m_overlaySwitches;
    CharacterOutputSettings m_characterOutput;
    bool m_overlayEnabled = false;
    bool m_audioMonitorEnabled = false;
    std::shared_ptr<TessarayFilter> m_head; // null: no graph

    // The graph's nodes, made once; the output nodes only for the streamers that exist.
    std::shared_ptr<TessarayFilter> m_scaler;
    std::shared_ptr<TessarayFilter> m_tee4K;
    std::shared_ptr<TessarayFilter> m_overlayOut;
    std::shared_ptr<LutFilter> m_lut;
    std::shared_ptr<TessarayFilter> m_audioRouter;
    std::shared_ptr<TessarayFilter> m_overlay;
    std::shared_ptr<PreviewFilter> m_previewFilter;
    std::shared_ptr<TessarayFilter> m_audioMonitor;
    std::shared_ptr<TessarayFilter> m_audioStats;
    std::shared_ptr<TessarayFilter> m_timecodeSink;
    std::shared_ptr<TessarayFilter> m_primaryOutput;
    std::shared_ptr<TessarayFilter> m_secondaryOutput;
};
