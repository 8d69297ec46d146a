#pragma once
// A project's recording automation: what starts recording (the record trigger, with one
// parameter record per kind of trigger), which timecode source the channels record, how the
// timecode generator runs (type, source, drop flag, preset), signed offsets per timecode
// source and four timecode switches. The choices offered to the interface are lists held here
// and rebuilt by fixed rules; whenever a list is rebuilt and no longer holds the current value,
// the value becomes the list's first entry. The LTC board's master clock offers "adrienne", a
// pool of timecode devices "trigger_timer", and a channel in RS-422 master mode "rs422".
//
// Every change ends in `settingsChanged`; the changes the input path must follow (timecode
// source, generator, Pro Tools and IRIG date switches) also in `inputNeedUpdate`. The project
// file holds the values as JSON under "automation" and, in older files, as the "automation"
// element (AutomationSettingsXml.cpp). GUI thread only.

#include "settings/AutomationTypes.h"
#include "settings/PresetTimecode.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <array>

class SharedAutomationInfo;

// What the machine offers the automation of a new project.
struct AutomationHost {
    SharedAutomationInfo* shared = nullptr; // the interface's master-clock information
    bool ltcBoardAvailable = false;          // the system holds an LTC board
    bool timecodeDevicePoolAvailable = false; // the interface holds a pool of timecode devices
};

class AutomationSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(RecordTriggerList triggers READ triggers CONSTANT)
    Q_PROPERTY(RecordTrigger trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(bool autoRecOn READ autoRecOn NOTIFY triggerChanged)
    Q_PROPERTY(TimecodeSourceList tcSources READ tcSources CONSTANT)
    Q_PROPERTY(TimecodeSource tcSource READ tcSource WRITE setTcSource NOTIFY tcSourceChanged)
    Q_PROPERTY(ManualTriggerParams manualParams READ manualParams WRITE setManualParams NOTIFY manualParamsChanged)
    Q_PROPERTY(DeviceSourceList deviceSources READ deviceSources CONSTANT)
    Q_PROPERTY(DeviceTriggerParams deviceParams READ deviceParams WRITE setDeviceParams NOTIFY deviceParamsChanged)
    Q_PROPERTY(TimecodeSourceList triggerTCSources READ triggerTCSources NOTIFY triggerTCSourcesChanged)
    Q_PROPERTY(EDLTriggerParams edlParams READ edlParams WRITE setEdlParams NOTIFY edlParamsChanged)
    Q_PROPERTY(bool edlMode READ edlMode NOTIFY triggerChanged)
    Q_PROPERTY(ScheduleTriggerParams scheduleParams READ scheduleParams WRITE setScheduleParams NOTIFY
                   scheduleParamsChanged)
    Q_PROPERTY(InputRecRunTriggerParams recRunParams READ recRunParams WRITE setRecRunParams NOTIFY
                   recRunParamsChanged)
    Q_PROPERTY(RS422TriggerParams rs422Params READ rs422Params WRITE setRs422Params NOTIFY rs422ParamsChanged)
    Q_PROPERTY(GenTimecodeTypeList genTCTypes READ genTCTypes CONSTANT)
    Q_PROPERTY(GenTimecodeType genTCType READ genTCType WRITE setGenTCType NOTIFY genTCTypeChanged)
    Q_PROPERTY(bool genTCDropFlag READ genTCDropFlag WRITE setGenTCDropFlag NOTIFY genTCTypeChanged)
    Q_PROPERTY(GenTimecodeSourceList genTCSources READ genTCSources NOTIFY genTCSourcesChanged)
    Q_PROPERTY(GenTimecodeSource genTCSource READ genTCSource WRITE setGenTCSource NOTIFY genTCSourceChanged)
    Q_PROPERTY(QString genTCPreset READ genTCPreset WRITE setGenTCPreset NOTIFY genTCPresetChanged)
    Q_PROPERTY(int sdiOffset READ sdiOffset WRITE setSdiOffset NOTIFY sdiOffsetChanged)
    Q_PROPERTY(int rs422Offset READ rs422Offset WRITE setRs422Offset NOTIFY rs422OffsetChanged)
    Q_PROPERTY(bool saveRecRunTC READ saveRecRunTC WRITE setSaveRecRunTC NOTIFY saveRecRunTCChanged)
    Q_PROPERTY(int telecineOffset READ telecineOffset WRITE setTelecineOffset NOTIFY telecineOffsetChanged)
    Q_PROPERTY(int avidOffset READ avidOffset WRITE setAvidOffset NOTIFY avidOffsetChanged)
    Q_PROPERTY(int masterLtcOffset READ masterLtcOffset WRITE setMasterLtcOffset NOTIFY masterLtcOffsetChanged)
    Q_PROPERTY(int irigOffset READ irigOffset WRITE setIrigOffset NOTIFY irigOffsetChanged)
    Q_PROPERTY(int extLtc1Offset READ extLtc1Offset WRITE setExtLtc1Offset NOTIFY extLtc1OffsetChanged)
    Q_PROPERTY(int extLtc2Offset READ extLtc2Offset WRITE setExtLtc2Offset NOTIFY extLtc2OffsetChanged)
    Q_PROPERTY(bool proTools READ proTools WRITE setProTools NOTIFY proToolsChanged)
    Q_PROPERTY(bool forceRP188 READ forceRP188 WRITE setForceRP188 NOTIFY forceRP188Changed)
    Q_PROPERTY(bool showIrigDateEnabled READ showIrigDateEnabled WRITE setShowIrigDateEnabled NOTIFY
                   showIrigDateEnabledChanged)

public:
    // `shared` (may be null, not owned) announces master-clock mode changes.
    AutomationSettings(SharedAutomationInfo* shared, bool ltcBoardAvailable, bool timecodeDevicePoolAvailable,
                       QObject* parent);

    RecordTriggerList triggers() const { return m_triggers; }
    RecordTrigger trigger() const { return m_trigger; }
    // Ignores a trigger that is not offered.
    void setTrigger(RecordTrigger trigger);
    bool autoRecOn() const { return m_trigger != RecordTriggerNo; }
    TimecodeSourceList tcSources() const { return m_tcSources; }
    TimecodeSource tcSource() const { return m_tcSource; }
    void setTcSource(TimecodeSource source);
    ManualTriggerParams manualParams() const { return m_manualParams; }
    void setManualParams(const ManualTriggerParams& params);
    DeviceSourceList deviceSources() const { return m_deviceSources; }
    DeviceTriggerParams deviceParams() const { return m_deviceParams; }
    void setDeviceParams(const DeviceTriggerParams& params);
    TimecodeSourceList triggerTCSources() const { return m_triggerTCSources; }
    EDLTriggerParams edlParams() const { return m_edlParams; }
    void setEdlParams(const EDLTriggerParams& params);
    bool edlMode() const { return m_trigger == RecordTriggerEdl; }
    ScheduleTriggerParams scheduleParams() const { return m_scheduleParams; }
    void setScheduleParams(const ScheduleTriggerParams& params);
    InputRecRunTriggerParams recRunParams() const { return m_recRunParams; }
    void setRecRunParams(const InputRecRunTriggerParams& params);
    RS422TriggerParams rs422Params() const { return m_rs422Params; }
    void setRs422Params(const RS422TriggerParams& params);
    GenTimecodeTypeList genTCTypes() const { return m_genTCTypes; }
    GenTimecodeType genTCType() const { return m_genTCType; }
    void setGenTCType(GenTimecodeType type);
    bool genTCDropFlag() const { return m_genTCDropFlag; }
    void setGenTCDropFlag(bool drop);
    GenTimecodeSourceList genTCSources() const { return m_genTCSources; }
    GenTimecodeSource genTCSource() const { return m_genTCSource; }
    void setGenTCSource(GenTimecodeSource source);
    QString genTCPreset() const { return m_genTCPreset.text(); }
    const TessarayTimecode& genTCPresetValue() const { return m_genTCPreset.value(); }
    // Text of the wrong length sets 00:00:00:00; a different drop marker alone is not taken.
    void setGenTCPreset(const QString& text);
    int sdiOffset() const { return m_sdiOffset; }
    void setSdiOffset(int frames);
    int rs422Offset() const { return m_rs422Offset; }
    void setRs422Offset(int frames);
    bool saveRecRunTC() const { return m_saveRecRunTC; }
    void setSaveRecRunTC(bool save);
    int telecineOffset() const { return m_telecineOffset; }
    void setTelecineOffset(int frames);
    int avidOffset() const { return m_avidOffset; }
    void setAvidOffset(int frames);
    int masterLtcOffset() const { return m_masterLtcOffset; }
    void setMasterLtcOffset(int frames);
    int irigOffset() const { return m_irigOffset; } // milliseconds
    void setIrigOffset(int milliseconds);
    int extLtc1Offset() const { return m_extLtc1Offset; }
    void setExtLtc1Offset(int frames);
    int extLtc2Offset() const { return m_extLtc2Offset; }
    void setExtLtc2Offset(int frames);
    bool proTools() const { return m_proTools; }
    void setProTools(bool on);
    bool forceRP188() const { return m_forceRP188; }
    void setForceRP188(bool on);
    bool showIrigDateEnabled() const { return m_showIrigDateEnabled; }
    void setShowIrigDateEnabled(bool on);
    // The values a file may hold for the offset property `setting` ("sdiOffset", ...), which
    // are those the interface offers: {from, to}; both 0 for a name that is no offset.
    Q_INVOKABLE QVariantMap offsetRange(const QString& setting) const;

    // The file the operator picked, with the trigger's current timecode source; an empty
    // path is the default file.
    void setEdlFile(const QString& path);
    void setScheduleFile(const QString& path);
    // The channel offers "rs422" as a timecode source while its RS-422 port is deck master.
    void setRs422TCSourceAvailable(bool available);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("trigger", recordTriggerNames, m_trigger);
        v.propertyAttribute("tcSource", timecodeSourceNames, m_tcSource);
        recordAttribute(v, "manualParams", &AutomationSettings::m_manualParams, &AutomationSettings::setManualParams);
        recordAttribute(v, "deviceParams", &AutomationSettings::m_deviceParams, &AutomationSettings::setDeviceParams);
        recordAttribute(v, "edlParams", &AutomationSettings::m_edlParams, &AutomationSettings::setEdlParams);
        recordAttribute(v, "scheduleParams", &AutomationSettings::m_scheduleParams,
                        &AutomationSettings::setScheduleParams);
        recordAttribute(v, "recRunParams", &AutomationSettings::m_recRunParams, &AutomationSettings::setRecRunParams);
        recordAttribute(v, "rs422Params", &AutomationSettings::m_rs422Params, &AutomationSettings::setRs422Params);
        v.propertyAttribute("genTCType", genTimecodeTypeNames, m_genTCType);
        v.propertyAttribute("genTCSource", genTimecodeSourceNames, m_genTCSource);
        v.propertyAttribute("genTCDropFlag", false);
        v.accessorAttribute(
            "genTCPresetString", [this] { return genTCPreset(); },
            [this](const QString& text) { loadGenTCPreset("genTCPresetString", text); }, QString());
        for (const Offset& offset : kOffsets)
            v.accessorAttribute(
                offset.key, [this, &offset] { return (this->*offset.get)(); },
                [this, &offset](int value) { loadOffset(offset.key, offset, value); }, (this->*offset.get)());
        v.propertyAttribute("forceRP188", m_forceRP188);
        v.propertyAttribute("showIrigDateEnabled", m_showIrigDateEnabled);
    }

    // The project's "automation" element: the legacy form, which holds neither forceRP188
    // nor showIrigDateEnabled. Unknown names leave their value as it is.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

signals:
    void triggerChanged();
    void tcSourceChanged();
    void manualParamsChanged();
    void deviceParamsChanged();
    void triggerTCSourcesChanged();
    void edlParamsChanged();
    void scheduleParamsChanged();
    void recRunParamsChanged();
    void rs422ParamsChanged();
    void genTCTypeChanged();
    void genTCSourcesChanged();
    void genTCSourceChanged();
    void genTCPresetChanged();
    void sdiOffsetChanged();
    void rs422OffsetChanged();
    void saveRecRunTCChanged();
    void telecineOffsetChanged();
    void avidOffsetChanged();
    void masterLtcOffsetChanged();
    void irigOffsetChanged();
    void extLtc1OffsetChanged();
    void extLtc2OffsetChanged();
    void proToolsChanged();
    void forceRP188Changed();
    void showIrigDateEnabledChanged();
    void inputNeedUpdate();
    void settingsChanged();

private slots:
    void onGenTCTypeChanged();
    void onTriggerTCSourcesChanged();
    void onMasterClockDeviceModeChanged();

private:
    // A timecode offset with its JSON key, its legacy element and the range a load takes: the
    // frame offsets as the interface offers them, the IRIG offset in milliseconds and the two
    // record offsets, which delay the start of a take by 0 to 99 frames.
    struct Offset {
        const char* key;
        const char* element;
        int (AutomationSettings::*get)() const;
        void (AutomationSettings::*set)(int);
        int low;
        int high;
    };
    static const std::array<Offset, 8> kOffsets;

    // A file's value, taken only when in range; `key` names it in the refusal.
    void loadOffset(const char* key, const Offset& offset, int value);
    // A file's preset text: empty sets 00:00:00:00, a timecode is taken, anything else refused.
    void loadGenTCPreset(const char* key, const QString& text);

    // A parameter record as a nested object; an absent key gives the default record.
    template <class V, class Params>
    void recordAttribute(V& v, const char* key, Params AutomationSettings::*member,
                         void (AutomationSettings::*setter)(const Params&))
    {
        v.accessorAttribute(
            key, [this, member] { return this->*member; },
            [this, setter](const Params& params) { (this->*setter)(params); }, Params());
    }

    void initTriggers();
    void initTCSources();
    void initDeviceSources();
    void initGenTCTypes();
    void initGenTCSources();
    void updateTriggerTCSources();
    // The records' sources fall back to the first trigger source when no longer offered.
    void checkTriggerSources();
    void connectRelays();

    bool m_ltcBoardAvailable = false;
    bool m_timecodeDevicePoolAvailable = false;
    bool m_rs422TCSourceAvailable = true;

    RecordTriggerList m_triggers;
    RecordTrigger m_trigger = RecordTriggerNo;
    TimecodeSourceList m_tcSources;
    TimecodeSource m_tcSource = TimecodeSourceSdi;
    ManualTriggerParams m_manualParams;
    DeviceSourceList m_deviceSources;
    DeviceTriggerParams m_deviceParams;
    TimecodeSourceList m_triggerTCSources;
    EDLTriggerParams m_edlParams;
    ScheduleTriggerParams m_scheduleParams;
    InputRecRunTriggerParams m_recRunParams;
    RS422TriggerParams m_rs422Params;
    GenTimecodeTypeList m_genTCTypes;
    GenTimecodeType m_genTCType = GenTimecodeFreeRun;
    bool m_genTCDropFlag = false;
    GenTimecodeSourceList m_genTCSources;
    GenTimecodeSource m_genTCSource = GenTimecodeSourceLocal;
    PresetTimecode m_genTCPreset;
    int m_sdiOffset = 0;
    int m_rs422Offset = 0;
    bool m_saveRecRunTC = false;
    int m_telecineOffset = 6;
    int m_avidOffset = 2;
    int m_masterLtcOffset = 0;
    int m_irigOffset = 0;
    int m_extLtc1Offset = 0;
    int m_extLtc2Offset = 0;
    bool m_proTools = false;
    bool m_forceRP188 = false;
    bool m_showIrigDateEnabled = false;
};
