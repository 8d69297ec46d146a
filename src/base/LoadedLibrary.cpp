/*
 * Ties a dlopen handle to one object, so pointers looked up through it must not be called once
 * that object is gone.
 */
#include "base/LoadedLibrary.h"

#include <dlfcn.h>

std::unique_ptr<LoadedLibrary> LoadedLibrary::open(const std::string& file, std::string& error)
{
    // RTLD_NOW makes unresolved symbols fail here, not at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : file + ": not loaded";
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<LoadedLibrary>(new LoadedLibrary(handle));
}

LoadedLibrary::~LoadedLibrary() { dlclose(m_handle); }

void* LoadedLibrary::address(const char* name) const { return dlsym(m_handle, name); }
