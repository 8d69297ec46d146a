#include "settings/JsonConverters.h"

#include <QDebug>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

template <class T>
QString debugText(const T& value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

bool expectNumber(const QJsonValue& value, QStringList& errors)
{
    if (value.isDouble())
        return true;
    errors << QStringLiteral("Number expected instead of ") + jsonDebugText(value);
    return false;
}

// A JSON number in [low, high] (bounds included), cut toward zero.
template <class T>
bool jsonToIntegral(const QJsonValue& value, T& out, QStringList& errors)
{
    if (!expectNumber(value, errors))
        return false;
    const double number = value.toDouble();
    if (!(number >= double(std::numeric_limits<T>::min()) && number <= double(std::numeric_limits<T>::max()))) {
        errors << QStringLiteral("Number conversion failed for ") + jsonDebugText(number);
        return false;
    }
    out = static_cast<T>(std::trunc(number));
    return true;
}

} // namespace

QString jsonDebugText(const QJsonValue& value)
{
    return debugText(value);
}

QString jsonDebugText(double number)
{
    return debugText(number);
}

bool jsonToInt(const QJsonValue& value, int32_t& out, QStringList& errors)
{
    return jsonToIntegral(value, out, errors);
}

bool jsonToUInt(const QJsonValue& value, uint32_t& out, QStringList& errors)
{
    return jsonToIntegral(value, out, errors);
}

bool jsonToUInt16(const QJsonValue& value, uint16_t& out, QStringList& errors)
{
    return jsonToIntegral(value, out, errors);
}

bool jsonToInt8(const QJsonValue& value, int8_t& out, QStringList& errors)
{
    return jsonToIntegral(value, out, errors);
}

bool jsonToFloat(const QJsonValue& value, float& out, QStringList& errors)
{
    if (!expectNumber(value, errors))
        return false;
    const double number = value.toDouble();
    if (std::isfinite(number) && std::fabs(number) > double(FLT_MAX)) {
        errors << QStringLiteral("Number conversion failed for ") + jsonDebugText(number);
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool jsonToDouble(const QJsonValue& value, double& out, QStringList& errors)
{
    if (!expectNumber(value, errors))
        return false;
    out = value.toDouble();
    return true;
}

bool jsonToBool(const QJsonValue& value, bool& out, QStringList& errors)
{
    if (!value.isBool()) {
        errors << QStringLiteral("Boolean expected instead of ") + jsonDebugText(value);
        return false;
    }
    out = value.toBool();
    return true;
}

bool jsonToString(const QJsonValue& value, QString& out, QStringList& errors)
{
    if (!value.isString()) {
        errors << QStringLiteral("String expected instead of ") + jsonDebugText(value);
        return false;
    }
    out = value.toString();
    return true;
}

bool jsonToStdString(const QJsonValue& value, std::string& out, QStringList& errors)
{
    QString text;
    if (!jsonToString(value, text, errors))
        return false;
    out = text.toStdString();
    return true;
}

bool jsonToColor(const QJsonValue& value, QColor& out, QStringList&)
{
    if (!value.isString())
        return false;
    const QColor color(value.toString());
    if (!color.isValid())
        return false;
    out = color;
    return true;
}

bool jsonToEnum(const QJsonValue& value, int32_t& out, const EnumNameTable& table, QStringList& errors)
{
    std::string name;
    if (!jsonToStdString(value, name, errors))
        return false;
    const std::optional<int32_t> found = table.findByName(lowerCaseName(name));
    if (!found) {
        errors << QStringLiteral("Can't find enum value for string");
        return false;
    }
    out = *found;
    return true;
}

bool enumToJson(QJsonValue& out, int32_t value, const EnumNameTable& table, QStringList& errors)
{
    const std::string* name = table.findByValue(value);
    if (!name) {
        errors << QStringLiteral("Can't find string value for enum value");
        return false;
    }
    out = QString::fromStdString(*name);
    return true;
}

bool toJsonValue(QJsonValue& out, const QString& value, QStringList&)
{
    out = value;
    return true;
}

bool toJsonValue(QJsonValue& out, const std::string& value, QStringList&)
{
    out = QString::fromStdString(value);
    return true;
}

bool toJsonValue(QJsonValue& out, const QColor& value, QStringList&)
{
    out = value.name(QColor::HexArgb);
    return true;
}
