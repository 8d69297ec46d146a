/*
 * Runs a stage's workers on the thread pool and keeps its frames in order. A pushed frame waits
 * until a worker is idle, then goes to that worker and to the end of m_inFlight. When the worker's
 * event has been signalled, complete marks the frame done, moves finished frames from the front of
 * m_inFlight to the next stage and dispatches again. In a stage without a successor, finished
 * frames stay until popFinished takes them.
 */
#include "capture/ProcessingChain.h"

#include "base/LoggedWait.h"
#include "base/TSYThreadPool.h"

#include <algorithm>

void TessarayEncodeMgrImpl::Processor::submit(std::shared_ptr<EncodeFrame> frame, TSYThreadPool& pool)
{
    // The frame and its busy code are set before the pool thread starts, because process() reads
    // the current frame there.
    m_current = std::move(frame);
    m_current->stageCode = m_inProgressCode;
    pool.acquire()->run(this, &Processor::runProcess);
}

void TessarayEncodeMgrImpl::Processor::submitInit(TSYThreadPool& pool)
{
    m_initResult = false;
    pool.acquire()->run(this, &Processor::runInit);
}

void TessarayEncodeMgrImpl::Processor::runProcess(void* worker)
{
    auto* self = static_cast<Processor*>(worker);
    self->process();
    self->m_event.set();
}

void TessarayEncodeMgrImpl::Processor::runInit(void* worker)
{
    auto* self = static_cast<Processor*>(worker);
    self->m_initResult = self->init();
    self->m_event.set();
}

TessarayEncodeMgrImpl::ProcessorMgr::ProcessorMgr(int32_t doneCode, TSYThreadPool& pool)
    : m_pool(pool)
    , m_doneCode(doneCode)
{
}

TessarayEncodeMgrImpl::ProcessorMgr::~ProcessorMgr()
{
    for (const std::shared_ptr<Processor>& worker : m_workers)
        worker->close();
}

void TessarayEncodeMgrImpl::ProcessorMgr::addWorker(std::shared_ptr<Processor> worker)
{
    // The raw pointer and the event's address stay valid because m_workers shares ownership of the
    // worker. The pointer is taken before the move below empties the argument.
    m_idle.push_back(worker.get());
    m_handles.push_back(&worker->event());
    m_workers.push_back(std::move(worker));
}

void TessarayEncodeMgrImpl::ProcessorMgr::initAll()
{
    for (const std::shared_ptr<Processor>& worker : m_workers)
        worker->submitInit(m_pool);
}

bool TessarayEncodeMgrImpl::ProcessorMgr::waitInitAll(const char* who)
{
    if (m_handles.empty())
        return true;
    loggedWaitAll(who, "the set-up of a stage's workers", m_handles);
    return std::all_of(m_workers.begin(), m_workers.end(), [](const auto& w) { return w->initResult(); });
}

void TessarayEncodeMgrImpl::ProcessorMgr::push(std::shared_ptr<EncodeFrame> frame)
{
    m_waiting.push_back(std::move(frame));
    dispatch();
}

void TessarayEncodeMgrImpl::ProcessorMgr::dispatch()
{
    while (!m_idle.empty() && !m_waiting.empty()) {
        Processor* worker = m_idle.front();
        m_idle.pop_front();
        std::shared_ptr<EncodeFrame> frame = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The frame is shared with m_inFlight before the worker gets it, so its place in the order
        // is fixed at dispatch and not at completion.
        m_inFlight.push_back(frame);
        worker->submit(std::move(frame), m_pool);
    }
}

TessarayEncodeMgrImpl::Processor* TessarayEncodeMgrImpl::ProcessorMgr::workerFor(TessarayEvent* handle) const
{
    // Handles and workers are added in the same order, so a handle's index is also its worker's
    // index.
    const auto found = std::find(m_handles.begin(), m_handles.end(), handle);
    return found == m_handles.end() ? nullptr : m_workers[size_t(found - m_handles.begin())].get();
}

bool TessarayEncodeMgrImpl::ProcessorMgr::isBusy(const Processor* worker) const
{
    return std::find(m_idle.begin(), m_idle.end(), worker) == m_idle.end();
}

void TessarayEncodeMgrImpl::ProcessorMgr::complete(TessarayEvent* handle)
{
    Processor* worker = workerFor(handle);
    if (!worker)
        return;
    // A worker that cleared its current frame has kept it back: the frame keeps its busy code and
    // its place in m_inFlight, while the worker itself becomes idle again.
    if (std::shared_ptr<EncodeFrame>& frame = worker->currentFrame()) {
        frame->stageCode = worker->doneCode();
        frame.reset();
    }
    // A worker completed without having been dispatched is still in the idle list; a second entry
    // would let it be given two frames at once.
    if (std::find(m_idle.begin(), m_idle.end(), worker) == m_idle.end())
        m_idle.push_back(worker);
    if (m_next) {
        // If frames A and B are in work and B finishes first, A's busy code stops the loop. When A
        // completes, A and then B are pushed.
        while (!m_inFlight.empty() && m_inFlight.front()->stageCode == m_doneCode) {
            m_next->push(std::move(m_inFlight.front()));
            m_inFlight.pop_front();
        }
    }
    dispatch();
}

size_t TessarayEncodeMgrImpl::ProcessorMgr::heldFrames() const
{
    // Every busy worker has one unanswered frame of its own; the other unanswered ones are held.
    const auto unanswered = size_t(std::count_if(m_inFlight.begin(), m_inFlight.end(), [this](const auto& frame) {
        return frame->stageCode != m_doneCode;
    }));
    const size_t busy = m_workers.size() - m_idle.size();
    // With one busy worker and five unanswered frames, four are held. The comparison keeps the
    // unsigned subtraction from wrapping.
    return unanswered > busy ? unanswered - busy : 0;
}

std::shared_ptr<TessarayEncodeMgrImpl::EncodeFrame> TessarayEncodeMgrImpl::ProcessorMgr::popFinished()
{
    if (m_inFlight.empty() || m_inFlight.front()->stageCode != m_doneCode)
        return nullptr;
    std::shared_ptr<EncodeFrame> frame = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    return frame;
}

void TessarayEncodeMgrImpl::ProcessorMgr::drainAll()
{
    for (const std::shared_ptr<Processor>& worker : m_workers)
        worker->drain();
}
