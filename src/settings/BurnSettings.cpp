/*
 * Stores the switch, the place and the safe-area size common to burn-in elements, and translates
 * the place to and from its saved name. The name table serves both directions, with the enum value
 * as its index.
 */
#include "settings/BurnSettings.h"

#include "settings/JsonConverters.h"
#include "settings/StoreAndNotify.h"

#include <array>

namespace {

// The order must match QmlPosition: entry 4, "Center", is QmlCenter. Moving an entry would change
// the meaning of places already saved.
constexpr std::array<const char*, 9> kQmlPositionNames = {
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight",
};

} // namespace

BurnSettings::BurnSettings(const QString& name, const QString& shortName, QObject* parent)
    : QObject(parent), m_name(name), m_shortName(shortName)
{
}

void BurnSettings::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &BurnSettings::enabledChanged);
}

void BurnSettings::setPosition(int position)
{
    storeAndNotify(this, m_position, QmlPosition(position), &BurnSettings::positionChanged);
}

void BurnSettings::setSafe(int percent)
{
    if (percent >= MinSafe && percent <= MaxSafe)
        storeAndNotify(this, m_safe, percent, &BurnSettings::safeChanged);
}

bool toJsonValue(QJsonValue& out, BurnSettings::QmlPosition position, QStringList& errors)
{
    const int code = position;
    // Codes 0 to 8 pass; -1 or 9 adds an error and leaves the output untouched.
    if (code < 0 || size_t(code) >= kQmlPositionNames.size()) {
        errors << QStringLiteral("Enum value %1 too big, max. possible value is %2")
                      .arg(code)
                      .arg(kQmlPositionNames.size());
        return false;
    }
    out = QLatin1String(kQmlPositionNames[size_t(code)]);
    return true;
}

bool fromJsonValue(const QJsonValue& in, BurnSettings::QmlPosition& position, QStringList& errors)
{
    QString name;
    if (!jsonToString(in, name, errors))
        return false;
    // "BottomLeft" is found at index 6 and becomes QmlBottomLeft. The position is written only on
    // a match, so after an unknown name the caller still has its old value.
    for (size_t code = 0; code < kQmlPositionNames.size(); ++code) {
        if (name == QLatin1String(kQmlPositionNames[code])) {
            position = BurnSettings::QmlPosition(code);
            return true;
        }
    }
    errors << QStringLiteral("Unknown enum value '%1'").arg(name);
    return false;
}
