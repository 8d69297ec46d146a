#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/MovieAtoms.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* name;
    Property property;
    std::vector<uint8_t> bytes;
};

const uint8_t kRun[] = {9, 8, 7};

std::vector<uint8_t> nameBytes(std::vector<uint8_t> head)
{
    head.resize(32, 0);
    return head;
}

std::vector<EncodingCase> encodingCases()
{
    std::vector<uint8_t> fortyChars(1, 31);
    for (int i = 0; i < 31; ++i)
        fortyChars.push_back(uint8_t('a' + i % 26));
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += char('a' + i % 26);
    return {
        {"Byte", byteField(0xAB), {0xAB}},
        {"Int16 negative", int16Field(-1), {0xFF, 0xFF}},
        {"UInt16", uint16Field(0x8000), {0x80, 0x00}},
        {"Int32 type", typeField(fourCC("moov")), {'m', 'o', 'o', 'v'}},
        {"UInt32", uint32Field(2082844800u), {0x7C, 0x25, 0xB0, 0x80}},
        {"Int64", int64Field(0x0102030405060708), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Fixed16 1.0", Property::fixed16(1.0), {0x00, 0x01, 0x00, 0x00}},
        {"Fixed16 72.0", Property::fixed16(72.0), {0x00, 0x48, 0x00, 0x00}},
        {"Fixed16 48000 uses all 32 bits", Property::fixed16(48000.0), {0xBB, 0x80, 0x00, 0x00}},
        {"Fixed16 drops the sign", Property::fixed16(-1.0), {0x00, 0x01, 0x00, 0x00}},
        {"Fixed16 fraction", Property::fixed16(0.5), {0x00, 0x00, 0x80, 0x00}},
        {"Fixed30 1.0", Property::fixed30(1.0), {0x40, 0x00, 0x00, 0x00}},
        {"Bcd16 2005", Property(PropertyKind::Bcd16, 2005), {0x20, 0x05}},
        {"Bcd16 drops high digits", Property(PropertyKind::Bcd16, 12345), {0x23, 0x45}},
        {"Bcd8 3", Property(PropertyKind::Bcd8, 3), {0x03}},
        {"Bcd8 drops high digits", Property(PropertyKind::Bcd8, 123), {0x23}},
        {"Bytes", Property::bytes(kRun, 3), {9, 8, 7}},
        {"Bytes of length 0", Property::bytes(kRun, 0), {}},
        {"Name32", Property::name32("Avid DNxHD"), nameBytes({10, 'A', 'v', 'i', 'd', ' ', 'D', 'N', 'x', 'H', 'D'})},
        {"Name32 empty", Property::name32(""), nameBytes({})},
        {"Name32 cut to 31", Property::name32(forty), fortyChars},
    };
}

TEST(Property, EncodesEveryKindBigEndianInOneWrite)
{
    for (const EncodingCase& c : encodingCases()) {
        SCOPED_TRACE(c.name);
        MemoryWriter writer;
        EXPECT_TRUE(c.property.write(writer));
        EXPECT_EQ(writer.bytes, c.bytes);
        EXPECT_EQ(c.property.encodedSize(), c.bytes.size());
        EXPECT_EQ(writer.calls, 1);
    }
}

TEST(Property, UnknownKindWritesNothingAndFails)
{
    const Property unknown(PropertyKind(12), 5);
    MemoryWriter writer;
    EXPECT_FALSE(unknown.write(writer));
    EXPECT_EQ(unknown.encodedSize(), 0u);
    EXPECT_EQ(writer.calls, 0);

    MovAtom atom(fourCC("odd "));
    atom.addProperty(unknown);
    atom.addProperty(byteField(1));
    EXPECT_FALSE(atom.write(writer));
    EXPECT_EQ(writer.bytes, (std::vector<uint8_t>{0, 0, 0, 9, 'o', 'd', 'd', ' ', 1}));
}

TEST(MovAtom, TypeOnlyAtomIsEightBytes)
{
    MovAtom atom(fourCC("free"));
    EXPECT_EQ(atom.getSize(), 8u);
    EXPECT_EQ(bytesOf(atom), (std::vector<uint8_t>{0, 0, 0, 8, 'f', 'r', 'e', 'e'}));
}

TEST(MovAtom, SizeCountsFieldsAndChildrenDepthFirst)
{
    auto child = std::make_shared<MovAtom>(fourCC("kid "));
    child->addProperty(uint16Field(7));
    MovAtom parent(fourCC("dad "));
    parent.addProperty(byteField(1));
    parent.addChild(child);
    EXPECT_EQ(parent.getSize(), 19u);
    EXPECT_EQ(bytesOf(parent), (std::vector<uint8_t>{0, 0, 0, 19, 'd', 'a', 'd', ' ', 1, 0, 0, 0, 10, 'k', 'i',
                                                     'd', ' ', 0, 7}));
}

TEST(MovAtom, ChildGrownAfterAddingLeavesParentSize)
{
    auto child = std::make_shared<MovAtom>(fourCC("kid "));
    MovAtom parent(fourCC("dad "));
    parent.addChild(child);
    child->addProperty(int32Field(1));
    EXPECT_EQ(parent.getSize(), 16u);
    EXPECT_EQ(bytesOf(parent).size(), 20u);
}

// Reserves too large for one movie atom cannot be described by a 32-bit size: such a tree
// writes nothing rather than a size that wrapped around.
TEST(MovAtom, TreeBeyondFourGibibytesWritesNothing)
{
    auto stbl = std::make_shared<MovAtom>(fourCC("stbl"));
    stbl->addChild(std::make_shared<Free>(0xF0000000u));
    stbl->addChild(std::make_shared<Free>(0x20000000u));
    EXPECT_TRUE(stbl->oversized());
    MovAtom moov(fourCC("moov"));
    moov.addChild(stbl);
    EXPECT_TRUE(moov.oversized());
    MemoryWriter writer;
    EXPECT_FALSE(moov.write(writer));
    EXPECT_TRUE(writer.bytes.empty());
}

TEST(MovAtom, FailedFirstWriteStillOffersEveryFieldAndChild)
{
    MovAtom parent(fourCC("dad "));
    parent.addProperty(int32Field(1));
    parent.addChild(std::make_shared<MovAtom>(fourCC("kid ")));
    MemoryWriter writer;
    writer.failFromCall = 0;
    EXPECT_FALSE(parent.write(writer));
    EXPECT_EQ(writer.calls, 5); // size, type, field, child size, child type
}

} // namespace
