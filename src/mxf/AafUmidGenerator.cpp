#include "mxf/AafUmidGenerator.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <random>

namespace mxf {

namespace {

uint64_t systemMilliseconds()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return ms > 0 ? static_cast<uint64_t>(ms) : 0;
}

AafUmidGenerator::RandomSource seededRandom()
{
    std::random_device device;
    auto engine = std::make_shared<std::mt19937>(device());
    return [engine] { return static_cast<uint16_t>((*engine)() >> 16); };
}

constexpr uint64_t kTickMask = (uint64_t{1} << 48) - 1;

} // namespace

AafUmidGenerator::AafUmidGenerator()
    : AafUmidGenerator(systemMilliseconds, seededRandom())
{
}

AafUmidGenerator::AafUmidGenerator(MillisecondClock clock, RandomSource random)
    : clock_(std::move(clock))
    , random_(std::move(random))
{
}

Umid AafUmidGenerator::next()
{
    const uint64_t now = clock_() & kTickMask;
    const uint64_t tick = now > lastTick_ ? now : ((lastTick_ + 1) & kTickMask);
    lastTick_ = tick;

    Umid umid{};
    memcpy(umid.bytes, kAafUmidLabel, sizeof kAafUmidLabel);
    umid.bytes[12] = 0x13;
    for (int i = 0; i < 6; ++i)
        umid.bytes[16 + i] = static_cast<uint8_t>(tick >> (8 * (5 - i)));
    const uint16_t random = random_();
    umid.bytes[22] = static_cast<uint8_t>(random >> 8);
    umid.bytes[23] = static_cast<uint8_t>(random);
    memcpy(umid.bytes + 24, kAafUmidFixedTail, sizeof kAafUmidFixedTail);
    return umid;
}

void combineWithHardwareAddress(Umid& umid, const HardwareAddress& address)
{
    for (size_t i = 0; i < address.size(); ++i)
        umid.bytes[16 + i] ^= address[address.size() - 1 - i];
}

} // namespace mxf
