#pragma once
// Helpers shared by the settings tests: readable Qt strings in failure messages, the outside
// checkers run on written files, and whole-file reads.

#include "../support/RunTool.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool xmllintAccepts(const std::string& path)
{
    return runQuietly("xmllint --noout '" + path + "'") == 0;
}

inline bool pythonJsonToolAccepts(const std::string& path)
{
    return runQuietly("python3 -m json.tool '" + path + "'") == 0;
}

// The file as `jq -S` prints it: equal texts mean equal JSON whatever the key order. The
// exit status goes to `status`.
inline std::string jqSorted(const std::string& path, int& status)
{
    return runTool("jq -S . '" + path + "'", &status);
}

// The "name" role of every row of a choice list model.
inline std::vector<QString> rowNames(QObject* model)
{
    auto* list = qobject_cast<QAbstractItemModel*>(model);
    const int nameRole = list->roleNames().key("name", -1);
    std::vector<QString> names;
    for (int row = 0; row < list->rowCount(); ++row)
        names.push_back(list->data(list->index(row, 0), nameRole).toString());
    return names;
}
