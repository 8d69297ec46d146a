/*
 * Fills a project's settings tree from the children of its legacy XML element and writes the tree
 * back. Reading goes through the objects the project already owns and depends on order: the input
 * comes before the deck model and the channels, the automation before the timecode source. Writing
 * may use another order, since the reader finds children by name, and by position or index where a
 * name repeats.
 */
#include "settings/ProjectXml.h"

#include "settings/AudioLabelsXml.h"
#include "settings/IndexedXml.h"
#include "settings/LoadChecks.h"
#include "settings/ProjectSettings.h"
#include "settings/XmlNodes.h"

namespace {

// Ties an element name to the getter and setter of one text field, so reading and writing loop
// over the same table and cannot differ in a name.
struct CrewField {
    const char* element;
    QString (ProjectSettings::*get)() const;
    void (ProjectSettings::*set)(const QString&);
};

constexpr CrewField kCrewFields[] = {
    {"director", &ProjectSettings::director, &ProjectSettings::setDirector},
    {"dp", &ProjectSettings::dp, &ProjectSettings::setDp},
    {"producer", &ProjectSettings::producer, &ProjectSettings::setProducer},
    {"location", &ProjectSettings::location, &ProjectSettings::setLocation},
};

// A naming switch: on when its "enabled" attribute is missing or empty, as older files
// wrote none.
bool switchOnUnlessOff(pugi::xml_node parent, const char* name)
{
    // A missing element or attribute is a null handle in pugixml, whose value is an empty string
    // and not a null pointer, so the first character can be tested directly.
    const char* text = xmlAttribute(xmlChild(parent, name), "enabled").value();
    return *text == '\0' || xmlBool(text);
}

// Off has to be spelt out as 0: left out, it would read back as on.
void addSwitch(pugi::xml_node parent, const char* name, bool on)
{
    xmlAddChild(parent, name).append_attribute("enabled").set_value(on ? "1" : "0");
}

} // namespace

void readProjectXml(ProjectSettings& project, pugi::xml_node element)
{
    project.setUserLock(xmlBool(xmlAttribute(element, "locked").value()));
    // The setter runs even for a missing element, so crew text of a project loaded earlier does
    // not stay behind.
    for (const CrewField& field : kCrewFields)
        (project.*field.set)(xmlTrimmedQText(xmlChild(element, field.element)));
    project.scenes()->readXmlScenes(xmlChild(element, "scenes"));
    project.subScenes()->readXmlScenes(xmlChild(element, "sub_scenes"));
    project.wildcards()->readXml(xmlChild(element, "wildcards"));
    for (int i = 0; i < ProjectSettings::UserListCount; ++i)
        project.userList(i)->readXmlEntries(xmlChild(element, "users_list", i));
    // Before the channels, whose audio routings keep only what the input delivers.
    project.input()->readXml(xmlChild(element, "input"));
    // After the input, whose standard decides which deck models are offered.
    DeckEmulationSettings& deck = *project.deckEmulationModeSettings();
    deck.setCurrent(deck.deckEmulation(xmlTrimmedQText(xmlChild(element, "deck_emulation_mode"))));
    project.automation()->readXml(xmlChild(element, "automation"));
    // A name without a code is refused: the project could not be saved as JSON with code 0.
    const std::string tcSource = xmlTrimmedText(xmlChild(element, "tc_source"));
    // The project's source follows the automation's, so a source named in the file has to be set
    // after the automation is read. An empty or missing element keeps the current source and is
    // not refused.
    if (const std::optional<int32_t> code = timecodeSourceNames.findByName(lowerCaseName(tcSource)))
        project.setTcSource(TimecodeSource(*code));
    else if (!tcSource.empty())
        refuseUnknownName("tc_source", tcSource);
    project.logger()->readXml(xmlChild(element, "logger"));
    readIndexedXml(element, "encode", project.encoderList(),
                   [](EncodeSettings& encoder, pugi::xml_node child) { encoder.readXml(child); });
    project.setAllowSpaces(switchOnUnlessOff(element, "allow_spaces"));
    project.setSameTemplatesForAllEncoders(switchOnUnlessOff(element, "use_same_templates_for_all_encoders"));
    readIndexedXml(element, "name_templates", project.nameTemplateList(),
                   [](NameTemplateSettings& templates, pugi::xml_node child) { templates.readXml(child); });
    readIndexedXml(element, "channel", project.channelList(),
                   [](ChannelSpecificSettings& channel, pugi::xml_node child) { channel.readXml(child); });

    // Files from before the twelve user labels existed hold fewer: the rest keep their defaults.
    const AudioLabelList defaults = ProjectSettings::defaultUserAudioLabels();
    AudioLabelList labels;
    readAudioLabelsXml(xmlChild(element, "user_audio_labels"), labels, defaults.size());
    // With twelve defaults and eight labels read, i runs from 8 to 11 and appends the last four
    // defaults.
    for (size_t i = labels.size(); i < defaults.size(); ++i)
        labels.push_back(defaults[i]);
    project.setUserAudioLabels(labels);
}

void writeProjectXml(const ProjectSettings& project, pugi::xml_node element)
{
    // Takes userLock and not locked, which is also true while a channel records: a project saved
    // during a recording would otherwise come back locked by the user.
    element.append_attribute("locked").set_value(project.userLock() ? "1" : "0");
    for (const CrewField& field : kCrewFields)
        xmlAddTextChild(element, field.element, (project.*field.get)().toStdString());
    xmlAddTextChild(element, "deck_emulation_mode", project.deckEmulationModeSettings()->currentName().toStdString());
    project.scenes()->writeXmlScenes(xmlAddChild(element, "scenes"));
    project.subScenes()->writeXmlScenes(xmlAddChild(element, "sub_scenes"));
    project.wildcards()->writeXml(xmlAddChild(element, "wildcards"));
    // The lists carry no index: the reader takes the users_list child at position i for list i, so
    // an empty list must be written too.
    for (int i = 0; i < ProjectSettings::UserListCount; ++i)
        project.userList(i)->writeXmlEntries(xmlAddChild(element, "users_list"));
    project.input()->writeXml(xmlAddChild(element, "input"));
    project.automation()->writeXml(xmlAddChild(element, "automation"));
    project.logger()->writeXml(xmlAddChild(element, "logger"));
    for (size_t k = 0; k < project.numEncoders(); ++k)
        project.encode(k)->writeXml(xmlAddIndexedChild(element, "encode", k));
    addSwitch(element, "allow_spaces", project.allowSpaces());
    addSwitch(element, "use_same_templates_for_all_encoders", project.sameTemplatesForAllEncoders());
    for (size_t k = 0; k < project.numNameTemplates(); ++k)
        project.nameTemplates(k)->writeXml(xmlAddIndexedChild(element, "name_templates", k));
    for (size_t i = 0; i < project.numChannels(); ++i)
        project.channel(i)->writeXml(xmlAddIndexedChild(element, "channel", i));
    writeAudioLabelsXml(xmlAddChild(element, "user_audio_labels"), project.userAudioLabels());
    xmlAddTextChild(element, "tc_source", enumToName(project.tcSource(), timecodeSourceNames));
}
