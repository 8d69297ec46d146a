// The meta-dictionary and default dictionary of Avid-style header metadata: the numbers and
// order of definitions, the local tags of the extension properties, the fixed forms the table
// keeps, and a file written with them that ffprobe and mediainfo open and our reader reads back.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "HeaderMetadataHelpers.h"
#include "MediaInfoDetails.h"
#include "WrittenOp1aFile.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidDictionary.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/AvidMetaDictionary.h"
#include "mxf/AvidMetaDictionaryTable.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

// The definition found is dereferenced unchecked, so className must be a set class that the
// header's data model defines.
Key keyOf(const HeaderMetadata& header, const char* className)
{
    return header.dataModel().findSetDef(className)->key;
}

// Passing true makes findSets count sets of derived classes too. Asking for "TypeDefinition"
// therefore also gives the TypeDefinitionRecord and TypeDefinitionIndirect sets, and the counts in
// the tests rest on that.
std::vector<MetadataSet*> setsOf(const HeaderMetadata& header, const char* className)
{
    return header.findSets(keyOf(header, className), true);
}

// Returns the first set whose Name matches exactly, or null. className may be a base class:
// "TypeDefinition" finds aafOpaque although its set is a TypeDefinitionIndirect.
MetadataSet* definitionNamed(const HeaderMetadata& header, const char* className, const std::string& name)
{
    for (MetadataSet* set : setsOf(header, className)) {
        if (set->get<std::string>("Name") == name)
            return set;
    }
    return nullptr;
}

// Here className is the Name value of a class definition, not a set class of the data model. The
// search stays within the properties that class lists itself, so the Summary of AIFCDescriptor and
// that of WAVEDescriptor are told apart and inherited properties are not found. Null means that
// either the class or the property is absent.
MetadataSet* propertyNamed(const HeaderMetadata& header, const char* className, const std::string& name)
{
    MetadataSet* owner = definitionNamed(header, "ClassDefinition", className);
    if (!owner)
        return nullptr;
    for (MetadataSet* property : owner->getRefArray("Properties")) {
        if (property->get<std::string>("Name") == name)
            return property;
    }
    return nullptr;
}

// Elements of an item that lists UTF-16 names, each ending in a zero.
size_t nameCount(const MetadataSet& set, const char* item)
{
    const std::vector<uint8_t>* bytes = set.rawItem(set.itemDef(item).key);
    size_t count = 0;
    // Steps by whole UTF-16 units, so a zero pair counts only where a unit starts. The bytes 00 41
    // 00 00 give one name: 00 41 is a letter, 00 00 its end. Bytes 01 00 00 41 give none, though
    // two zeros stand side by side. An absent item gives a null pointer and a count of 0.
    for (size_t i = 0; bytes && i + 1 < bytes->size(); i += 2)
        count += (*bytes)[i] == 0 && (*bytes)[i + 1] == 0;
    return count;
}

// Reads the element count stored at the head of an array item, without looking at the elements. An
// absent item counts as 0; one that is present must hold at least four bytes.
size_t arrayCount(const MetadataSet& set, const char* item)
{
    const std::vector<uint8_t>* bytes = set.rawItem(set.itemDef(item).key);
    if (!bytes)
        return 0;
    // The count is big-endian: 00 00 00 3d gives 61. The upper bytes are widened before the shift,
    // because a byte promoted to int could overflow when moved up by 24 bits.
    return size_t((*bytes)[0]) << 24 | size_t((*bytes)[1]) << 16 | size_t((*bytes)[2]) << 8 | (*bytes)[3];
}

// Takes the counting function as a parameter so that arrayCount and nameCount can run over the
// same sets and their totals be compared.
size_t sumOver(const HeaderMetadata& header, const char* className, size_t (*count)(const MetadataSet&, const char*),
               const char* item)
{
    size_t total = 0;
    for (MetadataSet* set : setsOf(header, className))
        total += count(*set, item);
    return total;
}

// The result of one fill. The header lives on the heap and is owned here, so it keeps its address
// when a Built is returned or moved, and metaDictionary stays valid as long as the Built does.
struct Built {
    std::unique_ptr<AvidHeaderMetadataEx> header = std::make_unique<AvidHeaderMetadataEx>();
    MetadataSet* metaDictionary = nullptr;
    int result = 0;
};

// Fills an empty header from the table, then finalises. The builder works on the header by
// reference and ends with this function; what the tests look at afterwards is in the header and
// the returned set.
Built buildMetaDictionary()
{
    Built built;
    MetaDictionaryBuilder builder(*built.header);
    built.result = addDefaultMetaDictionary(builder);
    built.metaDictionary = builder.finalise();
    return built;
}

} // namespace

TEST(AvidMetaDictionary, FillMakesEveryDefinitionOfTheTableInOrder)
{
    const Built built = buildMetaDictionary();
    const HeaderMetadata& header = *built.header;
    EXPECT_EQ(built.result, 1);
    EXPECT_EQ(setsOf(header, "ClassDefinition").size(), 58u);
    EXPECT_EQ(setsOf(header, "PropertyDefinition").size(), 272u);
    EXPECT_EQ(setsOf(header, "TypeDefinition").size(), 114u);
    // Values and names of an enumeration are parallel lists held in two items, so their totals
    // have to agree: 61 and 61 here, and 43 and 43 for the member types and names of records.
    EXPECT_EQ(sumOver(header, "TypeDefinitionEnumeration", arrayCount, "ElementValues"), 61u);
    EXPECT_EQ(sumOver(header, "TypeDefinitionEnumeration", nameCount, "ElementNames"), 61u);
    EXPECT_EQ(sumOver(header, "TypeDefinitionExtendibleEnumeration", arrayCount, "ElementValues"), 21u);
    EXPECT_EQ(sumOver(header, "TypeDefinitionRecord", arrayCount, "MemberTypes"), 43u);
    EXPECT_EQ(sumOver(header, "TypeDefinitionRecord", nameCount, "MemberNames"), 43u);
    EXPECT_EQ(sumOver(header, "TypeDefinitionWeakObjectReference", arrayCount, "TargetSet"), 19u);

    // The meta-dictionary lists classes and types in table order, each class its properties.
    const std::vector<MetadataSet*> classes = built.metaDictionary->getRefArray("ClassDefinitions");
    // Must stop the test on a mismatch, since the loop below uses the same index for the table
    // rows.
    ASSERT_EQ(classes.size(), metaClassRows().size());
    // Runs on from class to class and is not reset. The property rows are one flat list grouped in
    // class order: if the first class lists three properties, the second starts at row 3.
    size_t property = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i]->get<std::string>("Name"), metaClassRows()[i].name);
        EXPECT_EQ(classes[i]->get<Ul>("Identification"), metaClassRows()[i].id);
        for (MetadataSet* p : classes[i]->getRefArray("Properties"))
            EXPECT_EQ(p->get<std::string>("Name"), metaPropertyRows()[property++].name);
    }
    // Equals the number of PropertyDefinition sets counted above, so no definition was made
    // without a class listing it.
    EXPECT_EQ(property, 272u);
    const std::vector<MetadataSet*> types = built.metaDictionary->getRefArray("TypeDefinitions");
    // Guards the fixed index below; types[104] is the 105th type.
    ASSERT_EQ(types.size(), 114u);
    EXPECT_EQ(types.front()->get<std::string>("Name"), "aafUInt8");
    EXPECT_EQ(types[104]->get<std::string>("Name"), "rgb_color");
    EXPECT_EQ(types.back()->get<std::string>("Name"), "aafDataValue");
    EXPECT_EQ(types.back()->className(), "TypeDefinitionVariableArray");
}

// With no dynamic tag handed out before, the fixed extension tags are taken first and the
// dynamic ones come down from 0xffff around them.
TEST(AvidMetaDictionary, ExtensionPropertiesGetTheirLocalTagsInOrder)
{
    const Built built = buildMetaDictionary();
    // CommentMarkerStatus shows the countdown stepping around fixed tags: 0xfff9 and 0xfffa belong
    // to FilmType and EdgeType, so the next free tag below them is 0xfff8. The last two rows have
    // tags far below that range. Names are compared exactly, so the spelling must be the one the
    // table stores.
    const struct {
        const char* className;
        const char* property;
        uint16_t tag;
    } cases[] = {
        {"CommentMarker", "CommentMarkerColor", 0xffec},
        {"CommentMarker", "kAAFPropID_CommentMarkerAnnotationList", 0xffe6},
        {"EdgeCode", "FilmType", 0xfff9},
        {"EdgeCode", "EdgeType", 0xfffa},
        {"CommentMarker", "CommentMarkerAttributeList", 0xffff},
        {"CommentMarker", "CommentMarkerUSer", 0xfffe},
        {"CommentMarker", "CommentMarkerStatus", 0xfff8},
        {"InterchangeObject", "ObjClass", 0x0101},
        {"PCMDescriptor", "BlockAlign", 0x3d0a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        MetadataSet* property = propertyNamed(*built.header, c.className, c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->get<uint16_t>("LocalIdentification"), c.tag);
    }
}

TEST(AvidMetaDictionary, DefinitionsCarryTheFormsTheTableFixes)
{
    const Built built = buildMetaDictionary();
    const HeaderMetadata& header = *built.header;

    // Counts how many properties carry the item at all, whatever its value; haveItem adds 0 or 1.
    size_t uniqueIdentifiers = 0;
    for (MetadataSet* property : setsOf(header, "PropertyDefinition"))
        uniqueIdentifiers += property->haveItem("IsUniqueIdentifier");
    EXPECT_EQ(uniqueIdentifiers, 4u);
    for (MetadataSet* definition : setsOf(header, "MetaDefinition"))
        EXPECT_FALSE(definition->haveItem("Description"));

    // The two roots name themselves as parent; other parents are class definitions.
    for (const char* root : {"InterchangeObject", "MetaDefinition"}) {
        // A root is its own parent, so code that climbs ParentClass has to stop when a set refers
        // to itself, or it would loop for ever.
        MetadataSet* set = definitionNamed(header, "ClassDefinition", root);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->getRef("ParentClass"), set);
    }
    EXPECT_EQ(definitionNamed(header, "ClassDefinition", "EdgeCode")->getRef("ParentClass"),
              definitionNamed(header, "ClassDefinition", "Segment"));

    MetadataSet* aifc = definitionNamed(header, "ClassDefinition", "AIFCDescriptor");
    MetadataSet* wave = definitionNamed(header, "ClassDefinition", "WAVEDescriptor");
    EXPECT_FALSE(aifc->get<bool>("IsConcrete"));
    EXPECT_TRUE(wave->get<bool>("IsConcrete"));
    EXPECT_TRUE(propertyNamed(header, "AIFCDescriptor", "Summary")->get<bool>("IsOptional"));
    EXPECT_FALSE(propertyNamed(header, "WAVEDescriptor", "Summary")->get<bool>("IsOptional"));

    // Both types are stored with the same set class, so className cannot tell them apart; the name
    // or the identification has to.
    EXPECT_EQ(definitionNamed(header, "TypeDefinition", "aafOpaque")->className(), "TypeDefinitionIndirect");
    EXPECT_EQ(definitionNamed(header, "TypeDefinition", "aafIndirect")->className(), "TypeDefinitionIndirect");
    MetadataSet* positionType = definitionNamed(header, "TypeDefinition", "aafPositionType");
    EXPECT_EQ(positionType->getRef("RenamedType"), definitionNamed(header, "TypeDefinition", "aafInt64"));

    const std::vector<Ul> transfer =
        definitionNamed(header, "TypeDefinition", "TransferCharacteristicType")->get<std::vector<Ul>>("ElementValues");
    ASSERT_EQ(transfer.size(), 6u);
    // This value is kept with its 8-byte halves the other way round from element 3: 06.0e.2b.34
    // starts the second half here and the first half there. Bringing the values to one byte order
    // would change what the table fixes and fail this check.
    EXPECT_EQ(transfer[1], ulFromText("04.01.01.01.01.02.00.00.06.0e.2b.34.04.01.01.01"));
    EXPECT_EQ(transfer[3], ulFromText("06.0e.2b.34.04.01.01.01.04.01.01.01.01.04.00.00"));

    // Property types outside the table stay labels; every other property type is a type row.
    EXPECT_EQ(propertyNamed(header, "RGBADescriptor", "PixelLayout")->get<Ul>("Type"),
              ulFromText("06.0e.2b.34.01.04.01.01.04.02.01.00.00.00.00.00"));
    // Of the 272 properties, 264 have a type whose identification is that of a type row, and 8 do
    // not. A type row added or removed can shift this number without any property changing.
    size_t outside = 0;
    for (MetadataSet* property : setsOf(header, "PropertyDefinition")) {
        const Ul type = property->get<Ul>("Type");
        bool found = false;
        for (const MetaTypeRow& row : metaTypeRows())
            found = found || row.id == type;
        outside += !found;
    }
    EXPECT_EQ(outside, 8u);
}

// A fixed tag another item already holds leaves that property out; the fill goes on.
TEST(AvidMetaDictionary, APropertyWhoseTagIsTakenIsLeftOut)
{
    AvidHeaderMetadataEx header;
    // Has to come before the fill, so that 0xffec already belongs to another key when
    // CommentMarkerColor asks for it.
    header.registerLocalTag(ulFromText("06.0e.2b.34.01.01.01.01.0f.00.00.00.00.00.00.01"), 0xffec);
    MetaDictionaryBuilder builder(header);
    EXPECT_EQ(addDefaultMetaDictionary(builder), 1);
    builder.finalise();
    EXPECT_EQ(propertyNamed(header, "CommentMarker", "CommentMarkerColor"), nullptr);
    // One less than the full 272: the property is dropped, not moved to another tag, and the rest
    // are still made.
    EXPECT_EQ(setsOf(header, "PropertyDefinition").size(), 271u);
}

TEST(AvidDictionary, DefaultDictionaryHoldsItsDefinitionsInOrder)
{
    AvidHeaderMetadataEx header;
    // Needed before the dictionary is built, because codec definitions refer to class definitions
    // of the meta-dictionary.
    header.createDefaultMetaDictionary();
    MetadataSet* dictionary = buildDefaultDictionary(header);

    EXPECT_EQ(dictionary->getRefArray("TaggedValueDefinitions").size(), 1u);
    const std::vector<MetadataSet*> data = dictionary->getRefArray("DataDefinitions");
    ASSERT_EQ(data.size(), 16u);
    EXPECT_EQ(data[0]->get<std::string>("Description"), "12MTimeCodeTrackInactiveUserBits");
    // Entries 14 and 15 repeat the identifications of 12 and 11. The duplicates are expected, so a
    // lookup by identification can match two sets and the list must not be reduced to unique ones.
    EXPECT_EQ(data[14]->get<Ul>("Identification"), data[12]->get<Ul>("Identification"));
    EXPECT_EQ(data[15]->get<Ul>("Identification"), data[11]->get<Ul>("Identification"));
    // The data definitions 15 and 16 are made after the containers.
    const std::vector<MetadataSet*> sets = header.sets();
    // The index of a set in the header's list stands for the order in which sets were made, which
    // the reference arrays alone do not show.
    const auto position = [&](const MetadataSet* set) { return std::find(sets.begin(), sets.end(), set) - sets.begin(); };
    const std::vector<MetadataSet*> containers = dictionary->getRefArray("ContainerDefinitions");
    ASSERT_EQ(containers.size(), 95u);
    EXPECT_LT(position(data[13]), position(containers.front()));
    EXPECT_GT(position(data[14]), position(containers.back()));
    // Counted from the end: with 95 containers this is index 90.
    EXPECT_EQ(containers[containers.size() - 5]->get<std::string>("Name"), "MXF");
    EXPECT_EQ(containers[containers.size() - 5]->get<Ul>("Identification"),
              ulFromText("06.0e.2b.34.01.01.01.ff.4b.46.41.41.00.0d.4d.4f"));
    EXPECT_EQ(containers.front()->get<std::string>("Description"), "D10; 50Mbps_625x50i_defined_template");

    const std::vector<MetadataSet*> codecs = dictionary->getRefArray("CodecDefinitions");
    ASSERT_EQ(codecs.size(), 7u);
    const char* names[] = {"AIFC", "CDCI", "RGBA", "JPEG", "WAVE", "Avid MPEG", "PCM"};
    // Parallel to names. Three codecs, CDCI, JPEG and Avid MPEG, share the CDCIDescriptor class.
    const char* classes[] = {"AIFCDescriptor", "CDCIDescriptor", "RGBADescriptor", "CDCIDescriptor",
                             "WAVEDescriptor", "CDCIDescriptor", "PCMDescriptor"};
    for (size_t i = 0; i < codecs.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(codecs[i]->get<std::string>("Name"), names[i]);
        EXPECT_EQ(codecs[i]->get<std::string>("Description"), "");
        // Compares pointers, so the reference must lead to the class definition set of this same
        // header and not to an equal one.
        EXPECT_EQ(codecs[i]->getRef("FileDescriptorClass"), definitionNamed(header, "ClassDefinition", classes[i]));
        EXPECT_EQ(codecs[i]->get<std::vector<Ul>>("DataDefinitions").size(), 1u);
    }
    EXPECT_EQ(codecs[0]->get<std::vector<Ul>>("DataDefinitions")[0], data[12]->get<Ul>("Identification"));
}

TEST(AvidDictionary, WithoutAMetaDictionaryCodecDefinitionsStayBare)
{
    // No meta-dictionary is created, so there is no class definition to refer to. The seven codec
    // sets are still made and listed, but without even the items that need no class, such as Name.
    AvidHeaderMetadataEx header;
    MetadataSet* dictionary = buildDefaultDictionary(header);
    const std::vector<MetadataSet*> codecs = dictionary->getRefArray("CodecDefinitions");
    ASSERT_EQ(codecs.size(), 7u);
    for (MetadataSet* codec : codecs) {
        for (const char* item : {"Identification", "Name", "Description", "FileDescriptorClass", "DataDefinitions"})
            EXPECT_FALSE(codec->haveItem(item)) << item;
    }
}

// An OP1a file whose header metadata carries the meta-dictionary and the dictionary: ffprobe
// and mediainfo open it without a word, and our reader brings back every definition, the
// primer tags the meta-dictionary fixed, and the Avid set classes.
TEST(AvidHeaderMetadata, WrittenFileOpensInToolsAndItsDictionariesComeBack)
{
    TempFolder folder;
    const std::string path = folder / "avid.mxf";
    AvidHeaderMetadataEx header;
    // Comes first so that the meta-dictionary draws its dynamic tags before other sets can; the
    // tags expected below, such as 0xfff8, depend on that.
    header.createDefaultMetaDictionary();
    Preface* preface = written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid());
    header.createDefaultDictionary(preface);
    written_op1a::writeFile(path, header);

    // Only errors are printed at this level, and 2>&1 brings them into the compared text, so an
    // empty string means that the tool reported none. The ffmpeg run below goes further and
    // decodes the whole file to a null output.
    EXPECT_EQ(runTool("ffprobe -v error " + shellQuote(path) + " 2>&1"), "");
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format%|%Format_Profile%' " + shellQuote(path) + " 2>&1"),
              "MXF|OP-1a\n");
    // mediainfo shows the extension tags in the primer pack as the meta-dictionary gave them.
    std::vector<std::string> primer;
    for (const MediaInfoRecord& record : mediaInfoDetails(path)) {
        if (record.titled("Primer")) {
            primer = record.groups;
            break;
        }
    }
    const PrimerEntry shown[] = {
        {0xffec, ulFromText("a0.69.00.60.94.eb.75.cb.e9.6e.6d.44.c3.83.11.d3")},
        {0xffe6, ulFromText("b0.e4.27.2c.93.23.78.a6.6d.64.dd.66.e5.c7.48.8f")},
        {0xfff9, ulFromText("99.5b.b7.fd.88.f3.b8.38.06.7d.a1.82.a7.50.48.ba")},
        {0xfffa, ulFromText("9a.52.21.90.d5.07.86.16.4d.78.3c.fa.35.da.45.66")},
        {0xffff, ulFromText("af.34.bc.47.fe.c1.ea.a8.c7.2c.c8.17.aa.c5.49.9b")},
        {0xfff8, ulFromText("a0.8a.00.60.94.eb.75.cb.c4.c4.5d.9e.09.67.11.d4")},
    };
    // Looks for each expected line anywhere in the primer's text, so other entries and their order
    // do not matter.
    for (const PrimerEntry& entry : shown)
        EXPECT_NE(std::find(primer.begin(), primer.end(), mediaInfoPrimerLine(entry)), primer.end())
            << mediaInfoPrimerLine(entry);

    auto file = MxfFile::openRead(path);
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*file, &partition));
    AvidHeaderMetadataEx read;
    read.read(*file, partition.headerByteCount);
    EXPECT_EQ(read.sets().size(), header.sets().size());
    EXPECT_EQ(setsOf(read, "ClassDefinition").size(), 58u);
    EXPECT_EQ(setsOf(read, "PropertyDefinition").size(), 272u);
    EXPECT_EQ(setsOf(read, "TypeDefinition").size(), 114u);
    // A tag is kept in two places that must agree: the definition's LocalIdentification, checked
    // here, and the primer entry found by the property's identification, checked next with
    // FilmType.
    EXPECT_EQ(propertyNamed(read, "CommentMarker", "CommentMarkerStatus")->get<uint16_t>("LocalIdentification"),
              0xfff8);
    uint16_t tag = 0;
    ASSERT_TRUE(read.primer().findTag(propertyNamed(read, "EdgeCode", "FilmType")->get<Ul>("Identification"), &tag));
    EXPECT_EQ(tag, 0xfff9);

    MetadataSet* dictionary = read.preface()->getRef("Dictionary");
    EXPECT_EQ(dictionary->getRefArray("DataDefinitions").size(), 16u);
    EXPECT_EQ(dictionary->getRefArray("ContainerDefinitions").size(), 95u);
    const std::vector<MetadataSet*> codecs = dictionary->getRefArray("CodecDefinitions");
    ASSERT_EQ(codecs.size(), 7u);
    EXPECT_EQ(codecs[6]->getRef("FileDescriptorClass")->get<std::string>("Name"), "PCMDescriptor");
    EXPECT_EQ(setsOf(read, "CDCIEssenceDescriptor").size(), 1u);
    // The set's key alone does not show which C++ type the reader made; the cast fails if it fell
    // back to a plain descriptor.
    EXPECT_NE(dynamic_cast<AvidCDCIEssenceDescriptor*>(setsOf(read, "CDCIEssenceDescriptor").front()), nullptr);
    EXPECT_NE(dynamic_cast<AvidWaveAudioDescriptor*>(setsOf(read, "WaveAudioDescriptor").front()), nullptr);
}

// The filtered read leaves the dictionaries out, with the Preface's reference to them, and
// gives components the SMPTE form of AAF legacy data definitions.
TEST(AvidHeaderMetadata, FilteredReadLeavesTheDictionariesOut)
{
    AvidHeaderMetadataEx header;
    header.createDefaultMetaDictionary();
    Preface* preface = written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid());
    header.createDefaultDictionary(preface);
    for (MetadataSet* sequence : setsOf(header, "Sequence")) {
        // Puts the legacy label on the sound sequences before writing, so that the filtered read
        // has something to convert.
        if (sequence->get<Ul>("DataDefinition") == kDataDefSound)
            sequence->set<Ul>("DataDefinition", kLegacyDataDefSound);
    }
    WrittenHeader written = writeHeader(header);
    // The write left the file position behind the header, and reading the partition has to start
    // at the beginning.
    ASSERT_TRUE(written.file->seek(0));
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*written.file, &partition));
    AvidHeaderMetadataEx read;
    read.readFiltered(*written.file, written.partition.headerByteCount);

    EXPECT_TRUE(setsOf(read, "MetaDefinition").empty());
    EXPECT_TRUE(setsOf(read, "DefinitionObject").empty());
    EXPECT_TRUE(setsOf(read, "MetaDictionary").empty());
    EXPECT_TRUE(setsOf(read, "Dictionary").empty());
    EXPECT_FALSE(read.preface()->haveItem("Dictionary"));
    // The InterchangeObject count covers derived classes too, the definitions included. Taking off
    // the meta definitions and the definition objects leaves the MetaDictionary and Dictionary
    // sets themselves, which are the final 2.
    EXPECT_EQ(read.sets().size(), setsOf(header, "InterchangeObject").size() - setsOf(header, "MetaDefinition").size() -
                                      setsOf(header, "DefinitionObject").size() - 2);
    size_t sound = 0;
    for (MetadataSet* sequence : setsOf(read, "Sequence"))
        sound += sequence->get<Ul>("DataDefinition") == kDataDefSound;
    // Both sound sequences were written with the legacy label, so without the conversion this
    // count would be 0.
    EXPECT_EQ(sound, 2u);
}

// A header metadata written with a GenerationUID gives it to its sets, but not to the
// definitions of the meta-dictionary.
TEST(AvidHeaderMetadata, MetaDefinitionsCarryNoGeneration)
{
    AvidHeaderMetadataEx header;
    header.createDefaultMetaDictionary();
    Preface* preface = written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid());
    header.createDefaultDictionary(preface);
    // The returned file is not needed: the GenerationUID is given to the sets of this header while
    // writing, and the checks look at those.
    writeHeader(header);
    EXPECT_TRUE(preface->haveItem(kGenerationUidKey));
    // Definitions of the ordinary dictionary do get the item; the exception below is for the
    // meta-dictionary and its definitions.
    EXPECT_TRUE(setsOf(header, "CodecDefinition").front()->haveItem(kGenerationUidKey));
    for (const char* meta : {"MetaDictionary", "MetaDefinition"}) {
        for (MetadataSet* set : setsOf(header, meta))
            EXPECT_FALSE(set->haveItem(kGenerationUidKey)) << set->className();
    }
}
