#pragma once
// The driver of the AEC LTC boards. It loads the board library at run time, resolves its entry
// points by name and keeps a device for every board of a supported type. A machine without the
// library runs without an LTC board: init() reports it and the pool stays empty.

#include "system/AecLtcEntryPoints.h"
#include "system/TessarayTimecodeHw.h"

#include <memory>
#include <string>

constexpr TessarayResult TSY_E_LTC_DLL_MISSING = tsyCode(0xE0008095);
constexpr TessarayResult TSY_E_LTC_DLL_INVALID = tsyCode(0xE0008096);
constexpr TessarayResult TSY_E_LTC_NO_DEVICE = tsyCode(0xE0008097);

// The board library's name, found on the library path.
inline constexpr const char* kAecLtcLibrary = "libaec_nttc.so";

class TessarayAdrienneLTCHw final : public TessarayTimecodeHw {
public:
    // `library`: a name looked up on the library path, or a path.
    explicit TessarayAdrienneLTCHw(std::string library = kAecLtcLibrary);
    ~TessarayAdrienneLTCHw() override;

    int getType() const override { return 1; }
    // Loads the library and pools its supported boards; TSY_E_FAIL when already initialised.
    TessarayResult init() override;
    void shutdown() override;

private:
    TessarayResult loadLibrary();
    void unloadLibrary();
    TessarayResult enumerateBoards();

    std::string m_library;
    bool m_initialized = false;
    void* m_module = nullptr;
    std::shared_ptr<AecLtcEntryPoints> m_entryPoints = std::make_shared<AecLtcEntryPoints>();
};
