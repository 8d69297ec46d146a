// The legacy XML form of the automation settings: the project's "automation" element.

#include "settings/AutomationSettings.h"
#include "settings/LoadChecks.h"
#include "settings/XmlNodes.h"

#include <optional>
#include <string>

namespace {

// The element's text when it has any.
std::optional<std::string> presentText(pugi::xml_node element)
{
    std::string text = xmlTrimmedText(element);
    if (text.empty())
        return std::nullopt;
    return text;
}

// The code the element names. A name that is not in the table is refused and counts as
// absent: a code without a name could never be saved to a JSON project again.
template <class E>
std::optional<E> namedCode(pugi::xml_node element, const EnumNameTable& table)
{
    const std::optional<std::string> text = presentText(element);
    if (!text)
        return std::nullopt;
    const std::optional<int32_t> code = table.findByName(lowerCaseName(*text));
    if (!code) {
        refuseUnknownName(element.name(), *text);
        return std::nullopt;
    }
    return E(*code);
}

template <class Params, class E>
void readSourceRecord(AutomationSettings& settings, pugi::xml_node record, const EnumNameTable& table,
                      void (AutomationSettings::*set)(const Params&))
{
    if (const std::optional<E> source = namedCode<E>(xmlChild(record, "source"), table))
        (settings.*set)(Params{*source});
}

template <class Params>
void readFileRecord(AutomationSettings& settings, pugi::xml_node record,
                    void (AutomationSettings::*set)(const Params&), void (AutomationSettings::*setFile)(const QString&))
{
    const std::string path = xmlTrimmedText(xmlChild(record, "file"));
    if (const auto source = namedCode<TimecodeSource>(xmlChild(record, "source"), timecodeSourceNames))
        (settings.*set)(Params(path, *source));
    else
        (settings.*setFile)(QString::fromStdString(path));
}

void addNameChild(pugi::xml_node parent, const char* name, int32_t code, const EnumNameTable& table)
{
    xmlAddTextChild(parent, name, enumToName(code, table));
}

void addFileRecord(pugi::xml_node parent, const char* name, const FileTriggerParams& params)
{
    const pugi::xml_node record = xmlAddChild(parent, name);
    xmlAddTextChild(record, "file", params.filepath);
    addNameChild(record, "source", params.source, timecodeSourceNames);
}

} // namespace

void AutomationSettings::readXml(pugi::xml_node element)
{
    if (const auto trigger = namedCode<RecordTrigger>(xmlChild(element, "record_trigger"), recordTriggerNames))
        setTrigger(*trigger);
    if (const auto source = namedCode<TimecodeSource>(xmlChild(element, "tc_source"), timecodeSourceNames))
        setTcSource(*source);
    readSourceRecord<ManualTriggerParams, TimecodeSource>(*this, xmlChild(element, "manual"), timecodeSourceNames,
                                                          &AutomationSettings::setManualParams);
    readSourceRecord<DeviceTriggerParams, DeviceSource>(*this, xmlChild(element, "device"), deviceSourceNames,
                                                        &AutomationSettings::setDeviceParams);
    readFileRecord(*this, xmlChild(element, "edl"), &AutomationSettings::setEdlParams, &AutomationSettings::setEdlFile);
    readFileRecord(*this, xmlChild(element, "schedule"), &AutomationSettings::setScheduleParams,
                   &AutomationSettings::setScheduleFile);
    const std::string frames = xmlTrimmedText(xmlChild(xmlChild(element, "input_rec_run"), "frames"));
    setRecRunParams(InputRecRunTriggerParams(xmlUInt(frames.c_str()).value_or(0)));
    readSourceRecord<RS422TriggerParams, TimecodeSource>(*this, xmlChild(element, "rs422"), timecodeSourceNames,
                                                         &AutomationSettings::setRs422Params);

    const pugi::xml_node generator = xmlChild(element, "gen_tc");
    if (const auto type = namedCode<GenTimecodeType>(xmlChild(generator, "type"), genTimecodeTypeNames))
        setGenTCType(*type);
    if (const auto source = namedCode<GenTimecodeSource>(xmlChild(generator, "source"), genTimecodeSourceNames))
        setGenTCSource(*source);
    setGenTCDropFlag(xmlBool(xmlTrimmedText(xmlChild(generator, "drop")).c_str()));
    loadGenTCPreset("preset", xmlTrimmedQText(xmlChild(generator, "preset")));

    for (const Offset& offset : kOffsets) {
        if (const std::optional<std::string> text = presentText(xmlChild(element, offset.element)))
            loadOffset(offset.element, offset, xmlInt(text->c_str()).value_or(0));
    }
    if (const std::optional<std::string> text = presentText(xmlChild(element, "pro_tools")))
        setProTools(xmlBool(text->c_str()));
}

void AutomationSettings::writeXml(pugi::xml_node element) const
{
    addNameChild(element, "record_trigger", m_trigger, recordTriggerNames);
    addNameChild(element, "tc_source", m_tcSource, timecodeSourceNames);
    addNameChild(xmlAddChild(element, "manual"), "source", m_manualParams.source, timecodeSourceNames);
    addNameChild(xmlAddChild(element, "device"), "source", m_deviceParams.source, deviceSourceNames);
    addFileRecord(element, "edl", m_edlParams);
    addFileRecord(element, "schedule", m_scheduleParams);
    xmlAddTextChild(xmlAddChild(element, "input_rec_run"), "frames", std::to_string(m_recRunParams.frames));
    addNameChild(xmlAddChild(element, "rs422"), "source", m_rs422Params.source, timecodeSourceNames);

    const pugi::xml_node generator = xmlAddChild(element, "gen_tc");
    addNameChild(generator, "type", m_genTCType, genTimecodeTypeNames);
    addNameChild(generator, "source", m_genTCSource, genTimecodeSourceNames);
    xmlAddTextChild(generator, "drop", xmlBoolText(m_genTCDropFlag));
    xmlAddTextChild(generator, "preset", genTCPreset().toStdString());

    for (const Offset& offset : kOffsets)
        xmlAddTextChild(element, offset.element, std::to_string((this->*offset.get)()));
    xmlAddTextChild(element, "pro_tools", xmlBoolText(m_proTools));
}
