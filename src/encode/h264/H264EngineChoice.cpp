#include "encode/h264/H264EngineChoice.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "encode/h264/CudaH264Encoder.h"
#include "encode/h264/IntelH264Encoder.h"
#include "encode/h264/X264Encoder.h"

#include <atomic>

namespace {

constexpr int kIntelGpuModel = 8;

std::atomic<bool> g_cudaH264Supported{false};
std::atomic<int> g_bluefishDevices{0};

const char* engineName(H264EngineKind kind)
{
    switch (kind) {
    case H264EngineKind::Nvenc: return "NVENC";
    case H264EngineKind::Intel: return "Intel Media SDK";
    case H264EngineKind::X264: break;
    }
    return "libx264";
}

} // namespace

H264MachineFacts H264MachineFacts::thisMachine()
{
    H264MachineFacts facts;
    facts.cpu6700K = is6700KCpu();
    facts.gpuModels = ::gpuModels();
    facts.cudaEncodeContexts = cudaContextSlotCount();
    facts.cudaH264Supported = g_cudaH264Supported.load();
    facts.bluefishDevices = g_bluefishDevices.load();
    return facts;
}

void H264MachineFacts::setVideoDeviceFacts(bool cudaH264Supported, int bluefishDevices)
{
    g_cudaH264Supported = cudaH264Supported;
    g_bluefishDevices = bluefishDevices;
}

std::vector<H264EngineKind> chooseH264Engines(TessarayCodec codec, const H264MachineFacts& facts,
                                              int liveNvencEngines)
{
    std::vector<H264EngineKind> order;
    if (codec == TsyCodec::H264Gpu && facts.cudaH264Supported && liveNvencEngines < facts.cudaEncodeContexts)
        order.push_back(H264EngineKind::Nvenc);
    if (facts.gpuModels == std::vector<int>{kIntelGpuModel} && facts.bluefishDevices == 1 && facts.cpu6700K)
        order.push_back(H264EngineKind::Intel);
    order.push_back(H264EngineKind::X264);
    return order;
}

H264EngineSetup H264EngineSetup::standard()
{
    H264EngineSetup setup;
    setup.facts = H264MachineFacts::thisMachine();
    const int contexts = setup.facts.cudaEncodeContexts;
    setup.nvenc = [contexts](const x264_param_t& settings, bool cbr, bool avid) {
        return std::make_unique<cuda_h264_encoder>(settings, cbr, avid, contexts);
    };
    setup.intel = [](const x264_param_t& settings, bool cbr, bool avid) {
        return std::make_unique<h264encoder>(settings, cbr, avid);
    };
    setup.x264 = [](const x264_param_t& settings, bool, bool) {
        return std::make_unique<embedded_encoder::x264_encoder>(settings);
    };
    setup.liveNvencEngines = [] { return cuda_h264_encoder::liveCount(); };
    return setup;
}

std::unique_ptr<embedded_encoder::encoder> createH264Engine(TessarayCodec codec, const x264_param_t& settings,
                                                            bool cbr, bool avid, const H264EngineSetup& setup,
                                                            H264EngineKind& kind)
{
    const int live = setup.liveNvencEngines ? setup.liveNvencEngines() : 0;
    for (const H264EngineKind candidate : chooseH264Engines(codec, setup.facts, live)) {
        const H264EngineMaker& maker = candidate == H264EngineKind::Nvenc   ? setup.nvenc
                                       : candidate == H264EngineKind::Intel ? setup.intel
                                                                            : setup.x264;
        std::unique_ptr<embedded_encoder::encoder> engine = maker ? maker(settings, cbr, avid) : nullptr;
        if (engine && engine->isReady()) {
            kind = candidate;
            return engine;
        }
        TSY_LOG("TessarayH264Encoder: the %s engine could not start\n", engineName(candidate));
    }
    return nullptr;
}
