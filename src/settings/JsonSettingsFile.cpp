#include "settings/JsonSettingsFile.h"

#include "settings/AtomicSave.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

bool parseJsonObject(const QByteArray& bytes, QJsonObject& object, QString& reason)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isObject()) {
        object = document.object();
        return true;
    }
    reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                           : QStringLiteral("JSON object expected");
    return false;
}

QJsonObject readJsonObjectFile(const QString& path, bool* parsed)
{
    if (parsed)
        *parsed = false;
    // Missing on a first start: one line, not the three of an open, a read and a parse that fail.
    if (!QFileInfo::exists(path)) {
        TSY_LOG_ITEMS("No file", path);
        return {};
    }
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!opened)
        TSY_LOG_ITEMS("Can't open", path, ":", file.errorString());
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError)
        TSY_LOG_ITEMS("Can't read", path, ":", file.errorString());

    QJsonObject object;
    QString reason;
    const bool isObject = parseJsonObject(bytes, object, reason);
    if (parsed)
        *parsed = isObject;
    if (!isObject)
        TSY_LOG_ITEMS("Can't parse", path, "as JSON object:", reason);
    return object;
}

bool saveJsonObjectFile(const QString& path, const QJsonObject& object)
{
    QString error;
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    switch (saveFileAtomically(path, bytes, &error)) {
    case SaveResult::Saved:
        return true;
    case SaveResult::OpenFailed:
        TSY_LOG_ITEMS("Can't open", path, ":", error);
        break;
    case SaveResult::WriteFailed:
        TSY_LOG_ITEMS("Can't write JSON to", path, ":", error);
        break;
    }
    return false;
}

void keepUnusableFile(const QString& path, const char* what)
{
    // An absent or empty file holds nothing worth keeping.
    if (QFileInfo(path).size() <= 0)
        return;
    const QString keptPath = path + QLatin1String(".bad");
    QFile::remove(keptPath);
    if (QFile::copy(path, keptPath))
        TSY_LOG_ITEMS("Kept the unusable", what, "as", keptPath);
    else
        TSY_LOG_ITEMS("Can't keep the unusable", what, "as", keptPath);
}
