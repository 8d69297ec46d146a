#include "decode/MfxDecodeSession.h"

#include "base/TessarayDbg.h"

#include <dlfcn.h>

std::unique_ptr<MfxDecodeSession> openMfxDecodeSession()
{
    // The media runtime is what the dispatcher would load; without it no session can start.
    for (const char* runtime : {"libmfxhw64.so.1", "libmfx-gen.so.1.2"}) {
        if (void* library = dlopen(runtime, RTLD_NOW | RTLD_LOCAL)) {
            // This platform binds no session calls of the runtime.
            dlclose(library);
            break;
        }
    }
    TSY_LOG("h264decoder: no Intel media runtime for a decode session\n");
    return nullptr;
}
