#pragma once
// The two-way table between one settings enumeration and its configuration names. Settings
// files store enumerations by these lower-case names, never as numbers, and read them in any
// mix of letter case.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class EnumNameTable {
public:
    // Adds a row unless its name or its value is already in the table; the first row stays.
    void insert(const std::string& name, int32_t value);
    void clear()
    {
        m_valueOfName.clear();
        m_nameOfValue.clear();
    }
    size_t size() const { return m_valueOfName.size(); }

    // The row with exactly this name (callers lower-case first) or value; none when absent.
    std::optional<int32_t> findByName(const std::string& name) const;
    const std::string* findByValue(int32_t value) const;

private:
    // Both ways hold the same rows: a name (lower case) and its value.
    std::map<std::string, int32_t> m_valueOfName;
    std::map<int32_t, std::string> m_nameOfValue;
};

// The text with the ASCII capitals A to Z lowered; every other byte stays as it is.
std::string lowerCaseName(std::string text);

// For the legacy XML forms: the value's name, or the empty string when it has none.
std::string enumToName(int32_t value, const EnumNameTable& table);
// For the legacy XML forms: the value of the lower-cased name, or 0 when it has none
// (0 is a valid code in several tables: a legacy reader cannot tell a miss from it).
int32_t nameToEnum(const std::string& name, const EnumNameTable& table);
