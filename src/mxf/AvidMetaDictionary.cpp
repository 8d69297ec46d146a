#include "mxf/AvidMetaDictionary.h"

#include "mxf/AvidMetaDictionaryTable.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfLog.h"
#include "mxf/Utf16.h"

#include <algorithm>

namespace mxf {

namespace {

// The meta-class of each kind of type row, and the item that names its element type, renamed
// type or referenced class.
struct TypeKindRow {
    MetaTypeKind kind;
    const char* className;
    const char* targetItem; // null: the kind refers to nothing
};

const TypeKindRow kTypeKinds[] = {
    {MetaTypeKind::Integer, "TypeDefinitionInteger", nullptr},
    {MetaTypeKind::Character, "TypeDefinitionCharacter", nullptr},
    {MetaTypeKind::String, "TypeDefinitionString", "ElementType"},
    {MetaTypeKind::Stream, "TypeDefinitionStream", nullptr},
    // The opaque type too is written as an indirect type, as Avid applications expect.
    {MetaTypeKind::Indirect, "TypeDefinitionIndirect", nullptr},
    {MetaTypeKind::Enumeration, "TypeDefinitionEnumeration", "ElementType"},
    {MetaTypeKind::ExtendibleEnumeration, "TypeDefinitionExtendibleEnumeration", nullptr},
    {MetaTypeKind::FixedArray, "TypeDefinitionFixedArray", "ElementType"},
    {MetaTypeKind::VariableArray, "TypeDefinitionVariableArray", "ElementType"},
    {MetaTypeKind::Set, "TypeDefinitionSet", "ElementType"},
    {MetaTypeKind::Record, "TypeDefinitionRecord", nullptr},
    {MetaTypeKind::Rename, "TypeDefinitionRename", "RenamedType"},
    {MetaTypeKind::StrongReference, "TypeDefinitionStrongObjectReference", "ReferencedType"},
    {MetaTypeKind::WeakReference, "TypeDefinitionWeakObjectReference", "ReferencedType"},
};

const TypeKindRow& typeKind(MetaTypeKind kind)
{
    return *std::find_if(std::begin(kTypeKinds), std::end(kTypeKinds),
                         [kind](const TypeKindRow& row) { return row.kind == kind; });
}

template <class Rows>
auto findByName(const Rows& rows, std::string_view name) -> decltype(&rows[0])
{
    for (const auto& row : rows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// The label of a type that a row names: a type row, or one of the types without a row.
const Ul* typeLabel(std::string_view name)
{
    if (const MetaTypeRow* row = findByName(metaTypeRows(), name))
        return &row->id;
    if (const MetaForeignTypeRow* row = findByName(metaForeignTypeRows(), name))
        return &row->id;
    return nullptr;
}

const Ul* classLabel(std::string_view name)
{
    const MetaClassRow* row = findByName(metaClassRows(), name);
    return row ? &row->id : nullptr;
}

void logMissing(const char* what, std::string_view name, std::string_view owner)
{
    mxfLog(LogLevel::Error, "The meta-dictionary names no %s '%.*s' (in '%.*s')", what, int(name.size()), name.data(),
           int(owner.size()), owner.data());
}

void putBigEndian(uint64_t value, uint8_t* out, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out[i] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

// The elements of one type row: enumeration elements, extendible-enumeration elements, record
// members or weak-reference targets, whichever the kind has.
void addElements(MetaDictionaryBuilder& builder, MetadataSet* type, const MetaTypeRow& row)
{
    for (const MetaEnumElementRow& element : metaEnumElementRows()) {
        if (row.name != std::string_view(element.type))
            continue;
        uint8_t value[8];
        putBigEndian(static_cast<uint64_t>(element.value), value, sizeof value);
        builder.appendName(type, "ElementNames", element.name);
        builder.appendElement(type, "ElementValues", value, sizeof value);
    }
    for (const MetaExtEnumElementRow& element : metaExtEnumElementRows()) {
        if (row.name != std::string_view(element.type))
            continue;
        builder.appendName(type, "ElementNames", element.name);
        builder.appendElement(type, "ElementValues", element.value.bytes, 16);
    }
    for (const MetaRecordMemberRow& member : metaRecordMemberRows()) {
        if (row.name != std::string_view(member.type))
            continue;
        const Ul* memberType = typeLabel(member.memberType);
        if (!memberType) {
            logMissing("type", member.memberType, row.name);
            continue;
        }
        builder.appendName(type, "MemberNames", member.name);
        builder.refer(type, "MemberTypes", *memberType);
    }
    for (const MetaWeakRefTargetRow& target : metaWeakRefTargetRows()) {
        if (row.name == std::string_view(target.type))
            builder.appendElement(type, "TargetSet", target.property.bytes, 16);
    }
}

MetadataSet* addTypeRow(MetaDictionaryBuilder& builder, const MetaTypeRow& row)
{
    const TypeKindRow& kind = typeKind(row.kind);
    const Ul* target = nullptr;
    if (kind.targetItem) {
        const bool refersToClass =
            row.kind == MetaTypeKind::StrongReference || row.kind == MetaTypeKind::WeakReference;
        target = refersToClass ? classLabel(row.target) : typeLabel(row.target);
        if (!target) {
            logMissing(refersToClass ? "class" : "type", row.target, row.name);
            return nullptr;
        }
    }
    MetadataSet* type = builder.addType(kind.className, row.id, row.name);
    if (target)
        builder.refer(type, kind.targetItem, *target);
    if (row.kind == MetaTypeKind::Integer) {
        type->set<uint8_t>("Size", static_cast<uint8_t>(row.count));
        type->set<bool>("IsSigned", row.isSigned);
    } else if (row.kind == MetaTypeKind::FixedArray) {
        type->set<uint32_t>("ElementCount", row.count);
    }
    addElements(builder, type, row);
    return type;
}

} // namespace

MetaDictionaryBuilder::MetaDictionaryBuilder(HeaderMetadata& header)
    : m_header(&header), m_metaDictionary(header.createSet("MetaDictionary"))
{
}

MetadataSet* MetaDictionaryBuilder::addClass(const Ul& id, std::string_view name, const Ul& parent, bool concrete)
{
    MetadataSet* set = m_header->createSet("ClassDefinition");
    set->set<Ul>("Identification", id);
    set->set<std::string>("Name", std::string(name));
    set->set<bool>("IsConcrete", concrete);
    refer(set, "ParentClass", parent);
    m_metaDictionary->appendRef("ClassDefinitions", set);
    m_definitions[id] = set;
    return set;
}

MetadataSet* MetaDictionaryBuilder::addProperty(MetadataSet* classDefinition, const Ul& id, std::string_view name,
                                                const Ul& type, bool optional, uint16_t localTag,
                                                bool uniqueIdentifier)
{
    uint16_t tag = 0;
    try {
        tag = m_header->registerLocalTag(id, localTag);
    } catch (const MxfException& e) {
        mxfLog(LogLevel::Error, "Property '%.*s' left out of the meta-dictionary: %s", int(name.size()), name.data(),
               e.what());
        return nullptr;
    }
    MetadataSet* set = m_header->createSet("PropertyDefinition");
    set->set<Ul>("Identification", id);
    set->set<std::string>("Name", std::string(name));
    set->set<Ul>("Type", type);
    set->set<bool>("IsOptional", optional);
    set->set<uint16_t>("LocalIdentification", tag);
    if (uniqueIdentifier)
        set->set<bool>("IsUniqueIdentifier", true);
    classDefinition->appendRef("Properties", set);
    return set;
}

MetadataSet* MetaDictionaryBuilder::addType(std::string_view className, const Ul& id, std::string_view name)
{
    MetadataSet* set = m_header->createSet(className);
    set->set<Ul>("Identification", id);
    set->set<std::string>("Name", std::string(name));
    m_metaDictionary->appendRef("TypeDefinitions", set);
    m_definitions[id] = set;
    return set;
}

void MetaDictionaryBuilder::refer(MetadataSet* set, std::string_view item, const Ul& target)
{
    const ItemDef* def = &set->itemDef(item);
    auto pending = std::find_if(m_pending.begin(), m_pending.end(), [&](const PendingReference& reference) {
        return reference.set == set && reference.item == def;
    });
    if (pending == m_pending.end())
        m_pending.push_back({set, def, {target}});
    else
        pending->targets.push_back(target);
}

void MetaDictionaryBuilder::appendName(MetadataSet* set, std::string_view item, std::string_view name)
{
    const ItemDef& def = set->itemDef(item);
    std::vector<uint8_t> text;
    MXF_REQUIRE(utf8ToUtf16Be(std::string(name), &text));
    const std::vector<uint8_t>* existing = set->rawItem(def.key);
    std::vector<uint8_t> bytes = existing ? *existing : std::vector<uint8_t>{};
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), {0, 0});
    set->setRawItem(def.key, std::move(bytes));
}

void MetaDictionaryBuilder::appendElement(MetadataSet* set, std::string_view item, const uint8_t* element,
                                          uint32_t elementSize)
{
    const ItemDef& def = set->itemDef(item);
    const std::vector<uint8_t>* existing = set->rawItem(def.key);
    std::vector<uint8_t> bytes = existing ? *existing : std::vector<uint8_t>(8, 0);
    uint32_t count = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    putBigEndian(count + 1, bytes.data(), 4);
    putBigEndian(elementSize, bytes.data() + 4, 4);
    bytes.insert(bytes.end(), element, element + elementSize);
    set->setRawItem(def.key, std::move(bytes));
}

MetadataSet* MetaDictionaryBuilder::finalise()
{
    for (const PendingReference& reference : m_pending) {
        std::vector<Uuid> uids;
        for (const Ul& target : reference.targets) {
            const auto found = m_definitions.find(target);
            if (found == m_definitions.end()) {
                mxfLog(LogLevel::Error, "The meta-dictionary has no definition %s for item '%s'",
                       toString(target).c_str(), reference.item->name.c_str());
                break;
            }
            uids.push_back(found->second->instanceUid());
        }
        if (uids.size() != reference.targets.size())
            continue;
        if (isArrayType(reference.item->type))
            reference.set->setRawItem(reference.item->key, encodeUuidArray(uids));
        else
            reference.set->setRawItem(reference.item->key, ValueCodec<Uuid>::encode(ItemType::Uuid, uids.front()));
    }
    m_pending.clear();
    return m_metaDictionary;
}

int addDefaultMetaDictionary(MetaDictionaryBuilder& builder)
{
    const std::span<const MetaPropertyRow> properties = metaPropertyRows();
    size_t next = 0;
    for (const MetaClassRow& row : metaClassRows()) {
        const Ul* parent = classLabel(row.parent);
        MetadataSet* classDefinition = nullptr;
        if (parent)
            classDefinition = builder.addClass(row.id, row.name, *parent, row.concrete);
        else
            logMissing("class", row.parent, row.name);
        for (; next < properties.size() && row.name == std::string_view(properties[next].className); ++next) {
            const MetaPropertyRow& property = properties[next];
            const Ul* type = typeLabel(property.type);
            if (!classDefinition || !type) {
                if (!type)
                    logMissing("type", property.type, property.name);
                continue;
            }
            builder.addProperty(classDefinition, property.id, property.name, *type, property.optional,
                                property.localTag, property.uniqueIdentifier);
        }
    }
    MetadataSet* last = nullptr;
    for (const MetaTypeRow& row : metaTypeRows())
        last = addTypeRow(builder, row);
    return last ? 1 : 0;
}

} // namespace mxf
