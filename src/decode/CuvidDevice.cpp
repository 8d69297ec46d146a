#include "decode/CuvidDevice.h"

#include "base/TessarayDbg.h"

#include <dlfcn.h>

std::unique_ptr<CuvidDevice> openCuvidDevice()
{
    void* driver = dlopen("libcuda.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!driver) {
        TSY_LOG("cuda_h264_decoder: no CUDA driver (%s)\n", dlerror());
        return nullptr;
    }
    // The decode calls need the driver's video library and a GPU context, which the system does
    // not create on this platform.
    dlclose(driver);
    TSY_LOG("cuda_h264_decoder: no CUDA context for a CUVID decoder\n");
    return nullptr;
}
