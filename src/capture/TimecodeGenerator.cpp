#include "capture/TimecodeGenerator.h"

#include "base/TessarayDbg.h"
#include "utils/FrameRate.h"
#include "utils/LocalTime.h"

#include <array>

namespace Capture {

namespace {

// How one timecode source is corrected after its frame-pair conversion: it is moved back by the
// source's delay (a frame, an IRIG millisecond or a frame duration each), then by its offset.
// Sources marked `irigOffsetForIrig` take only the IRIG offset when their value is IRIG.
struct SourceCorrection {
    int32_t source;
    uint32_t delay;
    int32_t TimecodeSettings::*offset; // null: no offset for plain values
    bool irigOffsetForIrig;
};

constexpr std::array<SourceCorrection, 5> kCorrections{{
    {TimecodeSourceSdi, 0, &TimecodeSettings::sdiOffset, false},
    {TimecodeSourceExtLtc, 0, &TimecodeSettings::extLtcOffset, false},
    {TimecodeSourceRs422, 2, &TimecodeSettings::rs422Offset, false},
    {TimecodeSourceAdrienne, 1, &TimecodeSettings::masterLtcOffset, true},
    {TimecodeSourceIrigSystime, 0, nullptr, true},
}};

// Both plain values: IRIG and continuous-seconds values carry no frame count to pair.
bool repeats(const TessarayTimecode& timecode, const TessarayTimecode& previous)
{
    return !previous.isIrig() && !previous.timeMode && timecode.hours == previous.hours &&
           timecode.minutes == previous.minutes && timecode.seconds == previous.seconds &&
           timecode.frames == previous.frames;
}

} // namespace

TimecodeGenerator::TimecodeGenerator(std::string logPrefix, LocalTime toLocal)
    : m_logPrefix(std::move(logPrefix)), m_toLocal(toLocal ? std::move(toLocal) : LocalTime(toLocalTime))
{
}

// Drop-frame counting exists only at bases 30 and 60.
bool TimecodeGenerator::dropFrame() const
{
    return m_settings.dropFrame && (m_base == 30 || m_base == 60);
}

TessarayTimecode TimecodeGenerator::zeroAtBase() const
{
    return TessarayTimecode(0u, dropFrame(), m_base);
}

uint32_t TimecodeGenerator::framesPerDay() const
{
    return zeroAtBase().framesToMidnight(m_base);
}

void TimecodeGenerator::load(const TimecodeSettings& settings)
{
    m_settings = settings;
    const int32_t previousBase = m_base;
    m_base = getTimecodeBase(settings.rateCode, settings.interlaced);
    const TessarayTimecode zero = zeroAtBase();
    // The last frame's timecodes stay the channel's time until the next frame comes, so that a
    // reload between two takes does not read as midnight to a deck controller; at another rate
    // they no longer mean anything.
    if (m_base != previousBase)
        m_frameTimecodes.clear();
    m_previousSourceTimecodes.clear();

    const auto sameStyle = [&zero](const TessarayTimecode& counter) {
        return counter.tcBase == zero.tcBase && counter.dropFrame == zero.dropFrame;
    };
    if (!sameStyle(m_recRunTimecode) || !sameStyle(m_freeRunTimecode) || !sameStyle(m_triggerTimecode)) {
        m_freeRunTimecode = TessarayTimecode(m_freeRunFrames, zero.dropFrame, m_base);
        m_recRunTimecode = zero;
    }
    m_perTakeTimecode = zero;
    restartTriggerTimer();
    m_trigger.setRunning(false);

    m_held = false;
    m_heldTimecode = zero;
    m_framesSinceLoad = 0;
}

void TimecodeGenerator::reset()
{
    const TessarayTimecode zero = zeroAtBase();
    m_recRunTimecode = zero;
    m_freeRunFrames = 0;
    m_freeRunTimecode = zero;
    restartTriggerTimer();
}

void TimecodeGenerator::restartTriggerTimer()
{
    m_triggerTimecode = zeroAtBase();
    m_trigger.restart(TessarayTimecode(m_settings.preset, m_base).toFrames(m_base));
}

void TimecodeGenerator::updateFrameTimecodes(TessarayFrame& frame, const FrameTimecodeContext& context)
{
    if (m_held) {
        if (context.recording)
            ++m_heldTimecode;
        else if (context.playerFrame && !context.crashWait)
            m_heldTimecode = context.playerFrame->getTimecode(TimecodeSourcePlayback);
    }
    correctSourceTimecodes(frame);
    advanceCounters(frame, context);
    frame.setTimecode(TimecodeSourceGen, generatedTimecode(context));
    if (m_settings.seekModeRecording)
        updateSeekModeTimecode(frame, context);
    m_frameTimecodes = frame.timecodes();
    ++m_framesSinceLoad;
}

// The frame-pair test compares each source with its own value of the previous frame as the
// source gave it, before the doubling and the offsets.
void TimecodeGenerator::correctSourceTimecodes(TessarayFrame& frame)
{
    for (const SourceCorrection& row : kCorrections) {
        const auto found = frame.timecodes().find(row.source);
        if (found == frame.timecodes().end())
            continue;
        const TessarayTimecode original = found->second;
        const auto previous = m_previousSourceTimecodes.find(row.source);
        TessarayTimecode timecode =
            expandFramePair(original, previous == m_previousSourceTimecodes.end() ? TessarayTimecode() : previous->second);
        if (row.irigOffsetForIrig && timecode.isIrig()) {
            timecode.add(m_settings.irigOffset);
        } else {
            timecode -= row.delay;
            if (row.offset)
                timecode.add(m_settings.*row.offset);
        }
        m_previousSourceTimecodes[row.source] = original;
        frame.setTimecode(row.source, timecode);
    }
}

void TimecodeGenerator::advanceCounters(const TessarayFrame& frame, const FrameTimecodeContext& context)
{
    if (context.recording) {
        ++m_perTakeTimecode;
        ++m_recRunTimecode;
    }
    ++m_freeRunFrames;
    ++m_freeRunTimecode;
    if (m_trigger.isRunning()) {
        m_trigger.step(framesPerDay());
        updateTriggerTimecode();
    }
    if (m_framesSinceLoad > 0) {
        ++m_timeOfDayTimecode;
        return;
    }
    const bool utc = m_settings.source == GenTimecodeSource::utc;
    const SystemTime time = utc ? frame.captureTime() : m_toLocal(frame.captureTime());
    m_timeOfDayTimecode.fromSystemTime(time, dropFrame(), m_settings.rateCode,
                                       m_settings.interlaced);
    m_timeOfDayTimecode.normalize(m_base);
    TSY_LOG("%s First TOD TC = %s", m_logPrefix.c_str(), m_timeOfDayTimecode.toString().c_str());
}

TessarayTimecode TimecodeGenerator::generatedTimecode(const FrameTimecodeContext& context) const
{
    if (m_held)
        return m_heldTimecode;
    TessarayTimecode timecode;
    bool countsRecordedFrames = false;
    switch (m_settings.type) {
    case GenTimecodeType::rec_run:
        timecode = m_recRunTimecode;
        countsRecordedFrames = true;
        break;
    case GenTimecodeType::per_take:
        timecode = m_perTakeTimecode;
        countsRecordedFrames = true;
        break;
    case GenTimecodeType::telecine:
    case GenTimecodeType::avid:
        timecode = m_triggerTimecode;
        break;
    default: {
        const bool timeOfDay =
            m_settings.source == GenTimecodeSource::local || m_settings.source == GenTimecodeSource::utc;
        timecode = timeOfDay ? m_timeOfDayTimecode : m_freeRunTimecode;
        break;
    }
    }
    // During preroll the counters stand still, so the first recorded frame carries their value.
    if (countsRecordedFrames && context.prerollFramesLeft > 0)
        timecode -= static_cast<uint32_t>(context.prerollFramesLeft);
    timecode += m_settings.preset;
    return timecode;
}

void TimecodeGenerator::updateSeekModeTimecode(TessarayFrame& frame, const FrameTimecodeContext& context)
{
    if (!context.pausedInSeekMode)
        m_seekModeTimecode = frame.getTimecode();
    else if (context.recording)
        ++m_seekModeTimecode;
    else if (context.playbackPreview && context.playerFrame)
        m_seekModeTimecode = context.playerFrame->getTimecode(TimecodeSourcePlayback);
    frame.setTimecode(m_settings.recordSource, m_seekModeTimecode);
}

TessarayTimecode TimecodeGenerator::expandFramePair(const TessarayTimecode& timecode,
                                                    const TessarayTimecode& previous) const
{
    return expandFramePair(timecode, previous, m_settings.rateCode, m_settings.interlaced);
}

TessarayTimecode TimecodeGenerator::expandFramePair(const TessarayTimecode& timecode, const TessarayTimecode& previous,
                                                    TessarayFramerate_t rateCode, bool interlaced)
{
    const bool highRate = rateCode >= 5 && rateCode <= 7 && !interlaced;
    const int32_t base = getTimecodeBase(rateCode, interlaced);
    // Only a value at half the channel's base counts frame pairs (LTC and deck timecode run at
    // 25 or 30 frames); one at the channel's own base already counts every frame, and doubling
    // it would run the timecode twice as fast and back at every second.
    if (!highRate || timecode.isIrig() || timecode.timeMode || timecode.tcBase * 2 != base)
        return timecode;
    TessarayTimecode result = timecode;
    result.tcBase = base;
    result.frames = timecode.frames * 2 + (repeats(timecode, previous) ? 1 : 0);
    return result;
}

void TimecodeGenerator::hold(bool held, const TessarayTimecode& position)
{
    m_held = held;
    m_heldTimecode = position;
}

void TimecodeGenerator::holdFromZero()
{
    m_held = true;
    m_heldTimecode.clear();
}

bool TimecodeGenerator::hasTriggerTimer() const
{
    return m_settings.type == GenTimecodeType::telecine || m_settings.type == GenTimecodeType::avid;
}

bool TimecodeGenerator::triggerTimerAllowed(bool stateAllows, const char* operation) const
{
    if (!hasTriggerTimer()) {
        TSY_LOG("%s %s refused: the generated timecode has no trigger timer", m_logPrefix.c_str(), operation);
        return false;
    }
    if (!stateAllows) {
        TSY_LOG("%s %s refused: the channel is neither loaded nor paused", m_logPrefix.c_str(), operation);
        return false;
    }
    return true;
}

TessarayResult TimecodeGenerator::startTriggerTimer(bool stateAllows)
{
    if (!triggerTimerAllowed(stateAllows, "startTriggerTimer"))
        return TSY_E_FAIL;
    m_trigger.setRunning(true);
    return TSY_OK;
}

TessarayResult TimecodeGenerator::stopTriggerTimer(bool stateAllows)
{
    if (!triggerTimerAllowed(stateAllows, "stopTriggerTimer"))
        return TSY_E_FAIL;
    m_trigger.stop();
    return TSY_OK;
}

// The position is the generated timecode's frame count, so the timer runs on from `value`
// whatever the preset; the stored trigger timecode is the value less the preset.
TessarayResult TimecodeGenerator::setTriggerTimerTimecode(const TessarayTimecodeValue& value, bool stateAllows)
{
    if (!triggerTimerAllowed(stateAllows, "setTriggerTimerTimecode"))
        return TSY_E_FAIL;
    TessarayTimecode timecode(value, m_base);
    timecode.irig = false;
    timecode.timeMode = false;
    timecode.dropFrame = dropFrame();
    timecode.normalize(m_base);
    m_trigger.setPosition(timecode.toFrames(m_base), framesPerDay());
    updateTriggerTimecode();
    return TSY_OK;
}

TessarayResult TimecodeGenerator::setTriggerTimerRate(float rate, bool stateAllows)
{
    if (!triggerTimerAllowed(stateAllows, "setTriggerTimerRate"))
        return TSY_E_FAIL;
    if (!m_trigger.setRate(rate)) {
        TSY_LOG("%s setTriggerTimerRate refused: the rate is not a number", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    return TSY_OK;
}

TessarayResult TimecodeGenerator::setTriggerTimerDirection(int32_t direction, bool stateAllows)
{
    if (!triggerTimerAllowed(stateAllows, "setTriggerTimerDirection"))
        return TSY_E_FAIL;
    m_trigger.setDirection(direction);
    return TSY_OK;
}

void TimecodeGenerator::setTriggerTimerRunning(bool running)
{
    if (hasTriggerTimer())
        m_trigger.setRunning(running);
}

void TimecodeGenerator::updateTriggerTimecode()
{
    m_triggerTimecode = m_trigger.timecode(m_base, dropFrame());
    m_triggerTimecode -= m_settings.preset;
}

} // namespace Capture
