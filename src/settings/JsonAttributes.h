#pragma once
// The attribute mechanism: a settings class states its JSON form once, as an ordered list of
// entries in a member template
//
//   template <class V> void visitAttributes(V& v)
//   {
//       v.attribute("slate", m_slate, 0);               // member, default when absent
//       v.requiredAttribute("name", m_name);            // absent: the read fails
//       v.optionalAttribute("note", m_note);            // absent: left as it is
//       v.accessorAttribute("width", getter, setter, 0);
//       v.propertyAttribute("showErrors", true);        // through the Qt property
//       v.propertyAttribute("tcSource", timecodeSourceNames, TimecodeSource(1)); // enum property
//       v.attribute("resolution", enumRef(m_resolution, resolutionNames), 4);    // int code by name
//   }
//
// (or a free visitAttributes(V&, T&) for a type that cannot have the member), and the same list
// writes the object (JsonAttributeWriter) and reads it back (JsonAttributeReader). The default
// of a nested object or container is a JSON value (QJsonObject{}, QJsonArray{}) that is read
// as if it had been found under the key. Child objects and list models may be held by pointer
// (v.attribute("wildcards", m_wildcards, QJsonArray())); a list model brings its own converters
// (writeJson, readJson), which may wrap a model reset or fall back to built-in rows.
//
// Nothing throws: each failure appends one line to the error list and clears the ok flag of
// the object being converted, which skips every later entry at every level. Reading applies
// values as it goes and undoes nothing; writing stores an object only when all of it was built.
//
// Loading a settings file is gentler (KeyByKeyLoading): a value that cannot be read is refused
// alone, with one log line naming the key, the value and why, and the rest of the file loads.
// An entry with a range (v.rangedPropertyAttribute("jogSensitive", 5, 1, 5)) refuses a value
// outside it, and a list with one entry outside it, the same way, whether a file is loading or
// not; the member keeps what it held.

#include "settings/JsonConverters.h"
#include "settings/LoadChecks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QVariant>

#include <type_traits>

class GlobalKeywordsModel;

// While one lives on the thread, a key whose value cannot be read is refused alone rather than
// failing its object: the settings files (projects, global settings, a project sent by a peer)
// are read under one, so that one bad value costs that value and not the file.
class KeyByKeyLoading {
public:
    KeyByKeyLoading();
    ~KeyByKeyLoading();
    KeyByKeyLoading(const KeyByKeyLoading&) = delete;
    KeyByKeyLoading& operator=(const KeyByKeyLoading&) = delete;

    static bool active();
};

// A default given as a JSON value: read as if found under the key.
template <class D>
constexpr bool isJsonDefault = std::is_same_v<D, QJsonValue> || std::is_same_v<D, QJsonArray> ||
                               std::is_same_v<D, QJsonObject>;

// The object arrays of JsonContainers.h, std::vector<T*>: a read fills the objects the owner
// made, and the file's entries past them are dropped.
template <class T>
concept ObjectArray = requires {
    typename T::value_type;
    requires std::is_pointer_v<typename T::value_type>;
};

// The value kind of a property entry, taken from its default ("text" is a QString).
template <class D>
using PropertyKind = std::conditional_t<std::is_convertible_v<const D&, const char*>, QString, std::decay_t<D>>;

class JsonAttributeWriter {
public:
    JsonAttributeWriter(QJsonObject& object, bool& ok, QStringList& errors, QObject* target)
        : m_object(object), m_ok(ok), m_errors(errors), m_target(target)
    {
    }

    template <class T, class D>
    void attribute(const char* key, const T& member, const D&)
    {
        write(key, member);
    }
    template <class T>
    void requiredAttribute(const char* key, const T& member)
    {
        write(key, member);
    }
    template <class T>
    void optionalAttribute(const char* key, const T& member)
    {
        write(key, member);
    }
    template <class Getter, class Setter, class D>
    void accessorAttribute(const char* key, Getter getter, Setter, const D&)
    {
        if (m_ok)
            write(key, getter());
    }
    template <class D>
    void propertyAttribute(const char* key, const D&)
    {
        using Kind = PropertyKind<D>;
        QVariant value;
        if (convertProperty(key, qMetaTypeId<Kind>(), value))
            write(key, value.value<Kind>());
    }
    // An enumeration property (its type registered with Qt) stored by its name in `table`.
    template <class E>
    void propertyAttribute(const char* key, const EnumNameTable& table, E)
    {
        QVariant value;
        if (!convertProperty(key, qMetaTypeId<E>(), value))
            return;
        int32_t code = static_cast<int32_t>(value.value<E>());
        write(key, enumRef(code, table));
    }

    template <class D>
    void listPropertyAttribute(const char* key, const D& fallback, size_t)
    {
        propertyAttribute(key, fallback);
    }
    template <class D>
    void rangedPropertyAttribute(const char* key, const D& fallback, int64_t, int64_t)
    {
        propertyAttribute(key, fallback);
    }

    // The JSON form of a keyword list: {"keywords": [{"keyword", "selected"}...]}.
    static bool writeGlobalKeywords(const GlobalKeywordsModel& list, QJsonValue& out, QStringList& errors);

private:
    // Reads the target's property into `value` converted to `metaType`; false ends the entry.
    bool convertProperty(const char* key, int metaType, QVariant& value);
    bool claimKey(const char* key);
    void failEntry(const char* key);

    template <class T>
    void write(const char* key, const T& value)
    {
        if (!claimKey(key))
            return;
        QJsonValue json;
        if (toJsonValue(json, value, m_errors))
            m_object.insert(QLatin1String(key), json);
        else
            failEntry(key);
    }

    QJsonObject& m_object;
    bool& m_ok;
    QStringList& m_errors;
    QObject* m_target;
};

class JsonAttributeReader {
public:
    JsonAttributeReader(const QJsonObject& object, bool& ok, QStringList& errors, QObject* target)
        : m_object(object), m_ok(ok), m_errors(errors), m_target(target)
    {
    }

    template <class T, class D>
    void attribute(const char* key, T&& member, const D& fallback)
    {
        if (!m_ok)
            return;
        const auto found = m_object.find(QLatin1String(key));
        if (found != m_object.end())
            read(key, found.value(), member);
        else if constexpr (isJsonDefault<D>)
            read(key, QJsonValue(fallback), member);
        else
            assignDefault(member, fallback);
    }
    template <class T>
    void requiredAttribute(const char* key, T&& member)
    {
        if (!m_ok)
            return;
        const auto found = m_object.find(QLatin1String(key));
        if (found == m_object.end()) {
            m_errors << QStringLiteral("JSON object has no attribute '%1'").arg(QLatin1String(key));
            m_ok = false;
            return;
        }
        read(key, found.value(), member);
    }
    template <class T>
    void optionalAttribute(const char* key, T&& member)
    {
        if (!m_ok)
            return;
        const auto found = m_object.find(QLatin1String(key));
        if (found != m_object.end())
            read(key, found.value(), member);
    }
    template <class Getter, class Setter, class D>
    void accessorAttribute(const char* key, Getter, Setter setter, const D& fallback)
    {
        using Kind = std::decay_t<std::invoke_result_t<Getter>>;
        Kind value{};
        if (readOrDefault(key, value, fallback))
            setter(value);
    }
    template <class D>
    void propertyAttribute(const char* key, const D& fallback)
    {
        PropertyKind<D> value{};
        if (readOrDefault(key, value, fallback))
            setProperty(key, QVariant::fromValue(value));
    }
    template <class E>
    void propertyAttribute(const char* key, const EnumNameTable& table, E fallback)
    {
        E value = fallback;
        auto ref = enumRef(value, table);
        if (readOrDefault(key, ref, fallback))
            setProperty(key, QVariant::fromValue(value));
    }

    // A property holding a list of which a file's entries past `limit` are dropped unread.
    template <class D>
    void listPropertyAttribute(const char* key, const D& fallback, size_t limit)
    {
        if (!m_ok)
            return;
        PropertyKind<D> value = fallback;
        const auto found = m_object.find(QLatin1String(key));
        if (found == m_object.end() || read(key, firstEntries(key, found.value(), limit), value))
            setProperty(key, QVariant::fromValue(value));
    }

    // A number property, or a list of numbers, whose values must lie in [low, high].
    template <class D>
    void rangedPropertyAttribute(const char* key, const D& fallback, int64_t low, int64_t high)
    {
        PropertyKind<D> value = fallback;
        if (readOrDefault(key, value, fallback) && acceptLoadedValues(key, value, low, high))
            setProperty(key, QVariant::fromValue(value));
    }

    // After a property was set: appends "Can't set value for '%1'" when that failed.
    bool checkPropertySet(const char* key);

    // The keyword list read from its JSON form; false (and the list untouched) on failure.
    static bool readGlobalKeywords(const QJsonValue& value, GlobalKeywordsModel& list, QStringList& errors);
    // readGlobalKeywords inside a model reset; a failure refills the list with its defaults.
    static bool readGlobalKeywordsModel(const QJsonValue& value, GlobalKeywordsModel& list, QStringList& errors);

private:
    void failEntry(const char* key);
    // Under KeyByKeyLoading: logs the key, its value and the error lines from `firstError` on,
    // which it takes off the list.
    void refuseEntry(const char* key, const QJsonValue& value, qsizetype firstError);
    void setProperty(const char* key, const QVariant& value);

    // An array's first `limit` entries; the others are counted in one log line.
    static QJsonValue firstEntries(const char* key, const QJsonValue& value, size_t limit);

    template <class T>
    bool read(const char* key, const QJsonValue& value, T&& member)
    {
        const qsizetype firstError = m_errors.size();
        bool converted = false;
        if constexpr (ObjectArray<std::decay_t<T>>)
            converted = fromJsonValue(firstEntries(key, value, member.size()), member, m_errors);
        else
            converted = fromJsonValue(value, member, m_errors);
        if (converted)
            return true;
        if (KeyByKeyLoading::active())
            refuseEntry(key, value, firstError);
        else
            failEntry(key);
        return false;
    }
    // The value under the key converted into `value`, or the default when the key is absent.
    template <class T, class D>
    bool readOrDefault(const char* key, T&& value, const D& fallback)
    {
        if (!m_ok)
            return false;
        const auto found = m_object.find(QLatin1String(key));
        if (found != m_object.end())
            return read(key, found.value(), value);
        if constexpr (isJsonDefault<D>)
            return read(key, QJsonValue(fallback), value);
        assignDefault(value, fallback);
        return true;
    }

    const QJsonObject& m_object;
    bool& m_ok;
    QStringList& m_errors;
    QObject* m_target;
};

// The scope of one object being written: the object is stored into `output` when the scope
// ends, and only if every entry succeeded.
class JsonObjectWriter {
public:
    JsonObjectWriter(QJsonValue& output, QStringList& errors) : m_output(output), m_errors(errors) {}
    ~JsonObjectWriter()
    {
        if (m_ok)
            m_output = m_object;
    }
    JsonObjectWriter(const JsonObjectWriter&) = delete;
    JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;

    JsonAttributeWriter visitor(QObject* target) { return {m_object, m_ok, m_errors, target}; }
    bool ok() const { return m_ok; }

private:
    QJsonValue& m_output;
    QStringList& m_errors;
    QJsonObject m_object;
    bool m_ok = true;
};

// The scope of one object being read; a value that is not an object fails without a line.
class JsonObjectReader {
public:
    JsonObjectReader(const QJsonValue& input, QStringList& errors)
        : m_object(input.toObject()), m_ok(input.isObject()), m_errors(errors)
    {
    }
    JsonObjectReader(const JsonObjectReader&) = delete;
    JsonObjectReader& operator=(const JsonObjectReader&) = delete;

    JsonAttributeReader visitor(QObject* target) { return {m_object, m_ok, m_errors, target}; }
    bool ok() const { return m_ok; }

private:
    QJsonObject m_object;
    bool m_ok;
    QStringList& m_errors;
};

// The JSON form of a size: {"width", "height"}, each 0 when absent.
template <class V>
void visitAttributes(V& v, QSize& size)
{
    v.accessorAttribute("width", [&] { return size.width(); }, [&](int width) { size.setWidth(width); }, 0);
    v.accessorAttribute("height", [&] { return size.height(); }, [&](int height) { size.setHeight(height); }, 0);
}

// A type with an attribute list, as a member or as a free visitAttributes.
template <class T>
concept SettingsObject = requires(T& object, JsonAttributeReader& reader, JsonAttributeWriter& writer) {
    object.visitAttributes(reader);
    object.visitAttributes(writer);
} || requires(T& object, JsonAttributeReader& reader, JsonAttributeWriter& writer) {
    visitAttributes(reader, object);
    visitAttributes(writer, object);
};

// A list model with converters of its own (whose reading may wrap a model reset or fall
// back to built-in rows); it stands in an attribute list like any other kind.
template <class T>
concept JsonListModel = requires(T& model, const T& constModel, QJsonValue& out, const QJsonValue& in,
                                 QStringList& errors) {
    { constModel.writeJson(out, errors) } -> std::same_as<bool>;
    { model.readJson(in, errors) } -> std::same_as<bool>;
};

template <class V, class T>
void runAttributes(V& visitor, T& object)
{
    if constexpr (requires { object.visitAttributes(visitor); })
        object.visitAttributes(visitor);
    else
        visitAttributes(visitor, object);
}

template <class T>
QObject* attributeTarget(T& object)
{
    if constexpr (std::is_base_of_v<QObject, T>)
        return &object;
    else
        return nullptr;
}

// Runs an object's attribute list in a scope of its own. The writer only reads the object;
// the list is one non-const member template for both directions, hence the cast.
template <class T>
bool writeAttributes(QJsonValue& out, const T& object, QStringList& errors)
{
    T& source = const_cast<T&>(object);
    JsonObjectWriter scope(out, errors);
    JsonAttributeWriter writer = scope.visitor(attributeTarget(source));
    runAttributes(writer, source);
    return scope.ok();
}

template <class T>
bool readAttributes(const QJsonValue& in, T& object, QStringList& errors)
{
    JsonObjectReader scope(in, errors);
    JsonAttributeReader reader = scope.visitor(attributeTarget(object));
    runAttributes(reader, object);
    return scope.ok();
}

template <class T>
    requires SettingsObject<T> && (!JsonListModel<T>)
bool toJsonValue(QJsonValue& out, const T& object, QStringList& errors)
{
    return writeAttributes(out, object, errors);
}

template <class T>
    requires SettingsObject<T> && (!JsonListModel<T>)
bool fromJsonValue(const QJsonValue& in, T& object, QStringList& errors)
{
    return readAttributes(in, object, errors);
}

template <JsonListModel T>
bool toJsonValue(QJsonValue& out, const T& model, QStringList& errors)
{
    return model.writeJson(out, errors);
}

template <JsonListModel T>
bool fromJsonValue(const QJsonValue& in, T& model, QStringList& errors)
{
    return model.readJson(in, errors);
}

// A child object held by pointer; a missing child fails without a line of its own.
template <class T>
    requires SettingsObject<T> || JsonListModel<T>
bool toJsonValue(QJsonValue& out, T* const& object, QStringList& errors)
{
    return object && toJsonValue(out, *object, errors);
}

template <class T>
    requires SettingsObject<T> || JsonListModel<T>
bool fromJsonValue(const QJsonValue& in, T* const& object, QStringList& errors)
{
    return object && fromJsonValue(in, *object, errors);
}
