#pragma once
// The files that hold settings as one compact JSON object (the global settings, projects):
// reading that reports each trouble in the log and still gives an object to read defaults
// from, atomic saving, and keeping a file that could not be used aside before anything
// replaces it, so that a damaged file is never lost to the first save of defaults.

#include "base/TessarayDbg.h"

#include <QDebug>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// Logs the items in that form under the caller's source location.
#define TSY_LOG_ITEMS(...) TSY_LOG("%s", debugItems(__VA_ARGS__).toUtf8().constData())
// `heading` followed by the error lines, one per line.
#define TSY_LOG_ERRORS(heading, errors)                                                                               \
    TSY_LOG("%s%s", QString(heading).toUtf8().constData(), (errors).join(QLatin1Char('\n')).toUtf8().constData())

// The object the text holds; false with the parser's reason, or "JSON object expected" for
// valid JSON of another kind.
bool parseJsonObject(const QByteArray& bytes, QJsonObject& object, QString& reason);

// The object the file holds. A missing file logs "No file"; one that cannot be opened or read,
// or whose text is not a JSON object, logs "Can't open", "Can't read" or "Can't parse ... as
// JSON object:"; each gives an empty object; `parsed` tells whether the object came from the file.
QJsonObject readJsonObjectFile(const QString& path, bool* parsed = nullptr);

// The object as a compact document, saved atomically; "Can't open" or "Can't write JSON to"
// are logged on failure and the old file stays.
bool saveJsonObjectFile(const QString& path, const QJsonObject& object);

// Copies a file that is there but could not be used to "<path>.bad", logging `what`.
void keepUnusableFile(const QString& path, const char* what);
