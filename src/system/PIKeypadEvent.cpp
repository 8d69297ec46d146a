/*
 * Turns one raw report into messages by comparing it with the state left by the report before. Jog
 * comes first, then shuttle, then keys column by column. A report that is too short changes
 * nothing.
 */
#include "system/PIKeypadEvent.h"

namespace {
constexpr size_t kPIReportBytesRead = 9;
constexpr int kPIColumns = 4;
constexpr int kPIRows = 3;
} // namespace

std::vector<PIKeypadMessage> keypadMessages(const uint8_t* report, size_t length, PIKeypadState& state)
{
    std::vector<PIKeypadMessage> messages;
    if (length < kPIReportBytesRead)
        return messages;
    // Jog is not compared with the last report: two equal steps in a row are two messages.
    if (report[7] != 0)
        messages.push_back({WM_PI_JOG, report[7]});
    if (report[8] != state.lastShuttle) {
        messages.push_back({WM_PI_SHUTTLE, report[8]});
        state.lastShuttle = report[8];
    }
    // One byte per column, the first column lowest.
    const uint32_t buttons = uint32_t(report[3]) | uint32_t(report[4]) << 8 | uint32_t(report[5]) << 16 |
                             uint32_t(report[6]) << 24;
    if (buttons == state.lastButtons)
        return messages;
    for (int column = 0; column < kPIColumns; ++column) {
        const uint32_t now = buttons >> (8 * column);
        const uint32_t before = state.lastButtons >> (8 * column);
        // Bit 2 of report[4] is column 1, row 2: key 2 * 4 + 1 = 9.
        for (int row = 0; row < kPIRows; ++row) {
            const bool pressed = now >> row & 1;
            if (pressed != bool(before >> row & 1))
                messages.push_back({pressed ? WM_PI_KEY_DOWN : WM_PI_KEY_UP, uint32_t(row * kPIColumns + column)});
        }
    }
    state.lastButtons = buttons;
    return messages;
}
