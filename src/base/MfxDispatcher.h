#pragma once
// Intel's media SDK dispatcher library, loaded at run time, with one session open on it: the
// calls that the Intel H.264 encoder and decoder make. The dispatcher finds the runtime of the
// machine's Intel GPU; without one it refuses the session.

#include "base/LoadedLibrary.h"

#include <mfx/mfxvideo.h>

#include <memory>
#include <string>

inline constexpr const char* kMfxDispatcherLibrary = "libmfx.so.1";

class MfxDispatcher {
public:
    // A session of implementation `implementation` (MFX_IMPL_...) at API 1.4 through the
    // dispatcher in `file`; null, logged as `user`'s missing library, entry point or refused
    // session (no Intel GPU or runtime), otherwise.
    static std::unique_ptr<MfxDispatcher> open(const char* user, mfxIMPL implementation,
                                               const std::string& file = kMfxDispatcherLibrary);
    // Closes the session (its encoder and decoder first), then the library.
    ~MfxDispatcher();
    MfxDispatcher(const MfxDispatcher&) = delete;
    MfxDispatcher& operator=(const MfxDispatcher&) = delete;

    mfxSession session() const { return m_session; }

    decltype(&MFXVideoCORE_SyncOperation) syncOperation = nullptr;
    decltype(&MFXVideoENCODE_QueryIOSurf) encodeQueryIOSurf = nullptr;
    decltype(&MFXVideoENCODE_Init) encodeInit = nullptr;
    decltype(&MFXVideoENCODE_Close) encodeClose = nullptr;
    decltype(&MFXVideoENCODE_GetVideoParam) encodeGetVideoParam = nullptr;
    decltype(&MFXVideoENCODE_EncodeFrameAsync) encodeFrameAsync = nullptr;
    decltype(&MFXVideoDECODE_DecodeHeader) decodeHeader = nullptr;
    decltype(&MFXVideoDECODE_QueryIOSurf) decodeQueryIOSurf = nullptr;
    decltype(&MFXVideoDECODE_Init) decodeInit = nullptr;
    decltype(&MFXVideoDECODE_Close) decodeClose = nullptr;
    decltype(&MFXVideoDECODE_DecodeFrameAsync) decodeFrameAsync = nullptr;

private:
    MfxDispatcher() = default;

    std::unique_ptr<LoadedLibrary> m_library;
    decltype(&MFXClose) m_close = nullptr;
    mfxSession m_session = nullptr;
};
