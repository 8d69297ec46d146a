#pragma once
// Lookups over constant tables whose rows start with an integer `code`: the tables of codes
// and texts are data, and every lookup walks its table.

#include <cstdint>
#include <iterator>
#include <string>

// The row of `code`, or nullptr when the table has none.
template <typename Rows>
auto findCodeRow(const Rows& rows, int32_t code) -> decltype(&*std::begin(rows))
{
    for (const auto& row : rows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// One text column of the row of `code`, or `fallback` when the table has no such row.
template <typename Rows, typename Row>
std::string codeText(const Rows& rows, int32_t code, const char* Row::*column, const char* fallback)
{
    const auto* row = findCodeRow(rows, code);
    return row ? row->*column : fallback;
}
