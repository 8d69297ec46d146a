#include "HeaderMetadataHelpers.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfSetClasses.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mxf;

namespace {

// Preface -> ContentStorage -> SourcePackage -> Track -> Sequence -> SourceClip, and a
// CDCI descriptor with a network locator.
struct SmallHeader {
    HeaderMetadata header;
    Preface* preface = header.create<Preface>();
    ContentStorage* storage = header.create<ContentStorage>();
    SourcePackage* package = header.create<SourcePackage>();
    Track* track = header.create<Track>();
    Sequence* sequence = header.create<Sequence>();
    SourceClip* clip = header.create<SourceClip>();
    CDCIEssenceDescriptor* descriptor = header.create<CDCIEssenceDescriptor>();
    NetworkLocator* locator = header.create<NetworkLocator>();

    SmallHeader()
    {
        preface->setContentStorage(storage);
        storage->appendPackages(package);
        package->setPackageUID(generateBasicUmid());
        package->appendTracks(track);
        package->setDescriptor(descriptor);
        track->setTrackID(1);
        track->setEditRate({25, 1});
        track->setSequence(sequence);
        sequence->appendStructuralComponents(clip);
        sequence->setDuration(100);
        clip->setDuration(100);
        descriptor->setStoredWidth(1920);
        descriptor->setVideoLineMap({21, 584});
        descriptor->appendLocators(locator);
        locator->setURLString("file:///media/clip \xc3\xa9t\xc3\xa9.mxf");
    }
};

} // namespace

TEST(MxfHeaderMetadata, TypedItemsAndReferencesResolve)
{
    SmallHeader h;
    EXPECT_EQ(h.header.preface(), h.preface);
    EXPECT_EQ(h.preface->getContentStorage(), h.storage);
    ASSERT_EQ(h.storage->getPackages().size(), 1u);
    SourcePackage* package = dynamic_cast<SourcePackage*>(h.storage->getPackages()[0]);
    ASSERT_NE(package, nullptr);
    auto* descriptor = dynamic_cast<CDCIEssenceDescriptor*>(package->getDescriptor());
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->getStoredWidth(), 1920u);
    EXPECT_EQ(descriptor->getVideoLineMap(), (std::vector<int32_t>{21, 584}));
    EXPECT_FALSE(descriptor->haveStoredHeight());
    EXPECT_THROW(descriptor->getStoredHeight(), MxfException);
    descriptor->removeItem("StoredWidth");
    EXPECT_FALSE(descriptor->haveStoredWidth());
    EXPECT_THROW(descriptor->removeItem("InstanceUID"), MxfException);
    EXPECT_EQ(h.track->getEditRate(), (Rational{25, 1}));
    // Items are typed: a wrong C++ type or an item of another class is refused.
    EXPECT_THROW(h.track->get<uint16_t>("TrackID"), MxfException);
    EXPECT_THROW(h.track->set<uint32_t>("StoredWidth", 1), MxfException);
    // A reference to a set of another class than the accessor's is an error, not a cast.
    h.package->setRef("Descriptor", h.locator);
    EXPECT_THROW(h.package->getDescriptor(), MxfException);
}

TEST(MxfHeaderMetadata, FindsSetsByClassInListOrder)
{
    SmallHeader h;
    const DataModel& model = h.header.dataModel();
    auto* second = h.header.create<SourceClip>();
    const std::vector<MetadataSet*> clips = h.header.findSets(model.findSetDef("SourceClip")->key);
    EXPECT_EQ(clips, (std::vector<MetadataSet*>{h.clip, second}));
    EXPECT_EQ(h.header.findSets(model.findSetDef("GenericPictureEssenceDescriptor")->key, true),
              (std::vector<MetadataSet*>{h.descriptor}));
    EXPECT_THROW(h.header.findSingularSet(model.findSetDef("SourceClip")->key), MxfException);
    EXPECT_EQ(h.header.findSingularSet(model.findSetDef("MaterialPackage")->key), nullptr);

    h.header.moveToEnd(h.preface);
    EXPECT_EQ(h.header.sets().back(), h.preface);
    EXPECT_EQ(h.header.findSet(h.clip->instanceUid()), h.clip);
}

TEST(MxfHeaderMetadata, WrittenAndReadBackHoldsTheSameSetsAndValues)
{
    SmallHeader h;
    WrittenHeader written = writeHeader(h.header, 256, 4096);
    auto read = readBack(written);
    ASSERT_EQ(read->sets().size(), h.header.sets().size());
    for (size_t i = 0; i < read->sets().size(); ++i) {
        EXPECT_EQ(read->sets()[i]->key(), h.header.sets()[i]->key());
        EXPECT_EQ(read->sets()[i]->instanceUid(), h.header.sets()[i]->instanceUid());
    }
    auto* package = dynamic_cast<SourcePackage*>(read->preface()->getContentStorage()->getPackages().at(0));
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getPackageUID(), h.package->getPackageUID());
    auto* locator = dynamic_cast<NetworkLocator*>(package->getDescriptor()->getLocators().at(0));
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->getURLString(), "file:///media/clip \xc3\xa9t\xc3\xa9.mxf");
}

TEST(MxfHeaderMetadata, FillEndsOnTheKagAndReservesTheAskedBytes)
{
    for (uint32_t kag : {1u, 256u, 512u}) {
        SCOPED_TRACE(kag);
        SmallHeader h;
        WrittenHeader written = writeHeader(h.header, kag, 1000);
        const int64_t end = written.file->tell();
        EXPECT_EQ(end % kag, 0);
        EXPECT_GE(written.partition.headerByteCount, h.header.encodedSize(*written.file) + 1000);
        EXPECT_EQ(uint64_t(end - written.partition.headerStart), written.partition.headerByteCount);
    }
}

TEST(MxfHeaderMetadata, RewriteInPlaceFitsUntilTheReservedBytesAreUsed)
{
    SmallHeader h;
    WrittenHeader written = writeHeader(h.header, 1, 300);
    const int64_t end = written.file->tell();
    const std::vector<uint8_t> after{0xde, 0xad, 0xbe, 0xef};
    ASSERT_TRUE(written.file->write(after.data(), after.size()));

    // Grows by one item: still fits, the fill shrinks and the bytes after stay.
    h.descriptor->setStoredHeight(1080);
    h.header.rewrite(*written.file);
    EXPECT_EQ(written.file->tell(), end);
    auto read = readBack(written);
    auto* descriptor = setAs<CDCIEssenceDescriptor>(read->findSet(h.descriptor->instanceUid()));
    EXPECT_EQ(descriptor->getStoredHeight(), 1080u);
    const std::vector<uint8_t>& bytes = written.file->memoryBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + end, bytes.begin() + end + 4), after);

    // Grows past the reserved bytes: refused, and the file is left as it was.
    const std::vector<uint8_t> before = written.file->memoryBytes();
    for (int i = 0; i < 20; ++i)
        h.header.create<NetworkLocator>()->setURLString("file:///a/rather/long/path/to/some/media/file.mxf");
    EXPECT_THROW(h.header.rewrite(*written.file), MxfException);
    EXPECT_EQ(written.file->memoryBytes(), before);
}

TEST(MxfHeaderMetadata, AnItemTooLongForALocalSetIsRefusedBeforeWriting)
{
    SmallHeader h;
    h.locator->setURLString(std::string(40000, 'x')); // 80000 bytes of UTF-16
    auto file = MxfFile::openMemory();
    Partition partition;
    ASSERT_TRUE(writePartition(*file, partition));
    const int64_t end = file->tell();
    EXPECT_THROW(h.header.write(*file, partition, 0), MxfException);
    EXPECT_EQ(file->tell(), end);
    EXPECT_EQ(file->memoryBytes().size(), size_t(end));
}

TEST(MxfHeaderMetadata, GenerationUidGoesOnEverySetButIdentifications)
{
    SmallHeader h;
    auto* identification = h.header.create<Identification>();
    identification->initialise();
    h.preface->appendIdentifications(identification);
    const Uuid generation = identification->getThisGenerationUID();
    h.header.setGenerationUid(generation);
    WrittenHeader written = writeHeader(h.header);
    auto read = readBack(written);
    for (MetadataSet* set : read->sets()) {
        SCOPED_TRACE(set->className());
        if (dynamic_cast<Identification*>(set))
            EXPECT_FALSE(set->haveItem("GenerationUID"));
        else
            EXPECT_EQ(setAs<InterchangeObject>(set)->getGenerationUID(), generation);
    }
    auto* readIdentification = setAs<Identification>(read->findSet(identification->instanceUid()));
    EXPECT_EQ(readIdentification->getPlatform(), identification->getPlatform());
    EXPECT_EQ(readIdentification->getToolkitVersion(), identification->getToolkitVersion());
}

TEST(MxfHeaderMetadata, DeepCloneCopiesWhatTheSetStronglyReferences)
{
    SmallHeader source;
    HeaderMetadata target;
    MetadataSet* copy = target.deepClone(*source.package);
    // Package, track, sequence, clip, descriptor, locator.
    EXPECT_EQ(target.sets().size(), 6u);
    auto* package = setAs<SourcePackage>(copy);
    EXPECT_EQ(&package->headerMetadata(), &target);
    EXPECT_EQ(package->getPackageUID(), source.package->getPackageUID());
    auto* track = setAs<Track>(package->getTracks().at(0));
    EXPECT_EQ(&track->headerMetadata(), &target);
    EXPECT_EQ(track->getSequence()->getDuration(), 100);
    EXPECT_EQ(setAs<CDCIEssenceDescriptor>(package->getDescriptor())->getVideoLineMap(),
              (std::vector<int32_t>{21, 584}));
    // The copies are the target's own: changing them leaves the source alone.
    track->setTrackID(7);
    EXPECT_EQ(source.track->getTrackID(), 1u);
    // Cloning again would give the target two sets with one InstanceUID.
    EXPECT_THROW(target.deepClone(*source.package), MxfException);
}

TEST(MxfHeaderMetadata, CloneRefusesAStrongReferenceLoop)
{
    SmallHeader source;
    source.sequence->appendStructuralComponents(source.sequence);
    HeaderMetadata target;
    EXPECT_THROW(target.deepClone(*source.track), MxfException);
    EXPECT_THROW(source.header.checkStrongReferences(), MxfException);
}

TEST(MxfHeaderMetadata, CloneRefusesAnEndlessChainOfSets)
{
    HeaderMetadata source;
    auto* first = source.create<Sequence>();
    Sequence* last = first;
    for (int i = 0; i < 1000; ++i) {
        auto* next = source.create<Sequence>();
        last->appendStructuralComponents(next);
        last = next;
    }
    HeaderMetadata target;
    EXPECT_THROW(target.deepClone(*first), MxfException);
}

TEST(MxfHeaderMetadata, BorrowedSetsAreWrittenButNotOwned)
{
    SmallHeader owner;
    {
        HeaderMetadata borrower;
        auto* preface = borrower.create<Preface>();
        auto* storage = borrower.create<ContentStorage>();
        preface->setContentStorage(storage);
        storage->appendPackages(owner.package);
        for (MetadataSet* set : {static_cast<MetadataSet*>(owner.package), static_cast<MetadataSet*>(owner.track),
                                 static_cast<MetadataSet*>(owner.sequence), static_cast<MetadataSet*>(owner.clip),
                                 static_cast<MetadataSet*>(owner.descriptor), static_cast<MetadataSet*>(owner.locator)})
            borrower.addBorrowed(set);
        EXPECT_TRUE(borrower.isBorrowed(owner.package));
        EXPECT_EQ(storage->getPackages().at(0), owner.package);

        WrittenHeader written = writeHeader(borrower);
        auto read = readBack(written);
        EXPECT_EQ(read->sets().size(), 8u);
        auto* package = setAs<SourcePackage>(read->preface()->getContentStorage()->getPackages().at(0));
        EXPECT_EQ(package->getTracks().at(0)->getTrackID(), 1u);

        borrower.removeBorrowed(owner.package);
        EXPECT_EQ(borrower.sets().size(), 7u);
        EXPECT_FALSE(borrower.isBorrowed(owner.package));
    }
    // The borrower is gone; the owner's sets are still whole.
    EXPECT_EQ(owner.package->getTracks().at(0), owner.track);
    EXPECT_EQ(owner.header.sets().size(), 8u);
}

TEST(MxfHeaderMetadata, RegisteredFactoriesMakeTheSetsOfTheirClass)
{
    struct MyPicture : public CDCIEssenceDescriptor {
        using CDCIEssenceDescriptor::CDCIEssenceDescriptor;
    };
    SmallHeader h;
    WrittenHeader written = writeHeader(h.header);
    ASSERT_TRUE(written.file->seek(0));
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*written.file, &partition));
    HeaderMetadata read;
    read.registerFactory(read.dataModel().findSetDef("CDCIEssenceDescriptor")->key,
                         [](HeaderMetadata& owner, const SetDef* def, const Key& key) {
                             return std::make_unique<MyPicture>(owner, def, key);
                         });
    read.read(*written.file, written.partition.headerByteCount);
    EXPECT_NE(dynamic_cast<MyPicture*>(read.findSet(h.descriptor->instanceUid())), nullptr);
}

TEST(MxfHeaderMetadata, UnknownSetsAndDarkItemsAreKeptOrDropped)
{
    SmallHeader h;
    // A class and an item only a richer data model knows.
    auto richer = std::make_shared<DataModel>();
    richer->loadBaseline();
    const Key extraKey = ulFromText("06.0e.2b.34.02.53.01.01.0d.01.07.01.0b.01.01.00");
    const Ul extraItem = ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.01");
    richer->registerSetDef("Extra", extraKey, "InterchangeObject");
    richer->registerItemDef("Extra", "Title", extraItem, 0, ItemType::Utf16String, false);
    richer->registerItemDef("Track", "Nickname", ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.02"), 0,
                            ItemType::Utf16String, false);
    richer->finalise();
    HeaderMetadata rich(richer);
    rich.deepClone(*h.track);
    MetadataSet* extra = rich.createSet(extraKey);
    extra->set<std::string>("Title", "News");
    setAs<Track>(rich.findSet(h.track->instanceUid()))->set<std::string>("Nickname", "V1");
    WrittenHeader written = writeHeader(rich);

    // A baseline reader keeps the unknown set and the dark item, and writes them back.
    auto kept = readBack(written);
    MetadataSet* unknown = kept->findSet(extra->instanceUid());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->setDef(), nullptr);
    auto* track = setAs<Track>(kept->findSet(h.track->instanceUid()));
    EXPECT_EQ(track->getTrackID(), 1u);
    const ItemValue* dark = nullptr;
    for (const ItemValue& item : track->items())
        dark = item.def ? dark : &item;
    ASSERT_NE(dark, nullptr);
    WrittenHeader again = writeHeader(*kept);
    auto backInRich = std::make_unique<HeaderMetadata>(richer);
    ASSERT_TRUE(again.file->seek(0));
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*again.file, &partition));
    backInRich->read(*again.file, again.partition.headerByteCount);
    EXPECT_EQ(backInRich->findSet(extra->instanceUid())->get<std::string>("Title"), "News");
    EXPECT_EQ(backInRich->findSet(h.track->instanceUid())->get<std::string>("Nickname"), "V1");
    EXPECT_EQ(backInRich->findSet(extra->instanceUid())->get<std::string>(extraItem), "News");
    // Items registered without a static tag got dynamic ones in the primer.
    uint16_t tag = 0;
    ASSERT_TRUE(kept->primer().findTag(extraItem, &tag));
    EXPECT_GE(tag, PrimerPack::kFirstDynamicTag);

    // Or drops the unknown set and the dark item.
    auto dropped = readHeader(*written.file, written.partition.headerByteCount,
                              {.keepUnknownSets = false, .keepDarkItems = false, .droppedClasses = {}});
    EXPECT_EQ(dropped->findSet(extra->instanceUid()), nullptr);
    auto* plainTrack = setAs<Track>(dropped->findSet(h.track->instanceUid()));
    EXPECT_EQ(plainTrack->items().size(), track->items().size() - 1);
    EXPECT_EQ(plainTrack->getTrackID(), 1u);
}

TEST(MxfHeaderMetadata, RegisteredLocalTagsAreThoseOfThePrimerWritten)
{
    auto model = std::make_shared<DataModel>();
    model->loadBaseline();
    const Ul itemKey = ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.05");
    model->registerItemDef("Track", "Extension", itemKey, 0, ItemType::UInt32, false);
    model->finalise();
    HeaderMetadata header(model);
    const uint16_t tag = header.registerLocalTag(itemKey);
    EXPECT_GE(tag, PrimerPack::kFirstDynamicTag);
    EXPECT_EQ(header.registerLocalTag(itemKey), tag);
    EXPECT_THROW(header.registerLocalTag(ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.06"), tag),
                 MxfException);
    header.create<Track>()->set<uint32_t>("Extension", 5);
    WrittenHeader written = writeHeader(header);
    uint16_t writtenTag = 0;
    ASSERT_TRUE(header.primer().findTag(itemKey, &writtenTag));
    EXPECT_EQ(writtenTag, tag);
    auto read = readBack(written);
    uint16_t readTag = 0;
    ASSERT_TRUE(read->primer().findTag(itemKey, &readTag));
    EXPECT_EQ(readTag, tag);
}

TEST(MxfHeaderMetadata, ItemLabelsOfAnotherRegistryVersionAreTheSameItems)
{
    SmallHeader h;
    WrittenHeader written = writeHeader(h.header);
    std::vector<uint8_t> bytes = written.file->memoryBytes();
    // The primer's StoredWidth label, written with registry version 0x05 instead of 0x01.
    const Ul storedWidth = h.descriptor->itemDef("StoredWidth").key;
    auto found = std::search(bytes.begin(), bytes.end(), storedWidth.bytes, storedWidth.bytes + 16);
    ASSERT_NE(found, bytes.end());
    found[7] = 0x05;
    auto file = MxfFile::openMemory(bytes);
    auto read = readHeader(*file, written.partition.headerByteCount);
    auto* descriptor = setAs<CDCIEssenceDescriptor>(read->findSet(h.descriptor->instanceUid()));
    EXPECT_EQ(descriptor->getStoredWidth(), 1920u);
    EXPECT_EQ(descriptor->get<uint32_t>(storedWidth), 1920u);
}

TEST(MxfHeaderMetadata, TheFunctionFaceReportsFailureWithoutThrowing)
{
    SmallHeader h;
    WrittenHeader written = writeHeader(h.header);
    ASSERT_TRUE(written.file->seek(0));
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*written.file, &partition));
    const int64_t start = written.file->tell();
    HeaderMetadata good;
    EXPECT_TRUE(readHeaderMetadata(*written.file, written.partition.headerByteCount, &good));
    EXPECT_EQ(good.sets().size(), h.header.sets().size());
    // Reading from the middle of the primer pack finds no header metadata.
    ASSERT_TRUE(written.file->seek(start + 20));
    HeaderMetadata bad;
    EXPECT_FALSE(readHeaderMetadata(*written.file, written.partition.headerByteCount, &bad));
}
