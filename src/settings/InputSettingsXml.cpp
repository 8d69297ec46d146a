// The legacy XML form of the input settings:
//   <input><video_input>sdi</video_input> ... <dolby_e enabled="true">3</dolby_e>
//     <audio_delays>0,5,...</audio_delays> ...
//     <signal_generator enabled="false"><still_file_path/>...<audio_tone enabled="true">
//       <channel break_enabled="false">1</channel> x16 <duration>0.5</duration>
//       <frequency>4.0</frequency></audio_tone><audio_file_path/><drop_frame>false</drop_frame>
//     </signal_generator></input>
// It holds neither the HDR switches nor the mute flags.

#include "settings/InputSettings.h"

#include "settings/EnumNameTables.h"
#include "settings/XmlNodes.h"

#include <QStringList>

namespace {

// Splits at commas and drops empty pieces, so "0, 5,,7" gives 0, 5, 7. One piece that is not a
// whole number discards the entire list: "0,x,7" gives an empty one, which setAudioDelays then
// pads with zeros, so a bad text never leaves delays shifted to other channels.
std::vector<int32_t> delaysFromText(const std::string& text)
{
    std::vector<int32_t> delays;
    for (const QString& piece : QString::fromStdString(text).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int delay = piece.trimmed().toInt(&ok);
        if (!ok)
            return {};
        delays.push_back(delay);
    }
    return delays;
}

// The counterpart of delaysFromText: 0, 5, 7 becomes "0,5,7". An empty list becomes an empty text,
// which readXml skips.
std::string delaysToText(const std::vector<int32_t>& delays)
{
    QStringList pieces;
    for (int32_t delay : delays)
        pieces << QString::number(delay);
    return pieces.join(',').toStdString();
}

// An absent or empty switch attribute of the tone generator counts as on.
bool switchOnUnlessOff(pugi::xml_node node, const char* attribute)
{
    // pugixml returns an empty string, not null, for a missing attribute, so the first character
    // can be read without a null check.
    const char* text = xmlAttribute(node, attribute).value();
    return *text == '\0' || xmlBool(text);
}

// Absent or malformed text gives 0, not the member's initial value: a file without a duration sets
// 0, not 0.5. QString::toFloat expects a point as the decimal sign whatever the system language.
float numberOr0(pugi::xml_node node)
{
    bool ok = false;
    const float value = QString::fromStdString(xmlTrimmedText(node)).toFloat(&ok);
    return ok ? value : 0.0f;
}

std::string oneDecimal(float value)
{
    return QString::number(double(value), 'f', 1).toStdString();
}

} // namespace

// Two policies apply to missing elements. Codes, delays and the aspect ratio keep their present
// value when the text is empty, while the Dolby E and generator values are overwritten with a
// fallback. A new element has to join the right group.
void InputSettings::readXml(pugi::xml_node input)
{
    using Setter = void (InputSettings::*)(int32_t);
    // The table is held by reference, so each entry points at the shared name table. The setter is
    // a member pointer, called on this object in the loop below.
    struct CodeElement {
        const char* name;
        const EnumNameTable& table;
        Setter set;
    };
    // This setter takes the enum type and not an int32_t, so it cannot stand in the table below
    // and gets an adapter.
    const auto setDropBehavior = [this](int32_t code) { setFrameDropBehavior(FrameDropBehavior(code)); };
    // The order matters: setActiveFrameRate checks its code against the active resolution, so the
    // resolution has to be set before the frame rate.
    const CodeElement codes[] = {
        {"video_input", videoInputNames, &InputSettings::setActiveVideoInput},
        {"resolution", resolutionNames, &InputSettings::setActiveResolution},
        {"frame_rate", frameRateNames, &InputSettings::setActiveFrameRate},
        {"pixel_fmt", pixelFormatNames, &InputSettings::setActivePixelFormat},
        {"sync_source", syncSourceNames, &InputSettings::setActiveSyncSource},
        {"audio_input", audioInputNames, &InputSettings::setActiveAudioInput},
    };
    for (const CodeElement& element : codes) {
        const std::string text = xmlTrimmedText(xmlChild(input, element.name));
        if (!text.empty())
            (this->*element.set)(nameToEnum(text, element.table));
    }
    if (const std::string text = xmlTrimmedText(xmlChild(input, "frame_drop_behavior")); !text.empty())
        setDropBehavior(nameToEnum(text, frameDropBehaviorNames));
    // An unknown name becomes -1. The setter takes only codes from 1 up, so the present source
    // stays.
    if (const std::string text = xmlTrimmedText(xmlChild(input, "analog_audio_source")); !text.empty())
        setActiveAnalogAudioSource(analogAudioDeviceNames.findByName(lowerCaseName(text)).value_or(-1));

    // The mask is the element's text and the switch its attribute. Text that yields no number
    // gives mask 0.
    const pugi::xml_node dolbyE = xmlChild(input, "dolby_e");
    setDolbyEEnabled(xmlBool(xmlAttribute(dolbyE, "enabled").value()));
    setDolbyEMask(xmlUInt(xmlTrimmedText(dolbyE).c_str()).value_or(0));
    // Read after the audio input, because choosing an input also resizes the delay list; this way
    // the file's delays are written last.
    if (const std::string text = xmlTrimmedText(xmlChild(input, "audio_delays")); !text.empty())
        setAudioDelays(delaysFromText(text));
    if (const QString text = xmlTrimmedQText(xmlChild(input, "override_aspect_ratio")); !text.isEmpty())
        setAspectRatio(text);

    const pugi::xml_node generator = xmlChild(input, "signal_generator");
    setEnabledSignalGenerator(xmlBool(xmlAttribute(generator, "enabled").value()));
    // Paths are taken with xmlText and not the trimming variant, since spaces can belong to a file
    // name.
    setAudioFilePath(QString::fromStdString(xmlText(xmlChild(generator, "audio_file_path"))));
    setPictureFilePath(QString::fromStdString(xmlText(xmlChild(generator, "still_file_path"))));
    // A missing or unreadable number falls back to picture 0, black; loadPicture refuses numbers
    // outside 0 to 3.
    loadPicture("video_pic_ref", xmlInt(xmlTrimmedText(xmlChild(generator, "video_pic_ref")).c_str()).value_or(0));
    setDropFrame(xmlBool(xmlTrimmedText(xmlChild(generator, "drop_frame")).c_str()));
    setSequenceFilesPath(QString::fromStdString(xmlText(xmlChild(generator, "sequence_files_path"))));
    const pugi::xml_node tone = xmlChild(generator, "audio_tone");
    setEnabledTone(switchOnUnlessOff(tone, "enabled"));
    // Channels are matched by position, as the elements carry no number. A missing one gets tone 0
    // and, through switchOnUnlessOff, its break switched on.
    for (size_t index = 0; index < kGeneratorChannels; ++index) {
        const pugi::xml_node channel = xmlChild(tone, "channel", int(index));
        // Keeps the low eight bits and reads them as a signed byte: 300 becomes 44, 200 becomes
        // -56 and -1 stays -1. Written out as -56, the value loads as -56 again.
        m_tones[index] = int8_t(uint8_t(xmlInt(xmlTrimmedText(channel).c_str()).value_or(0) & 0xff));
        m_breaks[index] = switchOnUnlessOff(channel, "break_enabled");
    }
    setDuration(numberOr0(xmlChild(tone, "duration")));
    setFrequency(numberOr0(xmlChild(tone, "frequency")));
}

// Writes the stored members directly, using the same element names and name tables as readXml. A
// name changed on one side only would no longer be found on loading.
void InputSettings::writeXml(pugi::xml_node input) const
{
    xmlAddTextChild(input, "video_input", enumToName(m_activeVideoInput, videoInputNames));
    xmlAddTextChild(input, "resolution", enumToName(m_activeResolution, resolutionNames));
    xmlAddTextChild(input, "frame_rate", enumToName(m_activeFrameRate, frameRateNames));
    xmlAddTextChild(input, "pixel_fmt", enumToName(m_activePixelFormat, pixelFormatNames));
    xmlAddTextChild(input, "sync_source", enumToName(m_activeSyncSource, syncSourceNames));
    xmlAddTextChild(input, "audio_input", enumToName(m_activeAudioInput, audioInputNames));
    xmlAddTextChild(input, "analog_audio_source", enumToName(m_activeAnalogAudioSource, analogAudioDeviceNames));
    // xmlAddTextChild returns the new element, so the switch attribute can be attached to it in
    // the same statement.
    xmlAddTextChild(input, "dolby_e", std::to_string(m_dolbyEMask))
        .append_attribute("enabled")
        .set_value(xmlBoolText(m_dolbyEEnabled));
    xmlAddTextChild(input, "audio_delays", delaysToText(m_audioDelays));
    xmlAddTextChild(input, "frame_drop_behavior", enumToName(m_frameDropBehavior, frameDropBehaviorNames));
    xmlAddTextChild(input, "override_aspect_ratio", m_aspectRatio.toStdString());

    pugi::xml_node generator = xmlAddChild(input, "signal_generator");
    generator.append_attribute("enabled").set_value(xmlBoolText(m_enabledSignalGenerator));
    xmlAddTextChild(generator, "still_file_path", m_pictureFilePath.toStdString());
    xmlAddTextChild(generator, "sequence_files_path", m_sequenceFilesPath.toStdString());
    xmlAddTextChild(generator, "video_pic_ref", std::to_string(m_picture));
    pugi::xml_node tone = xmlAddChild(generator, "audio_tone");
    tone.append_attribute("enabled").set_value(xmlBoolText(m_enabledTone));
    // All sixteen channels are written in index order, also the silent ones, because the position
    // is the only thing that identifies a channel on loading. The int conversion makes the tone a
    // number and not a character.
    for (size_t index = 0; index < kGeneratorChannels; ++index)
        xmlAddTextChild(tone, "channel", std::to_string(int(m_tones[index])))
            .append_attribute("break_enabled")
            .set_value(xmlBoolText(m_breaks[index]));
    // Both values are rounded to one decimal, so a finer setting returns from the file rounded.
    xmlAddTextChild(tone, "duration", oneDecimal(m_duration));
    xmlAddTextChild(tone, "frequency", oneDecimal(m_frequency));
    xmlAddTextChild(generator, "audio_file_path", m_audioFilePath.toStdString());
    xmlAddTextChild(generator, "drop_frame", xmlBoolText(m_dropFrame));
}
