/*
 * Refills a table from literal rows, clearing it first so that no stale row can block a new one,
 * and runs the three group fillers in turn.
 */
#include "settings/EnumNameTables.h"

void fillEnumNameTable(EnumNameTable& table, std::span<const EnumNameLiteral> rows)
{
    table.clear();
    for (const EnumNameLiteral& row : rows)
        table.insert(row.name, row.value);
}

void initEnumNameTables()
{
    initInputEnumNames();
    initEncoderEnumNames();
    initAutomationEnumNames();
}
