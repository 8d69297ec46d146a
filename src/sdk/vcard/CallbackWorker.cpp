#include "sdk/vcard/CallbackWorker.h"

#include "base/TessarayDbg.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace vcard {

void setCurrentThreadName(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

// Shared with the thread itself, so that a worker released from inside one of its own jobs
// stays valid until that job returns.
struct CallbackWorker::State {
    std::string name;
    size_t depth;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool running = false; // a job is executing
    bool stopping = false;
    bool exited = false; // the loop has ended: no job runs any more
    uint64_t dropped = 0;
    std::thread thread;
    std::thread::id id;    // set once at construction
    std::mutex joinMutex;  // orders join and detach

    void run()
    {
        setCurrentThreadName(name);
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping)
                break;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            job = nullptr; // drop what the job holds before reporting idle
            lock.lock();
            running = false;
            if (jobs.empty())
                idle.notify_all();
        }
        jobs.clear();
        running = false;
        exited = true;
        idle.notify_all();
    }

    bool onThread() const { return id == std::this_thread::get_id(); }
};

CallbackWorker::CallbackWorker(std::string name, size_t depth) : state_(std::make_shared<State>())
{
    state_->name = std::move(name);
    state_->depth = depth;
    std::lock_guard lock(state_->mutex); // publishes the id before any job can ask for it
    state_->thread = std::thread([state = state_] { state->run(); });
    state_->id = state_->thread.get_id();
}

CallbackWorker::~CallbackWorker()
{
    stop();
}

bool CallbackWorker::post(std::function<void()> job)
{
    std::lock_guard lock(state_->mutex);
    if (state_->stopping)
        return false;
    if (state_->jobs.size() >= state_->depth) {
        if (state_->dropped++ % 100 == 0)
            TSY_LOG("%s: client too slow, %llu job(s) dropped", state_->name.c_str(),
                    static_cast<unsigned long long>(state_->dropped));
        return false;
    }
    state_->jobs.push_back(std::move(job));
    state_->wake.notify_one();
    return true;
}

void CallbackWorker::stop()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->wake.notify_one();
    }
    if (state_->onThread()) {
        // Nobody joins a thread from inside it: let it go (it holds the state until it returns).
        // Other threads join only once its loop has ended, so this lock is free now.
        std::lock_guard join(state_->joinMutex);
        if (state_->thread.joinable())
            state_->thread.detach();
        return;
    }
    // A thread that was let go cannot be joined, so wait for its loop to end in any case.
    {
        std::unique_lock lock(state_->mutex);
        state_->idle.wait(lock, [&] { return state_->exited; });
    }
    std::lock_guard join(state_->joinMutex);
    if (state_->thread.joinable())
        state_->thread.join();
}

void CallbackWorker::waitIdle()
{
    if (state_->onThread())
        return;
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->stopping || (state_->jobs.empty() && !state_->running); });
}

uint64_t CallbackWorker::dropped() const
{
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

} // namespace vcard
