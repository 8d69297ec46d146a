/*
 * Carries the parts of the attribute writer and reader that need no template. Both work on an ok
 * flag held by the scope of the object being converted, so one failed entry stops the later ones.
 * A value that cannot be read ends in failEntry, which clears that flag, or in refuseEntry while a
 * KeyByKeyLoading lives, which leaves it alone.
 */
#include "settings/JsonAttributes.h"

#include "settings/LoadChecks.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>

namespace {

// "Can't convert <variant> to <type> (when parsing "<key>" )", built by Qt's debug stream.
QString propertyConversionError(const QVariant& value, int metaType, const char* key)
{
    QString text;
    QDebug(&text) << "Can't convert" << value << "to" << QMetaType::typeName(metaType) << "(when parsing"
                  << QString::fromLatin1(key) << ")";
    return text.trimmed();
}

// A depth rather than a flag, so that an inner scope ending leaves an outer one on the same thread
// active.
thread_local int keyByKeyLoads = 0;

// The value as the file holds it, cut short: a refused object or list can be long.
QString shortJsonText(const QJsonValue& value)
{
    // QJsonDocument holds only an array or object, so a plain value is wrapped: 5 prints as [5],
    // and losing the first and last character leaves 5.
    QString text;
    if (value.isArray() || value.isObject()) {
        const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
        text = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    } else if (value.isString())
        text = QLatin1Char('"') + value.toString() + QLatin1Char('"');
    else
        text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    constexpr int kLongest = 80;
    return text.size() > kLongest ? text.left(kLongest) + QStringLiteral("...") : text;
}

} // namespace

KeyByKeyLoading::KeyByKeyLoading() { ++keyByKeyLoads; }

KeyByKeyLoading::~KeyByKeyLoading() { --keyByKeyLoads; }

bool KeyByKeyLoading::active() { return keyByKeyLoads > 0; }

bool JsonAttributeWriter::convertProperty(const char* key, int metaType, QVariant& value)
{
    if (!m_ok)
        return false;
    value = m_target ? m_target->property(key) : QVariant();
    const QVariant original = value; // a failed conversion clears the variant
    if (value.convert(metaType))
        return true;
    m_errors << propertyConversionError(original, metaType, key);
    m_ok = false;
    return false;
}

bool JsonAttributeWriter::claimKey(const char* key)
{
    if (!m_ok)
        return false;
    // A second insert would silently replace the first value.
    if (!m_object.contains(QLatin1String(key)))
        return true;
    m_errors << QStringLiteral("Duplicate attribute '%1'").arg(QLatin1String(key));
    m_ok = false;
    return false;
}

void JsonAttributeWriter::failEntry(const char* key)
{
    m_errors << QStringLiteral("Can't generate JSON for attribute '%1'").arg(QLatin1String(key));
    m_ok = false;
}

bool JsonAttributeReader::checkPropertySet(const char* key)
{
    if (!m_ok)
        m_errors << QStringLiteral("Can't set value for '%1'").arg(QLatin1String(key));
    return m_ok;
}

void JsonAttributeReader::failEntry(const char* key)
{
    m_errors << QStringLiteral("Can't parse attribute '%1'").arg(QLatin1String(key));
    m_ok = false;
}

void JsonAttributeReader::refuseEntry(const char* key, const QJsonValue& value, qsizetype firstError)
{
    // With 3 lines in the list before the read and 5 after, the last two become the reason and are
    // removed; m_ok is not touched, so later entries still load.
    QString why = m_errors.mid(firstError).join(QStringLiteral("; "));
    while (m_errors.size() > firstError)
        m_errors.removeLast();
    if (why.isEmpty())
        why = QStringLiteral("a value of another kind");
    refuseUnreadableValue(key, shortJsonText(value), why);
}

void JsonAttributeReader::setProperty(const char* key, const QVariant& value)
{
    // Callers come here only while m_ok is true, so assigning it hides no earlier failure.
    m_ok = m_target && m_target->setProperty(key, value);
    checkPropertySet(key);
}

QJsonValue JsonAttributeReader::firstEntries(const char* key, const QJsonValue& value, size_t limit)
{
    // A value that is no array passes through for the converter to judge; 6 entries with limit 4
    // report 2 dropped and keep indexes 0 to 3.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || size_t(array.size()) <= limit)
        return value;
    reportDroppedEntries(key, size_t(array.size()) - limit, limit);
    QJsonArray first;
    for (int i = 0; i < int(limit); ++i)
        first.append(array[i]);
    return first;
}
