#pragma once
// How a recording is cut into segments; the codes of segmentRecordModeNames ("no", "increment",
// "manual", "tc_break").

#include <QMetaType>

#include <cstdint>

enum SegmentRecordMode : int32_t {
    SegmentRecordNo = 0,
    SegmentRecordIncrement = 1, // a new segment every given number of frames
    SegmentRecordManual = 2,    // a new segment when the operator asks
    SegmentRecordTcBreak = 3,   // a new segment at each break in the timecode
};

Q_DECLARE_METATYPE(SegmentRecordMode)
