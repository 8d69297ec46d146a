/*
 * Checks which take number a recording gets, by putting one-byte files into a temporary folder and
 * asking for the first number whose file names are free. The search begins at the slot's first
 * number and covers the names that slots, secondary paths and segments would produce.
 */
#include "capture/TakeNumber.h"

#include "../support/TempFolder.h"

#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

RecordParams slot(const std::string& primary, int32_t wrapper = TsyWrapper::MOV, int firstTake = 1)
{
    RecordParams params;
    params.primaryPath = primary;
    params.encoderParams.wrapper = wrapper;
    params.firstTakeNumber = firstTake;
    return params;
}

// The files present and the name are relative to the case's folder; %t marks where the number
// goes, written as three digits in these files.
struct TakeCase {
    const char* what;
    std::vector<const char*> present;
    const char* name;
    int32_t wrapper;
    int expected;
};

TEST(TakeNumber, SkipsNumbersWhoseFilesExist)
{
    // The search stops at the first free number, so a lone clip_003.mov leaves 1 free. Brackets, ?
    // and * are ordinary characters in the name: read as a pattern, c?_ would also match
    // cX_001.mov and wrongly give 2.
    const TakeCase cases[] = {
        {"two takes", {"clip_001.mov", "clip_002.mov"}, "clip_%t.mov", TsyWrapper::MOV, 3},
        {"none", {}, "clip_%t.mov", TsyWrapper::MOV, 1},
        {"a gap is not filled from below", {"clip_003.mov"}, "clip_%t.mov", TsyWrapper::MOV, 1},
        {"side file", {"clip_001_A1.wav"}, "clip_%t.mov", TsyWrapper::MOV, 2},
        {"case", {"CLIP_001.MOV"}, "clip_%t.mov", TsyWrapper::MOV, 2},
        {"brackets in the name", {"a[1]_001.mov"}, "a[1]_%t.mov", TsyWrapper::MOV, 2},
        {"brackets match only themselves", {"a1_001.mov"}, "a[1]_%t.mov", TsyWrapper::MOV, 1},
        {"question mark in the name", {"c?_001.mov"}, "c?_%t.mov", TsyWrapper::MOV, 2},
        {"question mark matches only itself", {"cX_001.mov"}, "c?_%t.mov", TsyWrapper::MOV, 1},
        {"star in the name", {"c*_001.mov"}, "c*_%t.mov", TsyWrapper::MOV, 2},
        {"star matches only itself", {"c_long_001.mov"}, "c*_%t.mov", TsyWrapper::MOV, 1},
        {"avid clip name", {"clip_001V01A23.mxf"}, "clip_%t", TsyWrapper::AvidMXF, 2},
        {"interplay clip name", {"clip_001.mxf"}, "clip_%t", TsyWrapper::MXFInterplay, 2},
        {"no take token", {"clip.mov"}, "clip.mov", TsyWrapper::MOV, 1},
    };
    for (const TakeCase& c : cases) {
        // A new folder for each case keeps one case's files from taking numbers in the next.
        TempFolder folder;
        for (const char* name : c.present)
            writeFileBytes(folder / name, {1});
        Capture::RecFrame frame;
        EXPECT_EQ(Capture::findTakeNumber({slot(folder / c.name, c.wrapper)}, frame, {}), c.expected) << c.what;
    }
}

TEST(TakeNumber, EveryEnabledSlotAndSecondaryFileMustBeFree)
{
    TempFolder folder;
    for (const char* name : {"a_001.mov", "b_002.mov", "s_003.mov", "a_005.mov"})
        writeFileBytes(folder / name, {1});
    RecordParams second = slot(folder / "b_%t.mov", TsyWrapper::MOV, 9);
    second.writeMode = TsyWriteMode::Redundant;
    second.secondaryPath = folder / "s_%t.mov";
    const std::vector<RecordParams> enabled = {slot(folder / "a_%t.mov"), second, slot(folder / "a_%t.mov")};
    Capture::RecFrame frame;
    // 1 is taken by a, 2 by b, 3 by b's secondary; 4 is free for b, and a is not searched again.
    EXPECT_EQ(Capture::findTakeNumber(enabled, frame, {}), 4);
}

TEST(TakeNumber, SegmentNumbersAreInTheSearchedNames)
{
    TempFolder folder;
    writeFileBytes(folder / "c_001_seg0001.mov", {1});
    RecordParams params = slot(folder / "c_%t.mov");
    params.primarySegmentSuffix = "_seg";
    Capture::RecFrame frame;
    EXPECT_EQ(Capture::findTakeNumber({params}, frame, {false, 2, false}), 2);
    writeFileBytes(folder / "c_002.mov", {1});
    // With 0 segments the plain name is searched. c_001_seg0001.mov still takes 1, as a side file
    // does, and c_002.mov takes 2.
    EXPECT_EQ(Capture::findTakeNumber({params}, frame, {false, 0, false}), 3);
    // A segmented take would write c_002_seg0001.mov, so c_002.mov does not stand in its way.
    EXPECT_EQ(Capture::findTakeNumber({params}, frame, {false, 2, false}), 2);

    // A rollover take's first file carries its part before the segment number.
    writeFileBytes(folder / "r_001_pt1_seg0001.mov", {1});
    params = slot(folder / "r_%t.mov");
    params.primarySegmentSuffix = "_seg";
    params.writeMode = TsyWriteMode::Rollover;
    params.secondaryPath = folder / "s_%t.mov";
    EXPECT_EQ(Capture::findTakeNumber({params}, frame, {false, 2, false}), 2);
}

} // namespace
