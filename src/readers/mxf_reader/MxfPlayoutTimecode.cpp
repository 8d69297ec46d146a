#include "readers/mxf_reader/MxfPlayoutTimecode.h"

#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfSetClasses.h"

#include <cstdint>
#include <exception>

using namespace mxf;

namespace {

// Reads every component of the track's segment: one timecode component, or a Sequence of them.
int readTimecodeTrack(const GenericTrack& track, TimecodeIndex& index)
{
    StructuralComponent* segment = track.getSequence();
    if (auto* component = dynamic_cast<TimecodeComponent*>(segment))
        return read_timecode_component(*component, index);
    auto* sequence = dynamic_cast<Sequence*>(segment);
    MXF_CHECK(sequence != nullptr);
    const std::vector<StructuralComponent*> components = sequence->getStructuralComponents();
    for (StructuralComponent* structural : components) {
        auto* component = dynamic_cast<TimecodeComponent*>(structural);
        MXF_CHECK(component != nullptr);
        MXF_CHECK(read_timecode_component(*component, index));
    }
    // A track with no component states no timecode.
    MXF_CHECK(!components.empty());
    if (components.size() != 1)
        mxfLogAt(LogLevel::Warning, tsySourcePath(__FILE__), __LINE__,
                 "Material Package playout timecode has multiple components, in %s:%d\n", tsySourcePath(__FILE__),
                 __LINE__);
    return 1;
}

bool isTimecodeTrack(const GenericTrack& track)
{
    return track.haveSequence() && track.getSequence()->haveDataDefinition() &&
           dataKindOf(track.getSequence()->getDataDefinition()) == DataKind::Timecode;
}

} // namespace

int read_timecode_component(const TimecodeComponent& timecodeComponent, TimecodeIndex& timecodeIndex)
{
    MXF_CHECK(timecodeComponent.haveRoundedTimecodeBase());
    MXF_CHECK(timecodeComponent.haveDropFrame());
    MXF_CHECK(timecodeComponent.haveStartTimecode());
    MXF_CHECK(timecodeComponent.haveDuration());
    const TimecodeSegment segment{timecodeComponent.getStartTimecode(), timecodeComponent.getDuration()};
    // A base of 0 counts no frames, and a timecode before 00:00:00:00 has no text.
    MXF_CHECK(timecodeComponent.getRoundedTimecodeBase() > 0);
    MXF_CHECK(segment.startTimecode >= 0);
    MXF_CHECK(segment.duration >= -1);
    timecodeIndex.roundedTimecodeBase = timecodeComponent.getRoundedTimecodeBase();
    timecodeIndex.isDropFrame = timecodeComponent.getDropFrame() ? 1 : 0;
    timecodeIndex.segments.push_back(segment);
    return 1;
}

int initialise_playout_timecode(TimecodeIndex& timecodeIndex, const MaterialPackage& materialPackage)
{
    timecodeIndex = {};
    bool found = false;
    int result = 0;
    try {
        for (GenericTrack* track : materialPackage.getTracks()) {
            if (!isTimecodeTrack(*track))
                continue;
            if (found) {
                mxfLogAt(LogLevel::Warning, tsySourcePath(__FILE__), __LINE__,
                         "Multiple playout timecode tracks present in Material Package - use first encountered, in "
                         "%s:%d\n",
                         tsySourcePath(__FILE__), __LINE__);
                break;
            }
            found = true;
            result = readTimecodeTrack(*track, timecodeIndex);
        }
    } catch (const std::exception& error) {
        // A damaged set: the package states no readable timecode.
        mxfLogAt(LogLevel::Error, tsySourcePath(__FILE__), __LINE__, "%s\n", error.what());
        result = 0;
    }
    if (!result)
        timecodeIndex.segments.clear();
    return result;
}

int initialise_default_playout_timecode(TimecodeIndex& timecodeIndex, Rational frameRate, int64_t duration)
{
    MXF_CHECK(frameRate.numerator > 0 && frameRate.denominator > 0);
    const float base = float(frameRate.numerator) / float(frameRate.denominator) + 0.5f;
    MXF_CHECK(base >= 1.0f && base < 65536.0f);
    timecodeIndex.isDropFrame = 0;
    timecodeIndex.roundedTimecodeBase = uint16_t(base);
    timecodeIndex.segments = {{0, duration < 0 ? -1 : duration}};
    return 1;
}

int convert_position_to_timecode(const TimecodeIndex& timecodeIndex, int64_t position, MXFTimecode* timecode)
{
    MXF_CHECK(position >= 0);
    MXF_CHECK(timecodeIndex.roundedTimecodeBase > 0);
    int64_t sum = 0;
    int64_t frames = -1;
    for (const TimecodeSegment& segment : timecodeIndex.segments) {
        int64_t end = 0;
        const bool endFits = !__builtin_add_overflow(sum, segment.duration, &end);
        if (segment.duration == -1 || segment.duration == 0 || (endFits && position < end)) {
            // Start timecodes and durations read from a file may be anything: no sum may wrap.
            MXF_CHECK(!__builtin_add_overflow(position - sum, segment.startTimecode, &frames));
            break;
        }
        MXF_CHECK(endFits);
        sum = end;
    }
    const bool foundTimecodeSegment = frames >= 0;
    MXF_CHECK(foundTimecodeSegment);
    // Far beyond any timecode, and room for the drop-frame labels added below.
    MXF_CHECK(frames < INT64_MAX / 2);
    // Drop frame: the first `dropped` labels of every minute but each tenth are not counted, so
    // the labels skipped before the frame are added back and the count is read as a plain one.
    const int64_t base = timecodeIndex.roundedTimecodeBase;
    if (timecodeIndex.isDropFrame) {
        const int64_t dropped = base == 60 ? 4 : 2;
        const int64_t perMinute = 60 * base - dropped;
        const int64_t perTenMinutes = 600 * base - 9 * dropped;
        const int64_t tens = frames / perTenMinutes;
        const int64_t rest = frames % perTenMinutes;
        frames += 9 * dropped * tens + (rest > dropped ? dropped * ((rest - dropped) / perMinute) : 0);
    }
    timecode->hour = uint8_t(frames / (3600 * base));
    timecode->min = uint8_t(frames / (60 * base) % 60);
    timecode->sec = uint8_t(frames / base % 60);
    timecode->frame = uint8_t(frames % base);
    timecode->isDropFrame = timecodeIndex.isDropFrame;
    return 1;
}
