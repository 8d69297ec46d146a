#include "encode/h264/NvencDevice.h"

#include "base/TessarayDbg.h"

#include <dlfcn.h>

std::unique_ptr<NvencDevice> openNvencDevice()
{
    void* library = dlopen("libnvidia-encode.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        TSY_LOG("cuda_h264_encoder: no NVIDIA encode library (%s)\n", dlerror());
        return nullptr;
    }
    // The session calls need the driver's CUDA contexts, which the system does not create on
    // this platform.
    dlclose(library);
    TSY_LOG("cuda_h264_encoder: no CUDA encode context for an NVENC session\n");
    return nullptr;
}
