#pragma once
// The stages an encode manager passes its frames through. A stage (ProcessorMgr) owns one or
// more like workers (Processor) and runs them in parallel, one frame per worker, on the thread
// pool; it hands frames on to the next stage strictly in the order it received them, whatever
// order its workers finish in.
//
// Only the encode thread calls a stage, so stages need no lock: a worker's process() runs on a
// pool thread, touches only its own fields and its current frame, and signals its event when
// done; the encode thread waits on those events and calls complete() with the handle.

#include "capture/TessarayEncodeMgrImpl.h"

#include "base/TessarayEvent.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TessarayFrame;
class TSYThreadPool;

// One frame on its way through the encode manager.
struct TessarayEncodeMgrImpl::EncodeFrame {
    // Result codes.
    static constexpr int32_t kEncoded = 1;
    static constexpr int32_t kFailed = 0;
    static constexpr int32_t kNotEncoded = 2; // no encoder has produced the frame (yet)

    explicit EncodeFrame(std::shared_ptr<TessarayFrame> f) : frame(std::move(f)) {}

    std::shared_ptr<TessarayFrame> frame;
    int32_t stageCode = 0; // 0 queued, then the in-progress or done code of its stage
    int32_t resultCode = kNotEncoded; // a stage in front of the codec sets kFailed to refuse the frame
    // Given back by an encoder's flush (at a pause or the stop) together with every other
    // picture it held: more than the write queue takes at once.
    bool flushed = false;
};

// Stage codes: in progress, done.
namespace EncodeStage {
constexpr int32_t LutBusy = 1, LutDone = 2;
constexpr int32_t BurnInBusy = 3, BurnInDone = 4;
constexpr int32_t CodecBusy = 5, CodecDone = 6;
constexpr int32_t KmlBusy = 7, KmlDone = 8;
constexpr int32_t ResizeBusy = 9, ResizeDone = 10;
} // namespace EncodeStage

class TessarayEncodeMgrImpl::Processor {
public:
    Processor(int32_t inProgressCode, int32_t doneCode) : m_inProgressCode(inProgressCode), m_doneCode(doneCode) {}
    virtual ~Processor() = default;
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Runs process() for `frame` on a pool thread; the worker's event is signalled after it.
    void submit(std::shared_ptr<EncodeFrame> frame, TSYThreadPool& pool);
    // Runs init() on a pool thread; the event is signalled after it.
    void submitInit(TSYThreadPool& pool);
    bool initResult() const { return m_initResult; }

    virtual bool init() = 0;
    // A take begins with these (expanded) settings, and ends: called on the encode thread while
    // the worker has no frame.
    virtual void takeOpened(const RecordParams& /*params*/) {}
    virtual void takeClosed() {}
    virtual void close() {}
    // Finishes frames a worker holds back (long-GOP encoders).
    virtual void drain() {}
    virtual bool reset() { return true; }
    // Works on currentFrame(); may clear it when the frame stays held (see the codec worker).
    virtual void process() = 0;

    TessarayEvent& event() { return m_event; }
    std::shared_ptr<EncodeFrame>& currentFrame() { return m_current; }
    int32_t inProgressCode() const { return m_inProgressCode; }
    int32_t doneCode() const { return m_doneCode; }

private:
    static void runProcess(void* worker);
    static void runInit(void* worker);

    std::shared_ptr<EncodeFrame> m_current;
    TessarayEvent m_event;
    const int32_t m_inProgressCode;
    const int32_t m_doneCode;
    bool m_initResult = false;
};

class TessarayEncodeMgrImpl::ProcessorMgr {
public:
    // doneCode marks a frame whose work in this stage is finished.
    ProcessorMgr(int32_t doneCode, TSYThreadPool& pool);
    // Closes every worker. No worker may still be running.
    virtual ~ProcessorMgr();
    ProcessorMgr(const ProcessorMgr&) = delete;
    ProcessorMgr& operator=(const ProcessorMgr&) = delete;

    void addWorker(std::shared_ptr<Processor> worker);
    // Initialises every worker at once on the pool; waitInitAll waits for all of them (however
    // long: they run on this stage's workers, logged as `who`) and tells whether every one
    // succeeded.
    void initAll();
    bool waitInitAll(const char* who);

    virtual void pause() {}
    virtual void push(std::shared_ptr<EncodeFrame> frame);
    // After the worker with this event was signalled: marks its frame done, passes every frame
    // that is now done in order to the next stage, and gives the worker the next waiting frame.
    virtual void complete(TessarayEvent* handle);
    // The oldest frame of the stage when it is done (taken off), else null. For the last stage.
    std::shared_ptr<EncodeFrame> popFinished();
    void drainAll();

    bool isIdle() const { return m_waiting.empty() && m_idle.size() == m_workers.size(); }
    // Frames the workers have taken in and hold back unanswered (an encoder's delay): neither
    // waiting nor being worked on.
    size_t heldFrames() const;
    // The worker has a frame on the pool (as the encode thread knows it: not completed yet).
    bool isBusy(const Processor* worker) const;
    bool hasWaitingFrames() const { return !m_waiting.empty(); }
    const std::vector<TessarayEvent*>& workerHandles() const { return m_handles; }
    Processor* workerFor(TessarayEvent* handle) const;
    const std::vector<std::shared_ptr<Processor>>& workers() const { return m_workers; }
    const std::shared_ptr<ProcessorMgr>& next() const { return m_next; }
    void setNext(std::shared_ptr<ProcessorMgr> next) { m_next = std::move(next); }

protected:
    void dispatch();

    TSYThreadPool& m_pool;

private:
    std::shared_ptr<ProcessorMgr> m_next;
    std::vector<std::shared_ptr<Processor>> m_workers; // in registration order
    std::vector<TessarayEvent*> m_handles; // the workers' events, in the same order
    std::deque<Processor*> m_idle;
    std::deque<std::shared_ptr<EncodeFrame>> m_waiting;
    std::deque<std::shared_ptr<EncodeFrame>> m_inFlight; // in the order given to workers
    const int32_t m_doneCode;
};
