#pragma once
// The playout timecode of an MXF clip: the timecode track of the material package, one segment
// per timecode component, or a default from 00:00:00:00 when the package has none; and the
// timecode of any frame position of the clip.
//
// Record style: 1 for success, 0 for failure with the failed check logged.

#include "readers/mxf_reader/MxfReaderRecords.h"

namespace mxf {
class MaterialPackage;
class TimecodeComponent;
}

// Appends the component's segment; its base and drop flag become the index's.
int read_timecode_component(const mxf::TimecodeComponent& timecodeComponent, TimecodeIndex& timecodeIndex);
// From the package's first timecode track. 0, with the index emptied, when there is none or
// it cannot be read.
int initialise_playout_timecode(TimecodeIndex& timecodeIndex, const mxf::MaterialPackage& materialPackage);
// One open segment from frame 0 at the clip's rounded frame rate.
int initialise_default_playout_timecode(TimecodeIndex& timecodeIndex, mxf::Rational frameRate, int64_t duration);
// The timecode of clip frame `position`; 0 for a negative position or one no segment holds.
int convert_position_to_timecode(const TimecodeIndex& timecodeIndex, int64_t position, MXFTimecode* timecode);
