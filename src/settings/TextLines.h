#pragma once
// The lines of a text file imported into a list: UTF-8 unless a byte-order mark selects
// another Unicode encoding, line ends ("\n" or "\r\n") removed, nothing trimmed.

#include <QStringList>

#include <optional>

// Every line that is not empty; none when the file cannot be opened.
std::optional<QStringList> readNonEmptyTextLines(const QString& path);
