/*
 * Wraps a shared library opened with dlopen in an object that owns the handle and closes it when
 * destroyed.
 */
#include "system/PIEHidLibrary.h"

#include "base/TessarayDbg.h"

#include <dlfcn.h>

namespace {

class LoadedPIEHidLibrary final : public PIEHidLibrary {
public:
    explicit LoadedPIEHidLibrary(void* handle) : m_handle(handle) {}
    ~LoadedPIEHidLibrary() override { dlclose(m_handle); }
    // A resolved pointer must not be used once this object is gone, as the library may then be
    // unmapped.
    void* resolve(const char* name) override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

} // namespace

std::unique_ptr<PIEHidLibrary> loadPIEHidLibrary()
{
    return loadPIEHidLibraryFrom("libPIEHid.so");
}

std::unique_ptr<PIEHidLibrary> loadPIEHidLibraryFrom(const char* file)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        TSY_LOG("TessarayPIController: cannot load the keypad library: %s", dlerror());
        return nullptr;
    }
    return std::make_unique<LoadedPIEHidLibrary>(handle);
}
