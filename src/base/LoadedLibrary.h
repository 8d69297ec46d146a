#pragma once
// A shared library opened at run time (the GPU drivers and media runtimes are loaded only on
// the machines that have them) and the entry points looked up in it. Closed when destroyed.

#include <memory>
#include <string>

class LoadedLibrary {
public:
    // The library, or null with `error` telling why the loader did not open it.
    static std::unique_ptr<LoadedLibrary> open(const std::string& file, std::string& error);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The entry point `name` as a pointer to a function of type F; null when the library has none.
    template <typename F>
    F* entry(const char* name) const
    {
        return reinterpret_cast<F*>(address(name));
    }

    // Looks up each entry in turn into its pointer; the name of the first one missing, or null
    // when every one was found.
    template <typename... F>
    const char* bind(std::pair<const char*, F**>... entries) const
    {
        const char* missing = nullptr;
        ((missing = missing ? missing : bindOne(entries.first, entries.second)), ...);
        return missing;
    }

private:
    explicit LoadedLibrary(void* handle) : m_handle(handle) {}
    void* address(const char* name) const;
    template <typename F>
    const char* bindOne(const char* name, F** pointer) const
    {
        *pointer = entry<F>(name);
        return *pointer ? nullptr : name;
    }

    void* m_handle;
};
