#pragma once
// The AAF meta-dictionary of Avid-style header metadata: a MetaDictionary set owning class
// definitions (each owning its property definitions) and type definitions, which tell Avid
// applications what every set and property of the file is.
//
// MetaDictionaryBuilder makes the definition sets one at a time in a header metadata whose
// model holds the Avid extensions. References between definitions (a class's parent, a type's
// element type or referenced class) are given as labels and turned into InstanceUIDs by
// finalise(), once every definition exists. A property definition registers its label with the
// header metadata's local tags, so the primer pack the header metadata writes agrees with the
// LocalIdentification the definition holds.
//
// Object tier: a builder failure that leaves no usable set throws MxfException; a single
// definition that cannot be made is logged and left out (addProperty returns null).

#include "mxf/MetadataSet.h"

#include <map>
#include <string_view>
#include <vector>

namespace mxf {

class HeaderMetadata;

class MetaDictionaryBuilder {
public:
    // Creates the MetaDictionary set in `header`, whose model must hold the Avid extensions.
    explicit MetaDictionaryBuilder(HeaderMetadata& header);

    HeaderMetadata& headerMetadata() const { return *m_header; }

    // A class definition, appended to the meta-dictionary's classes.
    MetadataSet* addClass(const Ul& id, std::string_view name, const Ul& parent, bool concrete);
    // A property definition of `classDefinition`. `localTag` 0 takes the next free dynamic
    // tag; a tag another item holds leaves the property out (logged) and gives null.
    MetadataSet* addProperty(MetadataSet* classDefinition, const Ul& id, std::string_view name, const Ul& type,
                             bool optional, uint16_t localTag, bool uniqueIdentifier);
    // A type definition of the meta-class `className` (TypeDefinitionInteger, ...), appended
    // to the meta-dictionary's types.
    MetadataSet* addType(std::string_view className, const Ul& id, std::string_view name);

    // Records that `item` of `set` refers to the definition identified by `target`; for an
    // array item every call adds one element, in call order.
    void refer(MetadataSet* set, std::string_view item, const Ul& target);
    // Appends one element to an item that lists names (UTF-16 strings, each ending in a zero).
    void appendName(MetadataSet* set, std::string_view item, std::string_view name);
    // Appends one element of `elementSize` bytes to an array item (count, size, elements).
    void appendElement(MetadataSet* set, std::string_view item, const uint8_t* element, uint32_t elementSize);

    // Writes every recorded reference as the InstanceUID of the definition it names and gives
    // back the MetaDictionary set. A reference to no definition is logged and left unset.
    MetadataSet* finalise();

private:
    struct PendingReference {
        MetadataSet* set;
        const ItemDef* item;
        std::vector<Ul> targets;
    };

    HeaderMetadata* m_header;
    MetadataSet* m_metaDictionary;
    std::map<Ul, const MetadataSet*> m_definitions;
    std::vector<PendingReference> m_pending;
};

// Fills a fresh builder with the meta-dictionary of AvidMetaDictionaryTable.h: every class row
// with its property rows, then every type row with its elements. A row that cannot be made is
// logged and skipped, with the rows that belong to it. Returns 1 when the last type row was
// made, else 0.
int addDefaultMetaDictionary(MetaDictionaryBuilder& builder);

} // namespace mxf
