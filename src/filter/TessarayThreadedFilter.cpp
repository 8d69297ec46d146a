#include "filter/TessarayThreadedFilter.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>

namespace {

template <typename Instances>
auto findInstance(Instances& instances, const TessarayThreadedFilter::Inst* instance)
{
    return std::ranges::find_if(instances, [instance](const auto& held) { return held.get() == instance; });
}

} // namespace

struct TessarayThreadedFilter::InstJob {
    std::shared_ptr<TessarayFilter> keepAlive; // the filter outlives the job
    TessarayThreadedFilter* filter;
    Inst* instance;
    EntryList::iterator entry;
    std::shared_ptr<TessarayFrame> frame;
};

TessarayThreadedFilter::TessarayThreadedFilter(size_t instanceCount, size_t outputCount, std::string name)
    : TessarayFilter(outputCount, std::move(name))
    , m_instanceCount(instanceCount)
{
}

TessarayThreadedFilter::~TessarayThreadedFilter() = default;

bool TessarayThreadedFilter::open(const TessarayFilterSettings* settings)
{
    if (state() != FilterState::Idle)
        return false;
    setState(FilterState::Open);
    std::lock_guard hold(m_poolLock);
    for (size_t i = 0; i < m_instanceCount; ++i) {
        if (auto instance = createInst(settings))
            m_idleInstances.push_back(std::move(instance));
    }
    return true;
}

bool TessarayThreadedFilter::close()
{
    if (!TessarayFilter::close())
        return false;
    std::lock_guard hold(m_poolLock);
    m_idleInstances.clear();
    std::ranges::move(m_busyInstances, std::back_inserter(m_retiredInstances));
    m_busyInstances.clear();
    for (auto entry = m_arrivalQueue.begin(); entry != m_arrivalQueue.end();) {
        const auto next = std::next(entry);
        if (entry->status == EntryStatus::Processing)
            m_retiredEntries.splice(m_retiredEntries.end(), m_arrivalQueue, entry); // its instance holds it
        else
            m_arrivalQueue.erase(entry);
        entry = next;
    }
    return true;
}

bool TessarayThreadedFilter::stop()
{
    if (!TessarayFilter::stop())
        return false;
    return waitForBusyInstances();
}

bool TessarayThreadedFilter::push(std::shared_ptr<TessarayFrame> frame)
{
    if (!frame) {
        TSY_LOG("%s: null frame refused", logName());
        return false;
    }
    std::unique_ptr<InstJob> job;
    {
        std::lock_guard hold(m_poolLock);
        if (m_arrivalQueue.size() >= kMaxQueuedFrames) {
            const uint64_t dropped = ++m_dropped;
            if (!m_dropping)
                TSY_LOG("%s: %zu frames queued, frame dropped (%llu dropped in all)", logName(),
                        m_arrivalQueue.size(), static_cast<unsigned long long>(dropped));
            m_dropping = true;
            return false;
        }
        m_dropping = false;
        if (m_idleInstances.empty()) {
            m_arrivalQueue.push_back({std::move(frame), nullptr, EntryStatus::Waiting});
            return true;
        }
        Inst* instance = m_idleInstances.front().get();
        m_busyInstances.push_back(std::move(m_idleInstances.front()));
        m_idleInstances.pop_front();
        auto entry = m_arrivalQueue.insert(m_arrivalQueue.end(), {frame, nullptr, EntryStatus::Processing});
        job.reset(new InstJob{weak_from_this().lock(), this, instance, entry, std::move(frame)});
    }
    startJob(job.release());
    return true;
}

size_t TessarayThreadedFilter::queuedFrames()
{
    std::lock_guard hold(m_poolLock);
    return m_arrivalQueue.size();
}

void TessarayThreadedFilter::startJob(InstJob* job)
{
    // Without the system's pool (before start-up, or in a tool) the instance runs right here.
    if (TSYThreadPool* pool = videoThreadPool())
        pool->acquire()->run(job, &runJob);
    else
        runJob(job);
}

void TessarayThreadedFilter::runJob(void* arg)
{
    std::unique_ptr<InstJob> job(static_cast<InstJob*>(arg));
    job->filter->runInstance(job->instance, job->entry, std::move(job->frame));
    // Dropping the job may destroy the filter, now that the instance is idle.
}

void TessarayThreadedFilter::runInstance(Inst* instance, EntryList::iterator entry,
                                         std::shared_ptr<TessarayFrame> frame)
{
    while (frame) {
        std::shared_ptr<TessarayFrame> result = isEnabled() ? instance->process(frame) : frame;
        frame = instanceDone(instance, entry, std::move(result));
    }
}

std::shared_ptr<TessarayFrame> TessarayThreadedFilter::instanceDone(Inst* instance, EntryList::iterator& entry,
                                                                    std::shared_ptr<TessarayFrame> result)
{
    std::lock_guard hold(m_poolLock);
    const auto retired = findInstance(m_retiredInstances, instance);
    if (retired != m_retiredInstances.end()) {
        m_retiredEntries.erase(entry);
        m_retiredInstances.erase(retired);
        return nullptr;
    }
    entry->result = std::move(result);
    entry->status = EntryStatus::Done;
    while (!m_arrivalQueue.empty() && m_arrivalQueue.front().status == EntryStatus::Done) {
        std::shared_ptr<TessarayFrame> done = std::move(m_arrivalQueue.front().result);
        m_arrivalQueue.pop_front();
        if (done)
            deliver(std::move(done));
    }
    for (auto waiting = m_arrivalQueue.begin(); waiting != m_arrivalQueue.end(); ++waiting) {
        if (waiting->status == EntryStatus::Waiting) {
            waiting->status = EntryStatus::Processing;
            entry = waiting;
            return waiting->input;
        }
    }
    const auto busy = findInstance(m_busyInstances, instance);
    m_idleInstances.push_back(std::move(*busy));
    m_busyInstances.erase(busy);
    m_instanceIdle.notify_all();
    return nullptr;
}

bool TessarayThreadedFilter::isBusy(const Inst* instance) const
{
    return findInstance(m_busyInstances, instance) != m_busyInstances.end();
}

bool TessarayThreadedFilter::waitForBusyInstances()
{
    std::unique_lock lock(m_poolLock);
    if (m_busyInstances.empty())
        return true;
    std::vector<const Inst*> busy;
    for (const auto& instance : m_busyInstances)
        busy.push_back(instance.get());
    lock.unlock();
    TSY_LOG("%s: waiting for %d busy instance(s) to stop...", logName(), static_cast<int>(busy.size()));
    lock.lock();
    const bool stopped = m_instanceIdle.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [&] {
        return std::none_of(busy.begin(), busy.end(), [this](const Inst* instance) { return isBusy(instance); });
    });
    lock.unlock();
    if (stopped)
        TSY_LOG("%s: all busy instances stopped", logName());
    else
        TSY_LOG("%s: timed out waiting for busy instance(s) to stop", logName());
    return stopped;
}
