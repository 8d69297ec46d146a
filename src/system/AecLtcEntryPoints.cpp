/*
 * Wraps the LTC board library's C-style calls in typed methods that cope with an absent entry
 * point. Each method loads its entry from the shared atomic table once, tests it and calls through
 * that same local copy, so a concurrent clear cannot turn the pointer null between test and call.
 */
#include "system/AecLtcEntryPoints.h"

void AecLtcEntryPoints::clear()
{
    for (std::atomic<void*>& entry : m_entries)
        entry.store(nullptr);
}

std::optional<uint32_t> AecLtcEntryPoints::read4(uint16_t address, uint16_t selector) const
{
    // The call type must match the function stored at that index, because entry() casts without a
    // check. The library takes its arguments by pointer and here gets pointers to local copies.
    const auto call = entry<aecpctc::ReadWrite4>(aecpctc::Read4Bytes);
    uint32_t value = 0;
    if (!call || !call(&value, &selector, &address))
        return std::nullopt;
    return value;
}

std::optional<uint8_t> AecLtcEntryPoints::read1(uint16_t address, uint16_t selector) const
{
    const auto call = entry<aecpctc::ReadWrite1>(aecpctc::Read1Byte);
    uint8_t value = 0;
    if (!call || !call(&value, &selector, &address))
        return std::nullopt;
    return value;
}

bool AecLtcEntryPoints::write4(uint16_t address, uint16_t selector, uint32_t value) const
{
    const auto call = entry<aecpctc::ReadWrite4>(aecpctc::Write4Bytes);
    return call && call(&value, &selector, &address);
}

bool AecLtcEntryPoints::sendCommand(uint16_t address, uint8_t command) const
{
    const auto call = entry<aecpctc::Command>(aecpctc::SendCommand);
    uint16_t result = 0;
    return call && call(&command, &result, &address);
}

int AecLtcEntryPoints::checkBoard(uint16_t address) const
{
    const auto call = entry<aecpctc::CheckBoardCall>(aecpctc::CheckBoard);
    return call ? call(&address) : 0;
}

int AecLtcEntryPoints::numberOfDevices() const
{
    const auto call = entry<aecpctc::NumberOfDevices>(aecpctc::GetNumberOfDevices);
    return call ? call() : 0;
}

int AecLtcEntryPoints::dllInfo(char* text) const
{
    const auto call = entry<aecpctc::DllInfo>(aecpctc::GetDllInfo);
    // Without the entry the result is 0 and `text` is left untouched.
    return call ? call(text) : 0;
}
