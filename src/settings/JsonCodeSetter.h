#pragma once
// A code stored by name whose reading goes through the owner's setter, so the setter's guard
// (a choice list, a device check) decides and its change signal goes out as for any other
// write. An attribute list names it as codeThroughSetter(getter, setter, table); an entry of
// optionalAttribute leaves the code alone when the key is absent.
//
// A lenient entry tolerates names missing from the table: a code without a name is left out
// on writing and a name that is not in the table is skipped on reading; either still appends
// the converter's line to the error list. A value that is not a string fails as always.

#include "settings/JsonConverters.h"

template <class Getter, class Setter>
struct CodeThroughSetter {
    Getter get;
    Setter set;
    const EnumNameTable& table;
    bool lenient = false;
};

template <class Getter, class Setter>
CodeThroughSetter<Getter, Setter> codeThroughSetter(Getter get, Setter set, const EnumNameTable& table,
                                                    bool lenient = false)
{
    return {get, set, table, lenient};
}

template <class Getter, class Setter>
bool toJsonValue(QJsonValue& out, const CodeThroughSetter<Getter, Setter>& ref, QStringList& errors)
{
    if (enumToJson(out, static_cast<int32_t>(ref.get()), ref.table, errors))
        return true;
    if (!ref.lenient)
        return false;
    out = QJsonValue(QJsonValue::Undefined); // the object then has no such key
    return true;
}

template <class Getter, class Setter>
bool fromJsonValue(const QJsonValue& in, const CodeThroughSetter<Getter, Setter>& ref, QStringList& errors)
{
    int32_t code = 0;
    if (jsonToEnum(in, code, ref.table, errors)) {
        ref.set(code);
        return true;
    }
    return ref.lenient && in.isString();
}
