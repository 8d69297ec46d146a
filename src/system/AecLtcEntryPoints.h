#pragma once
// The entry points of the loaded LTC board library, shared by the driver and its devices. The
// driver clears them when it unloads the library; a device whose table is cleared reads its
// defaults and fails its writes instead of calling into a library that is gone.

#include "sdk/aecltc/AecPctcCalls.h"

#include <array>
#include <atomic>
#include <optional>

class AecLtcEntryPoints {
public:
    void set(size_t entry, void* address) { m_entries[entry].store(address); }
    void clear();
    bool has(size_t entry) const { return m_entries[entry].load() != nullptr; }

    // The library's calls; none when the entry is missing or the call reports failure.
    std::optional<uint32_t> read4(uint16_t address, uint16_t selector) const;
    std::optional<uint8_t> read1(uint16_t address, uint16_t selector) const;
    bool write4(uint16_t address, uint16_t selector, uint32_t value) const;
    bool sendCommand(uint16_t address, uint8_t command) const;
    int checkBoard(uint16_t address) const;
    int numberOfDevices() const;
    // The version number; `text` (kDllInfoTextSize bytes) gets the further version text.
    int dllInfo(char* text) const;

private:
    template <class Call>
    Call entry(size_t index) const
    {
        return reinterpret_cast<Call>(m_entries[index].load());
    }

    std::array<std::atomic<void*>, aecpctc::kEntryNames.size()> m_entries{};
};
