#pragma once
// The converters between single settings values and JSON: numbers, booleans, strings, byte
// strings, colours and enumerations stored by name. Each reading converter writes its output
// only on success and otherwise appends one line to the error list; nothing throws.
//
// `toJsonValue` and `fromJsonValue` are one overload family over every value kind (the
// object and container kinds add theirs in JsonAttributes.h and JsonContainers.h), so an
// attribute list names a member and the member's type picks its converter.

#include "settings/EnumNameTable.h"

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

// Qt's debug form of a JSON value or a number, as the error lines show them.
QString jsonDebugText(const QJsonValue& value);
QString jsonDebugText(double number);

bool jsonToInt(const QJsonValue& value, int32_t& out, QStringList& errors);
bool jsonToUInt(const QJsonValue& value, uint32_t& out, QStringList& errors);
bool jsonToUInt16(const QJsonValue& value, uint16_t& out, QStringList& errors);
bool jsonToInt8(const QJsonValue& value, int8_t& out, QStringList& errors);
bool jsonToFloat(const QJsonValue& value, float& out, QStringList& errors);
bool jsonToDouble(const QJsonValue& value, double& out, QStringList& errors);
bool jsonToBool(const QJsonValue& value, bool& out, QStringList& errors);
bool jsonToString(const QJsonValue& value, QString& out, QStringList& errors);
bool jsonToStdString(const QJsonValue& value, std::string& out, QStringList& errors); // kept as UTF-8
// Six- and eight-digit hex forms and SVG colour names; a failure adds no line of its own.
bool jsonToColor(const QJsonValue& value, QColor& out, QStringList& errors);

// An enumeration by its name in `table`: the name is lower-cased before the lookup.
bool jsonToEnum(const QJsonValue& value, int32_t& out, const EnumNameTable& table, QStringList& errors);
bool enumToJson(QJsonValue& out, int32_t value, const EnumNameTable& table, QStringList& errors);

template <class E>
    requires std::is_enum_v<E>
bool jsonToEnum(const QJsonValue& value, E& out, const EnumNameTable& table, QStringList& errors)
{
    int32_t code = 0;
    if (!jsonToEnum(value, code, table, errors))
        return false;
    out = static_cast<E>(code);
    return true;
}

// The numeric kinds; a JSON number holds each of them exactly.
template <class T>
concept JsonNumberKind = std::same_as<T, int32_t> || std::same_as<T, uint32_t> || std::same_as<T, uint16_t> ||
                         std::same_as<T, int8_t> || std::same_as<T, float> || std::same_as<T, double>;

template <JsonNumberKind T>
bool toJsonValue(QJsonValue& out, T value, QStringList&)
{
    out = double(value);
    return true;
}

// Only a real bool: an integer of a kind not listed above must not turn into one.
template <std::same_as<bool> B>
bool toJsonValue(QJsonValue& out, B value, QStringList&)
{
    out = value;
    return true;
}

bool toJsonValue(QJsonValue& out, const QString& value, QStringList& errors);
bool toJsonValue(QJsonValue& out, const std::string& value, QStringList& errors);
bool toJsonValue(QJsonValue& out, const QColor& value, QStringList& errors); // "#aarrggbb"

// The reading converter of each scalar kind; none for other types.
template <class T>
constexpr auto jsonScalarReader()
{
    if constexpr (std::is_same_v<T, int32_t>)
        return jsonToInt;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return jsonToUInt;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return jsonToUInt16;
    else if constexpr (std::is_same_v<T, int8_t>)
        return jsonToInt8;
    else if constexpr (std::is_same_v<T, float>)
        return jsonToFloat;
    else if constexpr (std::is_same_v<T, double>)
        return jsonToDouble;
    else if constexpr (std::is_same_v<T, bool>)
        return jsonToBool;
    else if constexpr (std::is_same_v<T, QString>)
        return jsonToString;
    else if constexpr (std::is_same_v<T, std::string>)
        return jsonToStdString;
    else if constexpr (std::is_same_v<T, QColor>)
        return jsonToColor;
    else
        return nullptr;
}

template <class T>
    requires(!std::is_null_pointer_v<decltype(jsonScalarReader<T>())>)
bool fromJsonValue(const QJsonValue& in, T& value, QStringList& errors)
{
    return jsonScalarReader<T>()(in, value, errors);
}

// An enumeration type stored by name declares its table once:
//   template <> struct EnumNames<TimecodeSource> {
//       static const EnumNameTable& table() { return timecodeSourceNames; }
//   };
// and is then a value kind like any other, also inside containers.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::table() } -> std::same_as<const EnumNameTable&>;
};

template <NamedEnum E>
bool toJsonValue(QJsonValue& out, E value, QStringList& errors)
{
    return enumToJson(out, static_cast<int32_t>(value), EnumNames<E>::table(), errors);
}

template <NamedEnum E>
bool fromJsonValue(const QJsonValue& in, E& value, QStringList& errors)
{
    return jsonToEnum(in, value, EnumNames<E>::table(), errors);
}

// A code kept in a plain integer (the media codes) stored by name: an attribute list names
// the member as enumRef(m_resolution, resolutionNames).
template <class T>
struct EnumRef {
    T& value;
    const EnumNameTable& table;
};

template <class T>
EnumRef<T> enumRef(T& value, const EnumNameTable& table)
{
    return {value, table};
}

template <class T>
bool toJsonValue(QJsonValue& out, const EnumRef<T>& ref, QStringList& errors)
{
    return enumToJson(out, static_cast<int32_t>(ref.value), ref.table, errors);
}

template <class T>
bool fromJsonValue(const QJsonValue& in, EnumRef<T> ref, QStringList& errors)
{
    return jsonToEnum(in, ref.value, ref.table, errors);
}

// Assigning an entry's default to its member; for an EnumRef the referred member.
template <class T, class D>
void assignDefault(T& member, const D& value)
{
    member = value;
}

template <class T, class D>
void assignDefault(EnumRef<T>& ref, const D& value)
{
    ref.value = static_cast<T>(value);
}
