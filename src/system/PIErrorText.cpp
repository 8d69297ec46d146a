/*
 * Looks up a keypad library error code in a fixed table and returns its text. Everything is
 * constant data, so the lookup keeps no state and can be called from any thread.
 */
#include "system/PIErrorText.h"

#include <algorithm>
#include <iterator>

namespace {

// The text points to a string literal, so a row owns nothing.
struct PIErrorRow {
    uint32_t code;
    const char* text;
};

// These texts serve more than one code: 501 to 507 read the same as 301 to 307. A text alone
// therefore does not tell which call failed, and a log that must tell them apart needs the code
// too.
constexpr const char* kPIBadHandle = "Bad interface handle";
constexpr const char* kPIReadLengthZero = "Read length is zero";
constexpr const char* kPINoMutex = "Could not acquire data mutex";
constexpr const char* kPIShortData = "Insufficient data (< readSize bytes)";
constexpr const char* kPINoRelease = "Could not release data mutex";
constexpr const char* kPIUnpluggedText = "Handle Invalid or Device_Not_Found (probably device unplugged)";

// Each code appears once. The search takes the first match, so a second row with the same code
// would never be found. The order of rows does not matter to it.
constexpr PIErrorRow kPIErrors[] = {
    {101, "Bad HID device information set handle"},
    {102, "No devices found in device information set"},
    {103, "Other enumeration error"},
    {104, "Error getting device interface detail (symbolic link name)"},
    {105, "Unable to open a handle."},
    {201, kPIBadHandle},
    {202, "Cannot allocate memory for ring buffer"},
    {203, "Cannot create mutex"},
    {204, "Cannot create read thread"},
    {205, "Cannot open read handle"},
    {206, "Cannot open read handle - Access Denied"},
    {207, "Cannot open read handle - bad DevicePath"},
    {208, "Cannot open write handle"},
    {209, "Cannot open write handle - Access Denied"},
    {210, "Cannot open write handle - bad DevicePath"},
    {301, kPIBadHandle},
    {302, kPIReadLengthZero},
    {303, kPINoMutex},
    {304, kPIShortData},
    {305, kPINoRelease},
    {306, kPINoRelease},
    {307, kPIUnpluggedText},
    {401, kPIBadHandle},
    {402, "Write length is zero"},
    {403, "Write failed"},
    {404, "Write incomplete"},
    {405, "unable to acquire write mutex"},
    {406, "unable to release write mutex"},
    {407, kPIUnpluggedText},
    {408, "Buffer full"},
    {409, "Previous buffered write failed."},
    {410, "Previous buffered write sent wrong number of bytes"},
    {411, "timer failed"},
    {412, "previous buffered write count not release mutex"},
    {413, "write buffer is full"},
    {414, "cannot write queue a fast write while slow writes are still pending"},
    {501, kPIBadHandle},
    {502, kPIReadLengthZero},
    {503, kPINoMutex},
    {504, kPIShortData},
    {505, kPINoRelease},
    {506, kPINoRelease},
    {507, kPIUnpluggedText},
    {601, kPIBadHandle},
    {602, kPINoRelease},
    {603, kPINoMutex},
};

} // namespace

// The result is never null and stays valid for the whole run, so the caller must not free it.
const char* piErrorText(uint32_t code)
{
    // 304 gives "Insufficient data (< readSize bytes)"; 0 and 415 have no row and give the
    // fallback.
    const auto row = std::find_if(std::begin(kPIErrors), std::end(kPIErrors), [code](const PIErrorRow& r) { return r.code == code; });
    return row == std::end(kPIErrors) ? "Unknown error." : row->text;
}
