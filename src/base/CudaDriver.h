#pragma once
// NVIDIA's CUDA driver library, loaded at run time: the calls the system uses to make its
// encode contexts and the GPU decoder uses for its own context and its copies to host memory.

#include "base/LoadedLibrary.h"

#include <ffnvcodec/dynlink_cuda.h>

#include <memory>
#include <string>

inline constexpr const char* kCudaDriverLibrary = "libcuda.so.1";

// Page-locked host memory, which the header's list of driver calls leaves out.
typedef CUresult CUDAAPI tcuMemAllocHost_v2(void** host, size_t bytes);
typedef CUresult CUDAAPI tcuMemFreeHost(void* host);

struct CudaDriver {
    tcuInit* cuInit = nullptr;
    tcuDeviceGet* cuDeviceGet = nullptr;
    tcuCtxCreate_v2* cuCtxCreate = nullptr;
    tcuCtxPushCurrent_v2* cuCtxPushCurrent = nullptr;
    tcuCtxPopCurrent_v2* cuCtxPopCurrent = nullptr;
    tcuCtxDestroy_v2* cuCtxDestroy = nullptr;
    tcuMemAllocHost_v2* cuMemAllocHost = nullptr;
    tcuMemFreeHost* cuMemFreeHost = nullptr;
    tcuMemcpyDtoH_v2* cuMemcpyDtoH = nullptr;

    // The driver from `file` with every call bound and cuInit done; null, logged as `user`'s
    // missing library, entry point or driver start, otherwise.
    static std::shared_ptr<const CudaDriver> load(const char* user, const std::string& file = kCudaDriverLibrary);

private:
    std::unique_ptr<LoadedLibrary> m_library;
};
