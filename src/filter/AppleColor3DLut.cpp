#include "filter/AppleColor3DLut.h"

#include "base/TessarayDbg.h"
#include "filter/LutTextFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

AppleColor3DLut::AppleColor3DLut(const std::string& path, LutProcessingType type)
{
    if (type != LutTableOnly) {
        TSY_LOG("3D LUT %s: \"in\"/\"values\" files give only their table, not pixel layout %d", path.c_str(),
                static_cast<int>(type));
        return;
    }
    bool loaded = false;
    try {
        loaded = load(path);
    } catch (const std::bad_alloc&) {
        TSY_LOG("3D LUT %s: no memory for its table", path.c_str());
    }
    if (!loaded) {
        m_table.clear();
        m_tableBytes = 0;
        m_gridSize = 0;
    }
}

bool AppleColor3DLut::load(const std::string& path)
{
    LutTextFile file(path);
    if (!file.isOpen()) {
        TSY_LOG("3D LUT %s: cannot open the file", path.c_str());
        return false;
    }
    int32_t declared = -1;
    while (const char* line = file.nextLine()) {
        int32_t count = 0;
        if (std::strstr(line, "in")) {
            if (std::sscanf(line, "in %i", &count) == 1)
                declared = count; // a later "in" line overrides
        } else if (std::strstr(line, "values")) {
            break;
        }
    }
    constexpr int64_t kMaxEntries = int64_t(kMaxLutGridSize) * kMaxLutGridSize * kMaxLutGridSize;
    if (declared < 8 || declared > kMaxEntries) {
        TSY_LOG("3D LUT %s: no \"in\" line with an entry count from 8 to %lld, not loaded", path.c_str(),
                static_cast<long long>(kMaxEntries));
        return false;
    }

    const size_t entries = static_cast<size_t>(declared);
    if (!file.canHold(entries))
        return false;
    m_table.resize(entries * 3);
    size_t entry = 0;
    while (const char* line = file.nextLine()) {
        if (entry < entries) {
            int32_t index = 0, first = 0, second = 0, third = 0;
            std::sscanf(line, "%i %i %i %i", &index, &first, &second, &third);
            m_table[entry * 3] = static_cast<uint16_t>(third);
            m_table[entry * 3 + 1] = static_cast<uint16_t>(second);
            m_table[entry * 3 + 2] = static_cast<uint16_t>(first);
        }
        ++entry;
    }
    if (entry < entries) {
        TSY_LOG("3D LUT %s: %zu of the %zu declared entries, not loaded", path.c_str(), entry, entries);
        return false;
    }
    m_tableBytes = static_cast<int32_t>(entries * 6);
    m_gridSize = gridSizeFor(declared);
    return true;
}

int32_t AppleColor3DLut::gridSizeFor(int64_t entries)
{
    // A floating-point cube root can land one above the whole root (125^3 - 1 gave 125).
    auto grid = static_cast<int64_t>(std::cbrt(static_cast<double>(entries)));
    while (grid > 0 && grid * grid * grid > entries)
        --grid;
    while ((grid + 1) * (grid + 1) * (grid + 1) <= entries)
        ++grid;
    return static_cast<int32_t>(grid);
}
