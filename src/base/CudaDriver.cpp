/*
 * Opens the driver library, fills the call pointers of a fresh object from it and starts the
 * driver, in that order, because cuInit can be called only through its bound pointer. Each failing
 * step logs its reason and returns null, which also drops the object and closes its library.
 */
#include "base/CudaDriver.h"

#include "base/TessarayDbg.h"

#include <utility>

std::shared_ptr<const CudaDriver> CudaDriver::load(const char* user, const std::string& file)
{
    std::string error;
    auto driver = std::make_shared<CudaDriver>();
    driver->m_library = LoadedLibrary::open(file, error);
    if (!driver->m_library) {
        TSY_LOG("%s: no CUDA driver (%s)\n", user, error.c_str());
        return nullptr;
    }
    const LoadedLibrary& library = *driver->m_library;
    // Symbols are looked up by their exported names, so the _v2 suffix that NVIDIA's own header
    // adds by macro is written out.
    if (const char* missing = library.bind(
            std::pair{"cuInit", &driver->cuInit}, std::pair{"cuDeviceGet", &driver->cuDeviceGet},
            std::pair{"cuCtxCreate_v2", &driver->cuCtxCreate}, std::pair{"cuCtxPushCurrent_v2", &driver->cuCtxPushCurrent},
            std::pair{"cuCtxPopCurrent_v2", &driver->cuCtxPopCurrent}, std::pair{"cuCtxDestroy_v2", &driver->cuCtxDestroy},
            std::pair{"cuMemAllocHost_v2", &driver->cuMemAllocHost}, std::pair{"cuMemFreeHost", &driver->cuMemFreeHost},
            std::pair{"cuMemcpyDtoH_v2", &driver->cuMemcpyDtoH})) {
        TSY_LOG("%s: the CUDA driver %s has no %s\n", user, file.c_str(), missing);
        return nullptr;
    }
    if (const CUresult status = driver->cuInit(0); status != CUDA_SUCCESS) {
        TSY_LOG("%s: the CUDA driver found no usable GPU (cuInit %d)\n", user, int(status));
        return nullptr;
    }
    return driver;
}
