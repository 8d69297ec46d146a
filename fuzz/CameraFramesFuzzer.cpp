// A run of input frames as a camera and a card could deliver them, fed to every auto-record
// machine and to the timecode generator. Each record of 13 bytes is a camera flag word, one
// source timecode with arbitrary fields, and a byte choosing its source and the record state.
// The first byte chooses the rate, the generated timecode type and the record-run wait frames.

#include "FuzzSupport.h"

#include "capture/Autorec.h"
#include "capture/TimecodeGenerator.h"
#include "utils/FrameRate.h"

#include <array>
#include <memory>

using namespace Capture;

namespace {

constexpr size_t kRecord = 13;
constexpr std::array<int32_t, 5> kSources{TimecodeSourceSdi, TimecodeSourceExtLtc, TimecodeSourceAdrienne,
                                          TimecodeSourceRs422, TimecodeSourceIrigSystime};

uint32_t word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TessarayTimecode timecodeOf(const uint8_t* p, TessarayFramerate_t rate)
{
    // Fields as signed bytes, so values out of range both ways reach the timecode code.
    TessarayTimecode timecode(int8_t(p[0]), int8_t(p[1]), int8_t(p[2]), int8_t(p[3]), (p[4] & 1) != 0,
                              getTimecodeBase(rate, false));
    timecode.irig = (p[4] & 2) != 0;
    timecode.timeMode = (p[4] & 4) != 0;
    timecode.milliseconds = int16_t(p[5] | p[6] << 8);
    timecode.dayOfYear = int8_t(p[7]);
    return timecode;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const TessarayFramerate_t rate = data[0] % 8;
    TimecodeSettings settings;
    settings.rateCode = rate;
    settings.type = static_cast<GenTimecodeType>(1 + (data[0] >> 3) % 5);
    settings.sdiOffset = -3;
    settings.rs422Offset = 2;
    settings.irigOffset = -40;
    TimecodeGenerator generator("fuzz", [](const SystemTime& utc) { return utc; });
    generator.load(settings);
    generator.setTriggerTimerRate(-1.5f, true);
    generator.startTriggerTimer(true);

    const uint32_t wait = data[0] >> 6;
    const std::array<std::shared_ptr<Autorec>, 4> machines{
        createAutorec(kRecordTriggerInputRecRun, 0, wait, "fuzz", false),
        createAutorec(kRecordTriggerDevice, static_cast<int32_t>(DeviceSource::sony), 0, "fuzz", false),
        createAutorec(kRecordTriggerDevice, static_cast<int32_t>(DeviceSource::panasonic), 0, "fuzz", false),
        createAutorec(kRecordTriggerDevice, static_cast<int32_t>(DeviceSource::red), 0, "fuzz", true)};

    for (size_t at = 1; at + kRecord <= size; at += kRecord) {
        const uint8_t* record = data + at;
        const uint32_t flags = word(record);
        const TessarayTimecode timecode = timecodeOf(record + 4, rate);
        for (const auto& machine : machines) {
            const int answer = static_cast<int>(machine->update(timecode, flags));
            FUZZ_CHECK(answer >= 0 && answer <= 3);
        }
        TessarayFrame frame(0);
        frame.setTimecode(kSources[record[12] % kSources.size()], timecode);
        FrameTimecodeContext context;
        context.recording = (record[12] & 0x10) != 0;
        context.prerollFramesLeft = (record[12] & 0x20) != 0 ? 3 : 0;
        generator.updateFrameTimecodes(frame, context);
        (void)frame.getTimecode(TimecodeSourceGen).toString();
    }
    return 0;
}
