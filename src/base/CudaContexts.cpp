/*
 * Lends out a fixed number of slots on one CUDA context per GPU. Opening makes the contexts and
 * fills each GPU's free list; acquiring takes an entry from the first GPU that has one, and
 * releasing puts it back. One mutex guards this process-wide state, and closing destroys the
 * contexts even while slots are lent out.
 */
#include "base/CudaContexts.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"

#include <mutex>

namespace {

constexpr int kEncodeGpuModel = 8;

struct GpuSlots {
    CUcontext context = nullptr; // the GPU's one context, null when none was made
    // The same handle, repeated once for each slot not lent out, so several users can share the
    // context.
    std::vector<CUcontext> free;
};

struct ContextSlots {
    std::mutex lock;
    std::shared_ptr<const CudaDriver> driver;
    std::vector<GpuSlots> gpus;
};

ContextSlots& slots()
{
    static ContextSlots instance;
    return instance;
}

} // namespace

int openCudaContexts(const std::vector<int>& gpuModels, const std::string& driverFile)
{
    // Called before the lock below is taken: closing locks the same mutex, which is not recursive.
    closeCudaContexts();
    std::shared_ptr<const CudaDriver> driver = CudaDriver::load("TessaraySystem", driverFile);
    if (!driver)
        return 0;
    ContextSlots& all = slots();
    const std::lock_guard<std::mutex> hold(all.lock);
    all.driver = driver;
    int total = 0;
    bool otherModelSeen = false;
    for (size_t index = 0; index < gpuModels.size(); ++index) {
        const int model = gpuModels[index];
        // Models {8, 5, 7, 0} get 4, 2, 0 and 0 slots: only the first GPU of another nonzero model
        // gets any.
        int count = 0;
        if (model == kEncodeGpuModel)
            count = 4;
        else if (model != 0 && !otherModelSeen)
            count = 2;
        otherModelSeen = otherModelSeen || (model != 0 && model != kEncodeGpuModel);
        CUdevice device = 0;
        if (driver->cuDeviceGet(&device, int(index)) != CUDA_SUCCESS) {
            TSY_LOG("TessaraySystem: no CUDA device %d\n", int(index));
            continue;
        }
        GpuSlots gpu;
        if (driver->cuCtxCreate(&gpu.context, 0, device) != CUDA_SUCCESS) {
            TSY_LOG("TessaraySystem: no CUDA context on device %d\n", int(index));
            gpu.context = nullptr;
        } else {
            gpu.free.assign(size_t(count), gpu.context);
            total += count;
            // cuCtxCreate leaves the new context current on this thread, so it is popped here.
            CUcontext popped = nullptr;
            driver->cuCtxPopCurrent(&popped);
        }
        all.gpus.push_back(std::move(gpu));
    }
    setCudaContextSlotCount(total);
    return total;
}

void closeCudaContexts()
{
    ContextSlots& all = slots();
    const std::lock_guard<std::mutex> hold(all.lock);
    for (const GpuSlots& gpu : all.gpus) {
        if (gpu.context)
            all.driver->cuCtxDestroy(gpu.context);
    }
    all.gpus.clear();
    // Dropped only after the contexts, whose destruction calls through it.
    all.driver.reset();
    setCudaContextSlotCount(0);
}

CUcontext acquireCudaContext(int& gpu)
{
    ContextSlots& all = slots();
    const std::lock_guard<std::mutex> hold(all.lock);
    for (size_t index = 0; index < all.gpus.size(); ++index) {
        std::vector<CUcontext>& free = all.gpus[index].free;
        if (!free.empty()) {
            const CUcontext context = free.back();
            free.pop_back();
            gpu = int(index);
            return context;
        }
    }
    gpu = 0;
    return nullptr;
}

// `gpu` must be the index that acquiring gave, as the handle is not compared with that GPU's own.
// A null context or an index out of range is ignored.
void releaseCudaContext(CUcontext context, int gpu)
{
    ContextSlots& all = slots();
    const std::lock_guard<std::mutex> hold(all.lock);
    if (context && gpu >= 0 && size_t(gpu) < all.gpus.size())
        all.gpus[size_t(gpu)].free.push_back(context);
}

std::shared_ptr<const CudaDriver> cudaContextDriver()
{
    ContextSlots& all = slots();
    const std::lock_guard<std::mutex> hold(all.lock);
    return all.driver;
}
