#include "settings/JsonAttributes.h"

#include "settings/LoadChecks.h"

#include <QDebug>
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

} // namespace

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

void JsonAttributeReader::setProperty(const char* key, const QVariant& value)
{
    m_ok = m_target && m_target->setProperty(key, value);
    checkPropertySet(key);
}

QJsonValue JsonAttributeReader::firstEntries(const char* key, const QJsonValue& value, size_t limit)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || size_t(array.size()) <= limit)
        return value;
    reportDroppedEntries(key, size_t(array.size()) - limit, limit);
    QJsonArray first;
    for (int i = 0; i < int(limit); ++i)
        first.append(array[i]);
    return first;
}
