#include "capture/Autorec.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <array>

namespace Capture {

namespace {

const char* stateName(AutorecState state)
{
    static constexpr std::array<const char*, 5> kNames{"AUTOREC_STATE_IDLE", "AUTOREC_STATE_STARTING",
                                                       "AUTOREC_STATE_RUNNING", "AUTOREC_STATE_STOPPING",
                                                       "AUTOREC_STATE_STOPPED"};
    const auto index = static_cast<size_t>(state);
    return index < kNames.size() ? kNames[index] : "AUTOREC_STATE_UNKNOWN";
}

constexpr uint32_t kRedRecordingBit = 0x8;
constexpr uint32_t kSonyArriRecording = 1;

} // namespace

void Autorec::setState(AutorecState state)
{
    if (state == m_state)
        return;
    TSY_LOG("%s autorec state => %s --> %s", m_name.c_str(), stateName(m_state), stateName(state));
    m_state = state;
}

AutorecAnswer Autorec::invalidState() const
{
    TSY_LOG("%s invalid autorec state %d", m_name.c_str(), static_cast<int>(m_state));
    return AutorecAnswer::Nothing;
}

AutorecGeneric::AutorecGeneric(std::string name, uint32_t startCount, uint32_t stopCount)
    : Autorec(std::move(name)), m_startCount(startCount), m_stopCount(stopCount)
{
}

// Frame counts at each value's own base, across midnight. Only plain timecodes run this way:
// IRIG and continuous-time values never count as advancing.
bool AutorecGeneric::advancedByOneFrame(const TessarayTimecode& timecode) const
{
    if (timecode.isIrig() || timecode.timeMode || m_previous.isIrig() || m_previous.timeMode)
        return false;
    const TessarayTimecode next = m_previous + 1u;
    return timecode.toFrames() == next.toFrames(m_previous.tcBase);
}

// Counts consecutive one-frame advances down from the start count: the advance seen in IDLE is
// the first, so a start count of 0 or 1 starts on that first advance.
AutorecAnswer AutorecGeneric::update(const TessarayTimecode& timecode, uint32_t /*flags*/)
{
    AutorecAnswer answer = AutorecAnswer::Nothing;
    if (!m_seenFirst) {
        m_seenFirst = true;
    } else {
        switch (state()) {
        case AUTOREC_STATE_IDLE:
            m_counter = m_startCount;
            if (advancedByOneFrame(timecode)) {
                if (m_startCount >= 2) {
                    m_counter = m_startCount - 1;
                    setState(AUTOREC_STATE_STARTING);
                } else {
                    setState(AUTOREC_STATE_RUNNING);
                    answer = AutorecAnswer::StartRecording;
                }
            }
            break;
        case AUTOREC_STATE_STARTING:
            if (!advancedByOneFrame(timecode)) {
                setState(AUTOREC_STATE_IDLE);
            } else if (--m_counter == 0) {
                setState(AUTOREC_STATE_RUNNING);
                answer = AutorecAnswer::StartRecording;
            }
            break;
        case AUTOREC_STATE_RUNNING:
            m_counter = m_stopCount;
            if (timecode == m_previous) {
                if (m_stopCount == 0) {
                    setState(AUTOREC_STATE_IDLE);
                    answer = AutorecAnswer::StopRecording;
                } else {
                    m_counter = m_stopCount - 1;
                    setState(AUTOREC_STATE_STOPPING);
                }
            } else {
                answer = AutorecAnswer::CameraRecording;
            }
            break;
        case AUTOREC_STATE_STOPPING:
            if (timecode != m_previous) {
                setState(AUTOREC_STATE_RUNNING);
            } else if (m_counter == 0) {
                setState(AUTOREC_STATE_IDLE);
                answer = AutorecAnswer::StopRecording;
            } else {
                --m_counter;
            }
            break;
        case AUTOREC_STATE_STOPPED:
            if (timecode == m_previous)
                setState(AUTOREC_STATE_IDLE);
            break;
        default:
            answer = invalidState();
            break;
        }
    }
    m_previous = timecode;
    return answer;
}

// The stop pattern is looked for in the three newest bytes on every frame, so that a camera
// stopping at any point of a take ends the record, not only within the first frames after a start.
AutorecAnswer AutorecPanasonic::update(const TessarayTimecode& /*timecode*/, uint32_t flags)
{
    static constexpr size_t kWindow = 4;
    if (m_window.size() == kWindow)
        m_window.pop_front();
    m_window.push_back(static_cast<uint8_t>(flags & 0xFF));

    if (m_window.size() == kWindow && m_window[0] == 3 && m_window[1] == 3 && m_window[2] == 3 &&
        (m_window[3] == 1 || m_window[3] == 2)) {
        m_window.clear();
        return AutorecAnswer::StartRecording;
    }
    if (m_window.size() >= 3) {
        const auto newest = m_window.end() - 3;
        const uint8_t first = *newest;
        if (first <= 2 && std::all_of(newest, m_window.end(), [first](uint8_t b) { return b == first; })) {
            m_window.clear();
            return AutorecAnswer::StopRecording;
        }
    }
    return AutorecAnswer::Nothing;
}

// After the channel stopped a take, the machine arms again once the camera reports it is not
// recording, so a camera still recording does not restart the record the operator stopped.
AutorecAnswer AutorecRed::update(const TessarayTimecode& /*timecode*/, uint32_t flags)
{
    const bool recording = (flags & kRedRecordingBit) != 0;
    switch (state()) {
    case AUTOREC_STATE_IDLE:
        if (!recording)
            return AutorecAnswer::Nothing;
        setState(AUTOREC_STATE_RUNNING);
        return AutorecAnswer::StartRecording;
    case AUTOREC_STATE_RUNNING:
        if (recording)
            return AutorecAnswer::CameraRecording;
        setState(AUTOREC_STATE_IDLE);
        return AutorecAnswer::StopRecording;
    case AUTOREC_STATE_STOPPED:
        if (!recording)
            setState(AUTOREC_STATE_IDLE);
        return AutorecAnswer::Nothing;
    default:
        return invalidState();
    }
}

// Stateless but for the stopped state: as for the other makers, a machine made after the
// channel stopped a take waits until the camera is seen not recording before it starts again.
AutorecAnswer AutorecSonyArri::update(const TessarayTimecode& /*timecode*/, uint32_t flags)
{
    const bool recording = flags == kSonyArriRecording;
    if (state() == AUTOREC_STATE_STOPPED) {
        if (!recording)
            setState(AUTOREC_STATE_IDLE);
        return AutorecAnswer::Nothing;
    }
    return recording ? AutorecAnswer::StartRecording : AutorecAnswer::StopRecording;
}

std::shared_ptr<Autorec> createAutorec(int32_t recordTrigger, int32_t deviceSource, uint32_t waitFrames,
                                       const std::string& name, bool stopRequested)
{
    std::shared_ptr<Autorec> machine;
    if (recordTrigger == kRecordTriggerInputRecRun) {
        machine = std::make_shared<AutorecGeneric>(name, waitFrames, waitFrames);
    } else if (recordTrigger == kRecordTriggerDevice) {
        switch (static_cast<DeviceSource>(deviceSource)) {
        case DeviceSource::sony:
        case DeviceSource::arri:
            machine = std::make_shared<AutorecSonyArri>(name);
            break;
        case DeviceSource::panasonic:
            machine = std::make_shared<AutorecPanasonic>(name);
            break;
        case DeviceSource::red:
            machine = std::make_shared<AutorecRed>(name);
            break;
        default:
            break;
        }
    }
    if (machine && stopRequested)
        machine->stop();
    return machine;
}

} // namespace Capture
