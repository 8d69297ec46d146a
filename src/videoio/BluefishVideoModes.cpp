/*
 * Holds the card library's video modes in one constant table and hands it out whole or one row by
 * id. Callers get views into that table, so they own nothing and the rows stay valid for the life
 * of the program.
 */
#include "videoio/BluefishVideoModes.h"

namespace {

// Each id must equal the row's position. The first number after the name groups modes by frame
// format, with interlaced 1920x1080 (4) apart from progressive and PsF (5); the second follows the
// rate, from 0 for 23.97 to 7 for 60, counting fields for interlaced modes. Both are -1 in rows
// 14, 15 and 32.
constexpr BluefishVideoModeRow kBluefishVideoModeRows[] = {
    {0, "PAL", 1, 5, false},
    {1, "NTSC", 0, 6, false},
    {2, "1280x720 59.94p", 3, 6, false},
    {3, "1280x720 60p", 3, 7, false},
    {4, "1920x1080 23.97PsF", 5, 0, true},
    {5, "1920x1080 24PsF", 5, 1, true},
    {6, "1920x1080 23.97p", 5, 0, false},
    {7, "1920x1080 24p", 5, 1, false},
    {8, "1920x1080 50i", 4, 5, false},
    {9, "1920x1080 59.94i", 4, 6, false},
    {10, "1920x1080 60i", 4, 7, false},
    {11, "1920x1080 25p", 5, 2, false},
    {12, "1920x1080 29.97p", 5, 3, false},
    {13, "1920x1080 30p", 5, 4, false},
    {14, "2048x1556 15PsF", -1, -1, true},
    {15, "2048x1556 15SF", -1, -1, true},
    {16, "1280x720 50p", 3, 5, false},
    {17, "1280x720 23.97p", 3, 0, false},
    {18, "1280x720 24p", 3, 1, false},
    {19, "2048x1080 23.97PsF", 6, 0, true},
    {20, "2048x1080 24PsF", 6, 1, true},
    {21, "2048x1080 23.97p", 6, 0, false},
    {22, "2048x1080 24p", 6, 1, false},
    {23, "1920x1080 25PsF", 5, 2, true},
    {24, "1920x1080 29.97PsF", 5, 3, true},
    {25, "1920x1080 30PsF", 5, 4, true},
    {26, "1920x1080 50p", 5, 5, false},
    {27, "1920x1080 59.94p", 5, 6, false},
    {28, "1920x1080 60p", 5, 7, false},
    {29, "1280x720 25p", 3, 2, false},
    {30, "1280x720 29.97p", 3, 3, false},
    {31, "1280x720 30p", 3, 4, false},
    {32, "DVB ASI", -1, -1, false},
    {33, "2048x1080 25psf", 6, 2, true},
    {34, "2048x1080 29.97psf", 6, 3, true},
    {35, "2048x1080 30psf", 6, 4, true},
    {36, "2048x1080 25p", 6, 2, false},
    {37, "2048x1080 29.97p", 6, 3, false},
    {38, "2048x1080 30p", 6, 4, false},
    {39, "2048x1080 50p", 6, 5, false},
    {40, "2048x1080 59.94p", 6, 6, false},
    {41, "2048x1080 60p", 6, 7, false},
};

} // namespace

std::span<const BluefishVideoModeRow> bluefishVideoModes() { return kBluefishVideoModeRows; }

// Id 41 gives the last row and 42 gives null.
const BluefishVideoModeRow* findBluefishVideoMode(uint32_t id)
{
    // The rows are in id order without gaps.
    return id < std::size(kBluefishVideoModeRows) ? &kBluefishVideoModeRows[id] : nullptr;
}
