/*
 * Holds consecutive pictures in slots cut from one aligned block: frame `index` lies in slot index
 * - m_first, and the frames from m_first up to but not including m_next are held. reset() empties
 * the window without touching the memory, decodeNext() appends and copyOut() reads back.
 */
#include "utils/DecodedFrameWindow.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kAlignment = 32;
}

DecodedFrameWindow::DecodedFrameWindow(int32_t lines, int32_t lineBytes)
    : m_slots(kSlots, nullptr), m_lines(lines > 0 ? lines : 0), m_lineBytes(lineBytes > 0 ? lineBytes : 0)
{
    const size_t picture = static_cast<size_t>(m_lines) * static_cast<size_t>(m_lineBytes);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t block = (picture * kSlots + kAlignment - 1) / kAlignment * kAlignment;
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(kAlignment, block ? block : kAlignment));
    for (int k = 0; k < kSlots; ++k)
        m_slots[static_cast<size_t>(k)] = memory ? memory + k * picture : nullptr;
}

// Slot 0 is the start of the block, so freeing it releases every slot; after a failed allocation
// it is null, which free() accepts.
DecodedFrameWindow::~DecodedFrameWindow() { std::free(m_slots[0]); }

void DecodedFrameWindow::reset(uint32_t index)
{
    m_ready = false;
    m_first = m_next = index;
}

bool DecodedFrameWindow::decodeNext(DecodedPictureSource& decoder)
{
    const uint32_t slot = m_next - m_first;
    if (slot >= kSlots || !m_slots[0])
        return false;
    // The first picture after a reset skips this test, so a header flag from the GOP's own start
    // doesn't make the window ready; one seen with a later picture does.
    if (m_next != m_first)
        m_ready = decoder.gopHeaderSeen();
    decoder.writeLastPicture(m_slots[slot], m_lineBytes);
    ++m_next;
    return true;
}

bool DecodedFrameWindow::contains(uint32_t index, bool needReady) const
{
    if (needReady && !isReady())
        return false;
    return index >= m_first && index < m_next;
}

bool DecodedFrameWindow::copyOut(uint32_t index, uint8_t* destination) const
{
    if (!contains(index, false) || !m_slots[0])
        return false;
    memcpy(destination, m_slots[index - m_first], static_cast<size_t>(m_lines) * static_cast<size_t>(m_lineBytes));
    return true;
}
