#pragma once
// What both LUT file forms keep: the grid size, and the 16-bit table of three values a grid point
// in file order for the consumers that want the table itself.

#include "filter/LUTProcessor.h"

#include <vector>

class Lut3DBase : public LUTProcessor {
public:
    const uint16_t* getTable() const override { return m_table.empty() ? nullptr : m_table.data(); }
    int32_t getTableSize() const override { return m_tableBytes; }
    int32_t getGridSize() const override { return m_gridSize; }
    bool isValid() const override { return !m_table.empty(); }

protected:
    std::vector<uint16_t> m_table;
    int32_t m_tableBytes = 0;
    int32_t m_gridSize = 0;
};

// The largest grid a LUT file may declare: 256 points an axis, 16.7 million entries.
constexpr int32_t kMaxLutGridSize = 256;
