#pragma once
// Which H.264 engine codes a recording: NVIDIA's NVENC on the machines that have its encode
// contexts, Intel's on the one machine profile that has it, and libx264 everywhere. An engine
// that cannot start is replaced by the next one in that order, so a recording never goes
// without an encoder because hardware or a runtime is missing.

#include "encode/h264/EmbeddedEncoder.h"
#include "utils/MediaCodes.h"

#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <x264.h>
}

// The machine facts the choice depends on.
struct H264MachineFacts {
    bool cudaH264Supported = false;
    int cudaEncodeContexts = 0; // the limit of simultaneous NVENC engines
    std::vector<int> gpuModels;
    int bluefishDevices = 0;
    bool cpu6700K = false; // the processor name contains "6700K"

    // This machine: the processor name and GPU models from the system information, the CUDA
    // encode contexts the system made, and the facts of the video devices that the start-up gave.
    static H264MachineFacts thisMachine();
    // The start-up's facts of the listed video devices: whether their configuration supports the
    // CUDA engine, and how many Bluefish444 devices there are. Both are false and 0 until given.
    static void setVideoDeviceFacts(bool cudaH264Supported, int bluefishDevices);
};

enum class H264EngineKind { Nvenc, Intel, X264 };

// The engines to try, in order, for the codec (h264 or h264_gpu) on a machine with
// `liveNvencEngines` NVENC engines running. libx264 is always the last.
std::vector<H264EngineKind> chooseH264Engines(TessarayCodec codec, const H264MachineFacts& facts,
                                              int liveNvencEngines);

// How each engine is made; tests put fakes here.
using H264EngineMaker =
    std::function<std::unique_ptr<embedded_encoder::encoder>(const x264_param_t& settings, bool cbr, bool avid)>;
struct H264EngineSetup {
    H264MachineFacts facts;
    H264EngineMaker nvenc, intel, x264;
    std::function<int()> liveNvencEngines;

    // The real engines and this machine's facts.
    static H264EngineSetup standard();
};

// The first engine of the order that starts; null (logged) when none does. `kind` receives
// the engine made.
std::unique_ptr<embedded_encoder::encoder> createH264Engine(TessarayCodec codec, const x264_param_t& settings,
                                                            bool cbr, bool avid, const H264EngineSetup& setup,
                                                            H264EngineKind& kind);
