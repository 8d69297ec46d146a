/*
 * Keeps one process-wide copy of the current conversions and the 24p switch behind a mutex, backed
 * by the prefs file. The functions that read or change these values go through loadedValues(),
 * which takes the lock and fills the copy on first use; loadConversionPrefs() instead reloads it
 * unconditionally. The row tables and keys are constant and need no lock. A ConversionList value
 * is the index into both the list table and the array of current values.
 */
#include "utils/CardConversionPrefs.h"

#include "base/FourCC.h"
#include "utils/Prefs.h"

#include <array>
#include <mutex>

namespace {

constexpr int32_t code(const char (&text)[5])
{
    return int32_t(fourCC(text));
}

constexpr int32_t kNone = code("none");

constexpr ConversionRow kOutputRows[] = {
    {"none", "", kNone},
    {"letterbox", "down", code("ltbx")},
    {"anamorphic", "down", code("amph")},
    {"720 to 1080", "", code("720c")},
};

constexpr ConversionRow kInputRows[] = {
    {"none", "", kNone},
    {"1080 to lb", "down", code("10lb")},
    {"1080 to ana", "down", code("10am")},
    {"720 to lb", "down", code("72lb")},
    {"720 to ana", "down", code("72am")},
    {"letterbox", "up", code("lbup")},
    {"anamorphic", "up", code("amup")},
};

// Captions repeat here, so a row is identified by its element: "anamorphic" stands for 'HWam',
// 'ua7p' and 'ua1i', depending on the subname.
constexpr ConversionRow kSimulOutputRows[] = {
    {"none", "", kNone},
    {"letterbox", "down", code("HWlb")},
    {"anamorphic", "down", code("HWam")},
    {"center cut", "down", code("HWcc")},
    {"720p to 1080p", "cross", code("xcap")},
    {"anamorphic", "720p up", code("ua7p")},
    {"anamorphic", "1080i up", code("ua1i")},
    {"pillar box", "720p up", code("up7p")},
    {"pillar box", "1080i up", code("up1i")},
};

constexpr ConversionRow kHdmi3DPackingRows[] = {
    {"Side by", "Side", code("sbsh")},
    {"Line by", "Line", code("lbyl")},
    {"Top And", "Bottom", code("tabo")},
    {"Frame", "Packing", code("frpk")},
    {"Left Only", "", code("left")},
    {"Right Only", "", code("righ")},
};

struct ListInfo {
    std::span<const ConversionRow> rows;
    const char* key;
};

// In the order of ConversionList.
const ListInfo kLists[] = {
    {kOutputRows, "conv_mode"},
    {kInputRows, "input_conv_mode"},
    {kSimulOutputRows, "conv_mode_2"},
    {kHdmi3DPackingRows, "hdmi_3d_mode"},
};

const ListInfo& info(ConversionList list)
{
    return kLists[size_t(list)];
}

struct Values {
    std::mutex mutex;
    bool loaded = false;
    // One slot per ConversionList value; a fifth list needs a larger array, a row in kLists and an
    // entry in the loop of loadLocked().
    std::array<int32_t, 4> current{};
    bool p24ToI5994 = false;
};

Values& values()
{
    static Values shared;
    return shared;
}

bool inRows(std::span<const ConversionRow> rows, int32_t element)
{
    for (const ConversionRow& row : rows) {
        if (row.element == element)
            return true;
    }
    return false;
}

void loadLocked(Values& shared)
{
    shared.p24ToI5994 = readPrefsInt("iptoi", 0) != 0;
    for (ConversionList list : {ConversionList::Output, ConversionList::Input, ConversionList::SimulOutput,
                                ConversionList::Hdmi3DPacking}) {
        const ListInfo& entry = info(list);
        int32_t value = readPrefsInt(entry.key, 0);
        // No row has the code 0, so a key that reads as 0 also ends up as the front row: 'none'
        // for three of the lists, 'sbsh' for the HDMI packing.
        if (!inRows(entry.rows, value)) {
            value = entry.rows.front().element;
            writePrefsInt(entry.key, value);
        }
        shared.current[size_t(list)] = value;
    }
    shared.loaded = true;
}

// The shared values, read from prefs.ini when nothing has read them yet; the lock is held.
Values& loadedValues(std::unique_lock<std::mutex>& lock)
{
    Values& shared = values();
    // The lock is handed to the caller because the returned reference may be used only while it is
    // held.
    lock = std::unique_lock(shared.mutex);
    if (!shared.loaded)
        loadLocked(shared);
    return shared;
}

} // namespace

std::span<const ConversionRow> conversionRows(ConversionList list)
{
    return info(list).rows;
}

const char* conversionKey(ConversionList list)
{
    return info(list).key;
}

void loadConversionPrefs()
{
    Values& shared = values();
    const std::lock_guard lock(shared.mutex);
    loadLocked(shared);
}

int32_t currentConversion(ConversionList list)
{
    std::unique_lock<std::mutex> lock;
    return loadedValues(lock).current[size_t(list)];
}

void setCurrentConversion(ConversionList list, int32_t element)
{
    std::unique_lock<std::mutex> lock;
    // If nothing was read yet, the load happens first, so a later first read can't replace the new
    // value. The file is written under the same lock, which keeps memory and file in step when two
    // threads set at once.
    loadedValues(lock).current[size_t(list)] = element;
    writePrefsInt(conversionKey(list), element);
}

bool p24ToI5994Pref()
{
    std::unique_lock<std::mutex> lock;
    return loadedValues(lock).p24ToI5994;
}

void setP24ToI5994Pref(bool on)
{
    std::unique_lock<std::mutex> lock;
    loadedValues(lock).p24ToI5994 = on;
    writePrefsInt("iptoi", on ? 1 : 0);
}

int64_t outputConversionModePref()
{
    // Both values are read under one lock, so no change slips in between; calling
    // currentConversion() while holding it would lock the non-recursive mutex twice. Output 'none'
    // with simultaneous 'HWlb' gives 'HWlb'; output 'ltbx' gives 'ltbx' whatever the other is.
    std::unique_lock<std::mutex> lock;
    const Values& shared = loadedValues(lock);
    const int32_t output = shared.current[size_t(ConversionList::Output)];
    return output == kNone ? shared.current[size_t(ConversionList::SimulOutput)] : output;
}

int64_t inputConversionModePref()
{
    return currentConversion(ConversionList::Input);
}
