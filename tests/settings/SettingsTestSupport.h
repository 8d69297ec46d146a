#pragma once
// Helpers shared by the settings tests: readable Qt strings in failure messages, the outside
// checkers run on written files, and whole-file reads.

#include "../support/RunTool.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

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
