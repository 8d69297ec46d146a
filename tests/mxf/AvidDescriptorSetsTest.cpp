/*
 * Exercises the Avid extension classes on in-memory header metadata: the exact bytes of tagged
 * values and pixel layouts, the order of attributes, and the exceptions for wrong types and
 * unusable input. The last test sends a whole header through a file and reads it into a second,
 * independent header object. Sets are found again there by instance UID, so values, classes and
 * references between sets must all survive the trip. Items are checked raw through their universal
 * label where the stored layout matters, otherwise through the typed getters.
 */
#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/MxfLog.h"
#include "mxf/HeaderMetadata.h"

#include "HeaderMetadataHelpers.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

// Hands the Avid header out as its base class, which is all the tests need: the set classes are
// created through the base interface.
std::unique_ptr<HeaderMetadata> avidHeader()
{
    return std::make_unique<AvidHeaderMetadataEx>();
}

TEST(AvidDescriptorSets, Int32TaggedValueIsA21ByteIndirectValue)
{
    auto header = avidHeader();
    AvidTaggedValue* tagged = AvidTaggedValue::create(*header, "_EWC", 1);
    const std::vector<uint8_t>* value = tagged->rawItem(ulFromText("06.0e.2b.34.01.01.01.02.03.02.01.02.0a.01.00.00"));
    ASSERT_NE(value, nullptr);
    // 17 bytes of prefix come before the value itself, the last four bytes, which hold 1 with the
    // high byte first: 17 + 4 = 21.
    const std::vector<uint8_t> expected = {0x42, 0x01, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x0e,
                                           0x2b, 0x34, 0x01, 0x04, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(*value, expected);
    EXPECT_EQ(tagged->getInt32Value(), 1);
    // The stored type is checked on reading, so an integer is not converted to text.
    EXPECT_THROW(tagged->getStringValue(), MxfException);
}

TEST(AvidDescriptorSets, Rgb10PixelLayoutIsSixteenBytes)
{
    auto header = avidHeader();
    auto* descriptor = header->createAs<AvidRGB10EssenceDescriptor>();
    EXPECT_EQ(descriptor->className(), "RGBAEssenceDescriptor");
    // Each pair takes two bytes, component code then depth. Four pairs fill 8 of the 16 bytes and
    // the rest stays zero.
    descriptor->setPixelLayout({{0x52, 10}, {0x47, 10}, {0x42, 10}, {0x46, 2}});
    descriptor->setFrameSampleSize(5529600);
    const std::vector<uint8_t> expected = {0x52, 0x0a, 0x47, 0x0a, 0x42, 0x0a, 0x46, 0x02, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(*descriptor->rawItem(ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.06.00.00.00")), expected);
    EXPECT_EQ(descriptor->getFrameSampleSize(), 5529600);
    // Nine pairs would need 18 bytes, more than the fixed 16, so the call throws instead of
    // cutting the list.
    EXPECT_THROW(descriptor->setPixelLayout(std::vector<std::pair<uint8_t, uint8_t>>(9, {0x52, 8})), MxfException);
}

TEST(AvidDescriptorSets, AttributesKeepTheirOrder)
{
    auto header = avidHeader();
    AvidTaggedValue* parent = AvidTaggedValue::create(*header, "Attributes");
    // Without any attribute the getter throws; it does not return an empty list, so callers must
    // be ready for that.
    EXPECT_THROW(parent->getAttributes(), MxfException);
    AvidTaggedValue* first = parent->appendAttribute("Comment", "Étude ♪");
    AvidTaggedValue* second = parent->appendAttribute("Take", -7);
    EXPECT_EQ(parent->getAttributes(), (std::vector<AvidTaggedValue*>{first, second}));
    EXPECT_EQ(first->getStringValue(), "Étude ♪");
    EXPECT_EQ(second->getInt32Value(), -7);
    // The bytes ff and fe occur in no valid UTF-8 text, so the string is refused.
    EXPECT_THROW(first->setValue(std::string("\xff\xfe")), MxfException);
}

TEST(AvidDescriptorSets, ExtensionItemsNeedTheAvidModel)
{
    // A plain HeaderMetadata does not know the extension items, so setting one by name throws, and
    // so does registering the Avid classes on it.
    HeaderMetadata baseline;
    auto* descriptor = baseline.create<CDCIEssenceDescriptor>();
    EXPECT_THROW(descriptor->set<int32_t>("ResolutionID", 1235), MxfException);
    EXPECT_THROW(registerAvidSetClasses(baseline), MxfException);
}

// Sets written with the extension items read back as the registered classes with their values;
// the extension items get dynamic local tags from the primer pack.
TEST(AvidDescriptorSets, SetsReadBackAsTheirClasses)
{
    auto header = avidHeader();
    header->create<Preface>();
    auto* tape = header->create<TapeDescriptor>();
    tape->setVideoSignal(2);
    tape->setTapeFormat(0);
    tape->setFormFactor(1);
    auto* picture = header->create<AvidCDCIEssenceDescriptor>();
    picture->setResolutionID(1235);
    picture->setFrameSampleSize(917504);
    picture->setBitRate(120000000);
    // Two to the 33rd does not fit in 32 bits: a path that cut it to 32 would read back 0.
    picture->setOffsetToFrameIndexes64(int64_t{1} << 33);
    picture->setRandomAccess(1);
    picture->setProfileAndLevel(0x0042);
    auto* sound = header->create<AvidWaveAudioDescriptor>();
    sound->setDataOffset(0);
    AvidTaggedValue* tagged = AvidTaggedValue::create(*header, "Project", "Evening news");
    tagged->appendAttribute("Bin", 3);

    WrittenHeader written = writeHeader(*header);
    auto read = avidHeader();
    // The order matters: go back to the start, read the partition pack, then read the metadata
    // that follows it. The metadata reader is given only the file and a byte count, so it relies
    // on the file position.
    ASSERT_TRUE(written.file->seek(0));
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*written.file, &partition));
    read->read(*written.file, written.partition.headerByteCount);

    auto* tapeBack = setAs<TapeDescriptor>(read->findSet(tape->instanceUid()));
    EXPECT_EQ(tapeBack->getVideoSignal(), 2);
    EXPECT_EQ(tapeBack->getFormFactor(), 1);
    auto* pictureBack = setAs<AvidCDCIEssenceDescriptor>(read->findSet(picture->instanceUid()));
    EXPECT_EQ(pictureBack->getResolutionID(), 1235);
    EXPECT_EQ(pictureBack->getFrameSampleSize(), 917504);
    EXPECT_EQ(pictureBack->getBitRate(), 120000000u);
    EXPECT_EQ(pictureBack->getOffsetToFrameIndexes64(), int64_t{1} << 33);
    EXPECT_EQ(pictureBack->getRandomAccess(), 1);
    EXPECT_EQ(pictureBack->getProfileAndLevel(), 0x0042);
    // An optional item that was never set must stay absent after the trip, not come back with a
    // default value.
    EXPECT_FALSE(pictureBack->haveMaxGOP());
    EXPECT_EQ(setAs<AvidWaveAudioDescriptor>(read->findSet(sound->instanceUid()))->getDataOffset(), 0u);
    auto* taggedBack = setAs<AvidTaggedValue>(read->findSet(tagged->instanceUid()));
    EXPECT_EQ(taggedBack->getName(), "Project");
    EXPECT_EQ(taggedBack->getStringValue(), "Evening news");
    ASSERT_EQ(taggedBack->getAttributes().size(), 1u);
    // The attribute is a set of its own, so this also shows that the reference from its parent
    // resolves in the new header.
    EXPECT_EQ(taggedBack->getAttributes()[0]->getInt32Value(), 3);

    const DataModel& model = read->dataModel();
    const ItemDef* resolution = model.findItemDef(ulFromText("a0.24.00.60.94.eb.75.cb.ce.2a.ca.4d.51.ab.11.d3"));
    ASSERT_NE(resolution, nullptr);
    // Local tag 0 in the model means the item has no fixed tag; the tag used in the file is found
    // through the primer pack by the item's key, and lies in the dynamic range.
    EXPECT_EQ(resolution->localTag, 0);
    uint16_t tag = 0;
    ASSERT_TRUE(read->primer().findTag(resolution->key, &tag));
    EXPECT_GE(tag, PrimerPack::kFirstDynamicTag);
}

} // namespace
