#pragma once
// Cuts a codec engine's byte stream into access units. Bytes are pulled from the stream in
// whole chunks into a collection buffer; a unit is complete once the start of the next one is
// in the buffer, so the last unit of a stream comes out only with `remaining` after the engine
// has been drained. The buffer is compacted only when full and never written past its end.

#include "encode/ByteStreamFifo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class AccessUnitCollector {
public:
    // Where the unit that starts at `data` ends: the offset of the next unit's start, or 0 when
    // it is not in the `size` bytes yet.
    using FindUnitEnd = std::function<size_t(const uint8_t* data, size_t size)>;

    AccessUnitCollector(ByteStreamFifo& stream, size_t capacity, FindUnitEnd findUnitEnd);

    // The next complete unit and its size, or null. The bytes stay valid until the next call.
    const uint8_t* next(size_t& size);
    // Takes every byte the stream holds (as far as the buffer has room), for the end of a stream.
    void pullAll();
    // The bytes not yet given out as a unit, and their count; null when none.
    const uint8_t* remaining(size_t& size);
    // The end of a stream, once the engine has written everything: takes all the stream holds,
    // then hands out up to `rounds` complete units and finally the remaining bytes, each while
    // `waiting` says a buffer still waits for one.
    void drain(int rounds, const std::function<bool()>& waiting,
               const std::function<void(const uint8_t* unit, size_t size)>& deliver);

private:
    const uint8_t* cut(size_t& size);
    // Copies up to `bytes` from the stream behind the available bytes, compacting first when
    // the buffer's end is in the way.
    void pull(size_t bytes);

    ByteStreamFifo& m_stream;
    std::vector<uint8_t> m_collect;
    FindUnitEnd m_findUnitEnd;
    size_t m_consumed = 0; // bytes before the read position
    size_t m_available = 0; // bytes at the read position
};
