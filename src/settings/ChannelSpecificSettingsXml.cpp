// The legacy XML form of a channel: the children of the project's "channel" element, in the
// order they are written.

#include "settings/ChannelSpecificSettings.h"

#include "settings/IndexedXml.h"

namespace {

const char* bitText(bool on)
{
    return on ? "1" : "0";
}

// The child's text when the element is there and has one.
std::optional<std::string> presentText(pugi::xml_node parent, const char* name)
{
    const std::string text = xmlText(xmlChild(parent, name));
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

void ChannelSpecificSettings::readXml(pugi::xml_node element)
{
    setInputName(xmlText(xmlChild(element, "input_name")));
    setInputLabel(xmlText(xmlChild(element, "input_label")));
    setComPort(xmlUInt(xmlText(xmlChild(element, "com_port")).c_str()).value_or(0));
    if (const auto text = presentText(element, "upconvert"))
        setUpconvertMode(xmlInt(text->c_str()).value_or(0));
    if (const auto text = presentText(element, "playlist_play_behavior"))
        setPlaylistPlayBehavior(xmlInt(text->c_str()).value_or(0));
    if (const auto text = presentText(element, "playlist_cue_behavior"))
        setPlaylistCueBehavior(xmlInt(text->c_str()).value_or(0));
    if (const auto text = presentText(element, "use_gop_timecode"))
        setUseGOPTimecode(xmlBool(text->c_str()));
    if (const auto text = presentText(element, "ee_mode_after_record"))
        setEEModeAfterRecord(xmlBool(text->c_str()));
    if (const auto text = presentText(element, "preroll"))
        setPreroll(xmlUInt(text->c_str()).value_or(0));
    m_playbackAudioRouting->readXml(xmlChild(element, "playout_routing"));
    m_playthroughAudioRouting->readXml(xmlChild(element, "playthrough_routing"));
    // A name the table does not know selects the single link, which is code 0. The element
    // carries a leading underscore: a name that starts with a digit is no XML, and a file
    // holding one could not be read back at all.
    if (const auto text = presentText(element, "_444_output"))
        set444Output(_444Output(nameToEnum(*text, output444Names)));
    if (const auto text = presentText(element, "max_h264_duration"))
        setMaxH264Duration(QString::fromStdString(*text));

    readIndexedXml(element, "audio", m_audioRouting,
                [](AudioRoutingSettings& routing, pugi::xml_node child) { routing.readXml(child); });
    readIndexedXml(element, "drives", m_driveAssignments,
                [](DriveAssignmentSettings& drives, pugi::xml_node child) { drives.readXml(child); });
    readIndexedXml(element, "burn_in", m_burnIn,
                   [](BurnInSettings& burnIn, pugi::xml_node child) { burnIn.readXml(child); });
    readIndexedXml(element, "lut_burn", m_lutBurn,
                [](LutBurnSettings& lut, pugi::xml_node child) { lut.readXml(child); });
    // The overlay reads into a fresh object and copies it in, announcing the read once. A
    // file from before the guides existed keeps them as they are.
    if (pugi::xml_node overlay = xmlChild(element, "preview_overlay"))
        m_overlay->readXml(overlay);
    m_charOut->readXml(xmlChild(element, "character_output"));
    m_remoteCtrl->readXml(xmlChild(element, "remote_ctrl"));

    if (pugi::xml_node offset = xmlChild(element, "rec_tc_offset_enabled")) {
        setRecTCOffsetEnabled(xmlBool(xmlAttribute(offset, "enabled").value()));
        setRecTCOffsetNegative(xmlBool(xmlAttribute(offset, "negative").value()));
        const std::string text = xmlText(offset);
        if (!text.empty())
            loadRecTCOffset("rec_tc_offset_enabled", QString::fromStdString(text));
    }
}

void ChannelSpecificSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "input_name", m_inputName);
    xmlAddTextChild(element, "input_label", m_inputLabel);
    xmlAddTextChild(element, "com_port", std::to_string(m_comPort));
    xmlAddTextChild(element, "preroll", std::to_string(m_preroll));
    xmlAddTextChild(element, "_444_output", enumToName(m_444output, output444Names));
    xmlAddTextChild(element, "max_h264_duration", maxH264Duration().toStdString());
    xmlAddTextChild(element, "playlist_play_behavior", std::to_string(m_playlistPlayBehavior));
    xmlAddTextChild(element, "playlist_cue_behavior", std::to_string(m_playlistCueBehavior));
    xmlAddTextChild(element, "upconvert", std::to_string(m_upconvertMode));
    xmlAddTextChild(element, "use_gop_timecode", bitText(m_useGOPTimecode));
    xmlAddTextChild(element, "ee_mode_after_record", bitText(m_EEModeAfterRecord));
    m_playbackAudioRouting->writeXml(xmlAddChild(element, "playout_routing"));
    m_playthroughAudioRouting->writeXml(xmlAddChild(element, "playthrough_routing"));
    for (size_t k = 0; k < m_audioRouting.size(); ++k)
        m_audioRouting[k]->writeXml(xmlAddIndexedChild(element, "audio", k));
    for (size_t k = 0; k < m_driveAssignments.size(); ++k)
        m_driveAssignments[k]->writeXml(xmlAddIndexedChild(element, "drives", k));
    for (size_t k = 0; k < m_burnIn.size(); ++k)
        m_burnIn[k]->writeXml(xmlAddIndexedChild(element, "burn_in", k));
    for (size_t k = 0; k < m_lutBurn.size(); ++k)
        m_lutBurn[k]->writeXml(xmlAddIndexedChild(element, "lut_burn", k));
    m_overlay->writeXml(xmlAddChild(element, "preview_overlay"));
    m_charOut->writeXml(xmlAddChild(element, "character_output"));
    m_remoteCtrl->writeXml(xmlAddChild(element, "remote_ctrl"));
    pugi::xml_node offset = xmlAddTextChild(element, "rec_tc_offset_enabled", recTCOffsetText());
    offset.append_attribute("enabled").set_value(bitText(m_recTCOffsetEnabled));
    offset.append_attribute("negative").set_value(bitText(m_recTCOffsetNegative));
}
