/*
 * Moves a project between its settings tree and the disk in one of two formats, chosen by the
 * suffix of the path. The JSON way converts the tree as a whole and keeps the password in a file
 * beside it; the XML way goes through readProjectXml and writeProjectXml and touches no
 * credentials file here. Details of a failure go to the log, so callers get just a bool.
 * loadFromJsonString fills the same tree from text, without a file.
 */
#include "settings/ProjectFile.h"

#include "settings/AtomicSave.h"
#include "settings/GlobalSettings.h"
#include "settings/JsonSettingsFile.h"
#include "settings/NewProjectDefaults.h"
#include "settings/ProjectSettings.h"
#include "settings/ProjectXml.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"
#include "utils/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

void loadPassword(ProjectSettings& project, const QString& path, const QJsonObject& object)
{
    // The key counts, not its content: even an empty password in the project file keeps the
    // credentials file from being read.
    if (object.value(QLatin1String("interplaSettings")).toObject().contains(QLatin1String("password")))
        return; // an older file's own password
    QFile file(projectCredentialsPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Every byte the file holds: Qt's conversion of a whole byte array stops at a zero byte.
    const QByteArray password = file.readAll();
    project.interplaySettings()->setPassword(QString::fromUtf8(password.constData(), int(password.size())));
}

bool savePassword(const ProjectSettings& project, const QString& path)
{
    const QString credentials = projectCredentialsPath(path);
    QString error;
    const QByteArray password = project.interplaySettings()->password().toUtf8();
    if (saveFileAtomically(credentials, password, &error, true) == SaveResult::Saved)
        return true;
    TSY_LOG_ITEMS("Can't write", credentials, ":", error);
    return false;
}

} // namespace

QString projectCredentialsPath(const QString& path)
{
    const QFileInfo info(path);
    // completeBaseName drops just the last suffix, so "show.v2.json" gives "show.v2.credentials".
    // A ".json" and an ".xml" file of the same name share one credentials file.
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".credentials"));
}

QString projectSettingsPath(const std::string& syscfg, const std::string& name, bool allowXml)
{
    // Checked before the path is put together, because a separator or ".." in either part could
    // lead out of the projects folder.
    if (!isSafeNameComponent(syscfg) || !isSafeNameComponent(name)) {
        TSY_LOG_ITEMS("Refused the project", QString::fromStdString(name), "of mode", QString::fromStdString(syscfg),
                      ": not a plain name");
        return {};
    }
    // Both names go into one arg call, which fills the places in a single pass: a "%2" inside the
    // mode is not replaced in turn.
    const QString stem = QDir::currentPath() + QStringLiteral("/projects/%1/%2")
                                                   .arg(QString::fromStdString(syscfg), QString::fromStdString(name));
    const QString json = stem + QLatin1String(".json");
    const QString xml = stem + QLatin1String(".xml");
    // The JSON file wins when both exist, and its path is also the answer when neither does, so a
    // new project is saved as JSON.
    return allowXml && !QFileInfo::exists(json) && QFileInfo::exists(xml) ? xml : json;
}

bool loadFrom(ProjectSettings& project, const QString& path)
{
    TSY_LOG_ITEMS("loading project from", path);
    if (!hasSuffix(path, "json")) {
        XmlDocument document;
        const bool loaded = document.loadFile(path);
        readProjectXml(project, xmlPath(document.root(), "tessaray/project"));
        return loaded;
    }
    bool parsed = false;
    const QJsonObject object = readJsonObjectFile(path, &parsed);
    QStringList errors;
    // Key by key loading lasts as long as this object lives, so it has to stand before the
    // conversion and in the same scope.
    const KeyByKeyLoading keyByKey;
    const bool converted = fromJsonValue(QJsonValue(object), project, errors);
    if (!converted)
        TSY_LOG_ERRORS(debugItems("Can't convert JSON from", path, "to project settings:\n"), errors);
    // Runs after the conversion, so that converting the interplay settings cannot overwrite the
    // password read here.
    loadPassword(project, path, object);
    if (parsed && converted)
        return true;
    keepUnusableFile(path, "project");
    return false;
}

bool loadProjectOrDefaults(ProjectSettings& project, const QString& path)
{
    if (loadFrom(project, path))
        return true;
    applyNewProjectDefaults(project);
    return false;
}

bool saveTo(ProjectSettings& project, const QString& path)
{
    TSY_LOG_ITEMS("saving project to", path);
    if (hasSuffix(path, "xml")) {
        XmlDocument document;
        writeProjectXml(project, xmlAddChild(document.addTopElement("tessaray"), "project"));
        if (document.saveFile(path))
            return true;
        TSY_LOG_ITEMS("Can't write", path);
        return false;
    }
    QJsonValue json;
    QStringList errors;
    if (!toJsonValue(json, project, errors)) {
        TSY_LOG_ERRORS(QStringLiteral("Can't convert project settings to JSON:\n"), errors);
        return false;
    }
    // The password is written only once the project file is. A failure of either gives false, in
    // the second case with the new project file already in place.
    return saveJsonObjectFile(path, json.toObject()) && savePassword(project, path);
}

bool loadFromJsonString(ProjectSettings& project, GlobalSettings& global, const QString& text)
{
    TSY_LOG_ITEMS("loading project from JSON string");
    QJsonObject object;
    QString reason;
    // Text that is not an object returns here, before either settings tree is touched.
    if (!parseJsonObject(text.toUtf8(), object, reason)) {
        TSY_LOG_ITEMS("Can't parse string as JSON object:", reason);
        return false;
    }
    QStringList errors;
    const KeyByKeyLoading keyByKey;
    if (!fromJsonValue(QJsonValue(object), project, errors)) {
        TSY_LOG_ERRORS(QStringLiteral("Can't convert JSON string to project settings:\n"), errors);
        return false;
    }
    // A missing "global_settings" arrives as an empty object and is converted like any other.
    if (!fromJsonValue(QJsonValue(object.value(QLatin1String("global_settings")).toObject()), global, errors)) {
        TSY_LOG_ERRORS(QStringLiteral("Can't convert JSON string to global project settings:\n"), errors);
        return false;
    }
    return true;
}
