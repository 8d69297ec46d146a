/*
 * Builds the starting Preface inside the caller's header metadata, with one creation time shared
 * by the Preface and both of its Identifications. The sets are made through the header metadata
 * and linked by pointer, and the caller gets the Preface back to extend it.
 */
#include "writers/opatom/OPAtomPreface.h"

#include "writers/op1a/MxfIdentificationTexts.h"

using namespace mxf;

namespace {

constexpr Uuid kProductUid = {{0xd5, 0x5f, 0x6a, 0x06, 0x5c, 0x9b, 0x48, 0x14, 0x87, 0x00, 0x51, 0x22, 0xbb, 0xad, 0x1b, 0x30}};
constexpr Uuid kSecondProductUid = {{0xb9, 0xc2, 0x0e, 0x93, 0x3d, 0xb3, 0x97, 0xe6, 0x57, 0x09, 0xd3, 0x5a, 0x66, 0x62, 0x4a, 0x44}};

// Appends two Identifications in a fixed order. The first takes its texts from the shared getters;
// the second shares only the company name and also carries explicit product and toolkit versions.
void addIdentifications(HeaderMetadata& headerMetadata, Preface* preface, const Timestamp& created)
{
    auto* first = headerMetadata.create<Identification>();
    first->initialise();
    first->setCompanyName(getMxfCompanyName());
    first->setProductName(getMxfProductName());
    first->setVersionString(getMxfVersionString());
    first->setProductUID(kProductUid);
    first->setModificationDate(created);
    preface->appendIdentifications(first);

    auto* second = headerMetadata.create<Identification>();
    second->initialise();
    second->setCompanyName(getMxfCompanyName());
    second->setProductName("VOD Ederiz");
    second->setVersionString("1.0.0.0");
    second->setProductUID(kSecondProductUid);
    second->setProductVersion({0, 0, 1, 0, 2});
    second->setToolkitVersion({1, 1, 6, 7740, 0});
    second->setModificationDate(created);
    preface->appendIdentifications(second);
}

} // namespace

Preface* createOPAtomPreface(HeaderMetadata& headerMetadata, const Timestamp& created, const Ul& operationalPattern)
{
    auto* preface = headerMetadata.create<Preface>();
    preface->setLastModifiedDate(created);
    preface->setOperationalPattern(operationalPattern);
    // Both bytes are equal, so the value reads the same in either byte order.
    preface->set<int16_t>("ByteOrder", 0x4949);
    preface->setObjectModelVersion(1);
    preface->setVersion(0x0101);
    // Starts as an empty list because a track reads it back in writeStart, adds its own label if
    // it has one, and stores the longer list.
    preface->setEssenceContainers({});
    preface->setDMSchemes({});
    addIdentifications(headerMetadata, preface, created);
    preface->setContentStorage(headerMetadata.create<ContentStorage>());
    return preface;
}
