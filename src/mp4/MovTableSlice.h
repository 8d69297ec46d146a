#pragma once
// The sample tables of a run of a track's samples, as a movie shortened to that run stores them:
// the time, composition-offset, sync, size and chunk tables rebuilt from the track's tables,
// counting from the run's first sample. Chunks keep their place in the file; the first and the
// last chunk shrink to the samples of the run they hold. The samples themselves are not moved.

#include "mp4/AtomBytes.h"
#include "mp4/Mp4SampleTable.h"

#include <cstdint>

namespace mp4 {

struct SampleSlice {
    uint64_t first = 0; // 0-based, the first sample kept
    uint64_t end = 0;   // one past the last sample kept; first == end keeps none
    // Media time taken off the first and the last sample kept (a timecode sample that spans
    // frames outside the run); 0 for whole samples.
    uint64_t headCut = 0;
    uint64_t tailCut = 0;
};

// How the track's tables were stored, for what the rebuilt ones keep of it.
struct StoredTables {
    bool hasCompositionTable = false;
    uint8_t compositionVersion = 0;
    bool largeOffsets = false; // 'co64' rather than 'stco'
};

// Appends 'stts', 'ctts' (when the track has one), 'stss' (when it has one), 'stsc', 'stsz' and
// 'stco' (or 'co64', which it also takes when an offset outgrows 32 bits) to `out`. False when
// the run does not lie in the table or a cut is longer than its sample.
bool appendSlicedTables(const SampleTable& table, const StoredTables& stored, const SampleSlice& slice, AtomBytes& out);

// The media time the slice lasts: the decode-time span of its samples less the cuts.
uint64_t sliceDuration(const SampleTable& table, const SampleSlice& slice);

// The 0-based index of the sample whose decode time span holds `time`: the last one starting
// at or before it; sampleCount() when the time lies past the last sample's end.
uint64_t sampleAtTime(const SampleTable& table, uint64_t time);
// The 0-based index of the first sample that starts at or after `time`; sampleCount() when none.
uint64_t firstSampleFrom(const SampleTable& table, uint64_t time);
// The decode time of a 0-based sample index; endTime() at sampleCount().
uint64_t decodeTimeAt(const SampleTable& table, uint64_t index);

} // namespace mp4
