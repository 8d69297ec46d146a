#pragma once
// Where a project would check finished recordings in to the asset service: the switch, the
// multi-resolution proxy switch, the folder, the service address and the login. Check-in is not
// available on this system, so `enabled` always reads false.
//
// The password never goes into the project file (the project file keeps it in an owner-only
// credentials file beside itself); an older project file that holds one is still read. A
// project without a stored password gets the default one, a prefs.ini setting.

#include "settings/JsonAttributes.h"

#include <QObject>
#include <QString>

#include <type_traits>

class InterplaySettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool multiResProxy READ multiResProxy WRITE setMultiResProxy NOTIFY multiResProxyChanged)
    Q_PROPERTY(QString uri READ uri WRITE setUri NOTIFY uriChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    explicit InterplaySettings(QObject* parent = nullptr);

    bool available() const { return false; }
    bool enabled() const { return false; }
    void setEnabled(bool enabled);
    bool multiResProxy() const { return m_multiResProxy; }
    void setMultiResProxy(bool on);
    QString uri() const { return m_uri; }
    void setUri(const QString& uri);
    QString username() const { return m_username; }
    void setUsername(const QString& username);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString url() const { return m_url; }
    void setUrl(const QString& url);

    // prefs.ini "interplay_default_password"; the built-in value when it is not set.
    static QString defaultPassword();

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("multiResProxy", false);
        v.propertyAttribute("uri", "Workgroup/path");
        v.propertyAttribute("url", "http://localhost/services");
        v.propertyAttribute("username", "User");
        if constexpr (std::is_same_v<V, JsonAttributeReader>)
            v.propertyAttribute("password", defaultPassword());
    }

signals:
    void uriChanged();
    void usernameChanged();
    void passwordChanged();
    void urlChanged();
    void enabledChanged();
    void multiResProxyChanged();
    void settingsChanged();

private:
    bool m_enabled = false;
    bool m_multiResProxy = false;
    QString m_uri;
    QString m_username;
    QString m_password;
    QString m_url;
};
