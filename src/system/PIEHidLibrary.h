#pragma once
// The keypad maker's library, loaded at run time: the seam that loads it ("libPIEHid.so") and
// resolves names in it. How its entries are called is in sdk/piehid/PIEHidCalls.h.

#include "sdk/piehid/PIEHidCalls.h"

#include <memory>

class PIEHidLibrary {
public:
    virtual ~PIEHidLibrary() = default;
    // The entry point named `name`, or null.
    virtual void* resolve(const char* name) = 0;
};

// The library from the loader's search path, or null (logged) when it cannot be loaded.
std::unique_ptr<PIEHidLibrary> loadPIEHidLibrary();
// The library from `file` (a name for the search path, or a path).
std::unique_ptr<PIEHidLibrary> loadPIEHidLibraryFrom(const char* file);
