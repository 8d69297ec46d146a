/*
 * Loads the NVIDIA driver and video decode library at run time and wraps them as a CuvidDevice.
 * openCuvidDeviceFrom() binds the entry points, creates a context and its lock, and hands them all
 * to a CuvidSession, which owns them from then on. The session feeds the parser and translates its
 * C callbacks into plain structures for the CuvidParserClient. Frames are then mapped, copied to
 * host memory and unmapped between pushContext() and popContext().
 */
#include "decode/CuvidDevice.h"

#include "base/CudaDriver.h"
#include "base/TessarayDbg.h"

#include <ffnvcodec/dynlink_cuviddec.h>
#include <ffnvcodec/dynlink_nvcuvid.h>

#include <utility>

namespace {

// The function pointers are valid only while `library` stays loaded, so they travel together. The
// unique_ptr makes the structure movable but not copyable.
struct CuvidLibrary {
    tcuvidCreateVideoParser* createVideoParser = nullptr;
    tcuvidParseVideoData* parseVideoData = nullptr;
    tcuvidDestroyVideoParser* destroyVideoParser = nullptr;
    tcuvidCreateDecoder* createDecoder = nullptr;
    tcuvidDestroyDecoder* destroyDecoder = nullptr;
    tcuvidDecodePicture* decodePicture = nullptr;
    tcuvidMapVideoFrame64* mapVideoFrame = nullptr;
    tcuvidUnmapVideoFrame64* unmapVideoFrame = nullptr;
    tcuvidCtxLockCreate* ctxLockCreate = nullptr;
    tcuvidCtxLockDestroy* ctxLockDestroy = nullptr;
    std::unique_ptr<LoadedLibrary> library;
};

// The parser picks picture indices below this number, so the engine must be created with at least
// as many decode surfaces.
constexpr unsigned kDecodeSurfaces = 16;

class CuvidSession final : public CuvidDevice {
public:
    CuvidSession(std::shared_ptr<const CudaDriver> cuda, CuvidLibrary cuvid, CUcontext context, CUvideoctxlock lock)
        : m_cuda(std::move(cuda)), m_cuvid(std::move(cuvid)), m_context(context), m_lock(lock)
    {
    }

    // The decoder goes before the lock it was created with, and the context goes last. The
    // libraries are members and unload only after this body, so the pointers called here are still
    // good.
    ~CuvidSession() override
    {
        if (m_decoder)
            m_cuvid.destroyDecoder(m_decoder);
        if (m_parser)
            m_cuvid.destroyVideoParser(m_parser);
        m_cuvid.ctxLockDestroy(m_lock);
        m_cuda->cuCtxDestroy(m_context);
    }

    // The session's address is handed to the parser as user data and the client is kept by
    // pointer, so both must stay in place while packets are parsed.
    bool createParser(CuvidParserClient& client) override
    {
        m_client = &client;
        CUVIDPARSERPARAMS params{};
        params.CodecType = cudaVideoCodec_H264;
        params.ulMaxNumDecodeSurfaces = kDecodeSurfaces;
        params.pUserData = this;
        params.pfnSequenceCallback = &CuvidSession::onSequence;
        params.pfnDecodePicture = &CuvidSession::onDecode;
        params.pfnDisplayPicture = &CuvidSession::onDisplay;
        return m_cuvid.createVideoParser(&m_parser, &params) == CUDA_SUCCESS;
    }

    // The callbacks run inside parseVideoData on the calling thread, so any sequence, decode or
    // display event caused by this packet has been delivered by the time it returns.
    bool parse(const uint8_t* data, size_t size, bool endOfStream) override
    {
        CUVIDSOURCEDATAPACKET packet{};
        packet.payload = data;
        // The field is an unsigned long in the library's header, whose width differs between
        // Windows and Linux; decltype follows it.
        packet.payload_size = static_cast<decltype(packet.payload_size)>(size);
        packet.flags = endOfStream ? CUVID_PKT_ENDOFSTREAM : 0;
        return m_cuvid.parseVideoData(m_parser, &packet) == CUDA_SUCCESS;
    }

    bool createDecoder(const CuvidDecoderSettings& settings) override
    {
        CUVIDDECODECREATEINFO info{};
        info.ulWidth = static_cast<tcu_ulong>(settings.codedWidth);
        info.ulHeight = static_cast<tcu_ulong>(settings.codedHeight);
        info.ulNumDecodeSurfaces = static_cast<tcu_ulong>(settings.decodeSurfaces);
        info.CodecType = cudaVideoCodec_H264;
        info.ChromaFormat = cudaVideoChromaFormat_420;
        info.ulCreationFlags = cudaVideoCreate_PreferCUVID;
        // CudaH264Decoder::getFrame() relies on this layout: full-height luma, then half-height
        // rows of interleaved Cb and Cr.
        info.OutputFormat = cudaVideoSurfaceFormat_NV12;
        // Weave keeps both fields of an interlaced picture in one frame, with no deinterlacing.
        info.DeinterlaceMode = cudaVideoDeinterlaceMode_Weave;
        info.ulTargetWidth = static_cast<tcu_ulong>(settings.targetWidth);
        info.ulTargetHeight = static_cast<tcu_ulong>(settings.targetHeight);
        info.ulNumOutputSurfaces = static_cast<tcu_ulong>(settings.outputSurfaces);
        // The lock ties the engine to the session's context, which is not current when the
        // parser's callback gets here.
        info.vidLock = m_lock;
        if (m_cuvid.createDecoder(&m_decoder, &info) != CUDA_SUCCESS) {
            // Keeps the destructor from destroying an engine that was never made.
            m_decoder = nullptr;
            return false;
        }
        return true;
    }

    bool decodePicture(const CuvidPicture& picture) override
    {
        // engineParams is the structure that onDecode() received from the parser. The library's
        // function takes it as non-const, hence the cast.
        auto* params = static_cast<CUVIDPICPARAMS*>(const_cast<void*>(picture.engineParams));
        return params && m_cuvid.decodePicture(m_decoder, params) == CUDA_SUCCESS;
    }

    // Makes the context current on the calling thread. Each push needs a popContext() on the same
    // thread, or the context stays on that thread's stack.
    void pushContext() override { m_cuda->cuCtxPushCurrent(m_context); }
    void popContext() override
    {
        CUcontext popped = nullptr;
        m_cuda->cuCtxPopCurrent(&popped);
    }

    // On success the surface stays occupied until unmapFrame(); on failure the outputs are
    // untouched and nothing needs unmapping.
    bool mapFrame(const CuvidDisplay& display, uint64_t& surface, uint32_t& pitch) override
    {
        CUVIDPROCPARAMS params{};
        params.progressive_frame = display.progressiveFrame;
        params.top_field_first = display.topFieldFirst;
        // The library writes through pointers to its own integer types, which need not be the same
        // types as uint64_t and uint32_t, so locals receive the values.
        unsigned long long pointer = 0;
        unsigned int rowBytes = 0;
        if (m_cuvid.mapVideoFrame(m_decoder, display.pictureIndex, &pointer, &rowBytes, &params) != CUDA_SUCCESS)
            return false;
        surface = pointer;
        pitch = rowBytes;
        return true;
    }

    // cuMemcpyDtoH returns once the copy is complete, so the caller may unmap the surface straight
    // afterwards.
    bool copyToHost(uint8_t* host, uint64_t surface, size_t bytes) override
    {
        return m_cuda->cuMemcpyDtoH(host, CUdeviceptr(surface), bytes) == CUDA_SUCCESS;
    }

    void unmapFrame(uint64_t surface) override { m_cuvid.unmapVideoFrame(m_decoder, surface); }

    // This is page-locked memory, which speeds up copies from the GPU. It must be released through
    // freeHost(), not with free() or delete.
    uint8_t* allocHost(size_t bytes) override
    {
        void* host = nullptr;
        return m_cuda->cuMemAllocHost(&host, bytes) == CUDA_SUCCESS ? static_cast<uint8_t*>(host) : nullptr;
    }

    void freeHost(uint8_t* host) override { m_cuda->cuMemFreeHost(host); }

private:
    // The parser calls plain functions, so `self` brings back the session passed as pUserData. The
    // client's result goes straight to the parser, where 0 means failure.
    static int CUDAAPI onSequence(void* self, CUVIDEOFORMAT* format)
    {
        CuvidSequence sequence;
        sequence.codedWidth = int32_t(format->coded_width);
        sequence.codedHeight = int32_t(format->coded_height);
        sequence.displayTop = format->display_area.top;
        sequence.displayBottom = format->display_area.bottom;
        sequence.progressiveSequence = format->progressive_sequence != 0;
        return static_cast<CuvidSession*>(self)->m_client->handleSequence(sequence);
    }

    static int CUDAAPI onDecode(void* self, CUVIDPICPARAMS* params)
    {
        if (!params)
            return static_cast<CuvidSession*>(self)->m_client->handleDecodePicture(nullptr);
        // Lives on the stack and points at the parser's own structure, so the client must use it
        // before returning.
        const CuvidPicture picture{params->CurrPicIdx, params};
        return static_cast<CuvidSession*>(self)->m_client->handleDecodePicture(&picture);
    }

    static int CUDAAPI onDisplay(void* self, CUVIDPARSERDISPINFO* info)
    {
        if (!info)
            return 1; // the end of the stream
        const CuvidDisplay display{info->picture_index, info->progressive_frame, info->top_field_first};
        return static_cast<CuvidSession*>(self)->m_client->handleDisplayPicture(display);
    }

    // Members are destroyed in reverse order, so the decode library is released before this share
    // of the driver.
    std::shared_ptr<const CudaDriver> m_cuda;
    CuvidLibrary m_cuvid;
    CUcontext m_context;
    CUvideoctxlock m_lock;
    CUvideoparser m_parser = nullptr;
    CUvideodecoder m_decoder = nullptr;
    CuvidParserClient* m_client = nullptr;
};

} // namespace

// Returns null as soon as a step fails. Until the session exists nothing else owns the context, so
// a failure after its creation has to destroy it by hand.
std::unique_ptr<CuvidDevice> openCuvidDeviceFrom(const std::string& driverFile, const std::string& cuvidFile)
{
    std::shared_ptr<const CudaDriver> cuda = CudaDriver::load("cuda_h264_decoder", driverFile);
    if (!cuda)
        return nullptr;
    std::string error;
    CuvidLibrary cuvid;
    cuvid.library = LoadedLibrary::open(cuvidFile, error);
    if (!cuvid.library) {
        TSY_LOG("cuda_h264_decoder: no NVIDIA video decode library (%s)\n", error.c_str());
        return nullptr;
    }
    // bind() fills the pointers and returns the name of an entry point it could not find, or null
    // when it found them all.
    if (const char* missing = cuvid.library->bind(
            std::pair{"cuvidCreateVideoParser", &cuvid.createVideoParser},
            std::pair{"cuvidParseVideoData", &cuvid.parseVideoData},
            std::pair{"cuvidDestroyVideoParser", &cuvid.destroyVideoParser},
            std::pair{"cuvidCreateDecoder", &cuvid.createDecoder}, std::pair{"cuvidDestroyDecoder", &cuvid.destroyDecoder},
            std::pair{"cuvidDecodePicture", &cuvid.decodePicture},
            std::pair{"cuvidMapVideoFrame64", &cuvid.mapVideoFrame},
            std::pair{"cuvidUnmapVideoFrame64", &cuvid.unmapVideoFrame},
            std::pair{"cuvidCtxLockCreate", &cuvid.ctxLockCreate},
            std::pair{"cuvidCtxLockDestroy", &cuvid.ctxLockDestroy})) {
        TSY_LOG("cuda_h264_decoder: %s has no %s\n", cuvidFile.c_str(), missing);
        return nullptr;
    }
    CUdevice device = 0;
    CUcontext context = nullptr;
    // Blocking sync lets a thread that waits for the GPU sleep instead of spinning on the CPU.
    if (cuda->cuDeviceGet(&device, 0) != CUDA_SUCCESS ||
        cuda->cuCtxCreate(&context, CU_CTX_SCHED_BLOCKING_SYNC, device) != CUDA_SUCCESS) {
        TSY_LOG("cuda_h264_decoder: no CUDA context on GPU 0\n");
        return nullptr;
    }
    // Made current by its creation; current from now on only while a frame is copied.
    CUcontext popped = nullptr;
    cuda->cuCtxPopCurrent(&popped);
    CUvideoctxlock lock = nullptr;
    if (cuvid.ctxLockCreate(&lock, context) != CUDA_SUCCESS) {
        TSY_LOG("cuda_h264_decoder: no CUVID context lock\n");
        cuda->cuCtxDestroy(context);
        return nullptr;
    }
    return std::make_unique<CuvidSession>(std::move(cuda), std::move(cuvid), context, lock);
}

std::unique_ptr<CuvidDevice> openCuvidDevice() { return openCuvidDeviceFrom(kCudaDriverLibrary, kCuvidLibrary); }
