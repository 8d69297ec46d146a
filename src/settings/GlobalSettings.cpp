/*
 * Loads, saves and exports the installation-wide wildcards. Reading and writing JSON both go
 * through visitAttributes, so the two share one description of the file. After construction a
 * change signal from the wildcards saves the file and is passed on as settingsChanged. Conversion
 * errors are gathered as lines and logged rather than returned to the caller.
 */
#include "settings/GlobalSettings.h"

#include "settings/JsonAttributes.h"
#include "settings/JsonSettingsFile.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include <QDir>
#include <QFileInfo>

GlobalSettings::GlobalSettings(QObject* parent, const QString& filePath)
    : QObject(parent), m_filePath(filePath), m_wildcards(new WildcardSettings(this))
{
    loadSettings();
    // Slots run in the order they were connected, so the file is saved before settingsChanged
    // reaches its listeners.
    connect(m_wildcards, &WildcardSettings::settingsChanged, this, &GlobalSettings::saveSettings);
    connect(m_wildcards, &WildcardSettings::settingsChanged, this, &GlobalSettings::settingsChanged);
}

QString GlobalSettings::defaultFilePath()
{
    return QDir::currentPath() + QLatin1String("/projects/global_settings.json");
}

void GlobalSettings::loadSettings()
{
    // A first start writes the defaults, so that a missing file is told of once, not at every
    // start.
    if (!QFileInfo::exists(m_filePath)) {
        TSY_LOG_ITEMS("No global settings in", m_filePath, "yet: writing the defaults");
        saveSettings();
        return;
    }
    bool parsed = false;
    const QJsonObject object = readJsonObjectFile(m_filePath, &parsed);
    if (!parsed)
        keepUnusableFile(m_filePath, "global settings");
    QStringList errors;
    const KeyByKeyLoading keyByKey;
    if (!fromJsonValue(QJsonValue(object), *this, errors)) {
        TSY_LOG_ERRORS(debugItems("Can't convert JSON from", m_filePath, "to project settings:\n"), errors);
        keepUnusableFile(m_filePath, "global settings");
    }
}

void GlobalSettings::saveSettings()
{
    QJsonValue json;
    QStringList errors;
    // Converted in full before the file is touched, so a failure here leaves the file on disk
    // alone.
    if (!toJsonValue(json, *this, errors)) {
        TSY_LOG_ERRORS(QStringLiteral("Can't convert project settings to JSON:\n"), errors);
        return;
    }
    // On a first start the folder is not there yet.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    saveJsonObjectFile(m_filePath, json.toObject());
}

void GlobalSettings::setWildcards(WildcardSettings* other)
{
    if (!other)
        return;
    m_wildcards->setWildcardData(other->wildcardData());
    saveSettings();
}

void GlobalSettings::saveToXml()
{
    // Just the last five characters are swapped, so a ".json" inside a folder name stays.
    QString xmlPath = m_filePath;
    if (xmlPath.endsWith(QLatin1String(".json")))
        xmlPath.replace(xmlPath.size() - 5, 5, QLatin1String(".xml"));
    XmlDocument document;
    m_wildcards->writeXml(xmlAddChild(document.addTopElement("tessaray"), "global_settings"));
    if (!document.saveFile(xmlPath))
        TSY_LOG_ITEMS("Can't write", xmlPath);
}
