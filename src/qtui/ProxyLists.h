#pragma once
// The lists of choices and labels that the settings hand out, as list models for the pages'
// menus: each row's "item" is one value, which a delegate gives to the matching enum proxy for
// its caption. A proxy keeps its own copy of the vector; `listChanged` follows every accepted
// change of a row or of the whole list, so a page writes `list` back where it belongs.
// The record triggers start with every trigger; every other list starts empty.

#include "qtui/VectorModel.h"
#include "settings/AutomationTypes.h"
#include "utils/AudioLabel.h"

// Every record trigger, in the order of their values.
RecordTriggerList everyRecordTrigger();

// One list proxy: the class `Name` over `Element`s, whose `list` is a `List`, starting with
// the rows `initial`.
#define DECLARE_LIST_PROXY(Name, Element, List, initial)                                                  \
    class Name : public VectorModel<Element> {                                                            \
        Q_OBJECT                                                                                          \
        Q_PROPERTY(List list READ list WRITE setList NOTIFY listChanged)                                  \
                                                                                                          \
    public:                                                                                               \
        explicit Name(QObject* parent = nullptr) : VectorModel(initial, parent) {}                        \
                                                                                                          \
    Q_SIGNALS:                                                                                            \
        void listChanged();                                                                               \
                                                                                                          \
    protected:                                                                                            \
        void afterChange() override { emit listChanged(); }                                               \
    };

DECLARE_LIST_PROXY(ProxyAudioLabelList, AudioLabel, AudioLabelList, {})
DECLARE_LIST_PROXY(ProxyRecordTriggerList, RecordTrigger, RecordTriggerList, everyRecordTrigger())
DECLARE_LIST_PROXY(ProxyTimecodeSourceList, TimecodeSource, TimecodeSourceList, {})
DECLARE_LIST_PROXY(ProxyGenTimecodeTypeList, GenTimecodeType, GenTimecodeTypeList, {})
DECLARE_LIST_PROXY(ProxyGenTimecodeSourceList, GenTimecodeSource, GenTimecodeSourceList, {})
DECLARE_LIST_PROXY(ProxyMasterClockDeviceModeList, MasterClockDeviceMode, MasterClockDeviceModeList, {})
DECLARE_LIST_PROXY(ProxyMasterClockGenModeList, MasterClockGenMode, MasterClockGenModeList, {})
DECLARE_LIST_PROXY(ProxyDeviceSourceList, DeviceSource, DeviceSourceList, {})

#undef DECLARE_LIST_PROXY
