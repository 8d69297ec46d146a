#include "mxf/MxfDataModel.h"
#include "mxf/MxfLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace mxf;

namespace {

const DataModel& baseline()
{
    static const std::unique_ptr<DataModel> model = [] {
        auto m = std::make_unique<DataModel>();
        m->loadBaseline();
        return m;
    }();
    return *model;
}

constexpr Key kAs11Key = ulFromText("06.0e.2b.34.02.53.01.01.0d.01.07.01.0b.01.01.00");
constexpr Ul kAs11TitleKey = ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.01");

} // namespace

TEST(MxfDataModel, BaselineClassesFindTheirItemsThroughTheirParents)
{
    const DataModel& model = baseline();
    const SetDef* cdci = model.findSetDef("CDCIEssenceDescriptor");
    ASSERT_NE(cdci, nullptr);
    struct Case {
        const char* item;
        uint16_t tag;
        ItemType type;
    } cases[] = {
        {"InstanceUID", 0x3c0a, ItemType::Uuid},          {"SampleRate", 0x3001, ItemType::Rational},
        {"StoredWidth", 0x3203, ItemType::UInt32},        {"VideoLineMap", 0x320d, ItemType::Int32Array},
        {"WhiteReflevel", 0x3305, ItemType::UInt32},      {"SubDescriptors", 0, ItemType::StrongRefArray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const ItemDef* item = model.findItemDef(*cdci, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->localTag, c.tag);
        EXPECT_EQ(item->type, c.type);
    }
    EXPECT_EQ(model.findItemDef(*cdci, "AudioSamplingRate"), nullptr);
    EXPECT_EQ(model.findItemDefByTag(0x1501)->name, "StartTimecode");
    // The labels restripe relies on to find timecode items in raw header bytes.
    EXPECT_EQ(model.findItemDef(ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.03.01.05.00.00"))->name, "StartTimecode");
    EXPECT_EQ(model.findItemDef(ulFromText("06.0e.2b.34.01.01.01.01.04.04.01.01.05.00.00.00"))->name, "DropFrame");
}

TEST(MxfDataModel, SubclassTestWalksTheParents)
{
    const DataModel& model = baseline();
    auto key = [&](const char* name) { return model.findSetDef(name)->key; };
    struct Case {
        const char* cls;
        const char* parent;
        bool expected;
    } cases[] = {
        {"MPEGVideoDescriptor", "GenericPictureEssenceDescriptor", true},
        {"MPEGVideoDescriptor", "FileDescriptor", true},
        {"MPEGVideoDescriptor", "InterchangeObject", true},
        {"AES3AudioDescriptor", "WaveAudioDescriptor", true},
        {"SourcePackage", "MaterialPackage", false},
        {"GenericTrack", "Track", false},
        {"Track", "Track", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.isSubclassOf(key(c.cls), key(c.parent)), c.expected) << c.cls << " / " << c.parent;
}

TEST(MxfDataModel, EveryBaselineItemHasAUniqueLabelAndStaticTag)
{
    const DataModel& model = baseline();
    std::set<Ul> labels;
    std::set<uint16_t> tags;
    size_t items = 0;
    for (const SetDef* set : model.setDefs()) {
        EXPECT_EQ(model.findSetDef(set->key), set);
        for (const ItemDef* item : set->items) {
            ++items;
            EXPECT_TRUE(labels.insert(item->key).second) << item->name;
            EXPECT_EQ(item->key.bytes[0], 0x06);
            if (item->localTag != 0) {
                EXPECT_TRUE(tags.insert(item->localTag).second) << item->name;
                EXPECT_LT(item->localTag, 0x8000) << item->name;
            }
        }
    }
    EXPECT_GT(items, 150u);
}

TEST(MxfDataModel, RunTimeRegistrationAddsClassesWithDynamicItems)
{
    DataModel model;
    model.loadBaseline();
    model.registerSetDef("AS11CoreFramework", kAs11Key, "DMFramework");
    model.registerItemDef("AS11CoreFramework", "ProgrammeTitle", kAs11TitleKey, 0, ItemType::Utf16String, true);
    model.finalise();
    const SetDef* as11 = model.findSetDef(kAs11Key);
    ASSERT_NE(as11, nullptr);
    EXPECT_TRUE(model.isSubclassOf(kAs11Key, model.findSetDef("InterchangeObject")->key));
    const ItemDef* title = model.findItemDef(*as11, "ProgrammeTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->localTag, 0);
    EXPECT_NE(model.findItemDef(*as11, "InstanceUID"), nullptr);
}

TEST(MxfDataModel, RegistrationRefusesWhatIsAlreadyThere)
{
    DataModel model;
    model.loadBaseline();
    const Key preface = model.findSetDef("Preface")->key;
    EXPECT_THROW(model.registerSetDef("Preface", kAs11Key, "InterchangeObject"), MxfException);
    EXPECT_THROW(model.registerSetDef("Other", preface, "InterchangeObject"), MxfException);
    EXPECT_THROW(model.registerSetDef("Orphan", kAs11Key, "NoSuchClass"), MxfException);
    EXPECT_THROW(model.registerItemDef("Preface", "Again", model.findItemDefByTag(0x3b02)->key, 0, ItemType::Timestamp,
                                       false),
                 MxfException);
    EXPECT_THROW(model.registerItemDef("Preface", "TagTaken", kAs11TitleKey, 0x3c0a, ItemType::Uuid, false),
                 MxfException);
    // A name a parent already holds makes lookups by name ambiguous.
    model.registerItemDef("Preface", "InstanceUID", kAs11TitleKey, 0, ItemType::Uuid, false);
    EXPECT_THROW(model.finalise(), MxfException);
}

TEST(MxfDataModel, UlTextIsReadAtCompileTime)
{
    constexpr Ul ul = ulFromText("06.0E.2b.34.01.02.03.04.05.06.07.08.09.0a.0b.ff");
    static_assert(ul.bytes[15] == 0xff && ul.bytes[1] == 0x0e);
    EXPECT_EQ(toString(ul).substr(0, 11), "06.0e.2b.34");
}
