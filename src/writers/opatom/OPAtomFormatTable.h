#pragma once
// Lookup in the per-codec format tables, each row starting with its essence type code.

#include <cstdint>
#include <iterator>

// The row of `code`, or null when the table has none.
template <class Row, size_t N>
const Row* findFormat(const Row (&table)[N], int32_t code)
{
    for (const Row& row : table) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}
