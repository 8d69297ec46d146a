/*
 * Reads a whole text file into a list of its non-empty lines.
 */
#include "settings/TextLines.h"

#include <QFile>
#include <QTextStream>

std::optional<QStringList> readNonEmptyTextLines(const QString& path)
{
    QFile file(path);
    // An empty file opens and gives an empty list instead.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(true);
    QStringList lines;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}
