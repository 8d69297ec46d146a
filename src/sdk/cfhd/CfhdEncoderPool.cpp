#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdObjects.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

struct CfhdSampleBuffer {
    uint32_t frameNumber = 0;
    std::vector<uint8_t> picture;
    int32_t pitch = 0;
    std::vector<cfhd::MetadataTuple> metadata;
    std::vector<uint8_t> sample;
    bool done = false;
    bool coded = false;
};

// Workers take submitted pictures in turn, each with a coder of its own; samples are handed
// back strictly in the order they were submitted.
struct CfhdEncoderPool {
    int32_t threadCount = 0;
    int32_t queueLength = 0;
    cfhd::CoderSettings settings;
    bool prepared = false;
    std::vector<cfhd::MetadataTuple> attached;

    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable sampleDone;
    std::deque<CfhdSampleBuffer*> waiting; // submitted, not yet picked up by a worker
    std::deque<CfhdSampleBuffer*> inOrder; // submitted, not yet handed back
    std::map<CfhdSampleBuffer*, std::unique_ptr<CfhdSampleBuffer>> outstanding; // until released
    std::vector<std::thread> workers;
    bool stopping = false;

    void work(std::shared_ptr<cfhd::Coder> coder);
};

void CfhdEncoderPool::work(std::shared_ptr<cfhd::Coder> coder)
{
    std::unique_lock lock(mutex);
    for (;;) {
        workReady.wait(lock, [&] { return stopping || !waiting.empty(); });
        if (stopping)
            return;
        CfhdSampleBuffer* job = waiting.front();
        waiting.pop_front();
        lock.unlock();
        const bool coded = coder->encode(job->picture.data(), job->pitch, job->metadata, job->sample);
        job->picture = {};
        lock.lock();
        job->coded = coded;
        job->done = true;
        sampleDone.notify_all();
    }
}

CFHD_Error CFHD_CreateEncoderPool(CFHD_EncoderPoolRef* pool, int32_t threads, int32_t queueLength)
{
    if (!pool || threads < 1 || threads > 64 || queueLength < 1 || queueLength > 1024)
        return CFHD_ERROR_INVALID_ARGUMENT;
    *pool = new (std::nothrow) CfhdEncoderPool;
    if (!*pool)
        return CFHD_ERROR_OUTOFMEMORY;
    (*pool)->threadCount = threads;
    (*pool)->queueLength = queueLength;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_PrepareEncoderPool(CFHD_EncoderPoolRef pool, int32_t width, int32_t height, uint32_t inputFormat,
                                   int32_t encodedFormat, int32_t /*flags*/, int32_t quality)
{
    if (!pool || !pool->workers.empty())
        return CFHD_ERROR_INVALID_ARGUMENT;
    pool->settings = {width, height, inputFormat, encodedFormat, quality};
    cfhd::Coder probe;
    pool->prepared = probe.prepare(pool->settings);
    return pool->prepared ? CFHD_ERROR_OKAY : CFHD_ERROR_BADFORMAT;
}

CFHD_Error CFHD_StartEncoderPool(CFHD_EncoderPoolRef pool)
{
    if (!pool || !pool->prepared || !pool->workers.empty())
        return CFHD_ERROR_NOT_PREPARED;
    std::vector<std::shared_ptr<cfhd::Coder>> coders;
    for (int32_t i = 0; i < pool->threadCount; ++i) {
        auto coder = std::make_shared<cfhd::Coder>();
        if (!coder->prepare(pool->settings))
            return CFHD_ERROR_BADFORMAT;
        coders.push_back(std::move(coder));
    }
    for (auto& coder : coders)
        pool->workers.emplace_back([pool, coder] { pool->work(coder); });
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_ReleaseEncoderPool(CFHD_EncoderPoolRef pool)
{
    if (!pool)
        return CFHD_ERROR_INVALID_ARGUMENT;
    {
        std::lock_guard lock(pool->mutex);
        pool->stopping = true;
    }
    pool->workReady.notify_all();
    for (std::thread& worker : pool->workers)
        worker.join();
    delete pool;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_AttachEncoderPoolMetadata(CFHD_EncoderPoolRef pool, CFHD_MetadataRef metadata)
{
    if (!pool || !metadata)
        return CFHD_ERROR_INVALID_ARGUMENT;
    std::lock_guard lock(pool->mutex);
    pool->attached = metadata->tuples;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_EncodeAsyncSample(CFHD_EncoderPoolRef pool, uint32_t frameNumber, const void* data, int32_t pitch,
                                  CFHD_MetadataRef metadata)
{
    if (!pool || !data || pitch <= 0)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (pool->workers.empty())
        return CFHD_ERROR_NOT_PREPARED;
    auto job = std::make_unique<CfhdSampleBuffer>();
    job->frameNumber = frameNumber;
    job->pitch = pitch;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::lock_guard lock(pool->mutex);
    if (pool->outstanding.size() >= size_t(pool->queueLength))
        return CFHD_ERROR_QUEUE_FULL;
    job->picture.assign(bytes, bytes + size_t(pitch) * size_t(pool->settings.height));
    job->metadata = metadata ? metadata->tuples : pool->attached;
    pool->attached.clear();
    CfhdSampleBuffer* handle = job.get();
    pool->outstanding.emplace(handle, std::move(job));
    pool->waiting.push_back(handle);
    pool->inOrder.push_back(handle);
    pool->workReady.notify_one();
    return CFHD_ERROR_OKAY;
}

namespace {

CFHD_Error takeOldest(CFHD_EncoderPoolRef pool, bool wait, uint32_t* frameNumber, CFHD_SampleBufferRef* sample)
{
    if (!pool || !frameNumber || !sample)
        return CFHD_ERROR_INVALID_ARGUMENT;
    std::unique_lock lock(pool->mutex);
    if (wait)
        pool->sampleDone.wait(lock, [&] { return pool->inOrder.empty() || pool->inOrder.front()->done; });
    if (pool->inOrder.empty() || !pool->inOrder.front()->done)
        return CFHD_ERROR_NOT_FINISHED;
    *sample = pool->inOrder.front();
    *frameNumber = (*sample)->frameNumber;
    pool->inOrder.pop_front();
    return CFHD_ERROR_OKAY;
}

} // namespace

CFHD_Error CFHD_WaitForSample(CFHD_EncoderPoolRef pool, uint32_t* frameNumber, CFHD_SampleBufferRef* sample)
{
    return takeOldest(pool, true, frameNumber, sample);
}

CFHD_Error CFHD_TestForSample(CFHD_EncoderPoolRef pool, uint32_t* frameNumber, CFHD_SampleBufferRef* sample)
{
    return takeOldest(pool, false, frameNumber, sample);
}

CFHD_Error CFHD_GetEncodedSample(CFHD_SampleBufferRef sample, const void** data, size_t* size)
{
    if (!sample || !data || !size)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (!sample->coded)
        return CFHD_ERROR_ENCODING;
    *data = sample->sample.data();
    *size = sample->sample.size();
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_ReleaseSampleBuffer(CFHD_EncoderPoolRef pool, CFHD_SampleBufferRef sample)
{
    if (!pool || !sample)
        return CFHD_ERROR_INVALID_ARGUMENT;
    std::lock_guard lock(pool->mutex);
    // Only a sample already handed back may go: the others are still the pool's.
    if (std::find(pool->inOrder.begin(), pool->inOrder.end(), sample) != pool->inOrder.end())
        return CFHD_ERROR_INVALID_ARGUMENT;
    return pool->outstanding.erase(sample) ? CFHD_ERROR_OKAY : CFHD_ERROR_INVALID_ARGUMENT;
}
