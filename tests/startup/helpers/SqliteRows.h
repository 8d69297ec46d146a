#pragma once
// The rows that the sqlite3 command line prints for a query on a database file, each split into
// its fields.

#include "../../support/RunTool.h"

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> sqliteRows(const std::string& database, const std::string& sql)
{
    std::istringstream lines(runTool("sqlite3 -separator '|' " + shellQuote(database) + " " + shellQuote(sql)));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& fields = rows.emplace_back();
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '|');)
            fields.push_back(field);
    }
    return rows;
}
