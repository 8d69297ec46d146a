/*
 * Wraps a private, aligned copy of audio bytes in the card's packet interface; queries for other
 * interfaces and for the packet time are refused.
 */
#include "input/DummyBMDAudioPacket.h"

#include "buffers/AlignedAllocator.h"

#include <cstring>

namespace {

constexpr size_t kAlignment = 16;

} // namespace

DummyBMDAudioPacket::DummyBMDAudioPacket(const uint8_t* bytes, uint32_t length)
    : m_bytes(static_cast<uint8_t*>(alignedMalloc(length ? length : 1, kAlignment)), alignedFree), m_length(length)
{
    // An empty packet still gets a one-byte block, so a null block means a failed allocation,
    // after which the length is zeroed.
    if (m_bytes && length)
        std::memcpy(m_bytes.get(), bytes, length);
    else if (!m_bytes)
        m_length = 0;
}

HRESULT DummyBMDAudioPacket::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

ULONG DummyBMDAudioPacket::Release()
{
    delete this;
    return 0;
}

HRESULT DummyBMDAudioPacket::GetBytes(void** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_bytes.get();
    return S_OK;
}

HRESULT DummyBMDAudioPacket::GetPacketTime(BMDTimeValue*, BMDTimeScale)
{
    return E_NOTIMPL;
}
