#include "system/TessarayAdrienneLTCHw.h"

#include "base/TessarayDbg.h"
#include "system/TessarayAdrienneLTCDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>

TessarayAdrienneLTCHw::TessarayAdrienneLTCHw(std::string library) : m_library(std::move(library)) {}

// A library that loaded but was refused is given back too, not only that of a driver that
// initialised.
TessarayAdrienneLTCHw::~TessarayAdrienneLTCHw() { unloadLibrary(); }

TessarayResult TessarayAdrienneLTCHw::init()
{
    if (m_initialized)
        return TSY_E_FAIL;
    TessarayResult result = loadLibrary();
    if (result >= 0)
        result = enumerateBoards();
    if (result < 0)
        return result;
    m_initialized = true;
    return TSY_OK;
}

void TessarayAdrienneLTCHw::shutdown()
{
    if (!m_initialized)
        return;
    unloadLibrary();
    m_initialized = false;
}

TessarayResult TessarayAdrienneLTCHw::loadLibrary()
{
    m_module = dlopen(m_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        TSY_LOG("AdrienneLTCHw: Unable to load %s", m_library.c_str());
        return TSY_E_LTC_DLL_MISSING;
    }
    for (size_t entry = 0; entry < aecpctc::kEntryNames.size(); ++entry)
        m_entryPoints->set(entry, dlsym(m_module, aecpctc::kEntryNames[entry]));
    if (!m_entryPoints->has(aecpctc::GetDllInfo)) {
        TSY_LOG("AdrienneLTCHw: LTC timecode DLL not valid");
        return TSY_E_LTC_DLL_INVALID;
    }
    // The library writes at most the agreed size; the last byte stays a terminator whatever it
    // writes.
    std::array<char, aecpctc::kDllInfoTextSize + 1> text{};
    const int version = m_entryPoints->dllInfo(text.data());
    text.back() = '\0';
    TSY_LOG("AdrienneLTCHw: Loaded: LTC timecode Version: %d.%s", version, text.data());
    return TSY_OK;
}

void TessarayAdrienneLTCHw::unloadLibrary()
{
    if (!m_module)
        return;
    TSY_LOG("AdrienneLTCHw: Unloading %sa", m_library.c_str());
    // The devices may outlive the driver: they see the cleared table, never the freed library.
    m_entryPoints->clear();
    dlclose(m_module);
    m_module = nullptr;
}

TessarayResult TessarayAdrienneLTCHw::enumerateBoards()
{
    const int count = m_entryPoints->numberOfDevices();
    if (count <= 0) {
        TSY_LOG("AdrienneLTCHw: No LTC devices found.");
        return TSY_E_LTC_NO_DEVICE;
    }
    TSY_LOG("AdrienneLTCHw: %d LTC device(s)s found", count);
    // Board addresses are 16 bits wide: no board can answer past the last one.
    constexpr int kAddressableBoards = (0x10000 - aecpctc::kFirstBoardAddress) / aecpctc::kBoardAddressStep;
    int supported = 0;
    for (int i = 0; i < std::min(count, kAddressableBoards); ++i) {
        const auto address = uint16_t(aecpctc::kFirstBoardAddress + i * aecpctc::kBoardAddressStep);
        const int type = m_entryPoints->checkBoard(address);
        if (type != 4 && type != 5) {
            TSY_LOG("AdrienneLTCHw: Unsuported LTC device (type %d) detected at address 0x%04X, ignoring...", type,
                    address);
            continue;
        }
        TSY_LOG("AdrienneLTCHw: Supported LTC device #%d (type %d) detected at address 0x%04X", supported, type,
                address);
        auto device = std::make_shared<TessarayAdrienneLTCDevice>(type, address, m_entryPoints);
        const TessarayResult result = device->init();
        if (result < 0) {
            TSY_LOG("AdrienneLTCHw: Failed to init LTC device #%d", supported);
            return result;
        }
        addDevice(std::move(device));
        ++supported;
    }
    return TSY_OK;
}
