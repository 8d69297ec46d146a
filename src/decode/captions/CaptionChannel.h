#pragma once
// One caption window (CEA-708) or data channel (CEA-608): a grid of 15 rows of 42 character
// codes and the row captured last, which is what the owner shows with a frame. Codes are single
// bytes: 0x20-0x7F as received, the 608 special and extended characters as 0x80-0xCF.

#include <cstdint>
#include <string>
#include <vector>

class CaptionChannel {
public:
    static constexpr int32_t kRows = 15;
    static constexpr int32_t kColumns = 42;
    static constexpr int32_t kRowBytes = kColumns + 1; // each row ends with a zero byte

    std::vector<uint8_t> grid = std::vector<uint8_t>(size_t(kRows * kRowBytes));
    bool visible = false;
    bool cleared = false; // the grid was cleared and nothing has been written or captured since
    bool defined = false; // a 708 window takes characters only while defined
    // The size of the last define command: recorded, not used to limit writes.
    int32_t rowCount = kRows;
    int32_t columnCount = kColumns;
    int32_t column = 0;
    int32_t row = 0;

    // A copy of the row captured last.
    std::string text() const { return m_captured; }

    void clear();
    void define();
    void setSize(int32_t rows, int32_t columns);
    void homePen() { column = row = 0; }
    // Stores `code` at the pen and moves it right. A pen outside the grid (caption data can
    // place it at column 63 or step past the last column) stores nothing and stays at the edge.
    void writeChar(uint8_t code);
    // Takes the pen's row, up to its first zero, as the captured text; a pen outside the grid
    // captures an empty row.
    void captureRow();

private:
    bool penInGrid() const { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }

    std::string m_captured;
};
