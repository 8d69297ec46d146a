// A stand-in for NVIDIA's CUDA driver, encode and video decode libraries and Intel's media SDK
// dispatcher, in one shared library that the GPU engines load in their place: the CUDA driver
// starts and makes contexts on any device, but the encode library refuses every session, the
// video decode library gives no context lock and the media SDK finds no runtime. The engines
// that load it must give way to the software ones.

#include <ffnvcodec/dynlink_cuda.h>
#include <ffnvcodec/dynlink_cuviddec.h>
#include <ffnvcodec/dynlink_nvcuvid.h>
#include <ffnvcodec/nvEncodeAPI.h>
#include <mfx/mfxvideo.h>

namespace {

// Only its address matters, as a handle that is not null. Nothing here reads it or frees it, so
// contexts can be created and destroyed any number of times.
int g_context; // the one context every creation hands out

// Reached through the function list that NvEncodeAPICreateInstance fills. It clears the caller's
// handle before failing, so no stale session pointer is left behind.
NVENCSTATUS NVENCAPI refuseSession(NV_ENC_OPEN_ENCODE_SESSION_EX_PARAMS*, void** encoder)
{
    *encoder = nullptr;
    return NV_ENC_ERR_NO_ENCODE_DEVICE;
}

} // namespace

// C linkage keeps the names unmangled, so that a lookup by name in the loaded library finds them;
// default visibility exports them even if the build hides symbols.
#define STANDIN extern "C" __attribute__((visibility("default")))

STANDIN CUresult cuInit(unsigned int) { return CUDA_SUCCESS; }
// The comma expression stores the ordinal as the device handle, then returns success: ordinal 3
// gives device 3. No ordinal is refused.
STANDIN CUresult cuDeviceGet(CUdevice* device, int ordinal) { return *device = ordinal, CUDA_SUCCESS; }
STANDIN CUresult cuCtxCreate_v2(CUcontext* context, unsigned int, CUdevice)
{
    *context = reinterpret_cast<CUcontext>(&g_context);
    return CUDA_SUCCESS;
}
STANDIN CUresult cuCtxPushCurrent_v2(CUcontext) { return CUDA_SUCCESS; }
// No stack of contexts is kept: a push is ignored and a pop hands back null, whatever was pushed
// before.
STANDIN CUresult cuCtxPopCurrent_v2(CUcontext* context) { return *context = nullptr, CUDA_SUCCESS; }
STANDIN CUresult cuCtxDestroy_v2(CUcontext) { return CUDA_SUCCESS; }
// Fails without writing the pointer, so the caller must go by the result and not by the pointer's
// value.
STANDIN CUresult cuMemAllocHost_v2(void**, size_t) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuMemFreeHost(void*) { return CUDA_SUCCESS; }
STANDIN CUresult cuMemcpyDtoH_v2(void*, CUdeviceptr, size_t) { return CUDA_ERROR_UNKNOWN; }

// Major version in the high bits, minor in the low four: 12.1 would give 12 * 16 + 1 = 193. The
// numbers come from the headers this is built with, so a caller built with the same headers finds
// the library new enough.
STANDIN NVENCSTATUS NvEncodeAPIGetMaxSupportedVersion(uint32_t* version)
{
    *version = (NVENCAPI_MAJOR_VERSION << 4) | NVENCAPI_MINOR_VERSION;
    return NV_ENC_SUCCESS;
}
// Succeeds, so that an engine gets past loading and is turned away only when it opens a session.
STANDIN NVENCSTATUS NvEncodeAPICreateInstance(NV_ENCODE_API_FUNCTION_LIST* functions)
{
    // The one entry filled in; the others stay as the caller left them, so they must not be called
    // on the strength of this success.
    functions->nvEncOpenEncodeSessionEx = refuseSession;
    return NV_ENC_SUCCESS;
}

// From here on, creating, parsing, decoding and mapping fail while destroying and unmapping
// succeed, so a caller's cleanup after a failure meets no second error.
STANDIN CUresult cuvidCreateVideoParser(CUvideoparser*, CUVIDPARSERPARAMS*) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuvidParseVideoData(CUvideoparser, CUVIDSOURCEDATAPACKET*) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuvidDestroyVideoParser(CUvideoparser) { return CUDA_SUCCESS; }
STANDIN CUresult cuvidCreateDecoder(CUvideodecoder*, CUVIDDECODECREATEINFO*) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuvidDestroyDecoder(CUvideodecoder) { return CUDA_SUCCESS; }
STANDIN CUresult cuvidDecodePicture(CUvideodecoder, CUVIDPICPARAMS*) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuvidMapVideoFrame64(CUvideodecoder, int, unsigned long long*, unsigned int*, CUVIDPROCPARAMS*)
{
    return CUDA_ERROR_UNKNOWN;
}
STANDIN CUresult cuvidUnmapVideoFrame64(CUvideodecoder, unsigned long long) { return CUDA_SUCCESS; }
// Leaves the lock unwritten, as the other failing creations here do with their handles.
STANDIN CUresult cuvidCtxLockCreate(CUvideoctxlock*, CUcontext) { return CUDA_ERROR_UNKNOWN; }
STANDIN CUresult cuvidCtxLockDestroy(CUvideoctxlock) { return CUDA_SUCCESS; }

// The dispatcher's entry point: it fails whatever implementation or version is asked for, and the
// session handle is not set.
STANDIN mfxStatus MFXInit(mfxIMPL, mfxVersion*, mfxSession*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXQueryIMPL(mfxSession, mfxIMPL*) { return MFX_ERR_UNSUPPORTED; }
// The close calls report success even though no session was ever opened.
STANDIN mfxStatus MFXClose(mfxSession) { return MFX_ERR_NONE; }
STANDIN mfxStatus MFXVideoCORE_SyncOperation(mfxSession, mfxSyncPoint, mfxU32) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoENCODE_QueryIOSurf(mfxSession, mfxVideoParam*, mfxFrameAllocRequest*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoENCODE_Init(mfxSession, mfxVideoParam*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoENCODE_Close(mfxSession) { return MFX_ERR_NONE; }
STANDIN mfxStatus MFXVideoENCODE_GetVideoParam(mfxSession, mfxVideoParam*) { return MFX_ERR_UNSUPPORTED; }
// No sync point or bitstream data is produced, so there is nothing to wait for afterwards.
STANDIN mfxStatus MFXVideoENCODE_EncodeFrameAsync(mfxSession, mfxEncodeCtrl*, mfxFrameSurface1*, mfxBitstream*,
                                                  mfxSyncPoint*)
{
    return MFX_ERR_UNSUPPORTED;
}
STANDIN mfxStatus MFXVideoDECODE_DecodeHeader(mfxSession, mfxBitstream*, mfxVideoParam*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoDECODE_QueryIOSurf(mfxSession, mfxVideoParam*, mfxFrameAllocRequest*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoDECODE_Init(mfxSession, mfxVideoParam*) { return MFX_ERR_UNSUPPORTED; }
STANDIN mfxStatus MFXVideoDECODE_Close(mfxSession) { return MFX_ERR_NONE; }
// Neither the output surface nor the sync point is written; only the status may be used.
STANDIN mfxStatus MFXVideoDECODE_DecodeFrameAsync(mfxSession, mfxBitstream*, mfxFrameSurface1*, mfxFrameSurface1**,
                                                  mfxSyncPoint*)
{
    return MFX_ERR_UNSUPPORTED;
}
