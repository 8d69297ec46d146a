#pragma once
// The value types of the recording automation: the record triggers, the timecode sources a
// project records and a trigger follows, the device families whose record flag starts a take,
// the generated timecode's types and sources, the master clock's modes, the lists of each that
// the interface offers, and one parameter record per kind of trigger. The enumerations are
// stored by name (AutomationEnumNames.cpp); all of them cross Qt signals and QML as meta-types.

#include "buffers/TimecodeSource.h"
#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"
#include "settings/TimecodeSourceMetaType.h"

#include <QMetaType>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

enum RecordTrigger : int32_t {
    RecordTriggerNo = 0, // recording starts only by hand
    RecordTriggerDevice = 1,
    RecordTriggerEdl = 2,
    RecordTriggerSchedule = 3,
    RecordTriggerInputRecRun = 4,
    RecordTriggerRs422 = 5,
};

enum DeviceSource : int32_t {
    DeviceSourceSony = 1,
    DeviceSourcePanasonic = 2,
    DeviceSourceRed = 3,
    DeviceSourceArri = 4, // Arri and Sony cameras alike
    DeviceSourceCanon = 5,
};

enum GenTimecodeType : int32_t {
    GenTimecodeFreeRun = 1,
    GenTimecodeRecRun = 2,
    GenTimecodePerTake = 3,
    GenTimecodeTelecine = 4,
    GenTimecodeAvid = 5,
};

enum GenTimecodeSource : int32_t {
    GenTimecodeSourceLocal = 1, // local system time
    GenTimecodeSourceUtc = 2,
    GenTimecodeSourceMasterClock = 3,
    GenTimecodeSourcePreset = 4,
};

// The modes of the LTC board's master clock; 0 stands for none.
enum MasterClockDeviceMode : int32_t {
    MasterClockNoDeviceMode = 0,
    MasterClockLtcReader = 1,
    MasterClockLtcGenerator = 2,
    MasterClockIrigReader = 3,
    MasterClockIrigGenerator = 4,
};

enum MasterClockGenMode : int32_t {
    MasterClockNoGenMode = 0,
    MasterClockExtJamSync = 1,
    MasterClockPreset = 2,
};

using RecordTriggerList = std::vector<RecordTrigger>;
using TimecodeSourceList = std::vector<TimecodeSource>;
using DeviceSourceList = std::vector<DeviceSource>;
using GenTimecodeTypeList = std::vector<GenTimecodeType>;
using GenTimecodeSourceList = std::vector<GenTimecodeSource>;
using MasterClockDeviceModeList = std::vector<MasterClockDeviceMode>;
using MasterClockGenModeList = std::vector<MasterClockGenMode>;

template <class E>
bool listContains(const std::vector<E>& list, E value)
{
    for (E entry : list) {
        if (entry == value)
            return true;
    }
    return false;
}

// The timecode source of manual recording.
struct ManualTriggerParams {
    TimecodeSource source = TimecodeSourceSdi;
    bool operator==(const ManualTriggerParams&) const = default;
};

// Which camera family's record flag starts recording.
struct DeviceTriggerParams {
    DeviceSource source = DeviceSourcePanasonic;
    bool operator==(const DeviceTriggerParams&) const = default;
};

// An edit list or a schedule to record from, and the timecode its times refer to. The path is
// always absolute: an empty one is the kind's default file, a relative one is resolved against
// the working folder of the moment.
struct FileTriggerParams {
    std::string filepath;
    TimecodeSource source = TimecodeSourceSdi;
    bool operator==(const FileTriggerParams&) const = default;
};

// The absolute form of `path`, or of `defaultName` when `path` is empty.
std::string absoluteTriggerFile(const std::string& path, const char* defaultName);

template <class Kind>
struct FileTriggerParamsOf : FileTriggerParams {
    FileTriggerParamsOf() : FileTriggerParams{absoluteTriggerFile({}, Kind::defaultFileName), TimecodeSourceSdi} {}
    FileTriggerParamsOf(const std::string& path, TimecodeSource timecodeSource)
        : FileTriggerParams{absoluteTriggerFile(path, Kind::defaultFileName), timecodeSource}
    {
    }
};

struct EDLTriggerKind {
    static constexpr const char* defaultFileName = "editlist.cdl";
};
struct ScheduleTriggerKind {
    static constexpr const char* defaultFileName = "schedule.sch";
};
using EDLTriggerParams = FileTriggerParamsOf<EDLTriggerKind>;
using ScheduleTriggerParams = FileTriggerParamsOf<ScheduleTriggerKind>;

// How many frames an input's record-run flag must stay set before recording starts.
struct InputRecRunTriggerParams {
    static constexpr uint32_t minFrames = 4;
    static constexpr uint32_t maxFrames = 15;

    explicit InputRecRunTriggerParams(uint32_t count = maxFrames)
        : frames(count < minFrames ? minFrames : count > maxFrames ? maxFrames : count)
    {
    }
    uint32_t frames;
    bool operator==(const InputRecRunTriggerParams&) const = default;
};

// The timecode source of recording started over RS-422.
struct RS422TriggerParams {
    TimecodeSource source = TimecodeSourceSdi;
    bool operator==(const RS422TriggerParams&) const = default;
};

// The JSON forms of the records. Reading starts from the default record, so a key the object
// lacks keeps the default; a file record's path and a frame count are made valid afterwards.
template <class V>
void visitAttributes(V& v, ManualTriggerParams& params)
{
    v.attribute("source", enumRef(params.source, timecodeSourceNames), TimecodeSourceSdi);
}

template <class V>
void visitAttributes(V& v, DeviceTriggerParams& params)
{
    v.attribute("source", enumRef(params.source, deviceSourceNames), DeviceSourcePanasonic);
}

template <class V, class Kind>
void visitAttributes(V& v, FileTriggerParamsOf<Kind>& params)
{
    const FileTriggerParamsOf<Kind> defaults;
    v.attribute("filepath", params.filepath, defaults.filepath);
    v.attribute("source", enumRef(params.source, timecodeSourceNames), TimecodeSourceSdi);
    if constexpr (std::is_same_v<V, JsonAttributeReader>)
        params.filepath = absoluteTriggerFile(params.filepath, Kind::defaultFileName);
}

template <class V>
void visitAttributes(V& v, InputRecRunTriggerParams& params)
{
    v.attribute("frames", params.frames, InputRecRunTriggerParams::maxFrames);
    if constexpr (std::is_same_v<V, JsonAttributeReader>)
        params = InputRecRunTriggerParams(params.frames);
}

template <class V>
void visitAttributes(V& v, RS422TriggerParams& params)
{
    v.attribute("source", enumRef(params.source, timecodeSourceNames), TimecodeSourceSdi);
}

// Registers every type above with Qt's meta-type system under its own name, with equality, so
// that QVariant and QML carry and compare them. Safe to call more than once.
void registerAutomationMetaTypes();

Q_DECLARE_METATYPE(RecordTrigger)
Q_DECLARE_METATYPE(DeviceSource)
Q_DECLARE_METATYPE(GenTimecodeType)
Q_DECLARE_METATYPE(GenTimecodeSource)
Q_DECLARE_METATYPE(MasterClockDeviceMode)
Q_DECLARE_METATYPE(MasterClockGenMode)
Q_DECLARE_METATYPE(RecordTriggerList)
Q_DECLARE_METATYPE(TimecodeSourceList)
Q_DECLARE_METATYPE(DeviceSourceList)
Q_DECLARE_METATYPE(GenTimecodeTypeList)
Q_DECLARE_METATYPE(GenTimecodeSourceList)
Q_DECLARE_METATYPE(MasterClockDeviceModeList)
Q_DECLARE_METATYPE(MasterClockGenModeList)
Q_DECLARE_METATYPE(ManualTriggerParams)
Q_DECLARE_METATYPE(DeviceTriggerParams)
Q_DECLARE_METATYPE(EDLTriggerParams)
Q_DECLARE_METATYPE(ScheduleTriggerParams)
Q_DECLARE_METATYPE(InputRecRunTriggerParams)
Q_DECLARE_METATYPE(RS422TriggerParams)
