#pragma once
// The output's 3D LUT on pool jobs: up to three instances of one LUT file recolour frames in
// parallel, and the frames come back in the order they were submitted, whatever order their jobs
// end in. Each job that ends starts the next waiting frame on its instance, so no frame waits
// for a later submission, and every end signals `done` once its frame is back.
//
// The owner submits and takes frames on one thread; jobs run on the pool. release() and the
// destructor wait for the jobs still running (each is one picture's work).

#include "base/TessarayEvent.h"
#include "filter/LUTProcessor.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TSYThreadPool;
class TessarayAllocator;
class TessarayFrame;

class OutputLutJobs {
public:
    static constexpr uint32_t kInstances = 3;

    // Pictures the LUT writes come from `pictures`.
    OutputLutJobs(TSYThreadPool& pool, TessarayEvent& done, std::shared_ptr<TessarayAllocator> pictures);
    ~OutputLutJobs();
    OutputLutJobs(const OutputLutJobs&) = delete;
    OutputLutJobs& operator=(const OutputLutJobs&) = delete;

    bool active() const { return !m_instances.empty(); }
    const std::string& file() const { return m_file; }
    // Makes the instances for pictures of `width` x `height` with `make`; returns how many it
    // made (0 leaves the LUT off).
    using Maker = std::function<std::shared_ptr<LUTProcessor>(const std::string& file)>;
    uint32_t create(const std::string& file, int32_t width, int32_t height, const Maker& make);
    // Waits for the running jobs and hands back every frame not yet taken, in submission order
    // (those that did not reach a job unchanged). The instances stay.
    std::vector<std::shared_ptr<TessarayFrame>> drain();
    // Drops the frames not yet taken, then the instances.
    void release();

    // Queues a frame (one without a picture passes through in its turn); false while inactive.
    bool submit(std::shared_ptr<TessarayFrame> frame);
    // The frames whose turn has come, oldest first.
    std::vector<std::shared_ptr<TessarayFrame>> takeFinished();

private:
    struct Job;
    static void runJob(void* arg);
    void dispatchLocked();
    void finish(Job& job);

    TSYThreadPool& m_pool;
    TessarayEvent& m_done;
    const std::shared_ptr<TessarayAllocator> m_pictures;
    std::string m_file;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<std::shared_ptr<LUTProcessor>> m_instances;

    std::mutex m_lock;
    std::condition_variable m_idle;
    std::vector<std::shared_ptr<LUTProcessor>> m_free;
    std::deque<std::pair<uint64_t, std::shared_ptr<TessarayFrame>>> m_waiting;
    std::map<uint64_t, std::shared_ptr<TessarayFrame>> m_finished;
    uint64_t m_nextSubmit = 0;
    uint64_t m_nextOut = 0;
    uint32_t m_running = 0;
};
