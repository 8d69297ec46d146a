#include "settings/EnumNameTable.h"

#include <algorithm>

void EnumNameTable::insert(const std::string& name, int32_t value)
{
    // A row whose value is taken would be refused by the value index; ask first so that
    // neither index is touched and the first row stays.
    if (findByValue(value) || findByName(name))
        return;
    m_rows.insert({name, value});
}

std::optional<int32_t> EnumNameTable::findByName(const std::string& name) const
{
    const auto& index = m_rows.get<ByName>();
    const auto found = index.find(name);
    if (found == index.end())
        return std::nullopt;
    return found->value;
}

const std::string* EnumNameTable::findByValue(int32_t value) const
{
    const auto& index = m_rows.get<ByValue>();
    const auto found = index.find(value);
    return found == index.end() ? nullptr : &found->name;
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
    return table.findByName(lowerCaseName(name)).value_or(0);
}
