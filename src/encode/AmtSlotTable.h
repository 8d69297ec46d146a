#pragma once
// The fake-file callback table of a toolkit encoder class. The toolkit hands each coded sample to
// a plain write function that carries no pointer back to the encoder, so every class owns a
// fixed number of instance slots, each with a write function bound to its index and an
// output-buffer entry. An encoder takes a free slot for its whole life and gives it back when it
// is destroyed; a busy slot is never handed out again, so the samples of two live encoders can
// never land in each other's buffers. When every slot is busy the encoder gets none.

#include "buffers/TessarayFrameBuffer.h"
#include "sdk/amt/AmtToolkit.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

class AmtSlots {
public:
    virtual ~AmtSlots() = default;
    // The first free slot, marked busy; -1 when all are busy.
    virtual int32_t acquire() = 0;
    virtual void release(int32_t slot) = 0;
    // Registers the buffer the next sample of `slot` goes into; null empties the entry.
    virtual void setOutput(int32_t slot, TessarayFrameBuffer* output) = 0;
    // True while a registered buffer has not received a sample.
    virtual bool isOutputPending(int32_t slot) const = 0;
    virtual AmtWriteFunction writeFunction(int32_t slot) const = 0;
    virtual int32_t slotCount() const = 0;
};

// Tag makes one table per encoder class.
template <typename Tag, size_t Count>
class AmtSlotTable final : public AmtSlots {
public:
    static AmtSlotTable& instance()
    {
        static AmtSlotTable table;
        return table;
    }

    int32_t acquire() override
    {
        std::lock_guard lock(m_mutex);
        for (size_t slot = 0; slot < Count; ++slot)
            if (!m_busy[slot]) {
                m_busy[slot] = true;
                m_outputs[slot].store(nullptr);
                return int32_t(slot);
            }
        return -1;
    }
    void release(int32_t slot) override
    {
        if (!valid(slot))
            return;
        std::lock_guard lock(m_mutex);
        m_outputs[size_t(slot)].store(nullptr);
        m_busy[size_t(slot)] = false;
    }
    void setOutput(int32_t slot, TessarayFrameBuffer* output) override
    {
        if (valid(slot))
            m_outputs[size_t(slot)].store(output);
    }
    bool isOutputPending(int32_t slot) const override { return valid(slot) && m_outputs[size_t(slot)].load(); }
    AmtWriteFunction writeFunction(int32_t slot) const override
    {
        return valid(slot) ? kWriteFunctions[size_t(slot)] : nullptr;
    }
    int32_t slotCount() const override { return int32_t(Count); }

private:
    AmtSlotTable() = default;
    static bool valid(int32_t slot) { return slot >= 0 && size_t(slot) < Count; }

    // A sample for an empty entry is dropped; otherwise it fills the entry's buffer, which then
    // leaves the entry. -1 when the buffer's allocator has no room.
    template <size_t Slot>
    static int write(const void* data, int32_t size)
    {
        TessarayFrameBuffer* output = instance().m_outputs[Slot].load();
        if (!output)
            return 0;
        if (!data || size <= 0)
            return -1;
        uint8_t* memory = output->allocate(uint64_t(size));
        if (!memory)
            return -1;
        std::memcpy(memory, data, size_t(size));
        output->setUsedLength(uint64_t(size));
        instance().m_outputs[Slot].store(nullptr);
        return 0;
    }
    template <size_t... Slots>
    static constexpr std::array<AmtWriteFunction, Count> makeWriteFunctions(std::index_sequence<Slots...>)
    {
        return {&write<Slots>...};
    }
    static constexpr std::array<AmtWriteFunction, Count> kWriteFunctions =
        makeWriteFunctions(std::make_index_sequence<Count>());

    std::mutex m_mutex;
    std::array<bool, Count> m_busy{};
    std::array<std::atomic<TessarayFrameBuffer*>, Count> m_outputs{};
};
