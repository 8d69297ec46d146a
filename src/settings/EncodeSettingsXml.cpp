// The legacy XML form of one encoder, inside the project's "encode" element:
//   <encode index="0" enabled="true"><name>Cam A</name><codec>prores</codec>
//     <quality>prores_hq</quality><wrapper>mov</wrapper><segment_mode>no</segment_mode>
//     <segment_duration>900</segment_duration> ... <xml_path override="false">...</xml_path>
//     ... <cbr enabled="false"/> ... <dpp_metadata>...</dpp_metadata>
//     <record_mode>normal</record_mode></encode>
// It keeps the segment limit, the letterbox switch and the audio byte order, which the JSON
// form does not, and lacks the field order, caption line and check-in switches.

#include "settings/EncodeSettings.h"

#include "settings/XmlNodes.h"

namespace {

// An element's text looked up in `table`; none when the element has no text.
std::optional<int32_t> codeOf(pugi::xml_node encode, const char* element, const EnumNameTable& table)
{
    // Empty text stops here with no code, so readXml skips the setter and the field keeps its
    // present value.
    const std::string text = xmlTrimmedText(xmlChild(encode, element));
    if (text.empty())
        return std::nullopt;
    return nameToEnum(text, table);
}

bool enabledAttribute(pugi::xml_node node)
{
    return xmlBool(xmlAttribute(node, "enabled").value());
}

uint unsignedOr0(pugi::xml_node node)
{
    // The temporary string lives to the end of the statement, so its c_str() stays valid while
    // xmlUInt reads it. Where xmlUInt yields no number the result is 0, and readXml stores that 0
    // instead of keeping the old value as it does for a missing name.
    return xmlUInt(xmlTrimmedText(node).c_str()).value_or(0);
}

pugi::xml_node addSwitch(pugi::xml_node encode, const char* element, bool on)
{
    // The state goes into the attribute and the element gets no text, the form enabledAttribute
    // reads back.
    pugi::xml_node node = xmlAddChild(encode, element);
    node.append_attribute("enabled").set_value(xmlBoolText(on));
    return node;
}

void addPath(pugi::xml_node encode, const char* element, bool override, const std::string& path)
{
    // The path is written even while its override is false, so a path that is switched off is not
    // lost on saving.
    xmlAddTextChild(encode, element, path).append_attribute("override").set_value(xmlBoolText(override));
}

} // namespace

// Values go in through the setters, not straight into the members, so a codec, quality or wrapper
// that the present input does not offer is refused without notice and the active one stays.
void EncodeSettings::readXml(pugi::xml_node encode)
{
    setEnabled(enabledAttribute(encode));
    setEncoderName(xmlText(xmlChild(encode, "name")));
    // Codec, quality and wrapper must be read in this order. The quality list is built for the
    // active codec, and setActiveWrapper tests the wrapper against the active codec and quality.
    // For example, AvidMXF carries H.264 from quality 1472 up: with 1471 still active it would be
    // refused, although the file's own quality, 1472, allows it.
    if (const auto codec = codeOf(encode, "codec", codecNames))
        setActiveCodec(*codec);
    if (const auto quality = codeOf(encode, "quality", qualityNames))
        setActiveQuality(*quality);
    if (const auto wrapper = codeOf(encode, "wrapper", wrapperNames))
        setActiveWrapper(*wrapper);
    if (const auto mode = codeOf(encode, "segment_mode", segmentRecordModeNames))
        setSegmentModeInt(*mode);
    setSegmentDuration(unsignedOr0(xmlChild(encode, "segment_duration")));
    setSegmentLimitMode(xmlBool(xmlTrimmedText(xmlChild(encode, "segment_limit_mode")).c_str()));
    setSegmentLimit(unsignedOr0(xmlChild(encode, "segment_limit")));
    if (const auto mode = codeOf(encode, "generate_xml_mode", xmlModeNames))
        setGenerateXML(XmlMode(*mode));

    // The node serves both the override attribute and the path text. Neither setter is skipped
    // when the element is missing, unlike those fed by codeOf.
    const pugi::xml_node xmlPath = xmlChild(encode, "xml_path");
    setOverrideXMLPath(xmlBool(xmlAttribute(xmlPath, "override").value()));
    setXMLPath(xmlText(xmlPath));
    if (const auto mode = codeOf(encode, "write_kml_mode", kmlModeNames))
        setKMLMode(*mode);
    setKMLInterval(unsignedOr0(xmlChild(encode, "kml_interval")));
    const pugi::xml_node kmlPath = xmlChild(encode, "kml_path");
    setOverrideKMLPath(xmlBool(xmlAttribute(kmlPath, "override").value()));
    setKMLPath(xmlText(kmlPath));

    // These three switches are set on every read, whether or not their element exists.
    setCBR(enabledAttribute(xmlChild(encode, "cbr")));
    setLetterbox(enabledAttribute(xmlChild(encode, "letterbox")));
    setAnamorphic(enabledAttribute(xmlChild(encode, "anamorphic")));
    // While recPause() is true the file's captions mode is passed over and the present one stays.
    if (const auto mode = codeOf(encode, "closed_captions", captionsModeNames); mode && !recPause())
        setCaptionsMode(QmlCaptionsMode(*mode));
    if (const auto type = codeOf(encode, "frame_size_type", encodedFrameSizeNames))
        setFrameSizeType(EncodedFrameSize(*type));
    // These two switches keep their value when the attribute is missing.
    if (const pugi::xml_attribute use = xmlAttribute(xmlChild(encode, "use_mxf_clip_folders"), "enabled"))
        setUseMxfClipFolders(xmlBool(use.value()));
    // The element name must match the one writeXml uses, letter for letter. A change on one side
    // only would leave the attribute unfound and the switch at its old value.
    if (const pugi::xml_attribute bigEndian = xmlAttribute(xmlChild(encode, "audio_endiand"), "enabled"))
        setBigEndianType(xmlBool(bigEndian.value()));

    const pugi::xml_node aafPath = xmlChild(encode, "aaf_path");
    setOverrideAAFPath(xmlBool(xmlAttribute(aafPath, "override").value()));
    setAAFPath(xmlText(aafPath));
    // The metadata object gets the whole encode element, just as in writeXml, not a child picked
    // out for it.
    m_dppMetadata->readXml(encode);
    // Only a master's record mode is taken from a legacy project.
    if (const auto mode = codeOf(encode, "record_mode", recordModeNames); mode && m_descriptor.isMaster)
        setRecordMode(QmlRecordMode(*mode));
}

// Expects a freshly made element: append_attribute adds "enabled" without looking for an existing
// one. The index attribute is not written here.
void EncodeSettings::writeXml(pugi::xml_node encode) const
{
    encode.append_attribute("enabled").set_value(xmlBoolText(m_enabled));
    xmlAddTextChild(encode, "name", m_encoderName);
    // Without a recordable codec the active code is -1 and "invalid" is written. Reading that back
    // changes nothing, because initCodecs never leaves -1 in the codec list and setActiveCodec
    // takes only listed codes.
    xmlAddTextChild(encode, "codec", enumToName(m_activeCodec, codecNames));
    xmlAddTextChild(encode, "quality", enumToName(m_activeQuality, qualityNames));
    xmlAddTextChild(encode, "wrapper", enumToName(m_activeWrapper, wrapperNames));
    xmlAddTextChild(encode, "segment_mode", enumToName(m_segmentMode, segmentRecordModeNames));
    xmlAddTextChild(encode, "segment_duration", std::to_string(m_segmentDuration));
    // This switch is kept as element text, not as an "enabled" attribute, and readXml expects it
    // so.
    xmlAddTextChild(encode, "segment_limit_mode", xmlBoolText(m_segmentLimitMode));
    xmlAddTextChild(encode, "segment_limit", std::to_string(m_segmentLimit));
    xmlAddTextChild(encode, "generate_xml_mode", enumToName(m_generateXML, xmlModeNames));
    addPath(encode, "xml_path", m_overrideXMLPath, m_XMLPath);
    xmlAddTextChild(encode, "write_kml_mode", enumToName(m_KMLMode, kmlModeNames));
    xmlAddTextChild(encode, "kml_interval", std::to_string(m_KMLInterval));
    addPath(encode, "kml_path", m_overrideKMLPath, m_KMLPath);
    addSwitch(encode, "cbr", m_CBR);
    addSwitch(encode, "letterbox", m_letterbox);
    addSwitch(encode, "anamorphic", m_anamorphic);
    xmlAddTextChild(encode, "closed_captions", enumToName(m_captionsMode, captionsModeNames));
    xmlAddTextChild(encode, "frame_size_type", enumToName(m_frameSizeType, encodedFrameSizeNames));
    addSwitch(encode, "use_mxf_clip_folders", m_useMxfClipFolders);
    addSwitch(encode, "audio_endiand", m_bigEndianType);
    addPath(encode, "aaf_path", m_overrideAAFPath, m_AAFPath);
    m_dppMetadata->writeXml(encode);
    // The mode is written for a proxy too, although readXml applies it only to a master.
    xmlAddTextChild(encode, "record_mode", enumToName(m_recordMode, recordModeNames));
}
