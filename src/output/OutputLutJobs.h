#pragma once
// The output's 3D LUT on pool jobs: up to three instances of one LUT file recolour frames in
// parallel, one a job slot, and the frames come back in the order they were submitted
// (OrderedFrameJobs.h); every job end signals `done` once its frame is back.
//
// The owner submits and takes frames on one thread; jobs run on the pool. release() and the
// destructor wait for the jobs still running (each is one picture's work).

#include "output/OrderedFrameJobs.h"

#include "base/TessarayEvent.h"
#include "filter/LUTProcessor.h"

#include <cstdint>
#include <functional>
#include <memory>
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

    bool active() const { return m_jobs.active(); }
    const std::string& file() const { return m_file; }
    // Makes the instances for pictures of `width` x `height` with `make`; returns how many it
    // made (0 leaves the LUT off).
    using Maker = std::function<std::shared_ptr<LUTProcessor>(const std::string& file)>;
    uint32_t create(const std::string& file, int32_t width, int32_t height, const Maker& make);
    // Waits for the running jobs and hands back every frame not yet taken, in submission order
    // (those that did not reach a job unchanged). The instances stay.
    std::vector<std::shared_ptr<TessarayFrame>> drain() { return m_jobs.drain(); }
    // Drops the frames not yet taken, then the instances.
    void release();

    // Queues a frame (one without a picture passes through in its turn); false while inactive.
    bool submit(std::shared_ptr<TessarayFrame> frame) { return m_jobs.submit(std::move(frame)); }
    // The frames whose turn has come, oldest first.
    std::vector<std::shared_ptr<TessarayFrame>> takeFinished() { return m_jobs.takeFinished(); }

private:
    // The frame recoloured by `lut` into a new picture, or `frame` itself when that fails.
    std::shared_ptr<TessarayFrame> recolour(std::shared_ptr<TessarayFrame> frame, LUTProcessor& lut) const;

    const std::shared_ptr<TessarayAllocator> m_pictures;
    std::string m_file;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<std::shared_ptr<LUTProcessor>> m_instances;
    // Last: its jobs end before the instances and pictures they use go.
    OrderedFrameJobs m_jobs;
};
