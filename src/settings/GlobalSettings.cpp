#include "settings/GlobalSettings.h"

#include "settings/AtomicSave.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "base/TessarayDbg.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// The items in the debug stream's form: separated by blanks, texts quoted.
template <class... Items>
QString debugItems(const Items&... items)
{
    QString text;
    {
        QDebug stream(&text);
        (stream << ... << items);
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

template <class... Items>
void logItems(const Items&... items)
{
    TSY_LOG("%s", debugItems(items...).toUtf8().constData());
}

QString joinedErrors(const QStringList& errors)
{
    return errors.join(QLatin1Char('\n'));
}

} // namespace

GlobalSettings::GlobalSettings(QObject* parent, const QString& filePath)
    : QObject(parent), m_filePath(filePath), m_wildcards(new WildcardSettings(this))
{
    loadSettings();
    connect(m_wildcards, &WildcardSettings::settingsChanged, this, &GlobalSettings::saveSettings);
    connect(m_wildcards, &WildcardSettings::settingsChanged, this, &GlobalSettings::settingsChanged);
}

QString GlobalSettings::defaultFilePath()
{
    return QDir::currentPath() + QLatin1String("/projects/global_settings.json");
}

void GlobalSettings::loadSettings()
{
    QFile file(m_filePath);
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!opened)
        logItems("Can't open", m_filePath, ":", file.errorString());
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError)
        logItems("Can't read", m_filePath, ":", file.errorString());

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject()) {
        const QString message = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                             : QStringLiteral("JSON object expected");
        logItems("Can't parse", m_filePath, "as JSON object:", message);
        keepUnusableFile();
    }
    QStringList errors;
    if (!fromJsonValue(QJsonValue(document.object()), *this, errors)) {
        const QString heading = debugItems("Can't convert JSON from", m_filePath, "to project settings:\n");
        TSY_LOG("%s%s", heading.toUtf8().constData(), joinedErrors(errors).toUtf8().constData());
        keepUnusableFile();
    }
}

void GlobalSettings::keepUnusableFile()
{
    // An absent or empty file holds nothing worth keeping.
    if (QFileInfo(m_filePath).size() <= 0)
        return;
    const QString keptPath = m_filePath + QLatin1String(".bad");
    QFile::remove(keptPath);
    if (QFile::copy(m_filePath, keptPath))
        logItems("Kept the unusable global settings as", keptPath);
    else
        logItems("Can't keep the unusable global settings as", keptPath);
}

void GlobalSettings::saveSettings()
{
    QJsonValue json;
    QStringList errors;
    if (!toJsonValue(json, *this, errors)) {
        TSY_LOG("Can't convert project settings to JSON:\n%s", joinedErrors(errors).toUtf8().constData());
        return;
    }
    QString error;
    const QByteArray bytes = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    switch (saveFileAtomically(m_filePath, bytes, &error)) {
    case SaveResult::Saved:
        break;
    case SaveResult::OpenFailed:
        logItems("Can't open", m_filePath, ":", error);
        break;
    case SaveResult::WriteFailed:
        logItems("Can't write JSON to", m_filePath, ":", error);
        break;
    }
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
    QString xmlPath = m_filePath;
    if (xmlPath.endsWith(QLatin1String(".json")))
        xmlPath.replace(xmlPath.size() - 5, 5, QLatin1String(".xml"));
    XmlDocument document;
    m_wildcards->writeXml(xmlAddChild(document.addTopElement("tessaray"), "global_settings"));
    if (!document.saveFile(xmlPath))
        logItems("Can't write", xmlPath);
}
