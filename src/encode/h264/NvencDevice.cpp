#include "encode/h264/NvencDevice.h"

#include "base/CudaContexts.h"
#include "base/TessarayDbg.h"

#include <ffnvcodec/nvEncodeAPI.h>

#include <array>
#include <cstring>
#include <utility>

namespace {

using CreateInstance = NVENCSTATUS NVENCAPI(NV_ENCODE_API_FUNCTION_LIST*);
using MaxSupportedVersion = NVENCSTATUS NVENCAPI(uint32_t*);

static_assert(NvencDevice::kSuccess == NV_ENC_SUCCESS && NvencDevice::kNeedMoreInput == NV_ENC_ERR_NEED_MORE_INPUT);

constexpr int kMaxBufferSets = 8;
constexpr uint32_t kBitstreamBytes = 0x100000;

// Linux drivers complete pictures synchronously: locking a bitstream waits for its picture, so
// the sets carry no completion events.
class NvencSession final : public NvencDevice {
public:
    NvencSession(std::unique_ptr<LoadedLibrary> library, std::unique_ptr<NV_ENCODE_API_FUNCTION_LIST> functions,
                 CUcontext context, int gpu)
        : m_library(std::move(library)), m_api(std::move(functions)), m_context(context), m_gpu(gpu)
    {
    }

    ~NvencSession() override
    {
        for (int index = 0; index < kMaxBufferSets; ++index)
            destroyBufferSet(index);
        if (m_encoder)
            m_api->nvEncDestroyEncoder(m_encoder);
        releaseCudaContext(m_context, m_gpu);
    }

    // The session on the lent context; false (logged) when the driver refuses it.
    bool open()
    {
        NV_ENC_OPEN_ENCODE_SESSION_EX_PARAMS params{};
        params.version = NV_ENC_OPEN_ENCODE_SESSION_EX_PARAMS_VER;
        params.deviceType = NV_ENC_DEVICE_TYPE_CUDA;
        params.device = m_context;
        params.apiVersion = NVENCAPI_VERSION;
        const NVENCSTATUS status = m_api->nvEncOpenEncodeSessionEx(&params, &m_encoder);
        if (status != NV_ENC_SUCCESS) {
            TSY_LOG("cuda_h264_encoder: the NVIDIA encode library refused a session (status %d)\n", int(status));
            m_encoder = nullptr;
            return false;
        }
        return true;
    }

    bool initialize(const NvencConfig& config) override
    {
        m_width = config.width;
        m_height = config.height;
        NV_ENC_PRESET_CONFIG preset{};
        preset.version = NV_ENC_PRESET_CONFIG_VER;
        preset.presetCfg.version = NV_ENC_CONFIG_VER;
        // The fastest preset, for the throughput of several channels on one GPU.
        if (m_api->nvEncGetEncodePresetConfigEx(m_encoder, NV_ENC_CODEC_H264_GUID, NV_ENC_PRESET_P1_GUID,
                                                NV_ENC_TUNING_INFO_HIGH_QUALITY, &preset) != NV_ENC_SUCCESS)
            return false;
        m_config = preset.presetCfg;
        m_config.gopLength = uint32_t(config.gopLength);
        m_config.frameIntervalP = config.frameInterval;
        m_config.frameFieldMode = NV_ENC_PARAMS_FRAME_FIELD_MODE_FRAME;
        m_config.mvPrecision = NV_ENC_MV_PRECISION_QUARTER_PEL;
        m_config.profileGUID = config.baseline ? NV_ENC_H264_PROFILE_BASELINE_GUID : NV_ENC_CODEC_PROFILE_AUTOSELECT_GUID;
        m_config.rcParams.rateControlMode = config.cbr ? NV_ENC_PARAMS_RC_CBR : NV_ENC_PARAMS_RC_VBR;
        m_config.rcParams.averageBitRate = config.averageBitrate;
        m_config.rcParams.maxBitRate = config.maxBitrate;
        NV_ENC_CONFIG_H264& h264 = m_config.encodeCodecConfig.h264Config;
        h264.level = uint32_t(config.level);
        h264.repeatSPSPPS = config.repeatHeaders ? 1 : 0;
        h264.enableIntraRefresh = 1;
        h264.intraRefreshPeriod = uint32_t(config.gopLength);
        h264.intraRefreshCnt = 0x1FFFF;
        h264.idrPeriod = uint32_t(config.gopLength);
        h264.chromaFormatIDC = 1;
        NV_ENC_INITIALIZE_PARAMS params{};
        params.version = NV_ENC_INITIALIZE_PARAMS_VER;
        params.encodeGUID = NV_ENC_CODEC_H264_GUID;
        params.presetGUID = NV_ENC_PRESET_P1_GUID;
        params.tuningInfo = NV_ENC_TUNING_INFO_HIGH_QUALITY;
        params.encodeWidth = params.darWidth = params.maxEncodeWidth = uint32_t(config.width);
        params.encodeHeight = params.darHeight = params.maxEncodeHeight = uint32_t(config.height);
        params.frameRateNum = config.fpsNumerator;
        params.frameRateDen = config.fpsDenominator;
        params.enablePTD = 1;
        params.encodeConfig = &m_config;
        const NVENCSTATUS status = m_api->nvEncInitializeEncoder(m_encoder, &params);
        if (status != NV_ENC_SUCCESS)
            TSY_LOG("cuda_h264_encoder: the encoder was not initialised (status %d)\n", int(status));
        return status == NV_ENC_SUCCESS;
    }

    bool createBufferSet(int index) override
    {
        if (index < 0 || index >= kMaxBufferSets)
            return false;
        NV_ENC_CREATE_INPUT_BUFFER input{};
        input.version = NV_ENC_CREATE_INPUT_BUFFER_VER;
        input.width = uint32_t(m_width);
        input.height = uint32_t(m_height);
        input.bufferFmt = NV_ENC_BUFFER_FORMAT_NV12;
        if (m_api->nvEncCreateInputBuffer(m_encoder, &input) != NV_ENC_SUCCESS)
            return false;
        NV_ENC_CREATE_BITSTREAM_BUFFER output{};
        output.version = NV_ENC_CREATE_BITSTREAM_BUFFER_VER;
        output.size = kBitstreamBytes;
        if (m_api->nvEncCreateBitstreamBuffer(m_encoder, &output) != NV_ENC_SUCCESS) {
            m_api->nvEncDestroyInputBuffer(m_encoder, input.inputBuffer);
            return false;
        }
        m_sets[size_t(index)] = {input.inputBuffer, output.bitstreamBuffer};
        return true;
    }

    void destroyBufferSet(int index) override
    {
        if (index < 0 || index >= kMaxBufferSets)
            return;
        BufferSet& set = m_sets[size_t(index)];
        if (set.bitstream)
            m_api->nvEncDestroyBitstreamBuffer(m_encoder, set.bitstream);
        if (set.input)
            m_api->nvEncDestroyInputBuffer(m_encoder, set.input);
        set = {};
    }

    uint8_t* lockInput(int index, int32_t& pitch) override
    {
        NV_ENC_LOCK_INPUT_BUFFER lock{};
        lock.version = NV_ENC_LOCK_INPUT_BUFFER_VER;
        lock.inputBuffer = m_sets[size_t(index)].input;
        if (m_api->nvEncLockInputBuffer(m_encoder, &lock) != NV_ENC_SUCCESS)
            return nullptr;
        pitch = int32_t(lock.pitch);
        m_sets[size_t(index)].pitch = lock.pitch;
        return static_cast<uint8_t*>(lock.bufferDataPtr);
    }

    bool unlockInput(int index) override
    {
        return m_api->nvEncUnlockInputBuffer(m_encoder, m_sets[size_t(index)].input) == NV_ENC_SUCCESS;
    }

    int encodePicture(int index, uint64_t timestamp) override
    {
        const BufferSet& set = m_sets[size_t(index)];
        NV_ENC_PIC_PARAMS picture{};
        picture.version = NV_ENC_PIC_PARAMS_VER;
        picture.inputWidth = uint32_t(m_width);
        picture.inputHeight = uint32_t(m_height);
        picture.inputPitch = set.pitch;
        picture.inputBuffer = set.input;
        picture.outputBitstream = set.bitstream;
        picture.bufferFmt = NV_ENC_BUFFER_FORMAT_NV12;
        picture.pictureStruct = NV_ENC_PIC_STRUCT_FRAME;
        picture.inputTimeStamp = timestamp;
        return int(m_api->nvEncEncodePicture(m_encoder, &picture));
    }

    bool lockBitstream(int index, NvencBitstream& bitstream) override
    {
        NV_ENC_LOCK_BITSTREAM lock{};
        lock.version = NV_ENC_LOCK_BITSTREAM_VER;
        lock.outputBitstream = m_sets[size_t(index)].bitstream;
        if (m_api->nvEncLockBitstream(m_encoder, &lock) != NV_ENC_SUCCESS)
            return false;
        bitstream.data = static_cast<const uint8_t*>(lock.bitstreamBufferPtr);
        bitstream.size = lock.bitstreamSizeInBytes;
        bitstream.idr = lock.pictureType == NV_ENC_PIC_TYPE_IDR;
        bitstream.timestamp = lock.outputTimeStamp;
        return true;
    }

    void unlockBitstream(int index) override { m_api->nvEncUnlockBitstream(m_encoder, m_sets[size_t(index)].bitstream); }

    void endOfStream() override
    {
        NV_ENC_PIC_PARAMS picture{};
        picture.version = NV_ENC_PIC_PARAMS_VER;
        picture.encodePicFlags = NV_ENC_PIC_FLAG_EOS;
        m_api->nvEncEncodePicture(m_encoder, &picture);
    }

private:
    struct BufferSet {
        NV_ENC_INPUT_PTR input = nullptr;
        NV_ENC_OUTPUT_PTR bitstream = nullptr;
        uint32_t pitch = 0;
    };

    std::unique_ptr<LoadedLibrary> m_library;
    std::unique_ptr<NV_ENCODE_API_FUNCTION_LIST> m_api;
    CUcontext m_context;
    int m_gpu;
    void* m_encoder = nullptr;
    NV_ENC_CONFIG m_config{};
    int32_t m_width = 0, m_height = 0;
    std::array<BufferSet, kMaxBufferSets> m_sets{};
};

} // namespace

std::unique_ptr<NvencDevice> openNvencDevice() { return openNvencDeviceFrom(kNvencLibrary); }

std::unique_ptr<NvencDevice> openNvencDeviceFrom(const std::string& libraryFile)
{
    std::string error;
    std::unique_ptr<LoadedLibrary> library = LoadedLibrary::open(libraryFile, error);
    if (!library) {
        TSY_LOG("cuda_h264_encoder: no NVIDIA encode library (%s)\n", error.c_str());
        return nullptr;
    }
    auto* create = library->entry<CreateInstance>("NvEncodeAPICreateInstance");
    auto* maxVersion = library->entry<MaxSupportedVersion>("NvEncodeAPIGetMaxSupportedVersion");
    if (!create || !maxVersion) {
        TSY_LOG("cuda_h264_encoder: %s has no NVENC entry points\n", libraryFile.c_str());
        return nullptr;
    }
    uint32_t version = 0;
    constexpr uint32_t kNeeded = (NVENCAPI_MAJOR_VERSION << 4) | NVENCAPI_MINOR_VERSION;
    if (maxVersion(&version) != NV_ENC_SUCCESS || version < kNeeded) {
        TSY_LOG("cuda_h264_encoder: the NVIDIA driver offers NVENC %u.%u, below %u.%u\n", version >> 4, version & 15,
                unsigned(NVENCAPI_MAJOR_VERSION), unsigned(NVENCAPI_MINOR_VERSION));
        return nullptr;
    }
    auto functions = std::make_unique<NV_ENCODE_API_FUNCTION_LIST>();
    std::memset(functions.get(), 0, sizeof *functions);
    functions->version = NV_ENCODE_API_FUNCTION_LIST_VER;
    if (create(functions.get()) != NV_ENC_SUCCESS) {
        TSY_LOG("cuda_h264_encoder: the NVIDIA encode library gave no function list\n");
        return nullptr;
    }
    int gpu = 0;
    const CUcontext context = acquireCudaContext(gpu);
    if (!context) {
        TSY_LOG("cuda_h264_encoder: no free CUDA encode context\n");
        return nullptr;
    }
    auto session = std::make_unique<NvencSession>(std::move(library), std::move(functions), context, gpu);
    if (!session->open())
        return nullptr;
    return session;
}
