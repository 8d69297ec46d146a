/*
 * Checks the shape of a JSON array before the container templates index into it, and gives
 * QStringList its converters.
 */
#include "settings/JsonContainers.h"

bool expectJsonArray(const QJsonValue& value, QStringList& errors)
{
    if (value.isArray())
        return true;
    errors << QStringLiteral("Array expected instead of ") + jsonDebugText(value);
    return false;
}

bool expectJsonArrayOfSize(const QJsonValue& value, size_t n, QStringList& errors)
{
    if (!value.isArray()) {
        errors << QStringLiteral("Array expected");
        return false;
    }
    // With n = 4, three items give "Invalid array size 3 - expected 4".
    const int size = value.toArray().size();
    if (size_t(size) == n)
        return true;
    errors << QStringLiteral("Invalid array size %1 - expected %2").arg(size).arg(n);
    return false;
}

bool expectJsonPair(const QJsonValue& value, QStringList& errors)
{
    // The failed check has already appended its line, so none is added here.
    if (!expectJsonArray(value, errors))
        return false;
    const int size = value.toArray().size();
    if (size == 2)
        return true;
    errors << QStringLiteral("Expected array of size 2, actual size is %1").arg(size);
    return false;
}

bool toJsonValue(QJsonValue& out, const QStringList& list, QStringList& errors)
{
    return writeJsonArray(out, list, errors);
}

// Goes through readRecordList, so an item that fails to convert leaves the old list whole, even
// when earlier items were read.
bool fromJsonValue(const QJsonValue& in, QStringList& list, QStringList& errors)
{
    return readRecordList(in, list, errors);
}
