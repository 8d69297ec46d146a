#pragma once
// A filter that hands each frame to one of a fixed set of worker instances running on the
// process-wide thread pool, so that several frames are processed at once, and delivers the
// results strictly in the order in which the frames arrived. The concrete filter supplies
// createInst(); its instance class supplies init() and process().
//
// An instance that finishes delivers every result that is now at the head of the arrival queue
// and then takes the oldest waiting frame itself, so a slow frame holds back the delivery of
// every later result until it is done, and at most instanceCount frames are in work at once
// (besides those of retired instances, below).
//
// The arrival queue is bounded: a frame pushed while kMaxQueuedFrames frames are held (in work,
// waiting, or done but held back by an older one) is counted as dropped, and the first drop of
// each run of drops is logged.
//
// A pool job keeps its filter alive, so a filter is never destroyed while one of its instances
// still runs, whatever stop() returned; a filter that is not held by a shared reference gets no
// such guard. An instance still at work when the filter closes (its stop timed out) is retired:
// it was made with the settings of that opening, so when it is done its result is dropped and
// the instance deleted, never reused after a reopen. Lock order: poolLock before the node lock
// (an instance delivers under poolLock).

#include "filter/TessarayFilter.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>

class TessarayThreadedFilter : public TessarayFilter {
public:
    class Inst {
    public:
        explicit Inst(TessarayThreadedFilter* owner)
            : m_owner(owner)
        {
        }
        virtual ~Inst() = default;
        Inst(const Inst&) = delete;
        Inst& operator=(const Inst&) = delete;

        // Prepares the instance's own resources from the filter's settings record; false when
        // the record is not the filter's or a resource fails.
        virtual bool init(const TessarayFilterSettings* settings) = 0;
        // The frame to hand on, or empty for nothing. Uses only the instance's own resources.
        virtual std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) = 0;

        TessarayThreadedFilter* owner() const { return m_owner; }

    private:
        TessarayThreadedFilter* m_owner;
    };

    static constexpr size_t kMaxQueuedFrames = 32;
    // How long stop() waits for instances that are still busy.
    static constexpr int kStopWaitMs = 500;

    TessarayThreadedFilter(size_t instanceCount, size_t outputCount, std::string name);
    ~TessarayThreadedFilter() override;

    // Open, then instanceCount calls of createInst (true even when none gave an instance).
    bool open(const TessarayFilterSettings* settings) override;
    // Closed, then the idle instances are deleted, the frames not yet delivered released, and the
    // busy instances retired.
    bool close() override;
    // Stopped, then up to kStopWaitMs for the instances busy at that moment.
    bool stop() override;
    // Looks at neither the state nor the enabled flag; false when the frame was dropped or null.
    bool push(std::shared_ptr<TessarayFrame> frame) override;

    uint64_t droppedFrames() const { return m_dropped.load(); }
    size_t queuedFrames();

protected:
    // A new instance on which init() succeeded, or null.
    virtual std::unique_ptr<Inst> createInst(const TessarayFilterSettings* settings) = 0;

private:
    enum class EntryStatus { Waiting, Processing, Done };
    struct PendingEntry {
        std::shared_ptr<TessarayFrame> input;
        std::shared_ptr<TessarayFrame> result;
        EntryStatus status;
    };
    using EntryList = std::list<PendingEntry>;
    struct InstJob;

    static void runJob(void* arg);
    static void startJob(InstJob* job);
    void runInstance(Inst* instance, EntryList::iterator entry, std::shared_ptr<TessarayFrame> frame);
    // Stores the result, delivers what is now in order, and gives the instance the oldest waiting
    // frame (moving `entry` to it), or sends it back to the idle instances and returns empty. A
    // retired instance is deleted with its entry instead.
    std::shared_ptr<TessarayFrame> instanceDone(Inst* instance, EntryList::iterator& entry,
                                                std::shared_ptr<TessarayFrame> result);
    bool waitForBusyInstances();
    bool isBusy(const Inst* instance) const;

    size_t m_instanceCount;
    TessarayCritSec m_poolLock;
    std::condition_variable_any m_instanceIdle; // an instance went back to the idle instances
    std::deque<std::unique_ptr<Inst>> m_idleInstances;
    std::vector<std::unique_ptr<Inst>> m_busyInstances;
    std::vector<std::unique_ptr<Inst>> m_retiredInstances; // busy when the filter closed
    EntryList m_arrivalQueue;
    EntryList m_retiredEntries; // the frames of the retired instances
    std::atomic<uint64_t> m_dropped{0};
    bool m_dropping = false; // the last push was dropped
};
