/*
 * Keeps names and values in two maps that are filled and cleared together, so each lookup
 * direction has its own key. The two conversions report a missing row as an empty name or as 0
 * rather than as an error.
 */
#include "settings/EnumNameTable.h"

#include <algorithm>

void EnumNameTable::insert(const std::string& name, int32_t value)
{
    // A row whose name or value is taken leaves both ways untouched: the first row stays.
    if (findByValue(value) || findByName(name))
        return;
    m_valueOfName.emplace(name, value);
    m_nameOfValue.emplace(value, name);
}

std::optional<int32_t> EnumNameTable::findByName(const std::string& name) const
{
    const auto found = m_valueOfName.find(name);
    if (found == m_valueOfName.end())
        return std::nullopt;
    return found->second;
}

const std::string* EnumNameTable::findByValue(int32_t value) const
{
    const auto found = m_nameOfValue.find(value);
    // The pointer leads into the map and stays valid until the table is cleared.
    return found == m_nameOfValue.end() ? nullptr : &found->second;
}

std::string lowerCaseName(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

std::string enumToName(int32_t value, const EnumNameTable& table)
{
    const std::string* name = table.findByValue(value);
    return name ? *name : std::string();
}

int32_t nameToEnum(const std::string& name, const EnumNameTable& table)
{
    // Just the query is lowered, so a row inserted with a capital in its name could not be found
    // here.
    return table.findByName(lowerCaseName(name)).value_or(0);
}
