/*
 * Loads the dispatcher library, binds its entry points and opens one session, giving the caller an
 * object only when all three have worked. A failure at any step logs its reason and destroys the
 * half-built object, so the destructor has to cope with a session that was never opened.
 */
#include "base/MfxDispatcher.h"

#include "base/TessarayDbg.h"

#include <utility>

std::unique_ptr<MfxDispatcher> MfxDispatcher::open(const char* user, mfxIMPL implementation, const std::string& file)
{
    std::string error;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MfxDispatcher> dispatcher(new MfxDispatcher);
    dispatcher->m_library = LoadedLibrary::open(file, error);
    if (!dispatcher->m_library) {
        TSY_LOG("%s: no Intel media SDK dispatcher (%s)\n", user, error.c_str());
        return nullptr;
    }
    MfxDispatcher& d = *dispatcher;
    decltype(&MFXInit) init = nullptr;
    decltype(&MFXQueryIMPL) queryImpl = nullptr;
    const char* missing = d.m_library->bind(
        std::pair{"MFXInit", &init}, std::pair{"MFXQueryIMPL", &queryImpl}, std::pair{"MFXClose", &d.m_close},
        std::pair{"MFXVideoCORE_SyncOperation", &d.syncOperation},
        std::pair{"MFXVideoENCODE_QueryIOSurf", &d.encodeQueryIOSurf}, std::pair{"MFXVideoENCODE_Init", &d.encodeInit},
        std::pair{"MFXVideoENCODE_Close", &d.encodeClose},
        std::pair{"MFXVideoENCODE_GetVideoParam", &d.encodeGetVideoParam},
        std::pair{"MFXVideoENCODE_EncodeFrameAsync", &d.encodeFrameAsync},
        std::pair{"MFXVideoDECODE_DecodeHeader", &d.decodeHeader},
        std::pair{"MFXVideoDECODE_QueryIOSurf", &d.decodeQueryIOSurf}, std::pair{"MFXVideoDECODE_Init", &d.decodeInit},
        std::pair{"MFXVideoDECODE_Close", &d.decodeClose},
        std::pair{"MFXVideoDECODE_DecodeFrameAsync", &d.decodeFrameAsync});
    if (missing) {
        TSY_LOG("%s: the Intel media SDK dispatcher %s has no %s\n", user, file.c_str(), missing);
        return nullptr;
    }
    // MFXInit takes this as the lowest API version the caller accepts.
    mfxVersion version{};
    version.Major = 1;
    version.Minor = 4;
    const mfxStatus status = init(implementation, &version, &d.m_session);
    if (status != MFX_ERR_NONE) {
        // A null session keeps the destructor from closing one that was never opened.
        d.m_session = nullptr;
        TSY_LOG("%s: the Intel media SDK found no Intel GPU runtime for a session (status %d)\n", user, int(status));
        return nullptr;
    }
    mfxIMPL used = 0;
    queryImpl(d.m_session, &used);
    return dispatcher;
}

MfxDispatcher::~MfxDispatcher()
{
    // This runs before the members are destroyed, so the library is still loaded when m_close
    // calls into it. After an early failure m_close may be null, but then the session is null too.
    if (m_session)
        m_close(m_session);
}
