#include "utils/Prefs.h"

#include <QSettings>

#include <mutex>
#include <string>

std::unique_ptr<QSettings> openPrefsIni()
{
    auto settings = std::make_unique<QSettings>(QStringLiteral("prefs.ini"), QSettings::IniFormat);
    // Hand-edited files on this system are UTF-8 (mount points, names); Qt's own escapes
    // read the same either way.
    settings->setIniCodec("UTF-8");
    return settings;
}

namespace {

// Every read and write through these helpers opens prefs.ini under one lock of ours. Qt shares
// the parsed file between QSettings objects under its own futex-based lock, which the thread
// checker cannot see; engine threads that read their cached switches for the first time at the
// same moment are then ordered by a lock it can.
// One lock for every helper: a static inside the template would be one per instantiation.
std::mutex& prefsLock()
{
    static std::mutex lock;
    return lock;
}

template <typename Use>
auto withPrefsIni(Use use)
{
    const std::lock_guard hold(prefsLock());
    return use(*openPrefsIni());
}

// Number 0 names the key without a suffix: the playback-gang key of the first channel.
std::string channelKeyName(const char* name, int channelNumber)
{
    return channelNumber == 0 ? std::string(name) : std::string(name) + '_' + std::to_string(channelNumber);
}

} // namespace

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
    return withPrefsIni([&](QSettings& ini) { return ini.value(prefsKey(name), QVariant(defaultValue)).toInt(); });
}

void writePrefsInt(const char* name, int32_t value)
{
    withPrefsIni([&](QSettings& ini) { ini.setValue(prefsKey(name), value); });
}

int32_t readChannelPrefsInt(const char* name, int channelNumber, int32_t defaultValue)
{
    return readPrefsInt(channelKeyName(name, channelNumber).c_str(), defaultValue);
}

void writeChannelPrefsInt(const char* name, int channelNumber, int32_t value)
{
    writePrefsInt(channelKeyName(name, channelNumber).c_str(), value);
}

bool readPrefsBool(const char* name, bool defaultValue)
{
    return withPrefsIni([&](QSettings& ini) { return ini.value(prefsKey(name), QVariant(defaultValue)).toBool(); });
}

void writePrefsBool(const char* name, bool value)
{
    withPrefsIni([&](QSettings& ini) { ini.setValue(prefsKey(name), value); });
}

std::string readPrefsString(const char* name)
{
    return withPrefsIni(
        [&](QSettings& ini) { return ini.value(prefsKey(name), QString()).toString().toUtf8().toStdString(); });
}

QVariant readPrefsValue(const char* name, const QVariant& defaultValue)
{
    return withPrefsIni([&](QSettings& ini) { return ini.value(prefsKey(name), defaultValue); });
}

void writePrefsValue(const char* name, const QVariant& value)
{
    withPrefsIni([&](QSettings& ini) { ini.setValue(prefsKey(name), value); });
}
