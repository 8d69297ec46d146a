#include "encode/h264/H264EngineProbe.h"

#include "base/LoadedLibrary.h"
#include "base/MfxDispatcher.h"
#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "encode/h264/NvencDevice.h"

#include <string>

void logH264HardwareEngines()
{
    if (cudaContextSlotCount() <= 0) {
        TSY_LOG("cuda_h264_encoder: no CUDA encode context; H.264 is coded by libx264\n");
    } else {
        std::string error;
        if (LoadedLibrary::open(kNvencLibrary, error))
            TSY_LOG("cuda_h264_encoder: %s is there for the NVENC engine\n", kNvencLibrary);
        else
            TSY_LOG("cuda_h264_encoder: no NVIDIA encode library (%s); H.264 is coded by libx264\n", error.c_str());
    }
    if (MfxDispatcher::open("h264encoder", MFX_IMPL_HARDWARE_ANY))
        TSY_LOG("h264encoder: an Intel media SDK session opens\n");
    else
        TSY_LOG("h264encoder: no Intel media SDK session; H.264 is coded by libx264\n");
}
