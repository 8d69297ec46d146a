#pragma once
// The thread-based output manager: one output thread per channel ("OutMgr[n]") does all the
// output work, woken by eleven events. It opens the primary and secondary output streamers,
// takes the newest pushed frame (older ones are dropped and counted), prepares it (4K split, the
// downscale and the LUT on pool jobs in frame order, audio routing), queues it, and at every tick
// of the card puts out the oldest queued frame to the outputs, the preview, the statistics, the
// headphone monitor and the thumbnail. The output starts once five frames are queued and shows
// black with silence whenever the source runs dry. The streamer's tick is passed on to the frame source.
//
// Interface calls come from the frame source's threads, frameSync from the streamer's thread.
// No lock is held while another is taken, nor while the thread is waited for.
//
// The name ends in "Old" because this is the older design of the two output managers, the one
// the hardware configuration "4k" (prefs.ini "syscfg") selects; every other configuration takes
// the filter-graph one (output/TessarayOutputMgrImpl.h).

#include "output/OrderedFrameJobs.h"
#include "output/OutputCharacterOverlay.h"
#include "output/OutputLutJobs.h"
#include "output/OutputMgrTimecodes.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "buffers/TessarayFrame.h"
#include "filter/ThumbnailMaker.h"
#include "settings/CharacterOutputSettings.h"

#include <QImage>

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>

class TSYThreadPool;
class TessarayAudioEngine;
class TessarayAudioFrameBuffer;
class TessarayAudioInputMonitor;
class TessarayAudioRoutingHelper;
class TessarayAudioStats;
class TessarayMediaAllocator;
class TessarayOutputStreamer;
class TessarayVideoFrameBuffer;

class TessarayOutputMgrImplOld final : public OutputMgrTimecodes, public TessarayOutputStreamerCallback {
public:
    // Neither streamer is owned and either may be null; `audioStats` may be null. LUT jobs run
    // on `pool`. The headphone monitor plays on `headphones` (null: it plays nowhere).
    TessarayOutputMgrImplOld(uint32_t channel, TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                             TessarayAudioStats* audioStats, TSYThreadPool& pool,
                             std::shared_ptr<TessarayAudioEngine> headphones = nullptr);
    ~TessarayOutputMgrImplOld() override;

    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                        bool previewOnly) override;
    void close(TessarayPlayerHandle handle, bool release) override;
    bool isOpen() const override;
    std::string refusal(const TessarayOutputStreamerSettings& settings) const override;
    void closePrimaryOutput() override;
    void setPreviewHandler(std::shared_ptr<TessarayPreviewHandler> handler) override;
    TessarayPreviewHandler* getPreviewHandler() const override;
    // Also recorded in prefs.ini for the outputs whose character output is enabled there.
    void setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled) override;
    bool isCharacterOverlayEnabled() const override;
    void setCharacterOutputSettings(TessarayPlayerHandle handle, const CharacterOutputSettings& settings) override;
    void setLut(TessarayPlayerHandle handle, bool enabled, const std::string& lutFile) override;
    void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) override;
    void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) override;
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override;
    void flush(TessarayPlayerHandle handle) override;
    bool saveThumbnail(QIODevice* device) override;

    // The streamer's tick: wakes the output thread and tells the interface.
    void frameSync() override;
    // The streamer's frame on air: kept as the output's timecode and told to the frame source.
    void frameAired(const TessarayFrame& frame) override;

    // Frames lost between push and output: pushed faster than taken, or queued beyond the
    // output queue's depth.
    uint64_t droppedFrames() const { return m_dropped.load(); }
    // Frames that reached the output queue (or the outputs, without a card).
    uint64_t preparedFrames() const { return m_prepared.load(); }

private:
    enum Event : uint32_t {
        Exit,
        Flush,
        Opened,
        Close,
        CharOutSettings,
        LutSettings,
        LutDone,
        DownscaleDone,
        Unused8,
        FramePushed,
        FrameSync,
        EventCount
    };
    using FramePtr = std::shared_ptr<TessarayFrame>;

    bool isCurrentLocked(TessarayPlayerHandle handle) const { return handle != 0 && handle == m_outputHandle; }
    TessarayResult startThread();
    void stopThread();
    static uint32_t threadEntry(void* self, TessarayThread*);
    uint32_t threadMain();
    void handle(uint32_t event);

    // Outputs.
    int32_t openPreviewHandler();
    void openOutputs();
    bool openOutput(TessarayOutputStreamer* streamer, const char* name, bool withCallback);
    // The record `streamer` is opened with for the channel's record `settings`.
    static TessarayOutputStreamerSettings outputRecord(const TessarayOutputStreamerSettings& settings,
                                                       const TessarayOutputStreamer& streamer);
    void closeOutputs();
    void closeOutput(TessarayOutputStreamer* streamer, const char* name);
    bool sendToOutput(TessarayOutputStreamer* streamer, const TessarayFrame& frame);
    void sendToSecondary(const TessarayFrame& frame);

    // Character output.
    void setupOverlay(const TessarayOutputStreamerSettings& settings);
    void recordCharOutActive(bool active) const;

    // Frame path.
    void onFramePushed();
    void prepareFrame(FramePtr frame);
    // The 1080 picture of a 4K frame for the preview and the down-scaled outputs, made on a pool
    // job: at 4K it takes longer than a tick, and the output thread must answer every tick.
    FramePtr downscale(FramePtr frame) const;
    void takeDownscaledFrames();
    void recolourFrame(FramePtr frame);
    void finishFrame(FramePtr frame);
    void takeLutFrames();
    void onFrameSync();
    void outputFrame(const TessarayFrame& frame);
    // The headphones hear the frame's audio while monitoring is enabled and the frame not muted.
    // `audio` is the manager's own copy of the frame's audio.
    void monitorAudio(const TessarayFrame& frame, const std::shared_ptr<TessarayAudioFrameBuffer>& audio);
    void updateLut();
    void clearQueues();
    void appendOutputQueue(std::deque<FramePtr>& queue, FramePtr frame);
    std::shared_ptr<TessarayVideoFrameBuffer> makeBlackVideo() const;
    std::shared_ptr<TessarayAudioFrameBuffer> makeSilentAudio() const;
    // The black, silent frame a tick puts out while no frame waits. Its picture and sound are
    // made once for the settings the thread runs with: filling two 4K pictures a tick in the
    // 4K split mode takes most of a tick, and a thread that falls behind its ticks takes only
    // the newest of the frames pushed meanwhile.
    FramePtr idleFrame();

    const uint32_t m_channel;
    TessarayOutputStreamer* const m_primary;
    TessarayOutputStreamer* const m_secondary;
    TessarayAudioStats* const m_audioStats;
    const int32_t m_primaryModel;
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
    std::unique_ptr<TessarayAudioRoutingHelper> m_audioRouter;
    // Plays from the output thread's start to its end, while monitoring is enabled.
    std::unique_ptr<TessarayAudioInputMonitor> m_audioMonitor;
    std::array<TessarayEvent, EventCount> m_events;
    TessarayEvent m_startedEvent;

    // Guarded by m_settingsLock: what the interface hands to the thread.
    mutable TessarayCritSec m_settingsLock;
    bool m_opened = false;
    TessarayPlayerHandle m_outputHandle = 0;
    TessarayOutputStreamerCallback* m_callback = nullptr;
    TessarayOverlaySwitches m_switches;
    TessarayOutputStreamerSettings m_settings;
    bool m_previewOnly = false;
    bool m_charOutEnabled = false;
    CharacterOutputSettings m_pendingCharOut;
    bool m_lutEnabled = false;
    std::string m_lutFile;
    std::shared_ptr<TessarayPreviewHandler> m_previewHandler;
    bool m_audioMonitorEnabled = false;
    TessarayChannelPair m_audioMonitorPair;

    // Thread control, used by the interface callers under the open/close order only.
    TessarayThread m_thread;
    std::string m_threadName;
    bool m_threadRunning = false;
    int32_t m_startResult = 0;

    // The output thread's own state.
    bool m_quit = false;
    bool m_primaryOpen = false;
    bool m_secondaryOpen = false;
    bool m_outputStarted = false;
    bool m_split4K = false;
    int32_t m_lutResolution = -1;
    int32_t m_previewWidth = 0;
    int32_t m_previewHeight = 0;
    int32_t m_thumbnailDivider = 1;
    uint32_t m_frameCount = 0;
    OutputLutJobs m_lut;
    OrderedFrameJobs m_downscaler;
    // In 4K split mode, the 4K frames whose 1080 picture is still on its way through the
    // downscale and the LUT, oldest first: each joins the raw queue with its 1080 frame.
    std::deque<FramePtr> m_rawPending;
    OutputCharacterOverlay m_charOut;
    bool m_overlayTried = false; // this thread start set the overlay up, or failed to
    std::shared_ptr<TessarayVideoFrameBuffer> m_idleVideo;
    std::shared_ptr<TessarayAudioFrameBuffer> m_idleAudio;

    TessarayCritSec m_pushedLock;
    std::deque<FramePtr> m_pushed;
    TessarayCritSec m_queueLock;
    std::deque<FramePtr> m_primaryQueue;
    std::deque<FramePtr> m_rawQueue;

    // Card ticks not yet served by the thread; the FrameSync event only wakes it, and one wake-up
    // may stand for several ticks.
    std::atomic<uint64_t> m_pendingSyncs{0};
    std::atomic<uint64_t> m_dropped{0};
    std::atomic<uint64_t> m_prepared{0};
    // Destroyed first: its thread ends before anything a picture it holds may need.
    ThumbnailMaker m_thumbnailMaker;
};
