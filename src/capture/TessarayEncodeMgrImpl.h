#pragma once
// The encode manager (TessarayEncodeMgr.h): its thread, input queue, processing chain and write
// manager. The chain's classes are declared here and defined in ProcessingChain.h and
// CodecStage.h.

#include "capture/TessarayEncodeMgr.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TessarayCachedAllocator;
class TessarayWriteMgr;
class TSYThreadPool;

class TessarayEncodeMgrImpl final : public TessarayEncodeMgr {
public:
    struct EncodeFrame;
    class Processor;
    class ProcessorMgr;
    class CodecMgr;
    class Codec;
    // The picture stages in front of the codec (KmlStage.h, BurnInStage.h, LutStage.h, ResizeStage.h).
    class KmlWriter;
    class Overlay;
    class DummyOverlay;
    class LUT;
    class Resizer;

    // The cached allocators of the buffers the chain makes.
    struct Allocators {
        std::shared_ptr<TessarayCachedAllocator> encoded; // compressed pictures
        std::shared_ptr<TessarayCachedAllocator> audio; // re-routed audio
        std::shared_ptr<TessarayCachedAllocator> burnIn; // pictures with burnt-in text
        std::shared_ptr<TessarayCachedAllocator> resize; // down-converted pictures
    };

    // `chain` is the first stage of a processing chain already built (null: no stage, frames
    // are dropped); createEncodeMgr builds it with buildChain.
    TessarayEncodeMgrImpl(int64_t channelIndex, const RecordParams& params, TessarayEncodeResultHandler* handler,
                          int64_t encoderIndex, const std::string& encoderName, Allocators allocators,
                          std::shared_ptr<ProcessorMgr> chain);
    ~TessarayEncodeMgrImpl() override;

    static Allocators makeAllocators(int64_t channelIndex, int64_t encoderIndex);
    // The stages the settings ask for, linked and with every worker initialised (null: no
    // stage). `name` is the manager's "EncodeMgr[channel:encoder] (name)". Nothing, logged,
    // when a worker fails its set-up (an encoder refusing its settings): the workers that set
    // up are closed again.
    static std::optional<std::shared_ptr<ProcessorMgr>> buildChain(const RecordParams& params,
                                                                    const Allocators& allocators,
                                                                    const std::string& name, TSYThreadPool& pool);
    // Workers of the codec stage for the settings' codec (0: no codec stage).
    static int codecWorkerCount(const TessarayEncoderParams& params);

    TessarayResult open(const RecordParams& params) override;
    void close(bool flushDrive) override;
    void waitClosed() override;
    bool isOpen() const override { return m_open.load(); }
    TessarayResult queueFrame(std::shared_ptr<TessarayFrame> frame) override;
    TessarayResult stopPrimary() override;
    TessarayResult stopSecondary() override;
    TessarayResult pause() override;
    TessarayResult seek(const TessarayTimecode& timecode) override;
    TessarayResult setMasterFileName(const std::string& name) override;
    uint64_t droppedFrames() const override { return m_dropped.load(); }
    size_t queuedFrames() const override;

private:
    // Indexes of the fixed events in the wait list; the chain's worker events follow.
    enum EventIndex : size_t { kSeek, kFrames, kPause, kStopPrimary, kStopSecondary, kStop, kFixedEvents };

    static uint32_t threadEntry(void* self);
    void run();
    bool createWriter();
    void handleEvent(size_t index);
    void feedChain();
    void pauseChain();
    void workerFinished(TessarayEvent* handle);
    bool chainIdle() const;
    // Counts the frames the chain holds back anew, after a stage's frames changed state.
    void countHeld();
    void drainChain();
    void forEachWorker(const std::function<void(Processor&)>& visit);
    // Hands the last stage's finished frames, in order, to the write manager. A frame of an
    // encoder's flush waits for room in the write queue rather than being dropped.
    void deliverFinished();
    void deliverFrame(const EncodeFrame& frame);
    // Reports every frame still queued as dropped and empties the queue.
    void dropQueued();
    ProcessorMgr* lastStage() const;

    const int64_t m_channel;
    const int64_t m_encoderIndex;
    const std::string m_name;
    const std::string m_who; // "EncodeMgr[channel:encoder] (name)"
    const std::string m_logPrefix; // m_who + ": "
    TessarayEncodeResultHandler* const m_handler;
    RecordParams m_params;
    std::atomic<bool> m_flushDrive{false};
    Allocators m_allocators;
    std::shared_ptr<ProcessorMgr> m_chain;

    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    TessarayEvent m_events[kFixedEvents];
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_done{false};
    std::shared_ptr<TessarayWriteMgr> m_writer; // the encode thread's
    TessarayCritSec m_writerLock; // guards m_writer and m_masterFileName for setMasterFileName
    std::string m_masterFileName; // the last one given this take, passed to a writer made later
    std::atomic<uint64_t> m_dropped{0};
    // Frames taken by queueFrame that have not left the manager yet (queue and chain).
    std::atomic<size_t> m_inside{0};
    // Of those, the frames the chain's encoders hold back while they code the next ones: not
    // waiting, so the queue limit leaves them out. Set by the encode thread.
    std::atomic<size_t> m_held{0};

    std::vector<TessarayEvent*> m_waitList;
    std::vector<ProcessorMgr*> m_waitOwners; // the stage of each worker event of the wait list

    TessarayCritSec m_queueLock; // guards the queue and the frame counter
    std::deque<std::shared_ptr<EncodeFrame>> m_queue;
    uint64_t m_frameCounter = 0; // never reset: a reopened manager counts on

    TessarayCritSec m_seekLock;
    TessarayTimecode m_seekTimecode;
};
