// What a GPS receiver sends: the input is cut into the chunks of its asynchronous reads (a length
// byte, then that many bytes) and, after a "data waiting" packet, a plain read (a two-byte length,
// then the bytes). The receiver's session start and position requests run over it until the
// input is used up, which the transport reports as an unplugged receiver.

#include "FuzzSupport.h"

#include "system/GarminReceiver.h"

#include <algorithm>
#include <cstring>

namespace {

class InputTransport final : public GarminTransport {
public:
    InputTransport(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

    OpenResult open() override { return OpenResult::Opened; }
    void close() override {}
    uint32_t packetSize() override { return 64; }
    // Never an empty chunk: the receiver pauses 100 ms on those, which would only slow the
    // fuzzer. So an input that ends at a length byte ends as one that ends before it.
    int asyncRead(uint8_t* buffer, size_t capacity) override
    {
        if (m_left == 0)
            return -1;
        const size_t length = 1 + take(1) % 64;
        if (m_left == 0)
            return -1;
        return copy(buffer, std::min(capacity, length));
    }
    int bulkRead(uint8_t* buffer, size_t capacity) override
    {
        if (m_left < 2)
            return -1;
        return copy(buffer, std::min<size_t>(capacity, take(2)));
    }
    bool write(const uint8_t*, size_t) override { return true; }

private:
    size_t take(size_t bytes)
    {
        size_t value = 0;
        for (size_t i = 0; i < bytes && m_left > 0; ++i, ++m_data, --m_left)
            value = value << 8 | *m_data;
        return value;
    }
    int copy(uint8_t* buffer, size_t count)
    {
        count = std::min(count, m_left);
        if (count != 0)
            std::memcpy(buffer, m_data, count);
        m_data += count;
        m_left -= count;
        return int(count);
    }

    const uint8_t* m_data;
    size_t m_left;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GarminReceiver receiver(std::make_unique<InputTransport>(data, size));
    if (!receiver.openGps())
        return 0;
    while (const std::optional<GarminReading> reading = receiver.readGpsPosition())
        FUZZ_CHECK(reading->satellites.size() == kGarminSatelliteDataSize);
    FUZZ_CHECK(!receiver.isGpsConnected());
    return 0;
}
