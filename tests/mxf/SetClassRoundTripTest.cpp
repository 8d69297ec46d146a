// Every set class of the data model, with every item it may hold, written and read back by
// our reader: the same class comes back, as the same C++ set class, with the same item bytes.

#include "HeaderMetadataHelpers.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfSetClasses.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace mxf;

namespace {

// A valid value of each type, its bytes varied by `seed`.
std::vector<uint8_t> sampleValue(ItemType type, uint8_t seed)
{
    const ItemTypeTraits& traits = itemTypeTraits(type);
    auto pattern = [&](size_t size) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(seed + 7 * i);
        return bytes;
    };
    if (type == ItemType::Boolean)
        return {1};
    if (traits.fixedSize != 0)
        return pattern(traits.fixedSize);
    if (traits.elementSize != 0) {
        std::vector<uint8_t> bytes{0, 0, 0, 2, 0, 0, 0, uint8_t(traits.elementSize)};
        const std::vector<uint8_t> elements = pattern(2 * traits.elementSize);
        bytes.insert(bytes.end(), elements.begin(), elements.end());
        return bytes;
    }
    switch (type) {
    case ItemType::Utf16String:
        return {0x00, 0x41, 0x00, uint8_t(0x61 + seed % 26), 0x20, 0xac};
    case ItemType::Indirect: {
        std::vector<uint8_t> bytes{0x42};
        const std::vector<uint8_t> rest = pattern(20);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    }
    default:
        return pattern(5);
    }
}

class MxfSetClassRoundTrip : public testing::TestWithParam<std::string> {};

std::vector<std::string> allClassNames()
{
    DataModel model;
    model.loadBaseline();
    std::vector<std::string> names;
    // Abstract classes (key byte 5 0x7f, such as DMFramework) are never written themselves.
    for (const SetDef* set : model.setDefs()) {
        if (isLocalSet(set->key))
            names.push_back(set->name);
    }
    return names;
}

} // namespace

TEST_P(MxfSetClassRoundTrip, EveryItemComesBackInTheSameClass)
{
    HeaderMetadata header;
    MetadataSet* set = header.createSet(GetParam());
    const DataModel& model = header.dataModel();
    uint8_t seed = 1;
    for (const ItemDef* item : model.allItems(*set->setDef())) {
        if (item->key != kInstanceUidKey)
            set->setRawItem(item->key, sampleValue(item->type, seed++));
    }
    WrittenHeader written = writeHeader(header, 512, 256);
    auto read = readBack(written);
    ASSERT_EQ(read->sets().size(), 1u);
    MetadataSet* back = read->sets()[0];
    EXPECT_EQ(back->key(), set->key());
    EXPECT_EQ(back->setDef(), read->dataModel().findSetDef(GetParam()));
    EXPECT_EQ(typeid(*back), typeid(*set));
    ASSERT_EQ(back->items().size(), set->items().size());
    for (const ItemValue& item : set->items()) {
        SCOPED_TRACE(item.def->name);
        const std::vector<uint8_t>* bytes = back->rawItem(item.key);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(*bytes, item.bytes);
        EXPECT_NE(back->items()[&item - set->items().data()].def, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Baseline, MxfSetClassRoundTrip, testing::ValuesIn(allClassNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(MxfSetClasses, BaselineClassesAreMadeAsTheirCppClass)
{
    HeaderMetadata header;
    EXPECT_NE(dynamic_cast<AES3AudioDescriptor*>(header.createSet("AES3AudioDescriptor")), nullptr);
    EXPECT_NE(dynamic_cast<MPEGVideoDescriptor*>(header.createSet("MPEGVideoDescriptor")), nullptr);
    // A class with no C++ class of its own is made as its nearest parent's.
    MetadataSet* eventTrack = header.createSet("EventTrack");
    EXPECT_NE(dynamic_cast<GenericTrack*>(eventTrack), nullptr);
    EXPECT_EQ(dynamic_cast<Track*>(eventTrack), nullptr);
    EXPECT_EQ(eventTrack->className(), "EventTrack");
}

TEST(MxfSetClasses, TypedValuesConvertBothWays)
{
    HeaderMetadata header;
    auto* picture = header.create<RGBAEssenceDescriptor>();
    auto* sound = header.create<AES3AudioDescriptor>();
    auto* identification = header.create<Identification>();
    auto* preface = header.create<Preface>();
    auto* segment = header.create<DMSegment>();

    picture->setSampleRate({30000, 1001});
    picture->setSampledYOffset(-3);
    picture->setStoredF2Offset(-1);
    RgbaLayout layout;
    layout.bytes = {'R', 10, 'G', 10, 'B', 10};
    picture->setPixelLayout(layout);
    picture->setContainerDuration(-1);
    sound->setAudioRefLevel(-20);
    sound->setLocked(true);
    ChannelStatusBlock status{};
    status[0] = 0x85;
    status[23] = 0x7f;
    sound->setFixedChannelStatusData({status, status});
    sound->setChannelStatusMode({1, 2});
    identification->setProductVersion({1, 2, 3, 4, 5});
    identification->setModificationDate({2026, 12, 17, 13, 5, 59, 249});
    identification->setCompanyName("Tessaray \xe2\x82\xac \xf0\x9f\x8e\xac");
    preface->setEssenceContainers({kInstanceUidKey, kGenerationUidKey});
    preface->setVersion(0x0103);
    segment->setTrackIDs({1, 2, 0xffffffff});
    EXPECT_THROW(identification->setCompanyName("bad \xff utf-8"), MxfException);

    WrittenHeader written = writeHeader(header);
    auto read = readBack(written);
    auto* p = setAs<RGBAEssenceDescriptor>(read->findSet(picture->instanceUid()));
    EXPECT_EQ(p->getSampleRate(), (Rational{30000, 1001}));
    EXPECT_EQ(p->getSampledYOffset(), -3);
    EXPECT_EQ(p->getStoredF2Offset(), -1);
    EXPECT_EQ(p->getPixelLayout(), layout);
    EXPECT_EQ(p->getContainerDuration(), -1);
    auto* s = setAs<AES3AudioDescriptor>(read->findSet(sound->instanceUid()));
    EXPECT_EQ(s->getAudioRefLevel(), -20);
    EXPECT_TRUE(s->getLocked());
    EXPECT_EQ(s->getFixedChannelStatusData(), (std::vector<ChannelStatusBlock>{status, status}));
    EXPECT_EQ(s->getChannelStatusMode(), (std::vector<uint8_t>{1, 2}));
    auto* i = setAs<Identification>(read->findSet(identification->instanceUid()));
    EXPECT_EQ(i->getProductVersion(), (ProductVersion{1, 2, 3, 4, 5}));
    EXPECT_EQ(i->getModificationDate(), (Timestamp{2026, 12, 17, 13, 5, 59, 249}));
    EXPECT_EQ(i->getCompanyName(), "Tessaray \xe2\x82\xac \xf0\x9f\x8e\xac");
    auto* f = setAs<Preface>(read->findSet(preface->instanceUid()));
    EXPECT_EQ(f->getEssenceContainers(), (std::vector<Ul>{kInstanceUidKey, kGenerationUidKey}));
    EXPECT_EQ(f->getVersion(), 0x0103);
    EXPECT_EQ(setAs<DMSegment>(read->findSet(segment->instanceUid()))->getTrackIDs(),
              (std::vector<uint32_t>{1, 2, 0xffffffff}));
}

TEST(MxfSetClasses, IndirectValuesKeepTheirTypeAndByteOrder)
{
    // An extension item holding an AAF indirect Int32: byte order, the type label with its
    // halves swapped, then the value.
    auto model = std::make_shared<DataModel>();
    model->loadBaseline();
    const Ul valueKey = ulFromText("06.0e.2b.34.01.01.01.02.03.02.01.02.0b.00.00.00");
    model->registerItemDef("InterchangeObject", "TestIndirect", valueKey, 0, ItemType::Indirect, false);
    model->finalise();
    HeaderMetadata header(model);
    MetadataSet* set = header.createSet("Filler");
    const Ul int32Type = ulFromText("01.01.01.07.00.00.00.00.06.0e.2b.34.01.04.01.01");
    set->set<IndirectValue>("TestIndirect", {true, int32Type, {0, 0, 0, 42}});
    const std::vector<uint8_t>& bytes = *set->rawItem(valueKey);
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 9),
              (std::vector<uint8_t>{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x04, 0x01, 0x01}));
    const IndirectValue back = set->get<IndirectValue>("TestIndirect");
    EXPECT_EQ(back.type, int32Type);
    EXPECT_EQ(back.value, (std::vector<uint8_t>{0, 0, 0, 42}));
}
