#include "utils/Prefs.h"

#include <QSettings>

std::unique_ptr<QSettings> openPrefsIni()
{
    auto settings = std::make_unique<QSettings>(QStringLiteral("prefs.ini"), QSettings::IniFormat);
    // Hand-edited files on this system are UTF-8 (mount points, names); Qt's own escapes
    // read the same either way.
    settings->setIniCodec("UTF-8");
    return settings;
}

QString prefixedKey(const QString& prefix, const char* name)
{
    return prefix + QString::fromUtf8(name ? name : "");
}

QString prefsKey(const char* name)
{
    return prefixedKey(QStringLiteral("prefs/"), name);
}

int32_t readPrefsInt(const char* name, int32_t defaultValue)
{
    return openPrefsIni()->value(prefsKey(name), QVariant(defaultValue)).toInt();
}

void writePrefsInt(const char* name, int32_t value)
{
    openPrefsIni()->setValue(prefsKey(name), value);
}

bool readPrefsBool(const char* name, bool defaultValue)
{
    return openPrefsIni()->value(prefsKey(name), QVariant(defaultValue)).toBool();
}

void writePrefsBool(const char* name, bool value)
{
    openPrefsIni()->setValue(prefsKey(name), value);
}

std::string readPrefsString(const char* name)
{
    return openPrefsIni()->value(prefsKey(name), QString()).toString().toUtf8().toStdString();
}

QVariant readPrefsValue(const char* name, const QVariant& defaultValue)
{
    return openPrefsIni()->value(prefsKey(name), defaultValue);
}

void writePrefsValue(const char* name, const QVariant& value)
{
    openPrefsIni()->setValue(prefsKey(name), value);
}
