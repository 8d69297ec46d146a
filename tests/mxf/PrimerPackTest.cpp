#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/PrimerPack.h"

#include "KlvTestSupport.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

Ul item(uint8_t last)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x05, 0x00, last}};
}

TEST(PrimerPack, StaticAndDynamicTagsRoundTrip)
{
    PrimerPack primer;
    EXPECT_EQ(primer.registerItem(item(1), 0x3c0a), 0x3c0a);
    EXPECT_EQ(primer.registerItem(item(2)), 0xffff);
    EXPECT_EQ(primer.registerItem(item(3), 0xfffe), 0xfffe);
    // The next dynamic tag skips the one taken statically.
    EXPECT_EQ(primer.registerItem(item(4)), 0xfffd);
    EXPECT_EQ(primer.registerItem(item(2)), 0xffff);
    EXPECT_EQ(primer.registerItem(item(5), 0x3c0a), 0);

    auto file = MxfFile::openMemory();
    ASSERT_TRUE(primer.write(*file));
    // Key, 4-byte length, count, entry size, 18 bytes an entry.
    ASSERT_EQ(file->memoryBytes().size(), 16u + 4 + 8 + 4 * 18);
    EXPECT_EQ(file->memoryBytes()[16 + 4 + 7], 18);
    ASSERT_TRUE(file->seek(0));
    const ReadKl kl = readKlOrFail(*file);
    ASSERT_TRUE(isPrimerPack(kl.key));
    PrimerPack read;
    ASSERT_TRUE(PrimerPack::read(*file, kl.length, &read));
    EXPECT_EQ(read.entries(), primer.entries());
    Ul found;
    ASSERT_TRUE(read.findItem(0xfffd, &found));
    EXPECT_EQ(found, item(4));
}

TEST(PrimerPack, DamagedPacksAreRefused)
{
    PrimerPack primer;
    primer.registerItem(item(1), 0x3c0a);
    primer.registerItem(item(2), 0x3c0b);
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(primer.write(*file));
    const std::vector<uint8_t> good = file->memoryBytes();
    const ByteDamage damages[] = {
        {"count past the value", 20 + 3, 9},
        {"huge count", 20 + 0, 0xff},
        {"entry size", 20 + 7, 17},
        {"a tag given twice", 20 + 8 + 18 + 1, 0x0a},
        {"length past the end", 19, 0xff},
    };
    for (const ByteDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        auto damaged = damagedCopy(good, damage);
        PrimerPack read;
        EXPECT_FALSE(PrimerPack::read(*damaged, readKlOrFail(*damaged).length, &read));
    }
}

} // namespace
