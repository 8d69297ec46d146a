/*
 * Moves a pen over the character grid and copies the pen's row out on request; the copy outlives
 * later clears.
 */
#include "decode/captions/CaptionChannel.h"

#include <algorithm>

void CaptionChannel::clear()
{
    std::fill(grid.begin(), grid.end(), uint8_t(0));
    cleared = true;
}

void CaptionChannel::define()
{
    clear();
    defined = true;
}

void CaptionChannel::setSize(int32_t rows, int32_t columns)
{
    rowCount = rows;
    columnCount = columns;
    homePen();
    clear();
}

void CaptionChannel::writeChar(uint8_t code)
{
    cleared = false;
    if (!penInGrid()) {
        column = std::clamp(column, 0, kColumns);
        return;
    }
    // The pen stops at column 42, so the zero that ends each row is not overwritten here.
    grid[size_t(row * kRowBytes + column)] = code;
    ++column;
}

void CaptionChannel::captureRow()
{
    cleared = false;
    if (row < 0 || row >= kRows) {
        m_captured.clear();
        return;
    }
    const auto first = grid.begin() + row * kRowBytes;
    m_captured.assign(first, std::find(first, first + kRowBytes, uint8_t(0)));
}
