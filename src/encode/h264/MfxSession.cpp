#include "encode/h264/MfxSession.h"

#include <dlfcn.h>

std::unique_ptr<MfxSession> openMfxSession()
{
    // The media runtime is what the dispatcher would load; without it no session can start.
    for (const char* runtime : {"libmfxhw64.so.1", "libmfx-gen.so.1.2"}) {
        if (void* library = dlopen(runtime, RTLD_NOW | RTLD_LOCAL)) {
            // This platform binds no session calls of the runtime.
            dlclose(library);
            break;
        }
    }
    return nullptr;
}
