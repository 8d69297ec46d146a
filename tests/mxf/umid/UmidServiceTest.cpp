/*
 * Checks how a 32-byte UMID comes about: a generator writes label, tick and fixed tail, the chosen
 * network adapter's address is XORed over bytes 16 to 23, and the service hands the result to its
 * callers. The first four tests drive those steps directly with fixed inputs. The last two go
 * through UmidService, once as the shared instance under eight threads and once as an object that
 * lives only inside the test.
 */
#include "mxf/AafUmidGenerator.h"
#include "mxf/NetworkAdapters.h"
#include "mxf/UmidService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace mxf;

namespace {

// The background runs from 0xa0 to 0xbf with no value twice, so a stray write outside the given
// bytes shows in a comparison. The list is copied from byte 16 on and may hold at most 16 bytes.
Umid umidWithMaterial(std::initializer_list<uint8_t> bytes16to23)
{
    Umid umid{};
    for (int i = 0; i < 32; ++i)
        umid.bytes[i] = static_cast<uint8_t>(0xa0 + i);
    std::copy(bytes16to23.begin(), bytes16to23.end(), umid.bytes + 16);
    return umid;
}

// Reads bytes 16 to 21 as one 48-bit number, highest byte first. This is the generator's tick only
// while no address is mixed in, because the mix covers these bytes too.
uint64_t tickOf(const Umid& umid)
{
    uint64_t tick = 0;
    for (int i = 16; i < 22; ++i)
        tick = (tick << 8) | umid.bytes[i];
    return tick;
}

TEST(UmidService, MacAddressIsMixedInReversed)
{
    Umid umid = umidWithMaterial({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17});
    const Umid before = umid;
    combineWithHardwareAddress(umid, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x00});

    // Byte 16 + i is XORed with address byte 7 - i: 0x12 ^ 0x55 gives 0x47 at byte 18, and 0x17 ^
    // 0x02 gives 0x15 at byte 23. The two zeros that pad the address meet bytes 16 and 17, which
    // therefore keep 0x10 and 0x11.
    const uint8_t expected[8] = {0x10, 0x11, 0x47, 0x57, 0x27, 0x37, 0x07, 0x15};
    EXPECT_EQ(memcmp(umid.bytes + 16, expected, 8), 0);
    EXPECT_EQ(memcmp(umid.bytes, before.bytes, 16), 0);
    EXPECT_EQ(memcmp(umid.bytes + 24, before.bytes + 24, 8), 0);
}

TEST(UmidService, ChoosesTheFirstIntelAdapterWithAnAddress)
{
    const std::vector<uint8_t> mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    const std::vector<uint8_t> other = {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    struct Case {
        const char* what;
        std::vector<NetworkAdapter> adapters;
        HardwareAddress expected;
    };
    // An adapter qualifies with vendor "0x8086" and a non-empty address, and list order decides
    // between several. Six address bytes become eight by adding two zeros at the end.
    const Case cases[] = {
        {"none", {}, {}},
        {"no Intel adapter", {{"lo", {0, 0, 0, 0, 0, 0}, ""}, {"eth0", other, "0x10ec"}}, {}},
        {"Intel without address skipped",
         {{"wlan0", {}, "0x8086"}, {"eth0", other, "0x10ec"}, {"eth1", mac, "0x8086"}},
         {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0}},
        {"first of two Intel adapters", {{"eth0", mac, "0x8086"}, {"eth1", other, "0x8086"}},
         {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseHardwareAddress(c.adapters), c.expected);
    }
}

TEST(UmidService, WithoutAnAdapterTheGeneratedUmidIsUnchanged)
{
    Umid umid = umidWithMaterial({1, 2, 3, 4, 5, 6, 7, 8});
    const Umid before = umid;
    combineWithHardwareAddress(umid, chooseHardwareAddress({}));
    EXPECT_EQ(umid, before);
}

TEST(UmidService, TicksKeepRisingWhenTheClockStandsOrGoesBack)
{
    uint64_t now = 0x0123456789ab;
    // The clock is read through a reference, so changing now moves time for the generator. The
    // second source is fixed so that bytes 22 and 23 can be checked, high byte first.
    AafUmidGenerator generator([&] { return now; }, [] { return uint16_t{0xbeef}; });

    const Umid first = generator.next();
    const Umid sameMillisecond = generator.next();
    now -= 5000;
    const Umid clockWentBack = generator.next();
    now += 10000;
    const Umid clockAdvanced = generator.next();

    // When the clock has not passed the last tick, the next tick is the last plus one: ab, ac,
    // then ad although the clock reads 5000 less. The clock then stands at start - 5000 + 10000,
    // ahead of the last tick, and is taken as it is.
    EXPECT_EQ(tickOf(first), 0x0123456789abu);
    EXPECT_EQ(tickOf(sameMillisecond), 0x0123456789acu);
    EXPECT_EQ(tickOf(clockWentBack), 0x0123456789adu);
    EXPECT_EQ(tickOf(clockAdvanced), 0x0123456789abu + 5000);

    EXPECT_EQ(memcmp(first.bytes, kAafUmidLabel, 12), 0);
    EXPECT_EQ(first.bytes[12], 0x13);
    EXPECT_EQ(first.bytes[13] | first.bytes[14] | first.bytes[15], 0);
    EXPECT_EQ(first.bytes[22], 0xbe);
    EXPECT_EQ(first.bytes[23], 0xef);
    EXPECT_EQ(memcmp(first.bytes + 24, kAafUmidFixedTail, 8), 0);
}

TEST(UmidService, ConcurrentRequestsGetDistinctCompleteUmids)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 1250;
    // One list per thread, all created before the threads start, so each thread appends to its own
    // list without a lock.
    std::vector<std::vector<Umid>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i) {
                uint8_t buffer[32];
                // A failed ASSERT leaves only this thread's lambda. The test still joins every
                // thread, and the final count then comes out short.
                ASSERT_TRUE(UmidService::instance().requestUmid(buffer));
                Umid umid;
                memcpy(umid.bytes, buffer, 32);
                made[t].push_back(umid);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<Umid> all;
    for (const auto& list : made) {
        for (const Umid& umid : list) {
            EXPECT_EQ(memcmp(umid.bytes, kAafUmidLabel, 12), 0);
            EXPECT_EQ(umid.bytes[12], 0x13);
            EXPECT_EQ(memcmp(umid.bytes + 24, kAafUmidFixedTail, 8), 0);
            all.insert(umid);
        }
    }
    // The set drops equal UMIDs, so a single duplicate among the 8 * 1250 = 10000 makes this fail.
    EXPECT_EQ(all.size(), size_t{kThreads * kPerThread});
}

// A service of its own (as each test process could make) starts its worker on the first
// request, mixes its address into what it serves and stops cleanly when it goes.
TEST(UmidService, AServiceOfItsOwnServesWithItsAddress)
{
    const HardwareAddress address{0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
    // Declared outside the block so that the results are examined after the service's destructor
    // has run.
    std::optional<Umid> first;
    std::optional<Umid> second;
    {
        UmidService service(address, UmidService::kDefaultRequestTimeout);
        first = service.requestUmid();
        second = service.requestUmid();
    }
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // Undoing the mix gives the generator's form back, whose ticks rise from one request to
    // the next.
    Umid plainFirst = *first;
    // The mix has to come off before ticks are compared, since XORed bytes need not keep their
    // order.
    Umid plainSecond = *second;
    combineWithHardwareAddress(plainFirst, address);
    combineWithHardwareAddress(plainSecond, address);
    EXPECT_GT(tickOf(plainSecond), tickOf(plainFirst));
    EXPECT_EQ(memcmp(plainFirst.bytes, kAafUmidLabel, 12), 0);
    EXPECT_EQ(memcmp(plainFirst.bytes + 24, kAafUmidFixedTail, 8), 0);
}

} // namespace
