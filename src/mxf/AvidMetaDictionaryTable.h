#pragma once
// The fixed content of the AAF meta-dictionary that Avid-style header metadata carries: the
// classes of the object model with their properties, and the types those properties use, as
// rows in the order they are written. Labels are the SMPTE-registered ones of the AAF object
// model, and Avid's own identifications for its extension properties and types. References
// between rows (parents, element types, referenced classes) are by name.

#include "mxf/MxfTypes.h"

#include <cstdint>
#include <span>

namespace mxf {

struct MetaClassRow {
    const char* name;
    Ul id;
    const char* parent; // a class row; the two root classes name themselves
    bool concrete;
};

struct MetaPropertyRow {
    const char* className; // the class row that owns the property; rows of a class follow each other
    const char* name;
    Ul id;
    const char* type; // a type row, or a type of metaForeignTypes()
    bool optional;
    uint16_t localTag; // 0: the primer pack gives a dynamic tag
    bool uniqueIdentifier;
};

enum class MetaTypeKind : uint8_t {
    Integer,
    Character,
    String,
    Stream,
    Indirect,
    Enumeration,
    ExtendibleEnumeration,
    FixedArray,
    VariableArray,
    Set,
    Record,
    Rename,
    StrongReference,
    WeakReference,
};

struct MetaTypeRow {
    const char* name;
    Ul id;
    MetaTypeKind kind;
    // The element type (string, enumeration, arrays, set), the renamed type, or the referenced
    // class (references); null for the other kinds.
    const char* target;
    uint32_t count;  // bytes of an integer, elements of a fixed array
    bool isSigned;   // integers
};

struct MetaEnumElementRow {
    const char* type;
    const char* name;
    int64_t value;
};

struct MetaExtEnumElementRow {
    const char* type;
    const char* name;
    Ul value;
};

struct MetaRecordMemberRow {
    const char* type;
    const char* name;
    const char* memberType;
};

// One step of a weak reference's target path: a property label, from the root onwards.
struct MetaWeakRefTargetRow {
    const char* type;
    Ul property;
};

// A type that property rows name but that has no type row of its own.
struct MetaForeignTypeRow {
    const char* name;
    Ul id;
};

std::span<const MetaClassRow> metaClassRows();
std::span<const MetaPropertyRow> metaPropertyRows();
std::span<const MetaTypeRow> metaTypeRows();
std::span<const MetaEnumElementRow> metaEnumElementRows();
std::span<const MetaExtEnumElementRow> metaExtEnumElementRows();
std::span<const MetaRecordMemberRow> metaRecordMemberRows();
std::span<const MetaWeakRefTargetRow> metaWeakRefTargetRows();
std::span<const MetaForeignTypeRow> metaForeignTypeRows();

} // namespace mxf
