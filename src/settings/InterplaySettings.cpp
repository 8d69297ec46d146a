/*
 * Stores the group's settings along one path: each setter hands storeAndNotify the member, the new
 * value and that property's own signal. The constructor relays these signals into settingsChanged,
 * so an owner can watch one signal for the whole group. Reading a project reaches the setters by
 * way of the Qt properties that visitAttributes names.
 */
#include "settings/InterplaySettings.h"

#include "settings/StoreAndNotify.h"
#include "utils/Prefs.h"

InterplaySettings::InterplaySettings(QObject* parent) : QObject(parent)
{
    // A new property's signal must join this list, or its changes never reach settingsChanged.
    for (auto changed : {&InterplaySettings::uriChanged, &InterplaySettings::usernameChanged,
                         &InterplaySettings::passwordChanged, &InterplaySettings::urlChanged,
                         &InterplaySettings::enabledChanged, &InterplaySettings::multiResProxyChanged})
        connect(this, changed, this, &InterplaySettings::settingsChanged);
}

QString InterplaySettings::defaultPassword()
{
    return readPrefsValue("interplay_default_password", QStringLiteral("Tribunal")).toString();
}

void InterplaySettings::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &InterplaySettings::enabledChanged);
}

void InterplaySettings::setMultiResProxy(bool on)
{
    storeAndNotify(this, m_multiResProxy, on, &InterplaySettings::multiResProxyChanged);
}

void InterplaySettings::setUri(const QString& uri)
{
    storeAndNotify(this, m_uri, uri, &InterplaySettings::uriChanged);
}

void InterplaySettings::setUsername(const QString& username)
{
    storeAndNotify(this, m_username, username, &InterplaySettings::usernameChanged);
}

void InterplaySettings::setPassword(const QString& password)
{
    storeAndNotify(this, m_password, password, &InterplaySettings::passwordChanged);
}

void InterplaySettings::setUrl(const QString& url)
{
    storeAndNotify(this, m_url, url, &InterplaySettings::urlChanged);
}
