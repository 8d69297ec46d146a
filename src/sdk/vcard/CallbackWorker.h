#pragma once
// A driver thread of the virtual card: it runs posted jobs (frame arrivals, completions) one
// at a time in order. Its queue is bounded: a job posted to a full queue is dropped and
// counted, as a card drops a frame that its client did not take in time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vcard {

// Names the calling thread (cut to the 15 characters the system keeps).
void setCurrentThreadName(const std::string& name);

class CallbackWorker {
public:
    CallbackWorker(std::string name, size_t depth);
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;
    ~CallbackWorker();

    // False when the job was dropped (queue full) or the worker is stopped.
    bool post(std::function<void()> job);
    // Drops the queued jobs and ends the thread. From another thread it waits for the running
    // job, even one that stopped the worker itself; from a job of its own it returns at once
    // and the thread ends after that job.
    void stop();
    // Returns once no job is queued or running (at once when stopped or on the worker itself).
    void waitIdle();
    uint64_t dropped() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vcard
